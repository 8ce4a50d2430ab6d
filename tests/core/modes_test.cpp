// The nine symmetry modes by what they do, against the tests' own reading of each mode's name
// (testing/symmetries.h): where the entered part ends and what the check then asks of a table,
// the completion of the period, the graph's scale and the coefficients the computation keeps, on
// random tables of every mode; and the words the user reads of each mode.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fourier/coefficients.h"
#include "model/modes.h"
#include "signal/check.h"
#include "signal/curve.h"
#include "signal/scale.h"
#include "testing/extended_match.h"
#include "testing/random_tables.h"
#include "testing/reference.h"
#include "testing/symmetries.h"
#include "testing/tables.h"

namespace {

using symmetries::Parity;

// Tables the check accepts: times anywhere, jumps of two and three rows, values of both signs up
// to 1 or up to the entry limit, exact zeros now and then.
Rows random_rows(int mode, std::mt19937_64& rng) {
    random_tables::Shape shape;
    shape.scales = {1.0L, 1e10L};
    shape.zero_share = 0.1;
    return random_tables::random_table(mode, rng, shape);
}

long double largest_value(const Rows& rows) {
    long double m = 0;
    for (const auto& row : rows) m = std::max(m, std::fabs(row.second));
    return m;
}

// The completed curve at t (0 < t < 1), read from the piece that holds t; none where t lies
// within 1e-6 of a piece's end (a jump or a corner, where a rounding of t counts).
std::optional<Extended> curve_at(const std::vector<TimePiece>& period, Extended t) {
    for (const TimePiece& p : period) {
        if (!(t > p.t1 && t < p.t2)) continue;
        if (t - p.t1 < 1e-6L || p.t2 - t < 1e-6L) return std::nullopt;
        return p.u1 + (p.u2 - p.u1) * ((t - p.t1) / (p.t2 - p.t1));
    }
    return std::nullopt;
}

class ModeBehaviour : public ::testing::TestWithParam<int> {};

// The end of the entered part is the time limit of the mode and the time the check wants a row
// at; only the whole period must end with the value it started with.
TEST_P(ModeBehaviour, TheEnteredPartEndsWhereTheCheckWantsARow) {
    const int mode = GetParam();
    const Extended L = symmetries::entered_part(mode);
    EXPECT_EQ(t_limit_of(mode), L);

    CalcState reaching = table(mode, {{0, 1}, {L / 2, -1}, {L, 1}});
    EXPECT_TRUE(check_point_set(reaching).accepted());
    CalcState short_of_it = table(mode, {{0, 1}, {L / 2, -1}, {std::nextafter(L, 0.0L), 1}});
    EXPECT_EQ(check_point_set(short_of_it).error, end_point_missing(L));
    CalcState other_end = table(mode, {{0, 1}, {L / 2, -1}, {L, 2}});
    const CheckOutcome outcome = check_point_set(other_end);
    if (symmetries::copies(symmetries::of_mode(mode)) == 1) {
        EXPECT_EQ(outcome.error, end_value_differs());
    } else {
        EXPECT_TRUE(outcome.accepted());
    }
    // The time grid of the graph spans the entered part, in eighths of the period.
    EXPECT_EQ(static_cast<Extended>(mode_info(mode).grid_lines) / 8, L);
}

// The completed period is the entered table followed by its copies: they tile the period from 0
// to 1 without a gap or an overlap, the first is the table itself, and the whole is the even or
// odd function, with the even or odd half-period symmetry, that the mode's name promises.
TEST_P(ModeBehaviour, TheCompletedPeriodHasTheModesSymmetry) {
    const int mode = GetParam();
    const symmetries::Symmetry symmetry = symmetries::of_mode(mode);
    const Extended L = symmetries::entered_part(mode);
    std::mt19937_64 rng(3100 + static_cast<std::uint64_t>(mode));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 6; ++round) {
        const Rows rows = random_rows(mode, rng);
        SCOPED_TRACE("table " + std::to_string(round) + " with " + std::to_string(rows.size()) + " rows");
        std::vector<TimePiece> period = period_pieces(table(mode, rows));
        ASSERT_FALSE(period.empty());
        std::sort(period.begin(), period.end(), [](const TimePiece& a, const TimePiece& b) { return a.t1 < b.t1; });
        EXPECT_EQ(period.front().t1, 0);
        EXPECT_EQ(period.back().t2, 1);
        for (std::size_t k = 1; k < period.size(); ++k) EXPECT_EQ(period[k].t1, period[k - 1].t2) << "piece " << k;

        std::vector<TimePiece> entered;
        for (std::size_t k = 1; k < rows.size(); ++k)
            if (rows[k - 1].first != rows[k].first)
                entered.push_back({rows[k - 1].first, rows[k - 1].second, rows[k].first, rows[k].second});

        const Extended scale = largest_value(rows);
        int compared = 0;
        for (int sample = 0; sample < 400; ++sample) {
            const Extended t = static_cast<Extended>(unit(rng));
            const std::optional<Extended> u = curve_at(period, t);
            if (!u) continue;
            const std::optional<Extended> as_entered = t < L ? curve_at(entered, t) : std::nullopt;
            if (as_entered) {
                EXPECT_TRUE(extended_near(*u, *as_entered, 1e-12L, scale)) << "the entered part at t = " << t;
            }
            if (symmetry.function != Parity::none) {
                const std::optional<Extended> mirrored = curve_at(period, 1 - t);
                if (mirrored) {
                    EXPECT_TRUE(extended_near(*mirrored, symmetries::sign_of(symmetry.function) * *u, 1e-12L, scale))
                        << "U(1 - t) at t = " << t;
                    ++compared;
                }
            }
            if (symmetry.half_period != Parity::none) {
                const std::optional<Extended> shifted = curve_at(period, t < 0.5L ? t + 0.5L : t - 0.5L);
                if (shifted) {
                    EXPECT_TRUE(extended_near(*shifted, symmetries::sign_of(symmetry.half_period) * *u, 1e-12L, scale))
                        << "U(t + 1/2) at t = " << t;
                    ++compared;
                }
            }
        }
        if (symmetries::copies(symmetry) > 1) {
            EXPECT_GT(compared, 100);
        }
    }
}

// The graph's scale holds exactly the values of the completed period: those of the twelve rows
// (empty ones count with their 0), and their negatives where the mode negates a copy.
TEST_P(ModeBehaviour, TheGraphScaleHoldsTheCompletedPeriod) {
    const int mode = GetParam();
    const symmetries::Symmetry symmetry = symmetries::of_mode(mode);
    const bool negated_copy = symmetry.function == Parity::odd || symmetry.half_period == Parity::odd;
    std::mt19937_64 rng(3200 + static_cast<std::uint64_t>(mode));
    for (int round = 0; round < 6; ++round) {
        const Rows rows = random_rows(mode, rng);
        SCOPED_TRACE("table " + std::to_string(round) + " with " + std::to_string(rows.size()) + " rows");
        std::vector<Extended> values;
        for (const auto& row : rows) {
            values.push_back(row.second);
            if (negated_copy) values.push_back(-row.second);
        }
        if (rows.size() < point_count) values.push_back(0);
        const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
        ASSERT_LT(*lowest, *highest);  // no widening of a flat scale
        const CalcState state = table(mode, rows);
        const GraphScale scale = compute_scale(state);
        EXPECT_EQ(scale.U_max, *highest);
        EXPECT_EQ(scale.U_min, *lowest);
        for (const TimePiece& p : period_pieces(state)) {
            EXPECT_TRUE(p.u1 >= scale.U_min && p.u1 <= scale.U_max) << "at t = " << p.t1;
            EXPECT_TRUE(p.u2 >= scale.U_min && p.u2 <= scale.U_max) << "at t = " << p.t2;
        }
    }
}

// The computation gives the coefficients of the completed period: what the mode's symmetry forces
// to zero is exactly 0, and every coefficient is the integral over the whole completed period
// (the 113-bit reference, testing/reference.h), within what the zeroing of running sums below
// 1e-12 and the 64-bit significand leave.
TEST_P(ModeBehaviour, TheCoefficientsAreThoseOfTheCompletedPeriod) {
    const int mode = GetParam();
    const symmetries::Symmetry symmetry = symmetries::of_mode(mode);
    std::mt19937_64 rng(3300 + static_cast<std::uint64_t>(mode));
    for (int round = 0; round < 6; ++round) {
        const Rows rows = random_rows(mode, rng);
        SCOPED_TRACE("table " + std::to_string(round) + " with " + std::to_string(rows.size()) + " rows");
        const CalcState state = table(mode, rows);
        CoefficientStore store;
        compute_coefficients(state, store);
        std::vector<reference::Piece> period;
        for (const TimePiece& p : period_pieces(state)) period.push_back({p.t1, p.u1, p.t2, p.u2});
        const reference::Coefficients want = reference::integrate(period);
        const long double tolerance = 1e-15L * largest_value(rows) + 1e-10L;
        for (int n = 0; n <= harmonic_count; ++n) {
            SCOPED_TRACE("n = " + std::to_string(n));
            if (symmetries::keeps_a(symmetry, n)) {
                EXPECT_LE(std::fabs(store.a_cos[n] - static_cast<long double>(want.a[n])), tolerance);
            } else {
                EXPECT_EQ(store.a_cos[n], 0);
            }
            if (symmetries::keeps_b(symmetry, n)) {
                EXPECT_LE(std::fabs(store.b_sin[n] - static_cast<long double>(want.b[n])), tolerance);
            } else {
                EXPECT_EQ(store.b_sin[n], 0);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ModeBehaviour, ::testing::Range(0, mode_count));

// The words of each mode as the user reads them: the item of the symmetry radio group, and the
// hint under it, which names the end of the entered part and, under a symmetry, says that the
// program completes the rest.
TEST(Modes, ItemsAndHints) {
    struct Case {
        const char* item;
        const char* hint_title;
    };
    const Case cases[] = {
        {"keine", "Ohne Symmetrie(n):"},
        {"gerade Funktion", "Gerade Funktion:"},
        {"ger. Fkt. und ger. HP-Symm.", "Gerade und gerade HP-Symmetrie:"},
        {"ger. Fkt. und ung. HP-Symm.", "Gerade und ungerade HP-Symmetrie:"},
        {"ungerade Funktion", "Ungerade Funktion:"},
        {"ung. Fkt. und ger. HP-Symm.", "Ungerade und gerade HP-Symm.:"},
        {"ung. Fkt. und ung. HP-Symm.", "Ungerade und ungerade HP-Symm.:"},
        {"nur gerade HP-Symmetrie", "Gerade HP-Symmetrie:"},
        {"nur ungerade HP-Symmetrie", "Ungerade HP-Symmetrie:"},
    };
    for (int mode = 0; mode < mode_count; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const Case& c = cases[mode];
        EXPECT_STREQ(mode_info(mode).item, c.item);
        char range[64];
        std::snprintf(range, sizeof range, "      0.00000 <= t / T <= %.5Lf", symmetries::entered_part(mode));
        const bool whole = symmetries::copies(symmetries::of_mode(mode)) == 1;
        const std::vector<std::string> hint = {
            c.hint_title, "  ",
            whole ? "Verteilen Sie die Punkte im Bereich" : "Verteilen Sie die Punkte nur innerhalb", range,
            whole ? "  " : "Das Programm ergänzt den Rest."};
        EXPECT_EQ(mode_hint(mode), hint);
    }
    EXPECT_THROW(mode_info(mode_count), std::out_of_range);
    EXPECT_THROW(mode_info(-1), std::out_of_range);
}

TEST(Modes, Hints) {
    const std::vector<std::string> none = {"Ohne Symmetrie(n):", "  ", "Verteilen Sie die Punkte im Bereich",
                                           "      0.00000 <= t / T <= 1.00000", "  "};
    EXPECT_EQ(mode_hint(0), none);
    const std::vector<std::string> quarter = {"Ungerade und gerade HP-Symm.:", "  ",
                                              "Verteilen Sie die Punkte nur innerhalb",
                                              "      0.00000 <= t / T <= 0.25000", "Das Programm ergänzt den Rest."};
    EXPECT_EQ(mode_hint(5), quarter);
    EXPECT_EQ(mode_hint(7)[3], "      0.00000 <= t / T <= 0.50000");
}

TEST(Modes, KeptHarmonics) {
    for (int n = 0; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(keeps(Keep::All, n));
        EXPECT_FALSE(keeps(Keep::None, n));
        EXPECT_EQ(keeps(Keep::Even, n), n % 2 == 0);  // a0 counts as even
        EXPECT_EQ(keeps(Keep::Odd, n), n % 2 == 1);
    }
}

}  // namespace
