// The figures of the whole period and the partial sum, against signals whose figures are known in
// closed form, entered whole or as the part a symmetry completes.
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "fourier/coefficients.h"
#include "fourier/figures.h"
#include "signal/curve.h"
#include "testing/extended_match.h"
#include "testing/tables.h"

namespace {

constexpr Extended pi = pi_ext;
const Extended sqrt2 = std::sqrt(2.0L);
const std::optional<Extended> undefined;

struct FigureCase {
    const char* name;
    int mode;
    Rows rows;
    Extended mean, rms, ac_rms, peak, a1;
    std::optional<Extended> crest, form, thd;
};

// The distortion comes from a difference of two powers, which costs it up to two digits.
void expect_value(const std::optional<Extended>& got, const std::optional<Extended>& want, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(got.has_value(), want.has_value());
    if (want) {
        EXPECT_TRUE(extended_near(*got, *want, 1e-16L));
    }
}

SignalFigures figures_of(const CalcState& state) {
    CoefficientStore store;
    compute_coefficients(state, store);
    return signal_figures(state, store);
}

TEST(Figures, KnownSignals) {
    const Extended tri_rms = 1 / std::sqrt(3.0L);
    const FigureCase cases[] = {
        // +-1 square wave: Parseval gives sqrt(pi^2 / 8 - 1) over all harmonics.
        {"square wave",
         0,
         {{0, 1}, {0.5L, 1}, {0.5L, -1}, {1, -1}, {1, 1}},
         0,
         1,
         1,
         1,
         4 / pi,
         1,
         1,
         std::sqrt(pi * pi / 8 - 1)},
        {"square wave as its quarter", 3, {{0, 1}, {0.25L, 1}}, 0, 1, 1, 1, 4 / pi, 1, 1, std::sqrt(pi * pi / 8 - 1)},
        // 0 -> 1 -> 0: mean 1/2, RMS 1/sqrt 3, AC RMS 1/sqrt 12, fundamental 4/pi^2.
        {"triangle",
         0,
         {{0, 0}, {0.5L, 1}, {1, 0}},
         0.5L,
         tri_rms,
         1 / std::sqrt(12.0L),
         1,
         4 / (pi * pi),
         std::sqrt(3.0L),
         2 / std::sqrt(3.0L),
         std::sqrt(pi * pi * pi * pi / 96 - 1)},
        {"triangle as its even half",
         1,
         {{0, 0}, {0.5L, 1}},
         0.5L,
         tri_rms,
         1 / std::sqrt(12.0L),
         1,
         4 / (pi * pi),
         std::sqrt(3.0L),
         2 / std::sqrt(3.0L),
         std::sqrt(pi * pi * pi * pi / 96 - 1)},
        // The +-1 triangle wave from its quarter: mean |U| 1/2, RMS 1/sqrt 3.
        {"odd triangle from a quarter",
         6,
         {{0, 0}, {0.25L, 1}},
         0,
         tri_rms,
         tri_rms,
         1,
         8 / (pi * pi),
         std::sqrt(3.0L),
         2 / std::sqrt(3.0L),
         std::sqrt(pi * pi * pi * pi / 96 - 1)},
        // No AC part: no fundamental, so no distortion.
        {"constant", 0, {{0, -3}, {1, -3}}, -3, 3, 0, 3, 0, 1, 1, undefined},
        {"nothing", 0, {{0, 0}, {1, 0}}, 0, 0, 0, 0, 0, undefined, undefined, undefined},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SignalFigures f = figures_of(table(c.mode, c.rows));
        EXPECT_TRUE(extended_near(f.mean, c.mean, 1e-17L, 1));
        EXPECT_TRUE(extended_near(f.rms, c.rms, 1e-17L, 1));
        EXPECT_TRUE(extended_near(f.ac_rms, c.ac_rms, 1e-17L, 1));
        EXPECT_EQ(f.peak, c.peak);
        EXPECT_TRUE(extended_near(f.a1, c.a1, 1e-17L, 1));
        expect_value(f.crest, c.crest, "crest");
        expect_value(f.form, c.form, "form");
        expect_value(f.thd, c.thd, "thd");
        // The harmonics 2 ... 20 carry part of the distortion; the rest lies above n = 20.
        if (f.thd) {
            ASSERT_TRUE(f.thd20 && f.above20);
            EXPECT_LT(*f.thd20, *f.thd);
            const Extended from_thd = (*f.thd * *f.thd - *f.thd20 * *f.thd20) / (1 + *f.thd * *f.thd);
            EXPECT_TRUE(extended_near(*f.above20, from_thd, 1e-15L, 1e-3L));
        }
    }
}

// The German Klirrfaktor k refers the harmonics 2 ... to the whole AC value, the THD to the
// fundamental alone: over all harmonics from Parseval's closed forms, over n = 2 ... 40 from the
// sum of the known amplitude ratios A_n / A_1 (r below). A signal without a fundamental has a k
// of 1 and no THD; one without AC power has neither.
TEST(Figures, KlirrfaktorAndTheDistortionToTheFortiethHarmonic) {
    const auto odd_over_n = [](int n) { return n % 2 == 1 ? 1.0L / n : 0.0L; };
    const auto odd_over_n2 = [](int n) { return n % 2 == 1 ? 1.0L / (n * static_cast<Extended>(n)) : 0.0L; };
    const auto over_n = [](int n) { return 1.0L / n; };
    struct Case {
        const char* name;
        int mode;
        Rows rows;
        std::optional<Extended> klirr, thd;
        Extended (*ratio)(int n);  // A_n / A_1 for n >= 2; nullptr: no fundamental
    };
    const Extended pi4 = pi * pi * pi * pi;
    const Case cases[] = {
        {"square wave",
         0,
         {{0, 1}, {0.5L, 1}, {0.5L, -1}, {1, -1}, {1, 1}},
         std::sqrt(1 - 8 / (pi * pi)),
         std::sqrt(pi * pi / 8 - 1),
         odd_over_n},
        {"square wave as its quarter",
         3,
         {{0, 1}, {0.25L, 1}},
         std::sqrt(1 - 8 / (pi * pi)),
         std::sqrt(pi * pi / 8 - 1),
         odd_over_n},
        {"triangle", 0, {{0, 0}, {0.5L, 1}, {1, 0}}, std::sqrt(1 - 96 / pi4), std::sqrt(pi4 / 96 - 1), odd_over_n2},
        {"sawtooth", 0, {{0, -1}, {1, 1}, {1, -1}}, std::sqrt(1 - 6 / (pi * pi)), std::sqrt(pi * pi / 6 - 1), over_n},
        {"sawtooth as its odd half",
         4,
         {{0, 0}, {0.5L, 1}},
         std::sqrt(1 - 6 / (pi * pi)),
         std::sqrt(pi * pi / 6 - 1),
         over_n},
        {"triangle twice a period", 7, {{0, 0}, {0.25L, 1}, {0.5L, 0}}, 1, undefined, nullptr},
        {"constant", 0, {{0, -3}, {1, -3}}, undefined, undefined, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SignalFigures f = figures_of(table(c.mode, c.rows));
        expect_value(f.klirr, c.klirr, "klirr");
        expect_value(f.thd, c.thd, "thd");
        if (c.ratio != nullptr) {
            Extended S = 0;
            for (int n = 2; n <= figures_order; ++n) S += c.ratio(n) * c.ratio(n);
            expect_value(f.thd40, std::sqrt(S), "thd40");
            expect_value(f.klirr40, std::sqrt(S / (1 + S)), "klirr40");
            // Up to 40 is part of the whole, and more than up to 20.
            EXPECT_LT(*f.klirr40, *f.klirr);
            EXPECT_LT(*f.thd40, *f.thd);
            EXPECT_GT(*f.thd40, *f.thd20);
        } else {
            EXPECT_FALSE(f.thd40.has_value());
            expect_value(f.klirr40, c.klirr, "klirr40");
        }
    }
}

TEST(Figures, PeriodPiecesCoverThePeriod) {
    for (int mode = 0; mode < mode_count; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const Extended L = t_limit_of(mode);
        Extended covered = 0;
        for (const TimePiece& p : period_pieces(table(mode, {{0, 1}, {0.3L * L, 2}, {0.3L * L, -1}, {L, 0.5L}}))) {
            EXPECT_LT(p.t1, p.t2);
            EXPECT_GE(p.t1, 0);
            EXPECT_LE(p.t2, 1);
            covered += p.t2 - p.t1;
        }
        EXPECT_TRUE(extended_near(covered, 1, 1e-18L));
    }
}

// S_20 of the square wave at its middle points; S_0 is a0 alone; the partial sum of the triangle
// comes within its left-out tail, sum over odd n >= 21 of 4 / (n pi)^2 < 4 / pi^2 / (2 * 19).
TEST(Figures, PartialSum) {
    CoefficientStore square;
    compute_coefficients(table(0, {{0, 1}, {0.5L, 1}, {0.5L, -1}, {1, -1}, {1, 1}}), square);
    Extended want = 0;
    for (int n = 1; n <= 19; n += 2) want += 4 / (n * pi) * std::sin(n * pi / 2);
    EXPECT_TRUE(extended_near(partial_sum(square, 20, 0.25L), want, 1e-17L));
    EXPECT_TRUE(extended_near(partial_sum(square, 20, 0.75L), -want, 1e-17L));
    EXPECT_EQ(partial_sum(square, 0, 0.3L), 0);

    CoefficientStore triangle;
    compute_coefficients(table(0, {{0, 0}, {0.5L, 1}, {1, 0}}), triangle);
    for (const Extended t : {0.0L, 0.1L, 0.5L, 0.8L}) {
        const Extended U = t <= 0.5L ? 2 * t : 2 * (1 - t);
        EXPECT_LT(std::fabs(partial_sum(triangle, 20, t) - U), 4 / (pi * pi) / 38) << static_cast<double>(t);
    }
    EXPECT_THROW(partial_sum(triangle, 21, 0), std::out_of_range);
}

}  // namespace
