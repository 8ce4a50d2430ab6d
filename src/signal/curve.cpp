/*
 * Builds the whole period from the rows entered for one part of it. The steps listed in mode_info
 * for state.symm_mode drive both builders: a copy step maps the rows 0 ... last_point through a
 * column or time map and multiplies the values by its sign, and a jump step adds a vertical line.
 * One builder yields rounded pixel columns, the other unrounded times. Both read last_point, which
 * check_point_set sets once it accepts the table, so that check has to come first.
 */
#include "signal/curve.h"

#include <utility>

#include "runtime/round.h"

std::int64_t X(Extended t) { return t0_column + Round(period_columns * t); }
std::int64_t XR(Extended t) { return t1_column - Round(period_columns * t); }
std::int64_t XH(Extended t) { return t0_column + Round(period_columns * (t + 0.5L)); }
// A row at t = 0.25 lands on 525 - Round(213.75) = 311, and one at t = 0.5 on column 240.
std::int64_t XHR(Extended t) { return t1_column - Round(period_columns * (t + 0.5L)); }

std::vector<LinePiece> curve_pieces(const CalcState& state) {
    const int L = state.last_point;
    const Extended t0 = state.t_T[0], u0 = state.U_t[0];  // row 0
    const Extended tL = state.t_T[L], uL = state.U_t[L];  // row last_point
    std::vector<LinePiece> pieces;

    // The entered polyline, rows 0 ... last_point, under the column map C with sign s.
    const auto copy_under = [&](std::int64_t (*C)(Extended), int s) {
        // Each piece joins row i - 1 to row i, so last_point = 0 adds nothing.
        for (int i = 1; i <= L; ++i) {
            pieces.push_back({C(state.t_T[i - 1]), s * state.U_t[i - 1], C(state.t_T[i]), s * state.U_t[i]});
        }
    };
    const auto column_map = [](ColumnMap map) -> std::int64_t (*)(Extended) {
        switch (map) {
        case ColumnMap::X: return X;
        case ColumnMap::XR: return XR;
        case ColumnMap::XH: return XH;
        case ColumnMap::XHR: return XHR;
        }
        return X;
    };
    // Jumps go through the same rounding maps as the copies, so they stand exactly on the copies'
    // end columns.
    const auto column = [&](JumpColumn at) -> std::int64_t {
        switch (at) {
        case JumpColumn::Start: return X(0);
        case JumpColumn::End: return X(1);
        case JumpColumn::X_last: return X(tL);
        case JumpColumn::XR_last: return XR(tL);
        case JumpColumn::XH_first: return XH(t0);
        case JumpColumn::XH_last: return XH(tL);
        }
        return X(0);
    };
    const auto value = [&](JumpValue v) -> Extended {
        switch (v) {
        case JumpValue::U_first: return u0;
        case JumpValue::U_last: return uL;
        case JumpValue::minus_U_first: return -u0;
        case JumpValue::minus_U_last: return -uL;
        case JumpValue::zero: return 0;
        }
        return 0;
    };

    // The copies and jump lines of the mode, in drawing order.
    const ModeInfo& mode = mode_info(state.symm_mode);
    for (int k = 0; k < mode.curve_steps; ++k) {
        const CurveStep& step = mode.curve[static_cast<std::size_t>(k)];
        if (step.is_jump) {
            const std::int64_t x = column(step.at);
            // step.sign plays no part here; a negated end comes from the minus_ values.
            pieces.push_back({x, value(step.from), x, value(step.to)});
        } else {
            copy_under(column_map(step.map), step.sign);
        }
    }
    return pieces;
}

// The pieces follow the mode's steps and are not sorted by time; a reflected copy runs from late
// to early.
std::vector<TimePiece> period_pieces(const CalcState& state) {
    const int L = state.last_point;
    const auto time_of = [](ColumnMap map, Extended t) -> Extended {
        switch (map) {
        case ColumnMap::X: return t;
        case ColumnMap::XR: return 1 - t;
        case ColumnMap::XH: return t + 0.5L;
        case ColumnMap::XHR: return 0.5L - t;
        }
        return t;
    };
    std::vector<TimePiece> pieces;
    const ModeInfo& mode = mode_info(state.symm_mode);
    for (int k = 0; k < mode.curve_steps; ++k) {
        const CurveStep& step = mode.curve[static_cast<std::size_t>(k)];
        if (step.is_jump) continue;
        for (int i = 1; i <= L; ++i) {
            Extended t1 = time_of(step.map, state.t_T[i - 1]), t2 = time_of(step.map, state.t_T[i]);
            Extended u1 = step.sign * state.U_t[i - 1], u2 = step.sign * state.U_t[i];
            // Compared after mapping, so t1 < t2 holds strictly for what is kept.
            if (t1 == t2) continue;
            // Reflection reverses time: rows at 0.1 and 0.2 become 0.9 and 0.8 under XR. The
            // values swap along with the times, so each stays at its own end.
            if (t1 > t2) std::swap(t1, t2), std::swap(u1, u2);
            pieces.push_back({t1, u1, t2, u2});
        }
    }
    return pieces;
}
