/*
 * Supplies the fixed input for timing: row by row, times and values that table_state() copies into
 * a fresh CalcState.
 */
#pragma once
// The 12-point table the benchmarks compute: three jumps, uneven pieces, mode 0.
#include <array>

#include "fourier/coefficients.h"

// Equal neighbours mark a jump: rows 2 and 3 share 0.25, with 1.25 before it and -1.5 after.
inline constexpr std::array<Extended, point_count> t_table = {0.0L, 0.08L, 0.25L, 0.25L, 0.37L, 0.5L,
                                                              0.5L, 0.66L, 0.8L,  0.8L,  0.91L, 1.0L};
inline constexpr std::array<Extended, point_count> U_table = {0.5L, 2.0L, 1.25L, -1.5L, -0.75L, 0.25L,
                                                              3.0L, 2.5L, -0.5L, 1.75L, 1.0L,   0.5L};

inline CalcState table_state() {
    CalcState s;
    s.t_T = t_table;
    s.U_t = U_table;
    s.last_point = point_count - 1;
    return s;
}
