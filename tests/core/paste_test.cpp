// Pasting points: what a clipboard text is (one field, rows, or no block), and the rows put into
// the table as if typed, from the field's row on, stopping at the first number the rules refuse.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/paste.h"
#include "testing/tables.h"
#include "testing/typed_entries.h"

inline void PrintTo(const RowTexts& r, std::ostream* os) { *os << "(\"" << r.t_text << "\", \"" << r.U_text << "\")"; }

namespace {

using Texts = std::vector<RowTexts>;

TEST(ParsePaste, WhatAClipboardTextIs) {
    using enum PasteShape;
    struct Case {
        const char* name;
        std::string clipboard;
        PasteShape shape;
        Texts rows;
        int bad_line = 0;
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
        {"texts are kept as written", "a\tb\nc\td", Rows, {{"a", "b"}, {"c", "d"}}},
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
    }
}

// Twelve rows as a German spreadsheet copies them: comma decimals, tabs between the cells, CRLF
// after every row. They fill the whole table as typed, one third at full precision.
TEST(PasteRows, AGermanSpreadsheetBlockOfTwelveRows) {
    std::string clipboard;
    Rows expected;
    for (int i = 0; i < point_count; ++i) {
        clipboard += std::to_string(i) + "/11\t" + std::to_string(i) + ",5\r\n";
        expected.push_back({Extended(i) / 11, i + 0.5L});
    }
    const PasteParse parse = parse_paste(clipboard);
    ASSERT_EQ(parse.shape, PasteShape::Rows);
    ASSERT_EQ(parse.rows.size(), 12u);
    EXPECT_EQ(parse.rows[3], (RowTexts{"3/11", "3,5"}));

    CalcState state = table(0, {});
    const PasteOutcome outcome = paste_rows(state, 0, parse.rows);
    EXPECT_EQ(outcome.stop, PasteStop::Done);
    EXPECT_EQ(outcome.rows_stored, 12);
    EXPECT_EQ(state.t_T, table(0, expected).t_T);
    EXPECT_EQ(state.U_t, table(0, expected).U_t);
}

TEST(PasteRows, FromTheFieldsRowToTheFirstRefusedNumber) {
    const CalcState before = table(1, {{0, 7}, {0.1L, 7}, {0.2L, 7}, {0.3L, 7}, {0.4L, 7}, {0.5L, 7}}, 5);
    struct Case {
        const char* name;
        int first_row;
        Texts rows;
        PasteOutcome outcome;
        Rows after;  // the whole table afterwards (mode 1)
    };
    const auto stopped = [](PasteStop stop, int stored, int row, bool is_time, int given, EntryRejection rejection = {},
                            FloatErrorKind error = FloatErrorKind::DivideByZero) {
        return PasteOutcome{stop, stored, row, is_time, rejection, error, given};
    };
    using enum PasteStop;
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
        {"a refused value keeps its row's time",
         3,
         {{"0,33", "x"}},
         stopped(Rejected, 0, 3, false, 1, bad_characters(EntryPart::Whole, "x")),
         {{0, 7}, {0.1L, 7}, {0.2L, 7}, {0.33L, 7}, {0.4L, 7}, {0.5L, 7}}},
        {"a header row stops at once",
         4,
         {{"t/T", "U(t)"}, {"0,45", "1"}},
         stopped(Rejected, 0, 4, true, 2, bad_characters(EntryPart::Numerator, "t/T")),
         {}},
        {"a zero denominator stops like a refused number",
         1,
         {{"1/10", "1"}, {"1/5", "1/0"}},
         stopped(ZeroDenominator, 1, 2, false, 2, {}, FloatErrorKind::DivideByZero),
         {{0, 7}, {0.1L, 1}, {0.2L, 7}, {0.3L, 7}, {0.4L, 7}, {0.5L, 7}}},
        {"zero over zero",
         1,
         {{"0:0", "1"}},
         stopped(ZeroDenominator, 0, 1, true, 1, {}, FloatErrorKind::InvalidOperation),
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
        CalcState state = before;
        EXPECT_EQ(paste_rows(state, c.first_row, c.rows), c.outcome);
        const CalcState expected = c.after.empty() ? before : table(1, c.after);
        EXPECT_EQ(state.t_T, expected.t_T);
        EXPECT_EQ(state.U_t, expected.U_t);
        EXPECT_EQ(state.last_point, 5);  // the check sets it, not the paste
    }
}

TEST(PasteMessageText, EachStopInItsExactWords) {
    struct Case {
        const char* name;
        std::string actual;
        std::string expected;
    };
    const PasteParse not_a_block = parse_paste("0\t1\r\n0,5\t1\t7\r\n");
    const auto outcome = [](PasteStop stop, int row, EntryRejection rejection = {},
                            FloatErrorKind error = FloatErrorKind::DivideByZero) {
        return PasteOutcome{stop, 0, row, false, rejection, error, 3};
    };
    const Case cases[] = {
        {"not a block", message_text(not_a_block),
         "Die eingefügten Zeilen sind keine Punkte:\rZeile 2, „0,5 1 7“, enthält nicht genau zwei Zahlen.\r"
         "Jede Zeile braucht t/T und U(t), getrennt durch „;“, einen Tabulator oder Leerzeichen."},
        {"rows", message_text(parse_paste("0;1")), ""},
        {"a refused number in the words of the entry rules",
         message_text(outcome(PasteStop::Rejected, 2, time_out_of_range("0.6", 0.5L)), ','),
         "Ihre Eingabe   0.6   liegt ausserhalb des zulässigen Wertebereiches !\r           0.00000 <= Zahl <= "
         "0,50000"},
        {"a long refused number cut",
         message_text(outcome(PasteStop::Rejected, 2,
                              EntryRejection{EntryFault::BadCharacters, EntryPart::Whole, std::string(45, 'x')}),
                      '.'),
         "Ihre Eingabe   " + std::string(40, 'x') + "...\renthält unzulässige Zeichen !"},
        {"a zero denominator in the words of the general error box",
         message_text(outcome(PasteStop::ZeroDenominator, 2, {}, FloatErrorKind::InvalidOperation), '.'),
         "Ungültige Gleitkommaoperation"},
        {"no room", message_text(outcome(PasteStop::NoRoom, 10), '.'),
         "Die 3 eingefügten Punkte passen ab Punkt 10 nicht in die Tabelle:\rsie endet mit Punkt 11. Es wurde "
         "nichts eingefügt."},
        {"done", message_text(outcome(PasteStop::Done, 0), '.'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

}  // namespace
