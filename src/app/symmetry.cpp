#include "app/symmetry.h"

#include <array>

#include "app/form.h"
#include "drawing/signal_graph.h"

std::vector<std::string> mode_hint(int mode)
{
    static const std::array<const char*, mode_count> headings = {
        "Ohne Symmetrie(n):",
        "Gerade Funktion:",
        "Gerade und gerade HP-Symmetrie:",
        "Gerade und ungerade HP-Symmetrie:",
        "Ungerade Funktion:",
        "Ungerade und gerade HP-Symm.:",
        "Ungerade und ungerade HP-Symm.:",
        "Gerade HP-Symmetrie:",
        "Ungerade HP-Symmetrie:",
    };
    // The range line is a fixed text with points, not formatted from the limit.
    const char* range = mode == 0 ? "      0.00000 <= t / T <= 1.00000"
                        : (mode == 2 || mode == 3 || mode == 5 || mode == 6)
                            ? "      0.00000 <= t / T <= 0.25000"
                            : "      0.00000 <= t / T <= 0.50000";
    if (mode == 0)
        return {headings[0], "  ", "Verteilen Sie die Punkte im Bereich", range, "  "};
    return {headings[static_cast<std::size_t>(mode)], "  ", "Verteilen Sie die Punkte nur innerhalb",
            range, "Das Programm ergänzt den Rest."};
}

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
    const std::vector<std::string> hint = mode_hint(mode);
    MSymm->SetLine0(hint[0]);
    for (std::size_t i = 1; i < hint.size(); ++i) MSymm->AddLine(hint[i]);
}
