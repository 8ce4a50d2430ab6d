#pragma once
// Pasting points into the entry fields: a clipboard text as a spreadsheet copies a two-column
// block, one point a line ("0,25\t1,5\r\n"), fills the table from the row of the field it is
// pasted into, each number read as if typed there (model/entry_rules.h). A single number goes
// into the field itself, as any paste does.
//
// The two steps are apart so the window can choose between them: parse_paste says what the text
// is, paste_rows puts the rows of a block into the state.
#include <string>
#include <string_view>
#include <vector>

#include "model/entry_rules.h"
#include "model/row_fields.h"
#include "model/state.h"
#include "runtime/fp_error.h"

enum class PasteShape {
    OneField,   // one line that is one number, or anything on one line that is not two numbers
                // (also an empty text): the field takes the text as a paste always does
    Rows,       // lines of two numbers each
    NotABlock,  // several lines, one of them not two numbers (bad_line)
};

struct PasteParse {
    PasteShape shape = PasteShape::OneField;
    std::vector<RowTexts> rows;  // with Rows: the texts of each line, as written
    int first_line = 1;          // with Rows: the clipboard's line of rows[0], 2 after a header line
    int bad_line = 0;            // with NotABlock: the first line (from 1) that is not two numbers
    std::string bad_text;        // that line
};

// Lines end with LF or CRLF; empty lines at the end are ignored. A first line of several that is
// no point and holds no number ("t/T\tU(t)", "Zeit;Spannung") is a spreadsheet's header: it is
// skipped. A first line with a number in it is a point with a fault and is not skipped. The two numbers of a line are
// separated by ';', a tab or blanks (model/row_fields.h), so with the comma as decimal separator
// "0,25;1,5", "0,25\t1,5" and "0,25 1,5" are each the point (0.25, 1.5). A single line that reads as
// one number ("1/ 4", " -2,5") is one field even when it holds a blank.
PasteParse parse_paste(std::string_view clipboard);

// The text of the box for a text that is not a block, "\r" between lines.
std::string message_text(const PasteParse& parse);

// Where putting the rows in stopped.
enum class PasteStop {
    Done,             // every row stored
    Rejected,         // the entry rules reject a number (rejection); the rows before it are stored
    ZeroDenominator,  // a fraction with denominator zero (float_error); the rows before are stored
    NoRoom,           // the block does not fit below first_row: nothing is stored
};

// The column of a pasted number, as the paste's messages name it.
const char* paste_column_name(bool is_time);

struct PasteOutcome {
    PasteStop stop = PasteStop::Done;
    int rows_stored = 0;       // whole rows stored, from first_row on
    int row = 0;               // with Rejected or ZeroDenominator: the row of the field that stopped it;
                               // with NoRoom: first_row
    bool is_time = false;      // that field is the row's time, else its value
    EntryRejection rejection;  // with Rejected
    FloatErrorKind float_error = FloatErrorKind::DivideByZero;  // with ZeroDenominator
    int rows_given = 0;                                         // the rows of the block
    int line = 0;          // with Rejected or ZeroDenominator: the clipboard's line of the number
    std::string number{};  // with ZeroDenominator: the number's text as pasted
    bool operator==(const PasteOutcome&) const = default;
};

// Reads the rows into rows first_row, first_row + 1, ... as if each time and then each value were
// typed into its field and left: the range of a time is the mode's, row 0's time field stores
// nothing. A row is stored whole or not at all: the first number the rules do not take ends it,
// the rows before its row stored. A block longer than the rows from first_row to row 11 is refused
// whole. first_line is the clipboard's line of rows[0]. Never throws for any text.
PasteOutcome paste_rows(CalcState& state, int first_row, const std::vector<RowTexts>& rows, int first_line = 1);

// The text of the box where it stopped, "\r" between lines: a refused number named by its line of
// the clipboard and its column ("Zeile 3 der Zwischenablage, Spalte U(t):"), then why in the
// words of the entry rules (limits with sep) or of a zero denominator; no room in our own words.
// Empty when every row was stored.
std::string message_text(const PasteOutcome& outcome, char sep);
