// The 24 entry fields on the window: leaving a field discards the shown results and reads the
// field into the table (model/entry_rules.h does the converting and checking); Enter moves on like
// Tab; a click selects the whole text.
#include "app/form.h"
#include "charts/chart_geometry.h"
#include "model/entry_rules.h"
#include "platform/dialogs.h"
#include "signal/graph_geometry.h"

namespace {

struct FieldPlace {
    int row = -1;
    bool is_time = false;
};

FieldPlace place_of(const TForm1& form, const TEdit& field) {
    for (int i = 0; i < point_count; ++i) {
        if (form.E_t[static_cast<std::size_t>(i)] == &field) return {i, true};
        if (form.E_U[static_cast<std::size_t>(i)] == &field) return {i, false};
    }
    return {};
}

}  // namespace

void TForm1::e_exit(TEdit& sender) {
    // A zero denominator throws out of read_entry and so leaves the display choice as it was: the
    // table has not changed, and the choice shows the stored coefficients of that very table.
    read_entry(sender);
    RGAnzeige->SetEnabled(false);
}

void TForm1::e_key(TEdit&, char& key) {
    if (key == '\r') {
        key = 0;
        focus.move_next(true);
    }
}

void TForm1::e_click(TEdit&) {
    // Forward to the next control and straight back: both fields are left on the way, and the
    // clicked field ends up with its whole text selected. A rejected entry keeps the focus, and
    // then the way back is not taken.
    if (focus.move_next(true)) focus.move_next(false);
}

void TForm1::read_entry(TEdit& field) {
    // The table may change: the shown results go (the display choice only when the leave ends).
    erase_results();

    const FieldPlace where = place_of(*this, field);
    if (where.row < 0) return;
    // A field left with the very text the program shows for its stored value keeps that value:
    // 1/3 stays 1/3, not the 0.33333 it is shown as. Only a text the user changed is read anew.
    const std::size_t index = static_cast<std::size_t>(where.row + (where.is_time ? 0 : point_count));
    if (field.Text() == point_texts(state, sep)[index]) {
        show_points();
        table_changed();  // the texts may have changed (a cleared field shows its value now)
        return;
    }
    // A zero denominator throws here: nothing is stored, the guard shows the general error box.
    const EntryResult result = evaluate_entry(field.Text(), where.is_time, state.t_limit());
    if (!result.accepted()) {
        MessageDlg(message_text(*result.rejection, sep), TMsgDlgType::mtError);
        field.SetFocus();
        return;
    }
    if (where.is_time) {
        if (where.row > 0) state.store_time(where.row, result.value);  // E_t0 stores nothing
    } else {
        state.store_value(where.row, result.value);
    }
    show_points();
    table_changed();
}

void TForm1::show_points() { show_field_texts(point_texts(state, sep)); }

void TForm1::clear_points() {
    state.table_reset();
    MPunkte->SetColor(clRed);
    show_field_texts(cleared_point_texts(sep));
}

void TForm1::clear_result_area() {
    Canvas.Pen.Color = clWhite;
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    Canvas.Rectangle(graph_area.left, graph_area.top, graph_area.right, graph_area.bottom);
    Canvas.Brush.Style = TBrushStyle::bsClear;
    for (TMemo* memo : Mkoeff()) memo->Clear();
    if (desk_ != nullptr) desk_->graph_erased();
}

void TForm1::erase_chart_area() {
    // Round both columns and on to the window's edges: every pixel a chart can reach.
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    Canvas.Pen.Color = clWhite;
    Canvas.Rectangle(chart_erase_area.left, chart_erase_area.top, chart_erase_area.right, chart_erase_area.bottom);
    Canvas.Brush.Style = TBrushStyle::bsClear;
    Canvas.Pen.Color = clBlack;
}
