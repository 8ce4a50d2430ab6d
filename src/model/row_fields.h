#pragma once
// The lines of a text and the two numbers of a line, as a point-table file holds them and as a
// spreadsheet copies a two-column block to the clipboard. Both the file reader (model/table_file.h)
// and the pasting of rows (model/paste.h) split their text here, so a line a spreadsheet gives is
// read the same way from either.
#include <string>
#include <string_view>
#include <vector>

// The lines of a text: every LF ends one, a CR at the end of a line goes (CRLF), and a text that
// ends with a line end has no empty line after it. Line i of the result is line i + 1 of the text.
std::vector<std::string_view> text_lines(std::string_view text);

// The line without blanks and tabs at either end.
std::string_view trim_blanks(std::string_view line);

// True for a line of blanks and tabs only (or none at all).
bool is_blank_line(std::string_view line);

// The fields of a line, each without blanks and tabs at its ends. The separator is the first of
// these the line holds:
//   ';'     each semicolon ("0,25;1,5", "0.25 ; 1.5");
//   a tab   each tab, as a spreadsheet separates its cells ("0,25\t1,5"; "\t1,5" has an empty cell);
//   blanks  each run of blanks ("0,25 1,5").
// A comma never separates: it is the decimal separator of a typed number.
std::vector<std::string_view> row_fields(std::string_view line);

// The two texts of a point, when the line holds exactly two fields and neither is empty.
struct RowTexts {
    std::string t_text;  // t/T
    std::string U_text;  // U(t)
    bool operator==(const RowTexts&) const = default;
};
bool split_row(std::string_view line, RowTexts& row);

// A piece of a text as a message shows it: at most 40 characters (then "..."), a tab shown as a
// blank and other control characters as '?'. The text must be UTF-8.
std::string message_excerpt(std::string_view text);

// The same in German quotation marks.
std::string quoted_excerpt(std::string_view text);

// What a point table's reader and the paste say of a fraction whose denominator is zero.
std::string zero_denominator_text(std::string_view number);
