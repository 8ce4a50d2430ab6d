// The coefficients to any order: the window's 20 are the first rows bit for bit, known series stay
// exact far beyond them, and a table with uneven pieces matches an independent 113-bit closed form.
#include <cmath>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fourier/coefficients.h"
#include "fourier/piece_integrals.h"
#include "testing/extended_match.h"
#include "testing/random_tables.h"
#include "testing/reference.h"
#include "testing/tables.h"

namespace {

// Random tables the check accepts, with jumps and close neighbours (testing/random_tables.h).
TEST(Harmonics, TheWindowsTwentyAreTheFirstRows) {
    std::mt19937_64 rng(7);
    for (int mode = 0; mode < mode_count; ++mode)
        for (int round = 0; round < 3; ++round) {
            const Rows rows = random_tables::random_table(mode, rng, random_tables::accepted_tables());
            SCOPED_TRACE("mode " + std::to_string(mode) + ", table " + std::to_string(round));
            CoefficientStore window;
            compute_coefficients(table(mode, rows), window);
            const auto series = compute_harmonics(table(mode, rows), 1000);
            ASSERT_TRUE(series);
            for (int n = 0; n <= harmonic_count; ++n) {
                EXPECT_TRUE(extended_identical(series->a[static_cast<std::size_t>(n)], window.a_cos[n])) << n;
                EXPECT_TRUE(extended_identical(series->b[static_cast<std::size_t>(n)], window.b_sin[n])) << n;
            }
        }
}

// Square wave +-1 with its jump at 1/2: each of its two pieces adds 2/(n pi) to b_n for odd n,
// every other coefficient is exactly 0; a triangle 0 -> 1 -> 0: each piece adds -2/(n pi)^2 to
// a_n for odd n. With the zeroing of running sums below 1e-12 after each piece, as the computation
// does it, up to a million harmonics.
TEST(Harmonics, KnownSeriesToAMillion) {
    const int N = max_harmonics;
    const auto square = compute_harmonics(table(0, {{0, 1}, {0.5L, 1}, {0.5L, -1}, {1, -1}, {1, 1}}), N);
    const auto triangle = compute_harmonics(table(0, {{0, 0}, {0.5L, 1}, {1, 0}}), N);
    ASSERT_TRUE(square && triangle);
    const Extended pi = pi_ext;
    const auto two_pieces = [](Extended piece) {
        Extended sum = 0;
        for (int k = 0; k < 2; ++k) {
            sum += piece;
            if (std::fabs(sum) < zero_threshold) sum = 0;
        }
        return sum;
    };
    long double worst = 0;
    for (int n = 1; n <= N; ++n) {
        const auto k = static_cast<std::size_t>(n);
        const bool odd = n % 2 == 1;
        const Extended b_want = odd ? two_pieces(2 / (n * pi)) : 0;
        const Extended a_want = odd ? two_pieces(-2 / ((n * pi) * (n * pi))) : 0;
        if (!odd) {
            ASSERT_EQ(square->b[k], 0) << n;
            ASSERT_EQ(triangle->a[k], 0) << n;
        }
        ASSERT_EQ(square->a[k], 0) << n;
        worst = std::max({worst, std::fabs(square->b[k] - b_want), std::fabs(triangle->a[k] - a_want)});
    }
    EXPECT_LE(worst, 1e-13L * (4 / pi));
    RecordProperty("worst_error", testing_ext::extended_text(worst));
    std::cout << "a million harmonics: worst error / largest coefficient = "
              << testing_ext::extended_text(worst / (4 / pi)) << "\n";
}

// The closed form of the same integrals in __float128 (testing/reference.h), straight from the
// slope of each piece at every n: the pieces here are at least 1e-9 wide, so the cancellation of
// the slope form costs far fewer than the 49 spare bits. The tables: uneven pieces with three
// jumps (every piece wide from n = 21 on), and pieces of 1e-3, 1e-5 and 1e-9 that are narrow up
// to n = 160, n = 15916 and beyond the order. The limit holds the computation to the 64-bit
// significand: it is off by some 3e-19 and 5e-19 of the largest coefficient, and by 1e-18 and
// 6e-18 when only the sines and cosines of the times are rounded to doubles; the field's usual
// way is off by 1e-6.
struct ClosedFormCase {
    const char* name;
    Rows rows;
};

void PrintTo(const ClosedFormCase& c, std::ostream* os) { *os << c.name; }

class ClosedForm : public ::testing::TestWithParam<ClosedFormCase> {};

TEST_P(ClosedForm, MatchesA113BitClosedFormTo20000) {
    const Rows& rows = GetParam().rows;
    const int N = 20000;
    const auto series = compute_harmonics(table(0, rows), N);
    ASSERT_TRUE(series);
    const reference::Coefficients want =
        reference::integrate(reference::pieces_of(rows), N, reference::Rule::closed_form);
    // A sum below 1e-12 reads 0 (the zeroing of noise), which is no error.
    const auto error = [](long double got, Quad want_q) {
        const auto w = static_cast<long double>(want_q);
        return got == 0 && std::fabs(w) < zero_threshold ? 0.0L : std::fabs(got - w);
    };
    long double worst = 0, largest = 0;
    for (std::size_t n = 1; n <= static_cast<std::size_t>(N); ++n) {
        largest = std::max(
            {largest, std::fabs(static_cast<long double>(want.a[n])), std::fabs(static_cast<long double>(want.b[n]))});
        worst = std::max({worst, error(series->a[n], want.a[n]), error(series->b[n], want.b[n])});
    }
    EXPECT_LE(worst, 1e-18L * largest);
    RecordProperty("worst_relative_error", testing_ext::extended_text(worst / largest));
}

INSTANTIATE_TEST_SUITE_P(Tables, ClosedForm,
                         ::testing::Values(ClosedFormCase{"uneven pieces with three jumps",
                                                          {{0, 0.5L},
                                                           {0.08L, 2},
                                                           {0.25L, 1.25L},
                                                           {0.25L, -1.5L},
                                                           {0.37L, -0.75L},
                                                           {0.5L, 0.25L},
                                                           {0.5L, 3},
                                                           {0.66L, 2.5L},
                                                           {0.8L, -0.5L},
                                                           {0.8L, 1.75L},
                                                           {0.91L, 1},
                                                           {1, 0.5L}}},
                                           ClosedFormCase{"narrow pieces",
                                                          {{0, 0.25L},
                                                           {0.3L, 1},
                                                           {0.301L, -2},
                                                           {0.6L, 0.5L},
                                                           {0.60001L, 4},
                                                           {0.9L, -1},
                                                           {0.900000001L, 3},
                                                           {1, 0.25L}}}),
                         [](const ::testing::TestParamInfo<ClosedFormCase>& param) {
                             return param.index == 0 ? "uneven" : "narrow";
                         });

// A long range runs in blocks on the machine's cores, and in ranges of 65536 harmonics between
// reports of progress; blocks and ranges start at anchored harmonics, so the values are those of
// one walk: N = 8191 runs as one block, N = 16382 as two or more with a border below 8191, and
// N = 140000 crosses the border of two ranges that N = 70000 runs as one and a piece.
TEST(Harmonics, BlocksGiveTheValuesOfOneWalk) {
    const Rows rows = {{0, 0.5L}, {0.08L, 2}, {0.25L, 1.25L}, {0.25L, -1.5L}, {0.5L, 3}, {0.8L, -0.5L}, {1, 0.5L}};
    for (const auto& [shorter, longer] : {std::pair{8191, 16382}, std::pair{70000, 140000}}) {
        const auto one = compute_harmonics(table(0, rows), shorter);
        const auto blocks = compute_harmonics(table(0, rows), longer);
        ASSERT_TRUE(one && blocks);
        for (std::size_t k = 0; k < one->a.size(); ++k) {
            ASSERT_TRUE(extended_identical(blocks->a[k], one->a[k])) << k;
            ASSERT_TRUE(extended_identical(blocks->b[k], one->b[k])) << k;
        }
    }
}

// Random tables the check accepts, every mode, with jumps and pieces down to 1e-15 of the period
// (narrow far beyond the order), values of one scale per table from 1e-3 to 1e10: every
// coefficient to n = 8192, the long walk's 80-bit harmonics and the ones beyond them, within
// 1e-13 of the largest against the 113-bit closed form with the same zeroing. A table whose
// running sums come within a millionth of the zeroing threshold is drawn again (either side may
// zero those).
TEST(Harmonics, RandomTablesWithinTheErrorTarget) {
    const int N = 8192;
    std::mt19937_64 rng(2024);
    long double worst_relative = 0;
    for (int mode = 0; mode < mode_count; ++mode)
        for (int round = 0; round < (mode == 0 ? 4 : 1); ++round) {
            Rows rows;
            reference::Coefficients want;
            for (bool near = true; near;) {
                rows = random_tables::random_table(mode, rng, random_tables::accepted_tables());
                want = reference::symmetrised(
                    mode, reference::summed(reference::pieces_of(rows), N, reference::Rule::closed_form, true, &near));
            }
            SCOPED_TRACE("mode " + std::to_string(mode) + ", table " + std::to_string(round));
            const auto series = compute_harmonics(table(mode, rows), N);
            ASSERT_TRUE(series);
            long double worst = 0, largest = 0;
            for (std::size_t n = 0; n <= static_cast<std::size_t>(N); ++n) {
                const auto a = static_cast<long double>(want.a[n]), b = static_cast<long double>(want.b[n]);
                largest = std::max({largest, std::fabs(a), std::fabs(b)});
                worst = std::max({worst, std::fabs(series->a[n] - a), std::fabs(series->b[n] - b)});
            }
            EXPECT_LE(worst, 1e-13L * largest);
            if (largest > 0) worst_relative = std::max(worst_relative, worst / largest);
        }
    RecordProperty("worst_relative_error", testing_ext::extended_text(worst_relative));
}

// The long walk on any number of cores gives the values of one, bit for bit: tables with jumps,
// with pieces that turn from narrow to wide within the walk (1e-3 at n = 160, 1e-5 at n = 15916)
// and one that stays narrow, to n = 70000, past the border of two ranges of progress.
TEST(Harmonics, AnyNumberOfThreadsGivesTheSameValues) {
    const int N = 70000;
    const std::vector<Rows> tables = {
        {{0, 0.5L}, {0.08L, 2}, {0.25L, 1.25L}, {0.25L, -1.5L}, {0.5L, 3}, {0.8L, -0.5L}, {1, 0.5L}},
        {{0, 0.25L}, {0.3L, 1}, {0.301L, -2}, {0.6L, 0.5L}, {0.60001L, 4}, {0.9L, -1}, {0.900000001L, 3}, {1, 0.25L}}};
    for (const Rows& rows : tables) {
        std::vector<Extended> t, U;
        for (const auto& [time, value] : rows) t.push_back(time), U.push_back(value);
        const auto walk = [&](int threads) {
            std::pair<std::vector<Extended>, std::vector<Extended>> ab{std::vector<Extended>(N + 1),
                                                                       std::vector<Extended>(N + 1)};
            EXPECT_TRUE(add_high_harmonics(ab.first, ab.second, t, U, {}, threads));
            return ab;
        };
        const auto one = walk(1);
        for (const int threads : {2, 3, 5, 8}) {
            SCOPED_TRACE(std::to_string(rows.size()) + " rows, " + std::to_string(threads) + " threads");
            const auto many = walk(threads);
            for (std::size_t k = 0; k <= static_cast<std::size_t>(N); ++k) {
                ASSERT_TRUE(extended_identical(many.first[k], one.first[k])) << k;
                ASSERT_TRUE(extended_identical(many.second[k], one.second[k])) << k;
            }
        }
    }
}

// Values at the entry limit, odd about t = 1/2 though entered in full: every a_n is 0 in theory,
// and what the long walk adds up of them is noise far below the zeroing threshold, so they come
// out exactly 0 from n = 4097 (where the terms, at most 1e10 / (n pi), are small enough for
// that) to 30000.
TEST(Harmonics, ZerosOfLargeValuesStayExact) {
    const int N = 30000;
    const auto series =
        compute_harmonics(table(0, {{0, 0}, {0.1L, 1e10L}, {0.35L, -4e9L}, {0.65L, 4e9L}, {0.9L, -1e10L}, {1, 0}}), N);
    ASSERT_TRUE(series);
    for (std::size_t n = 4097; n <= static_cast<std::size_t>(N); ++n) ASSERT_EQ(series->a[n], 0) << n;
}

TEST(Harmonics, StopsWhenAskedAndRefusesOtherOrders) {
    int calls = 0;
    const auto stopped = compute_harmonics(table(0, {{0, 0}, {0.5L, 1}, {1, 0}}), 5000, [&](int, int) {
        ++calls;
        return false;
    });
    EXPECT_FALSE(stopped);
    EXPECT_EQ(calls, 1);
    std::vector<int> done;
    compute_harmonics(table(0, {{0, 0}, {0.5L, 1}, {1, 0}}), 140000, [&](int harmonics, int total) {
        EXPECT_EQ(total, 140000);
        done.push_back(harmonics);
        return true;
    });
    EXPECT_EQ(done, (std::vector<int>{65536, 131072, 140000}));
    EXPECT_THROW(compute_harmonics(table(0, {{0, 0}, {1, 0}}), harmonic_count - 1), std::out_of_range);
    EXPECT_THROW(compute_harmonics(table(0, {{0, 0}, {1, 0}}), max_harmonics + 1), std::out_of_range);
}

}  // namespace
