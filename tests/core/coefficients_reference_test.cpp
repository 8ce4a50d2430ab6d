// The coefficient computation against an independent reference (testing/reference.h): random
// tables from the whole input space in every mode, and a steep step at every width down to one
// unit in the last place of t/T. Every coefficient must lie within 1e-15 of the table's largest
// |U| of the reference.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fourier/coefficients.h"
#include "testing/extended_match.h"
#include "testing/random_tables.h"
#include "testing/reference.h"
#include "testing/tables.h"

namespace {

using reference::Coefficients;

constexpr long double tolerance = 1e-15L;  // of the largest |U| of the table

long double largest_value(const CalcState& s) {
    long double m = 0;
    for (int i = 0; i <= s.last_point; ++i) m = std::max(m, std::fabs(s.U_t[i]));
    return m;
}

long double largest_value(const Rows& rows) {
    long double m = 0;
    for (const auto& row : rows) m = std::max(m, std::fabs(row.second));
    return m;
}

std::vector<Extended> rows_of(const std::array<Extended, point_count>& column, int last) {
    return {column.begin(), column.begin() + last + 1};
}

// The computation of the table against the reference; returns the worst error as a fraction of
// the largest |U| (0 for a table of zeros).
long double expect_matches_reference(const CalcState& state) {
    CoefficientStore st;
    compute_coefficients(state, st);
    const Coefficients ref = reference::entered_reference(
        state.symm_mode,
        reference::pieces_of(rows_of(state.t_T, state.last_point), rows_of(state.U_t, state.last_point)));

    const long double scale = largest_value(state);
    const long double tol = tolerance * scale;
    long double worst = 0;
    auto check = [&](long double got, Quad want_q, const std::string& what) {
        const long double want = static_cast<long double>(want_q);
        const long double err = std::fabs(got - want);
        if (scale > 0) worst = std::max(worst, err / scale);
        EXPECT_LE(err, tol) << what << ": got " << testing_ext::extended_text(got) << ", reference "
                            << testing_ext::extended_text(want);
    };
    for (int n = 0; n <= harmonic_count; ++n) {
        check(st.a_cos[n], ref.a[n], "a" + std::to_string(n));
        if (n > 0) check(st.b_sin[n], ref.b[n], "b" + std::to_string(n));
    }
    return worst;
}

// ---- random tables from the whole input space ---------------------------------------------------

// Tables from the whole input space (testing/random_tables.h), at most 12 rows; under modes 7 and
// 8 the table may also end before t/T = 0.5.
Rows random_rows(int mode, std::mt19937_64& rng) {
    random_tables::Shape shape = random_tables::whole_input_space();
    if (mode == 7 || mode == 8) shape.short_end_share = 0.3;
    return random_tables::random_table(mode, rng, shape);
}

std::uint64_t seed() {
    if (const char* s = std::getenv("OBERTON_TEST_SEED")) return std::strtoull(s, nullptr, 10);
    return 20240917;
}

class ReferenceTest : public ::testing::TestWithParam<int> {};

TEST_P(ReferenceTest, RandomTablesMatchTheReference) {
    const int mode = GetParam();
    const std::uint64_t base_seed = seed();
    std::mt19937_64 rng(base_seed + static_cast<std::uint64_t>(mode));
    std::cout << "seed " << base_seed << " (+ mode " << mode << "); set OBERTON_TEST_SEED to repeat\n";
    RecordProperty("seed", std::to_string(base_seed));

    constexpr int tables = 60;
    long double worst = 0;
    for (int round = 0; round < tables; ++round) {
        const Rows rows = random_rows(mode, rng);
        SCOPED_TRACE("table " + std::to_string(round) + " with " + std::to_string(rows.size()) + " rows");
        worst = std::max(worst, expect_matches_reference(table(mode, rows)));
    }
    RecordProperty("worst_relative_error", testing_ext::extended_text(worst));
    std::cout << "mode " << mode << ": worst error / largest |U| = " << testing_ext::extended_text(worst) << "\n";
}

// The reference's reading of the symmetries against the integrals of the whole period completed
// from the entered part: both in 113 bits, without zeroing, so they agree far below 1e-15.
TEST_P(ReferenceTest, SymmetryOfTheReferenceMatchesTheWholePeriod) {
    const int mode = GetParam();
    std::mt19937_64 rng(seed() + 100 + static_cast<std::uint64_t>(mode));
    for (int round = 0; round < 10; ++round) {
        const Rows rows = random_rows(mode, rng);
        const long double scale = largest_value(rows);
        const auto entered = reference::pieces_of(rows);
        const Coefficients by_symmetry = reference::symmetrised(mode, reference::integrate(entered));
        const Coefficients period = reference::period_reference(mode, entered);
        for (int n = 0; n <= harmonic_count; ++n) {
            SCOPED_TRACE("table " + std::to_string(round) + ", n = " + std::to_string(n));
            EXPECT_LE(std::fabs(static_cast<long double>(by_symmetry.a[n] - period.a[n])), 1e-25L * scale);
            EXPECT_LE(std::fabs(static_cast<long double>(by_symmetry.b[n] - period.b[n])), 1e-25L * scale);
        }
    }
}

// The reference's closed form, which the tests to high order integrate with, against its
// quadrature: to order 100 on random tables the check accepts, with pieces down to 1e-15 of the
// entered part and values up to 1e10. Both in 113 bits without zeroing; the slope form loses some
// 1e-20 of the largest |U| on the narrowest pieces, far below what those tests ask.
TEST_P(ReferenceTest, ClosedFormMatchesTheQuadrature) {
    const int mode = GetParam();
    std::mt19937_64 rng(seed() + 200 + static_cast<std::uint64_t>(mode));
    constexpr int order = 100;
    for (int round = 0; round < 3; ++round) {
        const Rows rows = random_tables::random_table(mode, rng, random_tables::accepted_tables());
        const long double scale = largest_value(rows);
        const auto entered = reference::pieces_of(rows);
        const Coefficients quadrature = reference::integrate(entered, order);
        const Coefficients closed = reference::integrate(entered, order, reference::Rule::closed_form);
        for (int n = 0; n <= order; ++n) {
            SCOPED_TRACE("table " + std::to_string(round) + ", n = " + std::to_string(n));
            EXPECT_LE(std::fabs(static_cast<long double>(closed.a[n] - quadrature.a[n])), 1e-18L * scale);
            EXPECT_LE(std::fabs(static_cast<long double>(closed.b[n] - quadrature.b[n])), 1e-18L * scale);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllModes, ReferenceTest, ::testing::Range(0, mode_count));

// ---- a steep step at every width ------------------------------------------------------------------

// U falls from +1e10 to -1e10 between t/T = 0.1 and 0.1 + width; under mode 0 the period closes
// with a jump back to +1e10 at t/T = 1. Formed from the angles of the two ends, such a narrow piece
// loses every digit of its integrals.
struct StepCase {
    const char* name;
    Extended width;  // 0: one unit in the last place of 0.1
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class SteepStepTest : public ::testing::TestWithParam<std::tuple<int, StepCase>> {};

TEST_P(SteepStepTest, MatchesTheReference) {
    const auto& [mode, step] = GetParam();
    const Extended start = 0.1L;
    const Extended end = step.width > 0 ? start + step.width : std::nextafter(start, 1.0L);
    Rows rows = {{0, 1e10L}, {start, 1e10L}, {end, -1e10L}, {t_limit_of(mode), -1e10L}};
    if (mode == 0) rows.push_back({1, 1e10L});
    expect_matches_reference(table(mode, rows));
}

INSTANTIATE_TEST_SUITE_P(
    AllModesAndWidths, SteepStepTest,
    ::testing::Combine(::testing::Range(0, mode_count),
                       ::testing::Values(StepCase{"width_1e_4", 1e-4L}, StepCase{"width_1e_7", 1e-7L},
                                         StepCase{"width_1e_10", 1e-10L}, StepCase{"width_1e_13", 1e-13L},
                                         StepCase{"width_1e_16", 1e-16L}, StepCase{"width_one_ulp", 0})),
    [](const auto& param_info) {
        return "mode" + std::to_string(std::get<0>(param_info.param)) + "_" + std::get<1>(param_info.param).name;
    });

// A step over a subnormal time: the slope of its first piece is beyond the range of Extended, its
// integrals are not.
TEST(SteepStep, SubnormalTimeComputes) {
    const Extended tiny = 2e-4951L;
    ASSERT_GT(tiny, 0.0L);
    for (int mode = 0; mode < mode_count; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        Rows rows = {{0, 0}, {tiny, 1e10L}, {t_limit_of(mode), 0}};
        expect_matches_reference(table(mode, rows));
    }
}

}  // namespace
