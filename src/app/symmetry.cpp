// The symmetry choice: a mode change starts over (results and table discarded, time grid of the
// new entry range drawn, hint shown, time limit set).
#include "app/form.h"
#include "drawing/signal_graph.h"

void TForm1::rgsymmclick() {
    // The results go: the display choice, the charts, the graph and the lists; and no
    // computation on a table no check accepted.
    discard_results();
    MSymm->SetColor(clLime);
    // Mode and cleared table (and with the mode the time limit) change together in the state.
    const int mode = RGSymm->ItemIndex();
    state.change_mode(mode);
    clear_points();
    // The time axis of the new entry range, and the hint of the mode.
    draw_time_grid(Canvas, state.symm_mode);
    MSymm->Clear();
    const std::vector<std::string> hint = mode_hint(mode);
    MSymm->SetLine0(hint[0]);
    for (std::size_t i = 1; i < hint.size(); ++i) MSymm->AddLine(hint[i]);
    table_changed();
}
