/*
 * Inserts or deletes a table row in two places: the numbers in CalcState and the texts of the
 * entry fields. Both operations test for a refusal first, then change the state, then shift the
 * texts the same way, so numbers and texts stay together row for row.
 */
#include "model/row_edit.h"

#include "model/entry_rules.h"
#include "model/table_file.h"

namespace {

// Times fill the first 12 places and values the next 12: row 3 has its texts at 3 and 15.
std::size_t time_field(int row) { return static_cast<std::size_t>(row); }
std::size_t value_field(int row) { return static_cast<std::size_t>(row + point_count); }

// Row from's texts become row to's.
void move_texts(FieldTexts& texts, int from, int to) {
    texts[time_field(to)] = texts[time_field(from)];
    texts[value_field(to)] = texts[value_field(from)];
}

// The row shows what a cleared table shows there.
void clear_texts(FieldTexts& texts, int row, char sep) {
    const FieldTexts cleared = cleared_point_texts(sep);
    texts[time_field(row)] = cleared[time_field(row)];
    texts[value_field(row)] = cleared[value_field(row)];
}

}  // namespace

RowEdit insert_row(CalcState& state, FieldTexts& texts, int row, char sep) {
    RowEdit edit;
    edit.row = row > 0 ? row : 1;
    if (rows_in_use(state) == point_count) {
        edit.refusal = RowEditRefusal::TableFull;
        return edit;
    }
    // Goes before the texts because it throws for a row above 11, when no text has moved yet.
    state.insert_point(edit.row);
    // Runs from the end down so that each row is read before it is overwritten; upwards, one row's
    // texts would fill all the later ones.
    for (int i = point_count - 1; i > edit.row; --i) move_texts(texts, i - 1, i);
    clear_texts(texts, edit.row, sep);
    return edit;
}

RowEdit delete_row(CalcState& state, FieldTexts& texts, int row, char sep) {
    RowEdit edit;
    edit.row = row;
    if (row <= 0) {
        edit.refusal = RowEditRefusal::FirstRow;
        return edit;
    }
    state.remove_point(row);
    // For row 11 the loop does nothing, and only the clearing below remains.
    for (int i = row; i < point_count - 1; ++i) move_texts(texts, i + 1, i);
    clear_texts(texts, point_count - 1, sep);
    return edit;
}

std::string message_text(RowEditRefusal refusal) {
    switch (refusal) {
    case RowEditRefusal::TableFull:
        return "Die Tabelle ist voll: Punkt " + std::to_string(point_count - 1) +
               " ist belegt, und eine Tabelle hat höchstens " + std::to_string(point_count) +
               " Punkte.\rBitte zuerst eine Zeile löschen.";
    case RowEditRefusal::FirstRow:
        return "Punkt 0 ist der Anfang der Periode bei t/T = 0 und kann nicht gelöscht werden.\r"
               "Seinen Wert U(t) können Sie im Feld ändern.";
    }
    return {};
}
