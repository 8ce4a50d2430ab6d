/*
 * Turns harmonics and coefficient values into whole pixels; chart_max supplies the M by which
 * chart_y scales signed and magnitude bars.
 */
#include "charts/chart_rules.h"

#include <cmath>

#include "runtime/round.h"

int chart_x(const ChartLayout& c, int n) {
    // The integer n * L, then the quotient in Extended: harmonic 11 at L = 355 is 177.5 -> 178.
    return c.x0 + static_cast<int>(Round(static_cast<Extended>(n * c.L) / 22));
}

Extended chart_max(const std::array<Extended, 21>& values, int first) {
    Extended M = 0;
    for (std::size_t n = static_cast<std::size_t>(first); n < values.size(); ++n) {
        const Extended a = std::fabs(values[n]);
        if (a > M) M = a;
    }
    // Never zero, so an all-zero spectrum still divides cleanly in chart_y.
    return M < scale_floor ? scale_floor : M;
}

int chart_y(const ChartLayout& c, Extended v, Extended M) {
    // Angles ignore M: 90 degrees at S = 70 gives 35 pixels.
    const Extended height = c.kind == ChartKind::Angle ? c.S * v / 180 : v / M * c.S;
    return c.y0 - static_cast<int>(Round(height));
}
