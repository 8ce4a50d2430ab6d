#pragma once
// The vertical scale of the signal graph: U_max at row 9, U_min at row 285
// (signal/graph_geometry.h).
//   - U_max, U_min over all twelve values (empty rows count with their 0); equal values are
//     widened by 1e-10, or by |U_max| * 1e-15 where 1e-10 would be lost to rounding, so that
//     U_max > U_min always.
//   - Then, in the odd modes (3, 4, 5, 6, 8): U_max := max(U_max, -U_min), U_min := -U_max, a
//     scale symmetric about zero that holds every value.
#include <cstdint>

#include "model/state.h"
#include "signal/graph_geometry.h"

struct GraphScale {
    Extended U_max = 0;
    Extended U_min = 0;
};

GraphScale compute_scale(const CalcState& state);

// Height of value u above the U_min row, before rounding: (u - U_min) / (U_max - U_min) *
// scale_rows, 0 for U_min and scale_rows (276) for U_max. May lie far outside the graph for values
// outside the scale.
Extended height_exact(const GraphScale& scale, Extended u);

// Row of value u: U_min_row - Round(height), the height rounded with ties to even on itself, so
// that a height of exactly k + 1/2 lands on the same row whichever side of the axis it lies.
// Heights beyond any row (the zero line of a scale wholly on one side of zero) are held to +-1e9
// first: only horizontal and vertical lines reach them, and their clipped picture is the same.
std::int64_t graph_row(const GraphScale& scale, Extended u);
