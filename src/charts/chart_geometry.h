#pragma once
// Where the spectrum charts stand on the window's canvas, in pixels (x to the right, y down): two
// columns of two charts each, below the coefficient lists. The real and the complex form use the
// same columns; their eight charts differ in axis, length and scale. The chart routines
// (drawing/bar_charts.cpp) draw at these places, the chart rules (charts/chart_rules.h) place the
// bars by them.

#include "runtime/rect.h"

// The yellow left column (a_n, b_n or Re c_n, Im c_n) and the aqua right column (A_n, phi_n or
// |c_n|, arg c_n).
inline constexpr TRect left_column{205, 330, 610, 712};
inline constexpr TRect right_column{615, 330, 1015, 712};

// What is painted in the window's colour when the charts go with the results: one pixel round
// both columns and on through the window's last column and row (the client area is 1017 x 714),
// so that no pixel of an earlier chart can stay.
inline constexpr TRect chart_erase_area{left_column.left - 1, left_column.top - 1, 1017, 714};

// The row of the grid numbers 5, 10, 15, 20 under the upper charts, and of the " -- > n = f·T" text.
inline constexpr int grid_number_row = 512;

enum class ChartKind { Signed, Magnitude, Angle };

struct ChartLayout {
    int x0;  // x of the vertical axis (harmonic 0)
    int y0;  // y of the zero line
    int L;   // length of the n axis right of x0
    int H;   // half height of the axis and the grid lines
    int S;   // full-scale height in pixels (180 degrees in an angle chart)
    ChartKind kind;
};

// The charts of the real form.
inline constexpr ChartLayout a_chart{250, 430, 355, 80, 78, ChartKind::Signed};
inline constexpr ChartLayout b_chart{250, 610, 355, 80, 78, ChartKind::Signed};
inline constexpr ChartLayout A_chart{670, 500, 335, 150, 145, ChartKind::Magnitude};
inline constexpr ChartLayout phi_chart{665, 610, 340, 80, 70, ChartKind::Angle};

// The charts of the complex form.
inline constexpr ChartLayout c_re_chart{260, 430, 345, 80, 78, ChartKind::Signed};
inline constexpr ChartLayout c_im_chart{260, 610, 345, 80, 78, ChartKind::Signed};
inline constexpr ChartLayout c_abs_chart{660, 500, 345, 150, 145, ChartKind::Magnitude};
inline constexpr ChartLayout c_phi_chart{660, 610, 345, 80, 70, ChartKind::Angle};
