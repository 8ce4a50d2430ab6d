// Rows inserted and deleted at the focused field's row: the later rows move with their numbers and
// with the texts their fields show, row 0 stays the start of the period, a full table takes no
// new row, and the refusals in their exact words.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "model/entry_rules.h"
#include "model/row_edit.h"
#include "testing/tables.h"

namespace {

// A table of six points under mode 1 as the fields show it, one value's text typed as a fraction
// (the text a field keeps is not the one point_texts would write).
struct Shown {
    CalcState state = table(1, {{0, 7}, {0.1L, 1}, {0.2L, -2}, {1.0L / 3 * 0.9L, 3}, {0.4L, 4}, {0.5L, -0.0L}});
    FieldTexts texts = point_texts(state, ',');
    Shown() { texts[point_count + 2] = "-2/1"; }
};

// The rows afterwards: the (t, U) of each row and the texts of its two fields, from the rows before.
struct Expected {
    Rows rows;               // all twelve rows
    std::vector<int> moved;  // for each row the row whose texts it shows, -1: a cleared row's texts
};

TEST(RowEdit, InsertAndDeleteMoveNumbersAndTexts) {
    const Shown before;
    const Rows r = {{0, 7},    {0.1L, 1},     {0.2L, -2}, {1.0L / 3 * 0.9L, 3},
                    {0.4L, 4}, {0.5L, -0.0L}, {0, 0},     {0, 0},
                    {0, 0},    {0, 0},        {0, 0},     {0, 0}};
    const auto rows_from = [&](std::vector<int> from) {
        Expected e;
        e.moved = from;
        for (const int i : from) e.rows.push_back(i < 0 ? std::pair<Extended, Extended>{0, 0} : r[i]);
        return e;
    };
    struct Case {
        const char* name;
        bool insert;
        int row;     // the focused field's row
        int edited;  // the row inserted or deleted
        Expected after;
    };
    const Case cases[] = {
        {"insert in the middle", true, 2, 2, rows_from({0, 1, -1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
        {"insert at row 0 goes in after it", true, 0, 1, rows_from({0, -1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
        {"insert after the last point", true, 6, 6, rows_from({0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10})},
        {"insert at row 11", true, 11, 11, rows_from({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1})},
        {"delete in the middle", false, 2, 2, rows_from({0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1})},
        {"delete row 1", false, 1, 1, rows_from({0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1})},
        {"delete the last point", false, 5, 5, rows_from({0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, -1})},
        {"delete row 11", false, 11, 11, rows_from({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1})},
    };
    const FieldTexts cleared = cleared_point_texts(',');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalcState state = before.state;
        FieldTexts texts = before.texts;
        const RowEdit edit = c.insert ? insert_row(state, texts, c.row, ',') : delete_row(state, texts, c.row, ',');
        EXPECT_FALSE(edit.refusal.has_value());
        EXPECT_EQ(edit.row, c.edited);
        const CalcState expected = table(1, c.after.rows, before.state.last_point);
        for (int i = 0; i < point_count; ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            EXPECT_EQ(state.t_T[i], expected.t_T[i]);
            EXPECT_EQ(state.U_t[i], expected.U_t[i]);
            EXPECT_EQ(std::signbit(state.U_t[i]), std::signbit(expected.U_t[i]));
            const int from = c.after.moved[static_cast<std::size_t>(i)];
            const FieldTexts& source = from < 0 ? cleared : before.texts;
            const int k = from < 0 ? i : from;
            EXPECT_EQ(texts[i], source[k]);
            EXPECT_EQ(texts[point_count + i], source[point_count + k]);
        }
        EXPECT_EQ(state.symm_mode, 1);
        EXPECT_EQ(state.last_point, before.state.last_point);  // the check sets it again
    }
}

// A refused edit changes nothing: a delete of row 0, an insert while row 11 is in use (by a time,
// a value, even a value of -0).
TEST(RowEdit, RefusedEditsChangeNothing) {
    Rows full(point_count, {0.5L, 1});
    full[0] = {0, 1};
    Rows value_in_row_11(point_count, {0, 0});
    value_in_row_11[11] = {0, 2};
    Rows minus_zero_in_row_11(point_count, {0, 0});
    minus_zero_in_row_11[11] = {0, -0.0L};
    Rows row_11_empty = full;
    row_11_empty[11] = {0, 0};
    struct Case {
        const char* name;
        Rows rows;
        bool insert;
        int row;
        std::optional<RowEditRefusal> refusal;
    };
    using enum RowEditRefusal;
    const Case cases[] = {
        {"delete row 0", full, false, 0, FirstRow},
        {"delete without a row", full, false, -1, FirstRow},
        {"insert into twelve points", full, true, 3, TableFull},
        {"insert at row 0 into twelve points", full, true, 0, TableFull},
        {"a value in row 11 is in use", value_in_row_11, true, 5, TableFull},
        {"-0 in row 11 is in use", minus_zero_in_row_11, true, 5, TableFull},
        {"an empty row 11 takes the insert", row_11_empty, true, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalcState state = table(0, c.rows);
        FieldTexts texts = point_texts(state, '.');
        const CalcState state_before = state;
        const FieldTexts texts_before = texts;
        const RowEdit edit = c.insert ? insert_row(state, texts, c.row, '.') : delete_row(state, texts, c.row, '.');
        EXPECT_EQ(edit.refusal, c.refusal);
        if (!c.refusal) continue;
        EXPECT_EQ(state.t_T, state_before.t_T);
        EXPECT_EQ(state.U_t, state_before.U_t);
        EXPECT_EQ(texts, texts_before);
    }
}

TEST(RowEditMessageText, EachRefusalInItsExactWords) {
    EXPECT_EQ(message_text(RowEditRefusal::TableFull),
              "Die Tabelle ist voll: Punkt 11 ist belegt, und eine Tabelle hat höchstens 12 Punkte.\r"
              "Bitte zuerst eine Zeile löschen.");
    EXPECT_EQ(message_text(RowEditRefusal::FirstRow),
              "Punkt 0 ist der Anfang der Periode bei t/T = 0 und kann nicht gelöscht werden.\r"
              "Seinen Wert U(t) können Sie im Feld ändern.");
}

}  // namespace
