#include "signal/scale.h"

#include "runtime/round.h"

#include <algorithm>
#include <cmath>

GraphScale compute_scale(const CalcState& state) {
    GraphScale s;
    s.U_max = -1e10L;
    s.U_min = +1e10L;
    for (const Extended u : state.U_t) {
        if (u > s.U_max) s.U_max = u;
        if (u < s.U_min) s.U_min = u;
    }
    if (s.U_max == s.U_min) {
        // Twelve equal values: widen by 1e-10, or, where a magnitude above about 2e9 swallows
        // 1e-10, by a relative step that survives the rounding.
        const Extended v = s.U_max;
        Extended w = 1e-10L;
        if (v + w == v || v - w == v) w = std::fabs(v) * 1e-15L;
        s.U_max = v + w;
        s.U_min = v - w;
    }
    if (mode_info(state.symm_mode).symmetric_scale) {
        // Symmetric about zero and holding every value, also when none is positive.
        if (-s.U_min > s.U_max) s.U_max = -s.U_min;
        s.U_min = -s.U_max;
    }
    return s;
}

Extended height_exact(const GraphScale& scale, Extended u) {
    return (u - scale.U_min) / (scale.U_max - scale.U_min) * scale_rows;
}

std::int64_t graph_row(const GraphScale& scale, Extended u) {
    constexpr Extended limit = 1e9L;
    return U_min_row - Round(std::clamp(height_exact(scale, u), -limit, limit));
}
