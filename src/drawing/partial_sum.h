#pragma once
// The Fourier partial sum over the signal graph: S_N(t) = a0 + sum_{n=1..N} (a_n cos 2 pi n t/T +
// b_n sin 2 pi n t/T) of the computed coefficients (fourier/figures.h: partial_sum), drawn in the
// scale of the graph beneath it (signal/scale.h), which the window widens to hold S_N while it is
// shown, so that it lies on the red curve where the series has converged and shows the whole
// overshoot at a jump where it has not.
//
// One point per pixel column of the period, column x standing for t/T = (x - 240) / 285 as on the
// graph's time axis (x = 240 ... 525), the points joined by straight lines. Blue, width 1, clipped
// to the graph area: nothing lands outside it, however far the sum overshoots the scale.
#include "fourier/coefficients.h"
#include "platform/canvas.h"
#include "signal/scale.h"

inline constexpr TColor partial_sum_color = 0x0000FF;
inline constexpr int max_partial_sum_order = harmonic_count;  // N = 1 ... 20

// The time of pixel column x, in turns.
Extended partial_sum_time(int x);

// The graph's scale widened to hold S_N at every column's point, so that its overshoot at a jump is
// seen whole: U_max and U_min moved out to S_N's largest and smallest value where it leaves them,
// a scale symmetric about zero kept symmetric. The scale itself where S_N stays within it.
GraphScale partial_sum_scale(const CoefficientStore& store, int N, const GraphScale& scale);

// Draws S_N for N = 1 ... 20 over what is on the canvas. Leaves the pen as it found it.
void draw_partial_sum(TCanvas& canvas, const CoefficientStore& store, int N, const GraphScale& scale);
