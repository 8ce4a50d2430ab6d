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

// Times from 0 to the mode's limit L: anchors anywhere in (0, L), some followed by a close
// neighbour (10^-3 down to 10^-19 of L, or one to three units in the last place), now and then a
// subnormal time right after 0 or a time a hair below L. Each time carries one row, a jump (two
// rows) or now and then three rows. Under modes 7 and 8 the table may end before t/T = 0.5.
// Values share one scale per table, from subnormal to the entry limit 1e10, with exact zeros,
// subnormal values and the limits themselves mixed in. At most 12 rows.
Rows random_rows(int mode, std::mt19937_64& rng) {
    const Extended L = t_limit_of(mode);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto extended_unit = [&rng] { return static_cast<Extended>(rng() >> 1) * 0x1p-63L; };
    constexpr Extended tiniest = std::numeric_limits<Extended>::denorm_min();

    std::vector<Extended> times{0.0L};
    const int anchors = static_cast<int>(rng() % 6);
    for (int i = 0; i < anchors; ++i) {
        const Extended t = extended_unit() * L;
        times.push_back(t);
        const double r = unit(rng);
        if (r < 0.35) {
            times.push_back(t + L * std::pow(10.0L, -3.0L - 16.0L * extended_unit()));
        } else if (r < 0.6) {
            Extended next = t;
            for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k) next = std::nextafter(next, L);
            times.push_back(next);
        }
    }
    if (unit(rng) < 0.2) times.push_back(tiniest * static_cast<Extended>(1 + rng() % 1000));
    if (unit(rng) < 0.15) times.push_back(std::nextafter(L, 0.0L));
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    while (times.back() >= L) times.pop_back();
    const bool short_end = (mode == 7 || mode == 8) && times.size() > 1 && unit(rng) < 0.3;
    if (!short_end) times.push_back(L);

    const Extended scales[] = {1.0L, 10.0L, 1e10L, 1e-3L, 1e-12L, 1e-300L, 1e-4940L};
    const Extended scale = scales[rng() % std::size(scales)];
    auto value = [&]() -> Extended {
        const double r = unit(rng);
        if (r < 0.05) return 0.0L;
        if (r < 0.1) return (rng() % 2 ? 1 : -1) * tiniest * static_cast<Extended>(1 + rng() % 100);
        if (r < 0.13) return rng() % 2 ? U_upper_limit : U_lower_limit;
        return (2 * extended_unit() - 1) * scale;
    };

    Rows rows;
    for (const Extended t : times) {
        const double r = unit(rng);
        const int count = r < 0.6 ? 1 : r < 0.93 ? 2 : 3;
        for (int k = 0; k < count && rows.size() < static_cast<std::size_t>(point_count); ++k)
            rows.push_back({t, value()});
    }
    // Rows dropped for room may have cut the table short: it then ends where it ends.
    return rows;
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
        std::vector<Extended> t, U;
        long double scale = 0;
        for (const auto& [time, value] : rows) {
            t.push_back(time);
            U.push_back(value);
            scale = std::max(scale, std::fabs(value));
        }
        const auto entered = reference::pieces_of(t, U);
        const Coefficients by_symmetry = reference::symmetrised(mode, reference::integrate(entered));
        const Coefficients period = reference::period_reference(mode, entered);
        for (int n = 0; n <= harmonic_count; ++n) {
            SCOPED_TRACE("table " + std::to_string(round) + ", n = " + std::to_string(n));
            EXPECT_LE(std::fabs(static_cast<long double>(by_symmetry.a[n] - period.a[n])), 1e-25L * scale);
            EXPECT_LE(std::fabs(static_cast<long double>(by_symmetry.b[n] - period.b[n])), 1e-25L * scale);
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
