#pragma once
// Where the signal graph stands on the window's canvas, in pixels (x to the right, y down). The
// curve's column maps (signal/curve.h) and the scale's row map (signal/scale.h) place the signal
// by these numbers, and the drawing (drawing/signal_graph.cpp) puts the frame, the grid and the
// labels around it.

#include "runtime/rect.h"

// The time axis: t/T = 0 at column 240 and t/T = 1 at column 525, 285 columns per period.
inline constexpr int t0_column = 240;
inline constexpr int t1_column = 525;
inline constexpr int period_columns = t1_column - t0_column;  // 285

// The value axis: U_max on row 9 and U_min on row 285, 276 rows apart.
inline constexpr int U_max_row = 9;
inline constexpr int U_min_row = 285;
inline constexpr int scale_rows = U_min_row - U_max_row;  // 276

// The time grid's lines run from row 7 down to row 288, which they leave out; the time labels
// stand on row 290.
inline constexpr int grid_top_row = 7;
inline constexpr int grid_bottom_row = 288;
inline constexpr int time_label_row = 290;

// The graph area: nothing of the graph is drawn outside it.
inline constexpr TRect graph_area{202, 1, 530, 320};
