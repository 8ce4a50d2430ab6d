#pragma once
// The vertical scale of the signal graph: U_max at row 9, U_min at row 285
// (signal/graph_geometry.h).
//   - U_max, U_min over all twelve values (empty rows count with their 0); equal values are
//     widened by 1e-10, or by |U_max| * 1e-15 where 1e-10 would be lost to rounding, so that
//     U_max > U_min always.
//   - Then, in the odd modes (3, 4, 5, 6, 8): U_max := max(U_max, -U_min), U_min := -U_max, a
//     scale symmetric about zero that holds every value.
#include "model/state.h"
#include "signal/graph_geometry.h"

struct GraphScale {
    Extended U_max = 0;
    Extended U_min = 0;
};

GraphScale compute_scale(const CalcState& state);

// Row of value u, before rounding: U_min_row - (u - U_min) / (U_max - U_min) * scale_rows, so
// Y(U_max) = U_max_row (9) and Y(U_min) = U_min_row (285). May lie far outside the graph for
// values outside the scale.
Extended Y_exact(const GraphScale& scale, Extended u);
