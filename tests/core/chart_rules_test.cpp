// The rules every spectrum chart follows: harmonic positions, the scale maximum and the bar tops.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "charts/chart_geometry.h"
#include "charts/chart_rules.h"

namespace {

// The axis lengths of the charts and the offset of each harmonic n = 0 ... 20 (ties to even:
// 177.5 -> 178, 167.5 -> 168, 170, 172.5 -> 172).
TEST(ChartX, OffsetsOfEveryAxisLength) {
    struct Case {
        int L;
        // Each offset is L * n / 22 rounded to a whole number. For L = 355, n = 20 gives 322.7 ->
        // 323, so the last harmonic stops 2/22 of the length short of the axis end. n = 11 is
        // exactly L / 2, the one place where an odd L ties.
        std::array<int, 21> offsets;
    };
    const Case cases[] = {
        {355, {0, 16, 32, 48, 65, 81, 97, 113, 129, 145, 161, 178, 194, 210, 226, 242, 258, 274, 290, 307, 323}},
        {335, {0, 15, 30, 46, 61, 76, 91, 107, 122, 137, 152, 168, 183, 198, 213, 228, 244, 259, 274, 289, 305}},
        {340, {0, 15, 31, 46, 62, 77, 93, 108, 124, 139, 155, 170, 185, 201, 216, 232, 247, 263, 278, 294, 309}},
        {345, {0, 16, 31, 47, 63, 78, 94, 110, 125, 141, 157, 172, 188, 204, 220, 235, 251, 267, 282, 298, 314}},
    };
    for (const Case& c : cases) {
        // The left edge of 100 is not zero, so a chart_x that forgot to add it to the offset would
        // fail.
        const ChartLayout chart{100, 0, c.L, 80, 78, ChartKind::Signed};
        for (int n = 0; n <= 20; ++n) {
            SCOPED_TRACE("L " + std::to_string(c.L) + ", n " + std::to_string(n));
            EXPECT_EQ(chart_x(chart, n), 100 + c.offsets[n]);
        }
    }
}

TEST(ChartX, GridColumnsOfTheRealCharts) {
    const int k[] = {5, 10, 15, 20};
    // These positions agree with the offsets above: 250 plus 81, 161, 242, 323 (L = 355). The next
    // row is 670 plus the offsets for L = 335, the last 665 plus those for L = 340.
    const int at_a[] = {331, 411, 492, 573};
    const int at_A[] = {746, 822, 898, 975};
    const int at_phi[] = {742, 820, 897, 974};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(k[i]);
        EXPECT_EQ(chart_x(a_chart, k[i]), at_a[i]);
        EXPECT_EQ(chart_x(A_chart, k[i]), at_A[i]);
        EXPECT_EQ(chart_x(phi_chart, k[i]), at_phi[i]);
    }
}

TEST(ChartMax, LargestMagnitudeWithFloor) {
    struct Case {
        const char* name;
        std::array<Extended, 21> values;
        int first;
        Extended expected;
    };
    // All other harmonics stay zero, so the result can come only from v or from the floor.
    const auto one_at = [](int n, Extended v) {
        std::array<Extended, 21> a{};
        a[n] = v;
        return a;
    };
    const Case cases[] = {
        {"all zero: the floor", {}, 0, 1e-10L},
        {"all tiny: the floor", one_at(3, -9e-11L), 0, 1e-10L},
        {"exactly the floor", one_at(3, 1e-10L), 0, 1e-10L},
        {"just above the floor", one_at(3, 2e-10L), 0, 2e-10L},
        {"a negative value counts by its size", one_at(7, -3), 0, 3},
        {"the last harmonic counts", one_at(20, 2.5L), 0, 2.5L},
        {"from n = 1, harmonic 0 is left out", one_at(0, 9), 1, 1e-10L},
        {"from n = 0, harmonic 0 counts", one_at(0, -9), 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is exact, so the expected values carry the L suffix: where long double is
        // wider than double, a plain 1e-10 is a different number.
        EXPECT_EQ(chart_max(c.values, c.first), c.expected);
    }
}

// y grows downwards, so a positive value gives a smaller number than its chart's zero line.
TEST(ChartY, BarTops) {
    const ChartLayout& a = a_chart;
    const ChartLayout& A = A_chart;
    const ChartLayout& phi = phi_chart;
    struct Case {
        const char* name;
        const ChartLayout& chart;
        Extended v;
        // The scale maximum that v is divided by. The zero row passes 1e-10, which chart_max
        // returns for all-zero data, so the quotient is 0 and not 0 / 0.
        Extended M;
        int expected;
    };
    // On chart a the top is 430 - 78 * v / M: v = 1, M = 3 gives 430 - 26 = 404. Chart A rises 145
    // from 500, so one half is 72.5 and rounds to 72. Angles span 70 for 180 degrees around 610:
    // 90 gives 610 - 35 = 575.
    const Case cases[] = {
        {"+M on the upper guide line", a, 1, 1, 352},
        {"-M on the lower guide line", a, -2.5L, 2.5L, 508},
        {"zero on the zero line", a, 0, 1e-10L, 430},
        {"half the floor against the floor", a, 5e-11L, 1e-10L, 391},
        {"half of M: 39", a, 0.5L, 1, 391},
        {"one third: 26", a, 1, 3, 404},
        // The quotient first: 31 / 52 in Extended times 78 lies just above 46.5 (47), while the
        // product first would give the tie 46.5 (46).
        {"quotient before product", a, 31, 52, 430 - 47},
        {"magnitude tie rounds to even", A, 1, 2, 500 - 72},
        {"magnitude full scale", A, 5, 5, 355},
        {"angle 90 degrees", phi, 90, 1, 575},
        {"angle -90 degrees", phi, -90, 1, 645},
        {"angle 180 degrees", phi, 180, 1, 540},
        {"angle -180 degrees", phi, -180, 1, 680},
        {"angle ignores M", phi, 45, 1e-10L, 610 - 18},      // 70 * 45 / 180 = 17.5 -> 18
        {"angle tie rounds to even", phi, 27, 1, 610 - 10},  // 70 * 27 / 180 = 10.5 -> 10
        // The full scale of the other charts: the guide lines they are drawn against.
        {"b: +M", b_chart, 3, 3, 532},
        {"real parts: -M", c_re_chart, -1, 1, 508},
        {"imaginary parts: +M", c_im_chart, 0.5L, 0.5L, 532},
        {"complex magnitudes: full scale", c_abs_chart, 2, 2, 355},
        {"complex angle -180 degrees", c_phi_chart, -180, 1, 680},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chart_y(c.chart, c.v, c.M), c.expected);
    }
}

}  // namespace
