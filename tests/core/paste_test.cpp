// Pasting points: what a clipboard text is (one field, rows, or no block), and the rows put into
// the table as if typed, from the field's row on, stopping at the first number the rules refuse.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/paste.h"
#include "testing/tables.h"
#include "testing/typed_entries.h"

// GoogleTest finds PrintTo by argument-dependent lookup in the namespace of RowTexts, so it stands
// outside the unnamed namespace below. With it a failed comparison shows each row as its two
// quoted texts instead of raw bytes.
inline void PrintTo(const RowTexts& r, std::ostream* os) { *os << "(\"" << r.t_text << "\", \"" << r.U_text << "\")"; }

namespace {

using Texts = std::vector<RowTexts>;

// A single line is a block only when it splits into exactly two fields that are not one fraction;
// otherwise it goes to one field. With several lines, each one after a skipped header must give
// two fields, or the whole text is no block. Empty lines at the end do not count, but one between
// rows does.
TEST(ParsePaste, WhatAClipboardTextIs) {
    using enum PasteShape;
    struct Case {
        const char* name;
        std::string clipboard;
        PasteShape shape;
        Texts rows;
        // 0 stands for no refused line. Otherwise it is the clipboard's line counted from 1, a
        // skipped header included.
        int bad_line = 0;
        int first_line = 1;  // the clipboard's line of the first row
    };
    const Case cases[] = {
        {"one number", "0,25", OneField, {}},
        {"one number with its line end", "0,25\r\n", OneField, {}},
        {"one number with blanks", " -2,5 ", OneField, {}},
        {"a fraction with a blank is one number", "1/ 4", OneField, {}},
        {"words on one line", "Zeit", OneField, {}},
        {"three numbers on one line", "1 2 3", OneField, {}},
        {"nothing", "", OneField, {}},
        {"empty lines only", "\r\n\r\n", OneField, {}},
        {"one row, semicolon", "0,25;1,5", Rows, {{"0,25", "1,5"}}},
        {"one row, tab", "0,25\t1,5\n", Rows, {{"0,25", "1,5"}}},
        {"one row, blank", "0,25 1,5", Rows, {{"0,25", "1,5"}}},
        {"rows with LF", "0\t1\n0,5\t-1\n", Rows, {{"0", "1"}, {"0,5", "-1"}}},
        {"rows with CRLF and empty lines after", "0\t1\r\n1/2\t2e3\r\n\r\n\r\n", Rows, {{"0", "1"}, {"1/2", "2e3"}}},
        {"rows without a last line end", "0;1\n1;1", Rows, {{"0", "1"}, {"1", "1"}}},
        {"points, semicolons and blanks mixed",
         "0.5 ; 1.5\n0.75\t2\n1 3",
         Rows,
         {{"0.5", "1.5"}, {"0.75", "2"}, {"1", "3"}}},
        {"texts are kept as written", "0\tb\nc\td", Rows, {{"0", "b"}, {"c", "d"}}},
        {"a header row is skipped", "t/T\tU(t)\r\n0\t1\r\n0,5\t2\r\n", Rows, {{"0", "1"}, {"0,5", "2"}}, 0, 2},
        {"a header of words between blanks", "Zeit Spannung\n0 1\n", Rows, {{"0", "1"}}, 0, 2},
        {"a header of three columns", "Zeit;U;Einheit\n0;1\n", Rows, {{"0", "1"}}, 0, 2},
        {"only the first line can be a header", "0\t1\nt/T\tU(t)\n", Rows, {{"0", "1"}, {"t/T", "U(t)"}}},
        {"a first line with a number is no header", "Punkt 1\n0\t1\n", Rows, {{"Punkt", "1"}, {"0", "1"}}},
        {"a first line with a number and no point", "Punkt 1 von 2\n0\t1\n", NotABlock, {}, 1},
        {"a header alone is a row the rules refuse", "t/T\tU(t)", Rows, {{"t/T", "U(t)"}}},
        {"a line after a header that is no point", "t\tU\n0\t1\nzwei\n", NotABlock, {}, 3},
        {"a comma never separates", "0 1\n0,5, 1\n", Rows, {{"0", "1"}, {"0,5,", "1"}}},
        {"a column of one number a line", "0,25\n0,5\n", NotABlock, {}, 1},
        {"a line of three cells", "0\t1\n0,5\t1\t7\n", NotABlock, {}, 2},
        {"an empty cell", "0\t1\n\t1\n", NotABlock, {}, 2},
        {"an empty line inside", "0\t1\n\n1\t1\n", NotABlock, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PasteParse parse = parse_paste(c.clipboard);
        EXPECT_EQ(parse.shape, c.shape);
        EXPECT_EQ(parse.rows, c.rows);
        EXPECT_EQ(parse.bad_line, c.bad_line);
        // Checked only for Rows, so a case of another shape can leave first_line at its default
        // without pinning what parse_paste puts there.
        if (c.shape == Rows) {
            EXPECT_EQ(parse.first_line, c.first_line);
        }
    }
}

// Twelve rows as a German spreadsheet copies them: comma decimals, tabs between the cells, CRLF
// after every row. They fill the whole table as typed, one third at full precision.
TEST(PasteRows, AGermanSpreadsheetBlockOfTwelveRows) {
    std::string clipboard;
    Rows expected;
    for (int i = 0; i < point_count; ++i) {
        // For i = 3 the line is 3/11, a tab, 3,5 and CRLF, so one block covers fractions and comma
        // decimals together.
        clipboard += std::to_string(i) + "/11\t" + std::to_string(i) + ",5\r\n";
        // The division is done in Extended, so the comparison below can ask for equality without a
        // tolerance. Going through double would lose digits of 3/11 wherever Extended is wider.
        expected.push_back({Extended(i) / 11, i + 0.5L});
    }
    const PasteParse parse = parse_paste(clipboard);
    // This check and the next are ASSERTs because rows[3] below would read past the end of a
    // shorter vector.
    ASSERT_EQ(parse.shape, PasteShape::Rows);
    ASSERT_EQ(parse.rows.size(), 12u);
    EXPECT_EQ(parse.rows[3], (RowTexts{"3/11", "3,5"}));

    CalcState state = table(0, {});
    const PasteOutcome outcome = paste_rows(state, 0, parse.rows);
    EXPECT_EQ(outcome.stop, PasteStop::Done);
    EXPECT_EQ(outcome.rows_stored, 12);
    // The expected table is built from the numbers directly, so all twelve rows must agree. Row 0
    // fits as well, since its time 0/11 is 0.
    EXPECT_EQ(state.t_T, table(0, expected).t_T);
    EXPECT_EQ(state.U_t, table(0, expected).U_t);
}

// Rows are stored one after another until one is refused, and those stored before it stay. Only
// the room is judged for the whole block beforehand. Within a row both numbers must pass before
// either is written: the row 0,33 with x leaves 0.3 and 7 in row 3.
TEST(PasteRows, FromTheFieldsRowToTheFirstRefusedNumber) {
    // Six points under mode 1, whose times may reach 0.5. No pasted value is 7, so an overwritten
    // row shows. The last argument is the last_point that must survive the paste.
    const CalcState before = table(1, {{0, 7}, {0.1L, 7}, {0.2L, 7}, {0.3L, 7}, {0.4L, 7}, {0.5L, 7}}, 5);
    struct Case {
        const char* name;
        int first_row;
        Texts rows;
        PasteOutcome outcome;
        // Left empty where nothing may change; the loop then expects the table as it was before.
        Rows after;  // the whole table afterwards (mode 1)
    };
    // A refused number is on the clipboard's line of its row (the block starting at line 1).
    const auto stopped = [](PasteStop stop, int stored, int row, bool is_time, int given, EntryRejection rejection = {},
                            FloatErrorKind error = FloatErrorKind::DivideByZero, std::string number = {}) {
        const int line = stop == PasteStop::Rejected || stop == PasteStop::ZeroDenominator ? stored + 1 : 0;
        // The braces fill the members by position, and this order differs from the lambda's
        // parameters: given comes after rejection and error here.
        return PasteOutcome{stop, stored, row, is_time, rejection, error, given, line, number};
    };
    using enum PasteStop;
    // Row 0 keeps its time 0: the pasted 0,3 is dropped, its value 2 is stored, and the row still
    // counts among the 2 stored. Times are not compared between rows, so row 1 may become 0.2
    // beside row 2's 0.2. For the room, 10 + 2 = 12 just fits the twelve rows, while 10 + 3 = 13
    // stops with NoRoom at row 10 before anything is written.
    const Case cases[] = {
        {"every row stored",
         2,
         {{"0,25", "1"}, {"0,35", "-1"}},
         stopped(Done, 2, 0, false, 2),
         {{0, 7}, {0.1L, 7}, {0.25L, 1}, {0.35L, -1}, {0.4L, 7}, {0.5L, 7}}},
        {"row 0's time field stores nothing",
         0,
         {{"0,3", "2"}, {"0,2", "3"}},
         stopped(Done, 2, 0, false, 2),
         {{0, 2}, {0.2L, 3}, {0.2L, 7}, {0.3L, 7}, {0.4L, 7}, {0.5L, 7}}},
        {"a time beyond the mode stops before its row",
         1,
         {{"0,15", "1"}, {"0,6", "2"}, {"0,45", "3"}},
         stopped(Rejected, 1, 2, true, 3, time_out_of_range("0.6", 0.5L)),
         {{0, 7}, {0.15L, 1}, {0.2L, 7}, {0.3L, 7}, {0.4L, 7}, {0.5L, 7}}},
        {"a refused value leaves its whole row as it was",
         3,
         {{"0,33", "x"}},
         stopped(Rejected, 0, 3, false, 1, bad_characters(EntryPart::Whole, "x")),
         {}},
        {"a refused value after stored rows",
         1,
         {{"0,15", "1"}, {"0,25", "2"}, {"0,35", "1e11"}},
         stopped(Rejected, 2, 3, false, 3, value_out_of_range("1e11")),
         {{0, 7}, {0.15L, 1}, {0.25L, 2}, {0.3L, 7}, {0.4L, 7}, {0.5L, 7}}},
        {"a header row stops at once",
         4,
         {{"t/T", "U(t)"}, {"0,45", "1"}},
         stopped(Rejected, 0, 4, true, 2, bad_characters(EntryPart::Numerator, "t/T")),
         {}},
        {"a zero denominator stops like a refused number",
         1,
         {{"1/10", "1"}, {"1/4", "1/0"}},
         stopped(ZeroDenominator, 1, 2, false, 2, {}, FloatErrorKind::DivideByZero, "1/0"),
         {{0, 7}, {0.1L, 1}, {0.2L, 7}, {0.3L, 7}, {0.4L, 7}, {0.5L, 7}}},
        {"zero over zero",
         1,
         {{"0:0", "1"}},
         stopped(ZeroDenominator, 0, 1, true, 1, {}, FloatErrorKind::InvalidOperation, "0:0"),
         {}},
        {"the last row just fits",
         10,
         {{"0,45", "1"}, {"0,5", "2"}},
         stopped(Done, 2, 0, false, 2),
         {{0, 7},
          {0.1L, 7},
          {0.2L, 7},
          {0.3L, 7},
          {0.4L, 7},
          {0.5L, 7},
          {0, 0},
          {0, 0},
          {0, 0},
          {0, 0},
          {0.45L, 1},
          {0.5L, 2}}},
        {"a block beyond row 11 is refused whole",
         10,
         {{"0,45", "1"}, {"0,5", "2"}, {"0,5", "3"}},
         stopped(NoRoom, 0, 10, false, 3),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // paste_rows changes the table it is given, so each case starts from its own copy.
        CalcState state = before;
        EXPECT_EQ(paste_rows(state, c.first_row, c.rows), c.outcome);
        const CalcState expected = c.after.empty() ? before : table(1, c.after);
        // The table is compared after a stop too, which shows that rows past it, like 0,45 after
        // the refused 0,6, were not stored.
        EXPECT_EQ(state.t_T, expected.t_T);
        EXPECT_EQ(state.U_t, expected.U_t);
        EXPECT_EQ(state.last_point, 5);  // the check sets it, not the paste
    }
}

// The line a refused number names counts the clipboard's lines before the block (a header).
TEST(PasteRows, TheRefusedNumbersLineOnTheClipboard) {
    const PasteParse parse = parse_paste("t/T;U(t)\n0;1\n0,25;2\n0,5;zwei\n");
    ASSERT_EQ(parse.shape, PasteShape::Rows);
    CalcState state = table(0, {});
    const PasteOutcome outcome = paste_rows(state, 0, parse.rows, parse.first_line);
    EXPECT_EQ(outcome.stop, PasteStop::Rejected);
    EXPECT_EQ(outcome.rows_stored, 2);
    // This is the table's row, counted from 0. It equals the row's index in the block only because
    // the paste begins at row 0.
    EXPECT_EQ(outcome.row, 2);
    EXPECT_FALSE(outcome.is_time);
    EXPECT_EQ(outcome.line, 4);
    EXPECT_EQ(message_text(outcome, '.'),
              "Zeile 4 der Zwischenablage, Spalte U(t):\rIhre Eingabe   zwei\renthält unzulässige Zeichen !");
    EXPECT_EQ(state.t_T[1], 0.25L);
    EXPECT_EQ(state.t_T[2], 0.0L);  // the refused row is not taken
}

// For a PasteParse the message explains why the text is no block, for a PasteOutcome why the paste
// stopped. Rows and Done have nothing to report and give an empty text.
TEST(PasteMessageText, EachStopInItsExactWords) {
    struct Case {
        const char* name;
        std::string actual;
        std::string expected;
    };
    const PasteParse not_a_block = parse_paste("0\t1\r\n0,5\t1\t7\r\n");
    // Stopped in row 2 at line 3 of the clipboard, in the value's column unless a time is named.
    const auto outcome = [](PasteStop stop, int row, EntryRejection rejection = {},
                            FloatErrorKind error = FloatErrorKind::DivideByZero, bool is_time = false) {
        // The two 3s are the number of pasted rows and the clipboard's line. The blanks around 1/0
        // must be gone where the message quotes the fraction.
        return PasteOutcome{stop, 0, row, is_time, rejection, error, 3, 3, " 1/0 "};
    };
    // The refused text keeps its own point, 0.6, while the upper limit follows the separator
    // passed in, 0,50000. A refused text of 45 characters is cut to 40 and three dots.
    const Case cases[] = {
        {"not a block", message_text(not_a_block),
         "Die eingefügten Zeilen sind keine Punkte:\rZeile 2, „0,5 1 7“, enthält nicht genau zwei Zahlen.\r"
         "Jede Zeile braucht t/T und U(t), getrennt durch „;“, einen Tabulator oder Leerzeichen."},
        {"rows", message_text(parse_paste("0;1")), ""},
        {"a refused number in the words of the entry rules",
         message_text(outcome(PasteStop::Rejected, 2, time_out_of_range("0.6", 0.5L), {}, true), ','),
         "Zeile 3 der Zwischenablage, Spalte t/T:\rIhre Eingabe   0.6   liegt ausserhalb des zulässigen Wertebereiches "
         "!\r           0.00000 <= Zahl <= "
         "0,50000"},
        {"a long refused number cut",
         message_text(outcome(PasteStop::Rejected, 2,
                              EntryRejection{EntryFault::BadCharacters, EntryPart::Whole, std::string(45, 'x')}),
                      '.'),
         "Zeile 3 der Zwischenablage, Spalte U(t):\rIhre Eingabe   " + std::string(40, 'x') +
             "...\renthält unzulässige Zeichen !"},
        {"a zero denominator with its line and column",
         message_text(outcome(PasteStop::ZeroDenominator, 2, {}, FloatErrorKind::DivideByZero), '.'),
         "Zeile 3 der Zwischenablage, Spalte U(t):\rIm Bruch „1/0“ ist der Nenner Null."},
        {"no room", message_text(outcome(PasteStop::NoRoom, 10), '.'),
         "Die 3 eingefügten Punkte passen ab Punkt 10 nicht in die Tabelle:\rsie endet mit Punkt 11. Es wurde "
         "nichts eingefügt."},
        {"done", message_text(outcome(PasteStop::Done, 0), '.'), ""},
    };
    // Each actual text was made while the array was built, so this loop only compares.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

}  // namespace
