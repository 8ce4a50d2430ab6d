#pragma once
// The curve of the whole period: copies of the entered polyline, reflected and/or shifted by half
// a period and, where the symmetry demands, negated, plus vertical jump lines where copies do not
// meet. Columns are pixel columns of the graph (signal/graph_geometry.h: t/T = 0 at 240, t/T = 1
// at 525); values stay signal values for the graph to map. The table itself is never extended.
#include <cstdint>
#include <vector>

#include "model/state.h"
#include "signal/graph_geometry.h"

struct LinePiece {
    std::int64_t x1;
    Extended u1;
    std::int64_t x2;
    Extended u2;
    bool operator==(const LinePiece&) const = default;
};

// The column maps: the pixel column at which a copy of the entered polyline (ColumnMap of
// model/modes.h) draws the time t of a row; their short names are the ones the graph's routines
// use. The reflected ones count down from t1_column as written, so seams may lie one column apart
// (X(0.5) = 382, XR(0.5) = 383).
std::int64_t X(Extended t);    // as entered: t0_column + Round(period_columns t)
std::int64_t XR(Extended t);   // reflected about t/T = 1/2: t1_column - Round(period_columns t)
std::int64_t XH(Extended t);   // shifted by half a period: t0_column + Round(period_columns (t + 0.5))
std::int64_t XHR(Extended t);  // shifted and reflected: t1_column - Round(period_columns (t + 0.5))

// The pieces for state.symm_mode over rows 0 ... last_point, in drawing order.
std::vector<LinePiece> curve_pieces(const CalcState& state);

// The same period in time: the straight pieces of every copy of the entered polyline, from t/T to
// t/T as the graph completes the period (t for X, 1 - t for XR, t + 1/2 for XH, 1/2 - t for XHR),
// each with its values; the jump lines have no width and are left out. Pieces without width (the
// steps of a jump) are left out too.
struct TimePiece {
    Extended t1, u1, t2, u2;  // t1 < t2
    bool operator==(const TimePiece&) const = default;
};
std::vector<TimePiece> period_pieces(const CalcState& state);
