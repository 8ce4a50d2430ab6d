// The curve of the whole period: column maps and the pieces of each symmetry mode.
#include <gtest/gtest.h>

#include "testing/tables.h"

#include <ostream>
#include <utility>
#include <vector>

#include "signal/curve.h"
#include "signal/graph_geometry.h"

// Checks how times become columns and which line pieces draw a whole period in each symmetry mode.
// The column test pins the maps on their own, so the literal columns in the piece lists can be
// read against it. Each piece case goes through run, which builds a table, hands it to
// curve_pieces and compares the complete list. PrintTo makes a failing comparison readable,
// narrowing the values to double for display only.
void PrintTo(const LinePiece& p, std::ostream* os) {
    *os << "(" << p.x1 << ", " << static_cast<double>(p.u1) << ") to (" << p.x2 << ", " << static_cast<double>(p.u2)
        << ")";
}

namespace {

// The period runs from column 240 to 525, a width of 285, so its middle falls on 142.5. Rounding
// to even gives 142: X(0.5) is 240 + 142 = 382, while XR(0.5) is 525 - 142 = 383. A quarter has no
// such tie, 71.25 rounds to 71, and X(0.25) and XHR(0.25) both give 311.
TEST(ColumnMaps, ReflectedMapsCountDownFromTheEndOfThePeriod) {
    struct Case {
        const char* name;
        std::int64_t actual;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"X(0) at t/T = 0", X(0), t0_column},
        {"X(1) at t/T = 1", X(1), t1_column},
        {"X(0.5): 142.5 rounds to even", X(0.5L), 382},
        {"XR(0.5) one column right of X(0.5)", XR(0.5L), 383},
        {"XR(0)", XR(0), t1_column},
        {"XR(1)", XR(1), t0_column},
        {"XHR(0)", XHR(0), 383},
        {"XHR(0.5)", XHR(0.5L), 240},
        {"X(0.25)", X(0.25L), 311},
        {"XHR(0.25) meets X(0.25)", XHR(0.25L), 311},
        {"XH(0)", XH(0), 382},
        {"XH(0.25)", XH(0.25L), 454},
        {"XR(0.25) meets XH(0.25)", XR(0.25L), 454},
        {"XH(0.5)", XH(0.5L), 525},
        {"X(0.125): 35.625", X(0.125L), 276},
        {"X(0.375): 106.875", X(0.375L), 347},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

struct Case {
    const char* name;
    int mode;
    Rows rows;
    int last_point;
    std::vector<LinePiece> expected;
};

void run(const Case& c) {
    SCOPED_TRACE(c.name);
    // Comparing whole lists also checks the order of the pieces and their direction: a mirrored
    // piece is expected from right to left.
    EXPECT_EQ(curve_pieces(table(c.mode, c.rows, c.last_point)), c.expected);
}

TEST(CurvePieces, EachModeInDrawingOrder) {
    // A piece reads x1, u1, x2, u2, and equal columns make it a vertical jump line. In mode 2 the
    // one entered piece appears four times: 240 to 311, mirrored 383 to 311, shifted 382 to 454
    // and mirrored from the end, 525 to 454.
    const Case cases[] = {
        {"mode 0 with a jump inside",
         0,
         {{0, 0}, {0.5L, 1}, {0.5L, -1}, {1, 0}},
         3,
         {{240, 0, 382, 1}, {382, 1, 382, -1}, {382, -1, 525, 0}}},
        {"mode 0 draws only up to last_point", 0, {{0, 0}, {0.5L, 1}, {1, 0}}, 1, {{240, 0, 382, 1}}},
        {"mode 1: the halves end one column apart", 1, {{0, 0}, {0.5L, 1}}, 1, {{240, 0, 382, 1}, {525, 0, 383, 1}}},
        {"mode 2: triangle wave",
         2,
         {{0, 0}, {0.25L, 1}},
         1,
         {{240, 0, 311, 1}, {383, 0, 311, 1}, {382, 0, 454, 1}, {525, 0, 454, 1}}},
        {"mode 3: middle quarters negated",
         3,
         {{0, 1}, {0.25L, 2}},
         1,
         {{240, 1, 311, 2},
          {383, -1, 311, -2},
          {311, 2, 311, -2},
          {454, 2, 454, -2},
          {382, -1, 454, -2},
          {525, 1, 454, 2}}},
        {"mode 4: square wave",
         4,
         {{0, 1}, {0.5L, 1}},
         1,
         {{240, 1, 382, 1}, {240, 1, 240, 0}, {382, 1, 382, -1}, {525, -1, 383, -1}, {525, -1, 525, 0}}},
        {"mode 5: quarters +, -, +, -",
         5,
         {{0, 1}, {0.25L, 2}},
         1,
         {{240, 1, 240, 0},
          {240, 1, 311, 2},
          {311, 2, 311, -2},
          {383, -1, 311, -2},
          {382, 1, 382, -1},
          {382, 1, 454, 2},
          {454, 2, 454, -2},
          {525, -1, 454, -2},
          {525, -1, 525, 0}}},
        {"mode 6: quarters +, +, -, -",
         6,
         {{0, 1}, {0.25L, 2}},
         1,
         {{240, 1, 240, 0},
          {240, 1, 311, 2},
          {383, 1, 311, 2},
          {382, 1, 382, -1},
          {382, -1, 454, -2},
          {525, -1, 454, -2},
          {525, -1, 525, 0}}},
        {"mode 7: the half repeated",
         7,
         {{0, 1}, {0.5L, 2}},
         1,
         {{240, 1, 382, 2}, {240, 1, 240, 2}, {382, 2, 382, 1}, {382, 1, 525, 2}, {525, 2, 525, 1}}},
        {"mode 8: the half repeated negated, zero-length jumps",
         8,
         {{0, 0}, {0.25L, 1}, {0.5L, 0}},
         2,
         {{240, 0, 311, 1},
          {311, 1, 382, 0},
          {240, 0, 240, 0},
          {382, 0, 382, 0},
          {382, 0, 454, -1},
          {454, -1, 525, 0},
          {525, 0, 525, 0}}},
        {"mode 4 with a jump inside: vertical in both copies, with their signs",
         4,
         {{0, 0}, {0.25L, 1}, {0.25L, 2}, {0.5L, 0}},
         3,
         {{240, 0, 311, 1},
          {311, 1, 311, 2},
          {311, 2, 382, 0},
          {240, 0, 240, 0},
          {382, 0, 382, 0},
          {525, 0, 454, -1},
          {454, -1, 454, -2},
          {454, -2, 383, 0},
          {525, 0, 525, 0}}},
    };
    for (const Case& c : cases) run(c);
}

TEST(CurvePieces, LastPointZeroLeavesOnlyTheJumpLines) {
    const Rows row0 = {{0, 3}, {0.25L, 5}};  // row 1 lies beyond last_point
    // Row 0 is now both the first and the last row, so jump lines tied to the end of the entered
    // part move to the columns of t/T = 0. In mode 3 those at 311 and 454 above become 240 and
    // 525. Mode 5 therefore has 382 twice, for the middle of the period and for a moved quarter
    // end.
    const Case cases[] = {
        {"mode 0", 0, row0, 0, {}},
        {"mode 1", 1, row0, 0, {}},
        {"mode 2", 2, row0, 0, {}},
        {"mode 3", 3, row0, 0, {{240, 3, 240, -3}, {525, 3, 525, -3}}},
        {"mode 4", 4, row0, 0, {{240, 3, 240, 0}, {240, 3, 240, -3}, {525, -3, 525, 0}}},
        {"mode 5",
         5,
         row0,
         0,
         {{240, 3, 240, 0}, {240, 3, 240, -3}, {382, 3, 382, -3}, {382, 3, 382, -3}, {525, -3, 525, 0}}},
        {"mode 6", 6, row0, 0, {{240, 3, 240, 0}, {382, 3, 382, -3}, {525, -3, 525, 0}}},
        {"mode 7", 7, row0, 0, {{240, 3, 240, 3}, {240, 3, 240, 3}, {525, 3, 525, 3}}},
        {"mode 8", 8, row0, 0, {{240, 3, 240, 0}, {240, 3, 240, -3}, {525, -3, 525, 0}}},
    };
    for (const Case& c : cases) run(c);
}

}  // namespace
