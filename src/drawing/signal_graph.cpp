#include "drawing/signal_graph.h"

#include <algorithm>
#include <string>

#include "runtime/format.h"
#include "runtime/round.h"
#include "signal/curve.h"
#include "signal/graph_geometry.h"

namespace {

// The frame lines and the zero line start two columns left of t/T = 0.
constexpr int frame_left = t0_column - 2;  // 238

// Column of grid line i (0 ... 8): t0_column + Round(i * period_columns / 8), the integer product
// divided in Extended: 240, 276, 311, 347, 382, 418, 454, 489, 525.
std::int64_t grid_x(int i) { return t0_column + Round(static_cast<Extended>(i * period_columns) / 8); }

// Time label i (1 ... 8) under the grid, placed by whole eighths of 35 columns (period_columns
// div 8), not by the rounded grid columns: at 271, 306, 341, 376, 411, 446, 477 and 520. The axis
// name stands in the place of 7/8.
void draw_time_label(TCanvas& canvas, int i) {
    const int x = t0_column + period_columns / 8 * i;
    switch (i) {
    case 2: canvas.TextOut(x - 4, time_label_row, "1/4"); break;
    case 4: canvas.TextOut(x - 4, time_label_row, "1/2"); break;
    case 6: canvas.TextOut(x - 4, time_label_row, "3/4"); break;
    case 7: canvas.TextOut(x - 8, time_label_row, " t / T"); break;
    case 8: canvas.TextOut(x, time_label_row, "1"); break;
    default: canvas.TextOut(x - 4, time_label_row, IntToStr(i) + "/8"); break;  // 1/8, 3/8, 5/8
    }
}

void draw_grid_lines(TCanvas& canvas, int last) {
    for (int i = 0; i <= last; ++i) {
        canvas.Pen.Color = i == 0 ? clBlack : clSilver;
        const std::int64_t x = grid_x(i);
        canvas.MoveTo(x, grid_top_row);
        canvas.LineTo(x, grid_bottom_row);
    }
}

std::int64_t row_of(const GraphScale& scale, Extended u) { return graph_row(scale, u); }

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

    // Grid lines up to the end of the entry range: the whole period, a half or a quarter. The
    // frame lines reach two columns beyond it.
    const int n = mode_info(mode).grid_lines;
    const int e = t0_column + period_columns * n / 8;  // 525, 382 or 311

    canvas.MoveTo(frame_left, U_max_row);
    canvas.LineTo(e + 3, U_max_row);
    canvas.MoveTo(frame_left, U_min_row);
    canvas.LineTo(e + 3, U_min_row);
    draw_grid_lines(canvas, n);

    // The axis name stands where the whole period's grid has it, whatever the range.
    canvas.TextOut(frame_left, time_label_row, "0");
    canvas.TextOut(477, time_label_row, " t / T");
    for (int j = 1; j <= n; ++j) draw_time_label(canvas, j);
}

void draw_signal_graph(TCanvas& canvas, const CalcState& state, const GraphScale& scale, char sep) {
    const GraphClip clip(canvas);
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Brush.Style = TBrushStyle::bsClear;

    // Range line, in the font colour the canvas has so far.
    canvas.TextOut(
        252, 305,
        "Umin = " + Format("%.5e", scale.U_min, sep) + "          Umax = " + Format("%.5e", scale.U_max, sep));

    canvas.Pen.Color = clBlack;
    canvas.Font.Color = clBlack;

    // The frame: a line on the row of U_max and one on the row of U_min, each with its name 8 rows
    // above it, and the zero line (unless zero is an end of the scale), up to column 526.
    const int frame_end = t1_column + 2;  // left out by LineTo
    canvas.MoveTo(frame_left, U_max_row);
    canvas.LineTo(frame_end, U_max_row);
    canvas.TextOut(210, U_max_row - 8, "Umax");
    canvas.MoveTo(frame_left, U_min_row);
    canvas.LineTo(frame_end, U_min_row);
    canvas.TextOut(210, U_min_row - 8, "Umin");

    if (scale.U_max != 0 && scale.U_min != 0) {
        const std::int64_t y0 = row_of(scale, 0);
        canvas.MoveTo(frame_left, y0);
        canvas.LineTo(frame_end, y0);
        canvas.TextOut(220, y0 - 8, "0");
    }

    draw_grid_lines(canvas, 8);
    for (int i = 1; i <= 8; ++i) draw_time_label(canvas, i);
    canvas.TextOut(frame_left, time_label_row, "0");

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
