// The symmetry choice: a mode change starts over (results and table discarded, time grid of the
// new entry range drawn, hint shown, time limit set).
#include "app/form.h"
#include "drawing/signal_graph.h"

void TForm1::rgsymmclick()
{
    RGAnzeige->SetEnabled(false);  // 1
    erase_chart_area();            // 2
    MSymm->SetColor(clLime);       // 3
    const int mode = RGSymm->ItemIndex();
    // 4, 6 (table part) and 9: mode, cleared table and time limit change together in the state.
    state.change_mode(mode);
    clear_result_area();           // 5
    clear_points();                // 6
    // A mode change also disables the computation: no computation on a table no check accepted.
    Bstart->SetEnabled(false);
    draw_time_grid(Canvas, state.symm_mode);  // 7
    MSymm->Clear();                           // 8
    const std::vector<std::string> hint = mode_hint(mode);  // from the table of the modes
    MSymm->SetLine0(hint[0]);
    for (std::size_t i = 1; i < hint.size(); ++i) MSymm->AddLine(hint[i]);
}
