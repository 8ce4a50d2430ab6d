#pragma once
// The signal graph on the window's canvas, at the places of signal/graph_geometry.h: the graph
// area (202, 1)-(530, 320), t/T = 0 at column 240 and t/T = 1 at column 525, U_max at row 9 and
// U_min at row 285.
//
// Everything drawn here is clipped to the graph area, so that nothing lands outside it and no
// pixel coordinate overflows, whatever the values.
#include "model/state.h"
#include "platform/canvas.h"
#include "signal/scale.h"

// The empty time axis and grid for the entry range of a mode. Erases nothing.
void draw_time_grid(TCanvas& canvas, int mode);

// The accepted table over the whole period, after the window has refreshed, erased the graph
// area and set a silver pen: the range line, frame lines, zero line, time grid and labels, the
// curve of the completed period (red, width 3) and the markers around the entered points (black,
// width 2). Leaves a black solid pen of width 2, a clear brush and a black font.
void draw_signal_graph(TCanvas& canvas, const CalcState& state, const GraphScale& scale, char sep);
