#pragma once
// The rules every spectrum chart follows, real or complex: the position of harmonic n, the scale
// maximum with its floor of 1e-10, and the bar tops. The three chart kinds (signed, magnitude,
// angle) and the eight charts are data (charts/chart_geometry.h; drawing/bar_charts.h draws them).
#include <array>
#include <cstdint>
#include <string>

#include "charts/chart_geometry.h"
#include "runtime/extended.h"

inline constexpr Extended scale_floor = 1e-10L;

// x(n) = x0 + Round(n * L / 22), the integer n * L divided by 22 in Extended.
int chart_x(const ChartLayout& c, int n);

// The largest magnitude of values[first ... 20], at least 1e-10.
Extended chart_max(const std::array<Extended, 21>& values, int first);

// y(n) = y0 - Round(v / M * S) (signed, magnitude) or y0 - Round(S * v / 180) (angle).
int chart_y(const ChartLayout& c, Extended v, Extended M);
