// The vertical scale of the signal graph and the row map built on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "signal/graph_geometry.h"
#include "signal/scale.h"
#include "testing/tables.h"

namespace {

// Only the values count for the scale: rows at time 0 with these values.
CalcState with_values(int mode, std::initializer_list<Extended> values) {
    Rows rows;
    for (const Extended v : values) rows.push_back({0, v});
    return table(mode, rows, 0);
}

CalcState twelve_equal(int mode, Extended v) { return table(mode, Rows(point_count, {0, v}), 0); }

TEST(ComputeScale, Cases) {
    struct Case {
        const char* name;
        CalcState state;
        Extended U_max;
        Extended U_min;
    };
    const Case cases[] = {
        {"mode 0: the empty rows count with 0", with_values(0, {1, 3, 1}), 3, 0},
        {"all zero: widened by 1e-10", with_values(0, {}), 1e-10L, -1e-10L},
        {"all zero in an odd mode", with_values(4, {}), 1e-10L, -1e-10L},
        {"twelve equal 5", twelve_equal(0, 5), 5 + 1e-10L, 5 - 1e-10L},
        {"twelve equal 5 in an odd mode", twelve_equal(3, 5), 5 + 1e-10L, -(5 + 1e-10L)},
        {"mode 4: symmetric about zero", with_values(4, {0, 2, 0}), 2, -2},
        {"odd mode, negative beyond the largest value", with_values(5, {1, -4}), 4, -4},
        {"odd mode, nothing positive", with_values(8, {0, -2}), 2, -2},
        {"odd mode, all twelve negative", with_values(6, {-1, -3, -2, -1, -1, -1, -1, -1, -1, -1, -1, -1}), 3, -3},
        {"even modes keep the range as found", with_values(1, {1, -4}), 1, -4},
        {"mode 7 is not odd", with_values(7, {1, -4}), 1, -4},
        {"all twelve positive: the minimum above zero", with_values(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 12, 1},
        {"the limits themselves", with_values(0, {1e10L, -1e10L}), 1e10L, -1e10L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GraphScale s = compute_scale(c.state);
        EXPECT_EQ(s.U_max, c.U_max);
        EXPECT_EQ(s.U_min, c.U_min);
    }
}

// Whatever the twelve values, the scale has a height and holds every value; U_max maps to the
// frame's upper row and U_min to its lower one.
TEST(ComputeScale, AlwaysAHeightHoldingEveryValue) {
    const Extended equal_values[] = {0,    1e-30L, 5,     -5,     1.9e9L,        2.1e9L,
                                     5e9L, -5e9L,  1e10L, -1e10L, 4294967296.0L, 1.0L / 3};
    for (const Extended v : equal_values) {
        for (int mode = 0; mode < mode_count; ++mode) {
            SCOPED_TRACE("twelve equal " + std::to_string(static_cast<double>(v)) + ", mode " + std::to_string(mode));
            const GraphScale s = compute_scale(twelve_equal(mode, v));
            EXPECT_GT(s.U_max, s.U_min);
            EXPECT_GE(s.U_max, v);
            EXPECT_LE(s.U_min, v);
            const Extended small = std::max(std::fabs(v) * 1e-14L, 1e-9L);  // the widening
            if (mode_info(mode).symmetric_scale) {
                EXPECT_EQ(s.U_min, -s.U_max);
                EXPECT_LT(s.U_max, std::fabs(v) + small);
            } else {
                EXPECT_LT(s.U_max - s.U_min, small);
            }
            EXPECT_EQ(graph_row(s, s.U_max), U_max_row);
            EXPECT_EQ(graph_row(s, s.U_min), U_min_row);
        }
    }
}

TEST(GraphRow, RowsOfTheGraph) {
    const GraphScale s03 = compute_scale(with_values(0, {1, 3, 1}));
    EXPECT_EQ(height_exact(s03, 3), 276);
    EXPECT_EQ(graph_row(s03, 3), 9);
    EXPECT_EQ(graph_row(s03, 0), 285);
    EXPECT_EQ(graph_row(s03, 1), 193);  // 285 - 92

    const GraphScale odd = compute_scale(with_values(4, {0, 2, 0}));
    EXPECT_EQ(graph_row(odd, 0), 147);  // 285 - 138
    EXPECT_EQ(graph_row(odd, -2), 285);

    const GraphScale zero = compute_scale(with_values(0, {}));
    EXPECT_EQ(graph_row(zero, 0), 147);
}

// A height of exactly k + 1/2 rounds with ties to even on the height itself: rows (0, -1),
// (0.5, 7), (1, -1) put 0 at the height 34.5, so the zero line lies on row 285 - 34 = 251 (not on
// Round(250.5) = 250).
TEST(GraphRow, TiesRoundOnTheHeight) {
    const struct {
        const char* name;
        GraphScale scale;
        Extended u;
        Extended height;
        std::int64_t row;
    } cases[] = {
        {"zero line of -1 ... 7", {7, -1}, 0, 34.5L, 251},
        {"value 1 of 1 ... 8 over 276 rows", {8, 1}, 1, 0, 285},
        {"an odd tie rounds up", {7, -1}, 2, 103.5L, 181},
        {"a scale below zero holds the zero line far away", {-1, -3}, 0, 414, -129},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(height_exact(c.scale, c.u), c.height);
        EXPECT_EQ(graph_row(c.scale, c.u), c.row);
    }
}

}  // namespace
