/*
 * Evaluates the Fourier partial sum once per pixel column, first to widen the graph's scale, then
 * to draw the curve; both passes take the same columns, so a scale widened for the same store and
 * N holds each drawn point.
 */
#include "drawing/partial_sum.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "fourier/figures.h"
#include "signal/graph_geometry.h"

// The cast avoids integer division, which would give 0 for every column before the last; x = 382
// gives 142 / 285, about 0.498.
Extended partial_sum_time(int x) { return static_cast<Extended>(x - t0_column) / period_columns; }

GraphScale partial_sum_scale(const CoefficientStore& store, int N, const GraphScale& scale) {
    if (N < 1 || N > max_partial_sum_order)
        throw std::out_of_range("partial sum of " + std::to_string(N) + " harmonics");
    GraphScale wide = scale;
    for (int x = t0_column; x <= t1_column; ++x) {
        const Extended s = partial_sum(store, N, partial_sum_time(x));
        wide.U_max = std::max(wide.U_max, s);
        wide.U_min = std::min(wide.U_min, s);
    }
    // Tests the scale passed in, since widening may have upset the symmetry: -1 ... 1 with a sum
    // from -1.1 to 1.2 becomes -1.2 ... 1.2.
    if (scale.U_min == -scale.U_max) {
        wide.U_max = std::max(wide.U_max, -wide.U_min);
        wide.U_min = -wide.U_max;
    }
    return wide;
}

void draw_partial_sum(TCanvas& canvas, const CoefficientStore& store, int N, const GraphScale& scale) {
    if (N < 1 || N > max_partial_sum_order)
        throw std::out_of_range("partial sum of " + std::to_string(N) + " harmonics");
    const TPen pen = canvas.Pen;
    canvas.Pen = TPen{partial_sum_color, 1, TPenStyle::psSolid};
    canvas.set_clip(graph_area);
    std::int64_t y = graph_row(scale, partial_sum(store, N, partial_sum_time(t0_column)));
    canvas.MoveTo(t0_column, y);
    for (int x = t0_column + 1; x <= t1_column; ++x) {
        y = graph_row(scale, partial_sum(store, N, partial_sum_time(x)));
        canvas.LineTo(x, y);
    }
    // LineTo leaves out its end point: the last column's point on its own.
    canvas.LineTo(t1_column + 1, y);
    // Ends clipping altogether; a clip set before the call is not restored.
    canvas.set_clip(std::nullopt);
    canvas.Pen = pen;
}
