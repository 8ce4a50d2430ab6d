// The coefficient computation: worked examples, the segment walk's edge cases, the zeroing of
// small running sums, the window's loop against its plain form and the post-processing of every
// symmetry mode.
#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fourier/coefficients.h"
#include "fourier/listing.h"
#include "fourier/piece_integrals.h"
#include "fourier/turned_harmonics.h"
#include "runtime/fp_error.h"
#include "testing/extended_match.h"
#include "testing/random_tables.h"
#include "testing/tables.h"

namespace {

using Points = Rows;  // (t/T, U) of rows 0, 1, ...

CoefficientStore compute(int mode, const Points& points) {
    CoefficientStore store;
    compute_coefficients(table(mode, points), store);
    return store;
}

Extended largest(const CoefficientStore& st) {
    Extended m = 0;
    for (int n = 0; n <= harmonic_count; ++n) m = std::max({m, std::fabs(st.a_cos[n]), std::fabs(st.b_sin[n])});
    return m;
}

void expect_identical(const CoefficientStore& got, const CoefficientStore& want) {
    for (int n = 0; n <= harmonic_count; ++n) {
        SCOPED_TRACE("n = " + std::to_string(n));
        EXPECT_TRUE(extended_identical(got.a_cos[n], want.a_cos[n]));
        EXPECT_TRUE(extended_identical(got.b_sin[n], want.b_sin[n]));
    }
}

void expect_all_zero(const CoefficientStore& st) {
    for (int n = 0; n <= harmonic_count; ++n) {
        SCOPED_TRACE("n = " + std::to_string(n));
        EXPECT_TRUE(extended_identical(st.a_cos[n], 0.0L));
        EXPECT_TRUE(extended_identical(st.b_sin[n], 0.0L));
    }
}

constexpr Extended pi = pi_ext;

Extended alternating(int n) { return ((n - 1) / 2) % 2 == 0 ? 1.0L : -1.0L; }  // (-1)^((n-1)/2)

struct Example {
    const char* name;
    int mode;
    Points points;
    Extended (*a)(int n);   // closed form of a_n, n = 0 ... 20
    Extended (*b)(int n);   // closed form of b_n, n = 1 ... 20
    bool listed_a;          // which coefficients the listed texts show
    const char* listed[3];  // signed_value_text of n = 1, 3, 5
};

Extended zero(int) { return 0; }

TEST(Coefficients, WorkedExamples) {
    const Example examples[] = {
        {"square wave, mode 0",
         0,
         {{0, 1}, {0.5L, 1}, {0.5L, -1}, {1, -1}},
         zero,
         [](int n) { return n % 2 ? 4 / (n * pi) : 0.0L; },
         false,
         {"+1.2732E+000", "+4.2441E-001", "+2.5465E-001"}},
        {"triangle, mode 1",
         1,
         {{0, 0}, {0.5L, 1}},
         [](int n) { return n == 0  ? 0.5L
                            : n % 2 ? -4 / (n * n * pi * pi)
                                    : 0.0L; },
         zero,
         true,
         {"-4.0528E-001", "-4.5032E-002", "-1.6211E-002"}},
        {"triangle, mode 6",
         6,
         {{0, 0}, {0.25L, 1}},
         zero,
         [](int n) { return n % 2 ? 8 / (n * n * pi * pi) * alternating(n) : 0.0L; },
         false,
         {"+8.1057E-001", "-9.0063E-002", "+3.2423E-002"}},
        {"square wave, mode 3",
         3,
         {{0, 1}, {0.25L, 1}},
         [](int n) { return n % 2 ? 4 / (n * pi) * alternating(n) : 0.0L; },
         zero,
         true,
         {"+1.2732E+000", "-4.2441E-001", "+2.5465E-001"}},
    };
    for (const auto& ex : examples) {
        SCOPED_TRACE(ex.name);
        const CoefficientStore st = compute(ex.mode, ex.points);
        const Extended scale = largest(st);
        for (int n = 0; n <= harmonic_count; ++n) {
            SCOPED_TRACE("n = " + std::to_string(n));
            // Where the closed form is 0 the result is an exact (positive) zero.
            const Extended a = ex.a(n);
            if (a == 0) {
                EXPECT_TRUE(extended_identical(st.a_cos[n], 0.0L));
            } else {
                EXPECT_TRUE(extended_near(st.a_cos[n], a, 1e-17L, scale));
            }
            if (n == 0) continue;
            const Extended b = ex.b(n);
            if (b == 0) {
                EXPECT_TRUE(extended_identical(st.b_sin[n], 0.0L));
            } else {
                EXPECT_TRUE(extended_near(st.b_sin[n], b, 1e-17L, scale));
            }
        }
        const auto& listed = ex.listed_a ? st.a_cos : st.b_sin;
        EXPECT_EQ(signed_value_text(listed[1], '.'), ex.listed[0]);
        EXPECT_EQ(signed_value_text(listed[3], '.'), ex.listed[1]);
        EXPECT_EQ(signed_value_text(listed[5], '.'), ex.listed[2]);
    }
}

// Tables that must give the same coefficients bit for bit: a step that adds nothing leaves no
// trace, not even a rounding difference.
TEST(Coefficients, StepsThatAddNothing) {
    const Points square = {{0, 1}, {0.5L, 1}, {0.5L, -1}, {1, -1}};
    const struct {
        const char* name;
        Points table, same_as;
    } cases[] = {
        {"jump at t/T = 0 drops the first value", {{0, 5}, {0, 1}, {0.5L, 1}, {0.5L, -1}, {1, -1}}, square},
        {"jump at the end adds nothing", {{0, 1}, {0.5L, 1}, {0.5L, -1}, {1, -1}, {1, 3}}, square},
        {"three rows at one time", {{0, 1}, {0.5L, 1}, {0.5L, 7}, {0.5L, -1}, {1, -1}}, square},
        {"four rows at one time, also at 0", {{0, 2}, {0, 9}, {0, 4}, {0, 1}, {0.5L, 1}, {0.5L, -1}, {1, -1}}, square},
        // The first piece leaves running sums below 1e-12; they are zeroed at once, so the
        // result is not 0.5 + 5e-14 but exactly what the table without them gives.
        {"tiny running sums are zeroed after their piece",
         {{0, 1e-13L}, {0.5L, 1e-13L}, {0.5L, 1}, {1, 1}},
         {{0, 0}, {0.5L, 0}, {0.5L, 1}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_identical(compute(0, c.table), compute(0, c.same_as));
    }
    EXPECT_EQ(compute(0, {{0, 1e-13L}, {0.5L, 1e-13L}, {0.5L, 1}, {1, 1}}).a_cos[0], 0.5L);
}

TEST(Coefficients, NothingToIntegrate) {
    // One point (last_point 0): the rows after it are not read.
    CalcState s = table(0, {{0, 5}, {0.5L, 3}, {1, 3}});
    s.last_point = 0;
    CoefficientStore st;
    compute_coefficients(s, st);
    expect_all_zero(st);

    // A row of time 0 after a positive time is integrated backwards: here it undoes the rising
    // piece before it, and the signal is 0 over the whole period.
    expect_all_zero(compute(0, {{0, 0}, {0.5L, 1}, {0, 0}, {1, 0}}));
}

// Sines and cosines of whole quarter turns are exact, so the harmonics that vanish in the
// mathematics vanish exactly, at any size of the signal: a constant has only its mean, a square
// wave with its jumps at quarter or half periods no cosine terms and no even sine terms.
TEST(Coefficients, ExactZerosWhereTheMathematicsHasThem) {
    for (const Extended c : {1.0L, 3.0L, -7.25L, 1000.0L, 1.0E10L, -1.0E10L}) {
        SCOPED_TRACE(static_cast<double>(c));
        CoefficientStore st = compute(0, {{0, c}, {1, c}});
        EXPECT_TRUE(extended_identical(st.a_cos[0], c));
        st.a_cos[0] = 0;
        expect_all_zero(st);
    }
    const CoefficientStore square = compute(0, {{0, 1e10L}, {0.5L, 1e10L}, {0.5L, -1e10L}, {1, -1e10L}, {1, 1e10L}});
    for (int n = 0; n <= harmonic_count; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(extended_identical(square.a_cos[n], 0.0L));
        if (n % 2 == 0 && n > 0) {
            EXPECT_TRUE(extended_identical(square.b_sin[n], 0.0L));
        }
    }
    const CoefficientStore quarters = compute(0, {{0, 2}, {0.25L, 2}, {0.25L, -2}, {0.75L, -2}, {0.75L, 2}, {1, 2}});
    for (int n = 1; n <= harmonic_count; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(extended_identical(quarters.b_sin[n], 0.0L));  // an even function
        if (n % 2 == 0) {
            EXPECT_TRUE(extended_identical(quarters.a_cos[n], 0.0L));
        }
    }
}

TEST(Coefficients, FullPeriodTriangleMatchesTheEvenHalf) {
    const CoefficientStore full = compute(0, {{0, 0}, {0.5L, 1}, {1, 0}});
    const CoefficientStore half = compute(1, {{0, 0}, {0.5L, 1}});
    for (int n = 0; n <= harmonic_count; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(extended_near(full.a_cos[n], half.a_cos[n], 1e-17L, 0.5L));
        EXPECT_TRUE(extended_identical(full.b_sin[n], 0.0L));  // remainders below 1e-12
    }
}

TEST(Coefficients, ZeroingIsStrict) {
    // One piece over the whole period: a0 = (2 pi * 2u) / (4 pi), which is u itself here.
    const Extended threshold_sum = compute(0, {{0, 1e-12L}, {1, 1e-12L}}).a_cos[0];
    ASSERT_EQ(threshold_sum, zero_threshold);
    const Extended below = std::nextafter(1e-12L, 0.0L);
    EXPECT_EQ(compute(0, {{0, below}, {1, below}}).a_cos[0], 0.0L);
    EXPECT_EQ(compute(0, {{0, -1e-12L}, {1, -1e-12L}}).a_cos[0], -zero_threshold);
}

TEST(Coefficients, RefusesWhatCannotBeIntegrated) {
    CoefficientStore st;
    st.t_calc[3] = st.t_calc[4] = 0.25L;
    st.U_calc[4] = 1.0L;
    add_segment(st, 3, 4);  // no width: nothing to add, and no slope that could divide by zero
    expect_all_zero(st);
    EXPECT_THROW(add_segment(st, 11, 12), std::out_of_range);

    CalcState s;
    s.last_point = 12;
    EXPECT_THROW(compute_coefficients(s, st), std::out_of_range);
}

// The walk is add_segment over every piece with a width: both must give the same bits.
TEST(Coefficients, AddSegmentIsOnePieceOfTheWalk) {
    const CalcState s = table(0, {{0, 0.5L}, {0.375L, -2}, {0.6L, 1}, {0.6L, 4}, {1, 3}});
    CoefficientStore walked;
    compute_coefficients(s, walked);

    CoefficientStore single = walked;
    single.a_cos.fill(0);
    single.b_sin.fill(0);
    add_segment(single, 0, 1);
    add_segment(single, 1, 2);
    add_segment(single, 3, 4);
    expect_identical(single, walked);
}

// One piece of the window's harmonics the plain way, as fourier/piece_integrals.h states it: the
// sines and cosines of both angles from TurnedHarmonics into arrays, every number in 80 bits, the
// divisions made where they are needed, the running sums zeroed after the piece.
void add_piece_plainly(std::span<Extended> a, std::span<Extended> b, Extended t_p, Extended t_q, Extended U_p,
                       Extended U_q) {
    const Extended mean = (U_p + U_q) / 2, half_rise = (U_q - U_p) / 2;
    const Extended width = t_q - t_p;
    const Extended h = pi_ext * width;
    std::array<Extended, harmonic_count> hs{}, hc{}, cs{}, cc{};
    TurnedHarmonics(width / 2).fill(1, harmonic_count,
                                    [&](std::size_t i, Extended s, Extended c) { hs[i] = s, hc[i] = c; });
    TurnedHarmonics((t_p + t_q) / 2).fill(1, harmonic_count, [&](std::size_t i, Extended s, Extended c) {
        cs[i] = s, cc[i] = c;
    });
    const Extended inv_h = std::fabs(h) * harmonic_count >= series_limit ? 1 / h : 0;
    a[0] = a[0] + width * mean;
    for (int n = 1; n <= harmonic_count; ++n) {
        const auto k = static_cast<std::size_t>(n), i = k - 1;
        const Extended x = static_cast<Extended>(n) * h;
        const Extended G = std::fabs(x) < series_limit ? rise_weight_series(x)
                                                       : (hs[i] - x * hc[i]) * inv_h * (1 / static_cast<Extended>(n));
        const Extended factor = 2 / (static_cast<Extended>(n) * pi_ext);
        a[k] = a[k] + factor * (mean * cc[i] * hs[i] - half_rise * cs[i] * G);
        b[k] = b[k] + factor * (mean * cs[i] * hs[i] + half_rise * cc[i] * G);
    }
    for (std::size_t k = 0; k <= harmonic_count; ++k) {
        if (std::fabs(a[k]) < zero_threshold) a[k] = 0;
        if (k > 0 && std::fabs(b[k]) < zero_threshold) b[k] = 0;
    }
}

// The window's loop reads what it only reads as pairs of doubles where they give the 80-bit
// numbers back, and the numbers themselves elsewhere: either way its running sums are those of
// the plain form bit for bit, piece after piece. The tables: the whole input space (subnormal
// times and values, neighbours one unit in the last place apart, values from 1e-4940 to the entry
// limit), times on grids of quarter turns and finer, and values far beyond any entry (a double
// holds neither half of them).
TEST(Coefficients, TheWindowsLoopGivesThePlainFormsBits) {
    struct Case {
        const char* name;
        random_tables::Shape shape;
        Extended value_scale;
    };
    random_tables::Shape grid = random_tables::continuous_on_grid(32);
    grid.grid_share = 0.4;
    const Case cases[] = {
        {"whole input space", random_tables::whole_input_space(), 1},
        {"grid of 1/32", grid, 1},
        {"accepted tables", random_tables::accepted_tables(), 1},
        {"values of 1e4000", random_tables::accepted_tables(), 1e4000L},
        {"values of 1e-4000", random_tables::accepted_tables(), 1e-4000L},
    };
    std::mt19937_64 rng(2024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 120; ++round) {
            const int mode = round % mode_count;
            Rows rows = random_tables::random_table(mode, rng, c.shape);
            for (auto& row : rows) row.second *= c.value_scale;
            std::array<Extended, harmonic_count + 1> a{}, b{}, plain_a{}, plain_b{};
            for (std::size_t p = 0; p + 1 < rows.size(); ++p) {
                const auto [t_p, U_p] = rows[p];
                const auto [t_q, U_q] = rows[p + 1];
                if (t_p == t_q) continue;
                add_window_piece(a, b, t_p, t_q, U_p, U_q);
                add_piece_plainly(plain_a, plain_b, t_p, t_q, U_p, U_q);
                for (int n = 0; n <= harmonic_count; ++n) {
                    ASSERT_TRUE(extended_identical(a[n], plain_a[n]))
                        << "table " << round << ", piece " << p << ", a" << n;
                    ASSERT_TRUE(extended_identical(b[n], plain_b[n]))
                        << "table " << round << ", piece " << p << ", b" << n;
                }
            }
        }
    }
}

// A split gives back every number that two doubles hold exactly, and says so; what they cannot
// hold, or hold with another sign of zero, it does not give back.
TEST(Coefficients, SplitsSayWhetherTheyGiveTheNumberBack) {
    constexpr Extended inf = std::numeric_limits<Extended>::infinity();
    const struct {
        Extended x;
        bool given_back;
    } cases[] = {
        {1, true},
        {1 / 3.0L, true},
        {-pi_ext, true},
        {0x1.fffffffffffff4p+1023L, true},    // above the largest double, rounded down to it
        {0x1.0000000000000002p-1011L, true},  // its last bit still a double's
        {0.0L, true},
        {1e-300L, true},
        {-0.0L, false},                        // the sum of the doubles is +0
        {0x1.0000000000000002p-1012L, false},  // its last bit below every double
        {0x1p+1024L, false},
        {1e4000L, false},
        {1e-4000L, false},
        {std::numeric_limits<Extended>::denorm_min(), false},
        {inf, false},
        {-inf, false},
        {std::numeric_limits<Extended>::quiet_NaN(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing_ext::extended_text(c.x));
        const Split split(c.x);
        EXPECT_EQ(split.gives_back(c.x), c.given_back);
        if (c.given_back) {
            EXPECT_TRUE(extended_identical(split.value(), c.x));
        }
    }
}

// The post-processing of each mode: forbidden coefficients exactly 0, allowed ones exactly the
// factor (copies of the entered part in a period) times the integral over the entered part.
struct ModeCase {
    int mode;
    const char* name;
    bool a_even, a_odd, b_even, b_odd;  // which n survive (a0 counts as even)
    Extended factor;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class ModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeTest, PostProcessing) {
    const ModeCase& c = GetParam();
    const Extended L = t_limit_of(c.mode);
    // A lopsided table over the entered part, with a jump, so that no integral vanishes.
    const Points points = {{0, 0.3L}, {0.23L * L, 2}, {0.23L * L, -1}, {0.71L * L, 0.5L}, {L, 1.25L}};
    const CoefficientStore st = compute(c.mode, points);
    const CoefficientStore raw = compute(0, points);  // the walk does not depend on the mode

    for (int n = 0; n <= harmonic_count; ++n) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const bool even = n % 2 == 0;
        ASSERT_NE(raw.a_cos[n], 0.0L);
        const bool a_kept = even ? c.a_even : c.a_odd;
        EXPECT_TRUE(extended_identical(st.a_cos[n], a_kept ? raw.a_cos[n] * c.factor : 0.0L));
        if (n == 0) {
            EXPECT_TRUE(extended_identical(st.b_sin[0], 0.0L));
            continue;
        }
        ASSERT_NE(raw.b_sin[n], 0.0L);
        const bool b_kept = even ? c.b_even : c.b_odd;
        EXPECT_TRUE(extended_identical(st.b_sin[n], b_kept ? raw.b_sin[n] * c.factor : 0.0L));
    }
}

INSTANTIATE_TEST_SUITE_P(AllModes, ModeTest,
                         ::testing::Values(ModeCase{0, "none", true, true, true, true, 1},
                                           ModeCase{1, "even_function", true, true, false, false, 2},
                                           ModeCase{2, "even_function_even_half_period", true, false, false, false, 4},
                                           ModeCase{3, "even_function_odd_half_period", false, true, false, false, 4},
                                           ModeCase{4, "odd_function", false, false, true, true, 2},
                                           ModeCase{5, "odd_function_even_half_period", false, false, true, false, 4},
                                           ModeCase{6, "odd_function_odd_half_period", false, false, false, true, 4},
                                           ModeCase{7, "even_half_period", true, false, true, false, 2},
                                           ModeCase{8, "odd_half_period", false, true, false, true, 2}),
                         [](const ::testing::TestParamInfo<ModeCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

TEST(Coefficients, ComputationClearsTheCoefficients) {
    CoefficientStore st;
    for (auto* arr : {&st.a_cos, &st.b_sin}) arr->fill(9.0L);
    compute_coefficients(table(0, {{0, 1}}), st);
    for (const auto* arr : {&st.a_cos, &st.b_sin}) {
        for (const Extended v : *arr) EXPECT_TRUE(extended_identical(v, 0.0L));
    }
}

}  // namespace
