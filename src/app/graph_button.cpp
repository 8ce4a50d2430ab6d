// The graph button: check the point set, and when it passes, enable the computation and draw the
// signal over the whole period.
#include "app/form.h"
#include "drawing/signal_graph.h"
#include "platform/dialogs.h"
#include "signal/check.h"

void TForm1::BgraphClick() {
    show_results(false);
    check_and_draw_signal();
}

void TForm1::check_and_draw_signal() {
    for (TMemo* memo : Mkoeff()) memo->Clear();
    Bstart->SetEnabled(false);

    const CheckOutcome outcome = check_point_set(state);
    for (const CheckFinding& notice : outcome.notices) MessageDlg(message_text(notice), TMsgDlgType::mtError);
    // Removed duplicates are a change of the table, one step of the history.
    const bool rows_removed = !outcome.notices.empty();
    if (!outcome.accepted()) {
        MessageDlg(message_text(*outcome.error), TMsgDlgType::mtError);
        if (rows_removed) table_changed();
        return;
    }

    scale = compute_scale(state);
    Bstart->SetEnabled(true);
    MSymm->SetColor(clWhite);
    MPunkte->SetColor(clWhite);
    show_points();
    if (rows_removed) table_changed();

    Refresh();
    Canvas.Pen.Width = 1;
    clear_result_area();
    Canvas.Pen.Color = clSilver;
    Canvas.Pen.Style = TPenStyle::psSolid;
    draw_signal_graph(Canvas, state, scale, sep);
}
