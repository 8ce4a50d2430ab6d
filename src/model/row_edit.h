#pragma once
// Inserting and deleting a row of the point table at the row of the focused entry field: the
// numbers of the later rows move with the texts their fields show, so the fields still show the
// table. Row 0 is the start of the period at t/T = 0: it always stays, and a row inserted there
// goes in after it. An insert is refused while row 11 is in use (rows_in_use, model/table_file.h):
// its point would be pushed out of the table.
#include <optional>
#include <string>

#include "model/state.h"

enum class RowEditRefusal {
    TableFull,  // an insert while row 11 holds a time or a value
    FirstRow,   // a delete of row 0
};

struct RowEdit {
    int row = 0;                            // the row inserted or deleted
    std::optional<RowEditRefusal> refusal;  // when nothing changed
};

// An empty row (0, 0, shown as a cleared row) at row, or after it at row 0; the later rows move
// down one. texts are the fields' texts (E_t0 ... E_t11, E_U0 ... E_U11), sep the decimal separator.
RowEdit insert_row(CalcState& state, FieldTexts& texts, int row, char sep);

// Row row (1 ... 11) goes, the later rows move up one, row 11 becomes empty.
RowEdit delete_row(CalcState& state, FieldTexts& texts, int row, char sep);

// The text of the box for a refusal, "\r" between lines.
std::string message_text(RowEditRefusal refusal);
