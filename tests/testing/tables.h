#pragma once
// Point tables for tests: rows (t/T, U) from row 0 on, written straight into a state under a mode,
// with last_point on the last row unless given.
#include <cstdint>
#include <utility>
#include <vector>

#include "model/state.h"

using Rows = std::vector<std::pair<Extended, Extended>>;

inline CalcState table(int mode, const Rows& rows, int last_point = -1) {
    CalcState s;
    s.symm_mode = static_cast<std::uint8_t>(mode);
    s.last_point = static_cast<std::uint8_t>(last_point >= 0 ? last_point : static_cast<int>(rows.size()) - 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        s.t_T[i] = rows[i].first;
        s.U_t[i] = rows[i].second;
    }
    return s;
}
