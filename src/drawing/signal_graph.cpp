#include "drawing/signal_graph.h"

#include <algorithm>
#include <string>

#include "runtime/format.h"
#include "runtime/round.h"
#include "signal/curve.h"

namespace {

constexpr ClipRect graph_area{202, 1, 530, 320};

constexpr int label_row = 290;

// Column of grid line i (0 ... 8): 240 + Round(i * 285 / 8), the integer product divided in
// Extended: 240, 276, 311, 347, 382, 418, 454, 489, 525.
std::int64_t grid_x(int i) { return 240 + Round(static_cast<Extended>(i * 285) / 8); }

// Time label i (1 ... 8) under the grid; 35 is 285 div 8.
void draw_time_label(TCanvas& canvas, int i) {
    switch (i) {
        case 2: canvas.TextOut(306, label_row, "1/4"); break;
        case 4: canvas.TextOut(376, label_row, "1/2"); break;
        case 6: canvas.TextOut(446, label_row, "3/4"); break;
        case 7: canvas.TextOut(35 * 7 + 232, label_row, " t / T"); break;
        case 8: canvas.TextOut(35 * 8 + 240, label_row, "1"); break;
        default: canvas.TextOut(35 * i + 236, label_row, IntToStr(i) + "/8"); break;  // 1, 3, 5
    }
}

void draw_grid_lines(TCanvas& canvas, int last) {
    for (int i = 0; i <= last; ++i) {
        canvas.Pen.Color = i == 0 ? clBlack : clSilver;
        const std::int64_t x = grid_x(i);
        canvas.MoveTo(x, 7);
        canvas.LineTo(x, 288);
    }
}

// Row of value u. Values outside the scale (the zero line of a scale that lies wholly on one side
// of zero) may map to rows far beyond any integer; they are held to +-1e9 first. Only horizontal
// and vertical lines can reach such rows (every curve point and marker lies within the scale),
// and for those the clipped picture is the same either way.
std::int64_t row_of(const GraphScale& scale, Extended u) {
    constexpr Extended limit = 1e9L;
    return Round(std::clamp(Y_exact(scale, u), -limit, limit));
}

// Keeps the graph's clip rectangle for the lifetime of one drawing.
class GraphClip {
public:
    explicit GraphClip(TCanvas& canvas) : canvas_(canvas) { canvas_.set_clip(graph_area); }
    ~GraphClip() { canvas_.set_clip(std::nullopt); }
    GraphClip(const GraphClip&) = delete;
    GraphClip& operator=(const GraphClip&) = delete;

private:
    TCanvas& canvas_;
};

}  // namespace

void draw_time_grid(TCanvas& canvas, int mode) {
    canvas.Pen.Color = clSilver;
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Width = 1;

    // Grid lines up to the end of the entry range: the whole period, a half or a quarter.
    const int n = mode_info(mode).grid_lines;
    const int e = 240 + 285 * n / 8;  // 525, 382 or 311

    canvas.MoveTo(238, 9);
    canvas.LineTo(e + 3, 9);
    canvas.MoveTo(238, 285);
    canvas.LineTo(e + 3, 285);
    draw_grid_lines(canvas, n);

    canvas.TextOut(238, label_row, "0");
    canvas.TextOut(477, label_row, " t / T");
    for (int j = 1; j <= n; ++j) draw_time_label(canvas, j);
}

void draw_signal_graph(TCanvas& canvas, const CalcState& state, const GraphScale& scale, char sep) {
    const GraphClip clip(canvas);
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Brush.Style = TBrushStyle::bsClear;

    // Range line, in the font colour the canvas has so far.
    canvas.TextOut(252, 305,
                   "Umin = " + Format("%.5e", scale.U_min, sep) + "          Umax = " +
                       Format("%.5e", scale.U_max, sep));

    canvas.Pen.Color = clBlack;
    canvas.Font.Color = clBlack;

    // Frame: U_max at row 9, U_min at row 285.
    canvas.MoveTo(238, 9);
    canvas.LineTo(527, 9);
    canvas.TextOut(210, 1, "Umax");
    canvas.MoveTo(238, 285);
    canvas.LineTo(527, 285);
    canvas.TextOut(210, 277, "Umin");

    if (scale.U_max != 0 && scale.U_min != 0) {
        const std::int64_t y0 = row_of(scale, 0);
        canvas.MoveTo(238, y0);
        canvas.LineTo(527, y0);
        canvas.TextOut(220, y0 - 8, "0");
    }

    draw_grid_lines(canvas, 8);
    for (int i = 1; i <= 8; ++i) draw_time_label(canvas, i);
    canvas.TextOut(238, label_row, "0");

    canvas.Pen.Color = clRed;
    canvas.Pen.Width = 3;
    for (const LinePiece& piece : curve_pieces(state)) {
        canvas.MoveTo(piece.x1, row_of(scale, piece.u1));
        canvas.LineTo(piece.x2, row_of(scale, piece.u2));
    }

    // Hollow squares around the entered points only, not around their completed copies.
    canvas.Pen.Color = clBlack;
    canvas.Pen.Width = 2;
    for (int i = 0; i <= state.last_point && i < point_count; ++i) {
        const std::int64_t x = X(state.t_T[i]);
        const std::int64_t y = row_of(scale, state.U_t[i]);
        canvas.Rectangle(x - 3, y - 3, x + 4, y + 4);
    }
}
