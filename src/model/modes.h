#pragma once
// The nine symmetry modes, in one table: what the user enters under each (its hint and time
// limit), what the check requires of the table, how the graph shows it (time grid, scale, the
// copies that complete the period) and what the computation keeps of the integrals over the
// entered part. Every place that needs the meaning of a mode reads it here.
//
// Symmetries, with the series U(t) = a0 + sum [a_n cos(2 pi n t/T) + b_n sin(2 pi n t/T)]:
// an even function U(T - t) = U(t) has only cosine terms, an odd one U(T - t) = -U(t) only sine
// terms; an even half-period symmetry U(t + T/2) = U(t) keeps only even n, an odd one
// U(t + T/2) = -U(t) only odd n (and a0 = 0). The entered part is repeated `copies` times in one
// period: the half or quarter the user enters carries 1/2 or 1/4 of every integral.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/extended.h"

inline constexpr int mode_count = 9;  // symmetry modes 0 ... 8

// Which harmonics a mode keeps of the cosine or sine terms (a0 counts as even).
enum class Keep : std::uint8_t { All, Even, Odd, None };

bool keeps(Keep keep, int n) noexcept;

// How a copy of the entered polyline is laid over the period: which of the graph's four column
// maps (signal/curve.h) turns its times into pixel columns. The short names are the ones the
// graph's routines use for those maps.
enum class ColumnMap : std::uint8_t {
    X,    // as entered: time t at t
    XR,   // reflected about t/T = 1/2: time t at 1 - t
    XH,   // shifted by half a period: time t at t + 1/2
    XHR,  // shifted and reflected: time t at 1/2 - t
};

// Where a vertical jump line of the completed curve stands: at the start or the end of the period,
// or where a column map puts the first or the last row's time (X_last is X of the last row's
// time, and so on); and the values it joins: row 0's and the last row's value, their negatives,
// or 0.
enum class JumpColumn : std::uint8_t { Start, End, X_last, XR_last, XH_first, XH_last };
enum class JumpValue : std::uint8_t { U_first, U_last, minus_U_first, minus_U_last, zero };

// One step of the completion of the period, in drawing order: a copy of the entered polyline
// under a column map with a sign (copy_step), or a vertical jump line (jump_step).
struct CurveStep {
    bool is_jump;
    ColumnMap map;  // a copy's column map
    int sign;       // a copy's sign, +1 or -1
    JumpColumn at;  // a jump's column
    JumpValue from, to;
};

constexpr CurveStep copy_step(ColumnMap map, int sign) {
    return {false, map, sign, JumpColumn::Start, JumpValue::zero, JumpValue::zero};
}
constexpr CurveStep jump_step(JumpColumn at, JumpValue from, JumpValue to) {
    return {true, ColumnMap::X, 1, at, from, to};
}

inline constexpr int max_curve_steps = 9;

struct ModeInfo {
    const char* item;                              // the item of the symmetry radio group
    const char* hint_title;                        // the first line of the hint
    const char* range_line;                        // the hint's range line, always with points
    Extended t_limit;                              // the largest t/T an entry may have (1, 0.5 or 0.25), and the time
                                                   // the check requires a row at: the end of the entered part
    bool end_value_is_start;                       // that row's value must equal row 0's (the whole period)
    int grid_lines;                                // eighths of the period the time grid spans: 8, 4 or 2
    bool symmetric_scale;                          // odd about zero: the graph's scale is symmetric about 0
    Keep a_kept, b_kept;                           // what the computation keeps of the cosine and sine terms
    int copies;                                    // copies of the entered part in one period: 1, 2 or 4
    std::array<CurveStep, max_curve_steps> curve;  // the completion of the period, in order
    int curve_steps;
};

// The row of a mode (0 ... 8); throws std::out_of_range for any other number.
const ModeInfo& mode_info(int mode);

inline Extended t_limit_of(int mode) { return mode_info(mode).t_limit; }

// The five lines of the hint shown under the symmetry choice.
std::vector<std::string> mode_hint(int mode);
