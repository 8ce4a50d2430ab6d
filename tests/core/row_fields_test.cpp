// The lines of a text and the fields of a line, as files and pasted blocks are split.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/row_fields.h"

namespace {

using Views = std::vector<std::string_view>;

// A line ends at LF, and a CR is dropped only right before that LF or at the end of the text. An
// LF closes a line and opens none, so the four LFs around a give four lines, not five.
TEST(TextLines, EveryLineEndEndsALine) {
    struct Case {
        const char* name;
        std::string_view text;
        Views lines;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"one line without an end", "a", {"a"}},
        {"a line end at the end makes no empty line", "a\n", {"a"}},
        {"CRLF", "a\r\nb\r\n", {"a", "b"}},
        {"empty lines count", "\n\na\n\n", {"", "", "a", ""}},
        {"a CR at the end of the last line", "a\r", {"a"}},
        {"a CR inside a line stays", "a\rb\n", {"a\rb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text_lines(c.text), c.lines);
    }
}

// One separator is chosen for the whole line: a semicolon if there is one, else a tab, else
// blanks. So 1 2;3 gives two fields, not three.
TEST(RowFields, TheSeparatorIsTheFirstOfSemicolonTabBlank) {
    struct Case {
        const char* name;
        std::string_view line;
        Views fields;
    };
    // Semicolons and tabs each end a field, so 1;;2; gives four fields, two of them empty. A run
    // of blanks counts once, and blanks at the ends make no field.
    const Case cases[] = {
        {"semicolon", "0,25;1,5", {"0,25", "1,5"}},
        {"semicolon with blanks and tabs around", " 0,25 ;\t1,5 ", {"0,25", "1,5"}},
        {"each semicolon", "1;;2;", {"1", "", "2", ""}},
        {"with a semicolon, blanks stay inside a field", "1 2;3", {"1 2", "3"}},
        {"tab", "0,25\t1,5", {"0,25", "1,5"}},
        {"each tab is a cell", "1\t\t2", {"1", "", "2"}},
        {"blanks around a tab go", "1 \t 2", {"1", "2"}},
        {"with a tab, blanks stay inside a field", "1 / 4\t2", {"1 / 4", "2"}},
        {"blanks", "0,25 1,5", {"0,25", "1,5"}},
        {"a run of blanks is one separator", "  0,25     1,5  ", {"0,25", "1,5"}},
        {"a comma never separates", "0,25,1,5", {"0,25,1,5"}},
        {"empty", "", {}},
        {"blanks and tabs only", " \t ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(row_fields(c.line), c.fields);
    }
}

// An empty field counts as a field but may not stand in a row: 0; has two fields and is still
// refused.
TEST(SplitRow, ExactlyTwoFieldsNeitherEmpty) {
    struct Case {
        const char* name;
        std::string_view line;
        bool is_row;
    };
    const Case cases[] = {
        {"two", "0;1", true},          {"one", "0", false},          {"three", "0 1 2", false},
        {"empty second", "0;", false}, {"empty first", ";1", false}, {"nothing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowTexts row;
        EXPECT_EQ(split_row(c.line, row), c.is_row);
    }
}

}  // namespace
