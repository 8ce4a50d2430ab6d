// The amplitude spectrum in dB against the fundamental: known series to the highest order, the
// harmonics that are exactly 0 without a level, no levels without a fundamental, and the orders
// it takes.
#include <cmath>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "fourier/coefficients.h"
#include "fourier/harmonic_levels.h"
#include "testing/extended_match.h"
#include "testing/tables.h"

namespace {

constexpr Extended pi = pi_ext;

// Square wave: only odd harmonics, A_n = A_1 / n, so 20 log10(1/n) dB; the even ones are exactly
// 0 and have no level. Triangle: odd ones at 20 log10(1/n^2) = 40 log10(1/n). Sawtooth: every
// harmonic at 20 log10(1/n). Each also from the part its symmetry completes, and to every order
// the spectrum takes, the window's 20 and beyond.
TEST(Spectrum, KnownSeriesInDecibels) {
    struct Case {
        const char* name;
        int mode;
        Rows rows;
        Extended A1;
        bool odd_only;
        int power;  // A_n = A_1 / n^power
    };
    const Case cases[] = {
        {"square wave", 0, {{0, 1}, {0.5L, 1}, {0.5L, -1}, {1, -1}, {1, 1}}, 4 / pi, true, 1},
        {"square wave as its quarter", 3, {{0, 1}, {0.25L, 1}}, 4 / pi, true, 1},
        {"triangle", 0, {{0, 0}, {0.5L, 1}, {1, 0}}, 4 / (pi * pi), true, 2},
        {"sawtooth", 0, {{0, -1}, {1, 1}, {1, -1}}, 2 / pi, false, 1},
    };
    for (const Case& c : cases)
        for (const int N : {1, 7, 20, 40, max_spectrum_order}) {
            SCOPED_TRACE(std::string(c.name) + ", N = " + std::to_string(N));
            const AmplitudeSpectrum s = amplitude_spectrum(table(c.mode, c.rows), N);
            ASSERT_EQ(s.lines.size(), static_cast<std::size_t>(N));
            EXPECT_TRUE(s.has_fundamental());
            for (const SpectrumLine& line : s.lines) {
                SCOPED_TRACE(line.n);
                ASSERT_EQ(line.n, &line - s.lines.data() + 1);
                if (c.odd_only && line.n % 2 == 0) {
                    EXPECT_EQ(line.A, 0);
                    EXPECT_FALSE(line.dB.has_value());
                    continue;
                }
                EXPECT_TRUE(extended_near(line.A, c.A1 / std::pow(static_cast<Extended>(line.n), c.power), 1e-12L));
                ASSERT_TRUE(line.dB.has_value());
                EXPECT_NEAR(static_cast<double>(*line.dB), -20.0 * c.power * std::log10(line.n), 1e-9);
            }
            EXPECT_EQ(*s.lines.front().dB, 0);
        }
}

// Without a fundamental nothing has a level, though the harmonics have amplitudes; without any
// AC part all amplitudes are 0.
TEST(Spectrum, NoFundamentalNoLevels) {
    struct Case {
        const char* name;
        int mode;
        Rows rows;
        bool has_harmonics;
    };
    const Case cases[] = {
        {"triangle twice a period", 7, {{0, 0}, {0.25L, 1}, {0.5L, 0}}, true},
        {"constant", 0, {{0, 2}, {1, 2}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AmplitudeSpectrum s = amplitude_spectrum(table(c.mode, c.rows), 40);
        EXPECT_FALSE(s.has_fundamental());
        bool any = false;
        for (const SpectrumLine& line : s.lines) {
            EXPECT_FALSE(line.dB.has_value()) << line.n;
            any = any || line.A > 0;
        }
        EXPECT_EQ(any, c.has_harmonics);
    }
}

TEST(Spectrum, OrdersFromOneToAThousand) {
    const CalcState triangle = table(0, {{0, 0}, {0.5L, 1}, {1, 0}});
    for (const int N : {0, -1, max_spectrum_order + 1}) {
        SCOPED_TRACE(N);
        EXPECT_THROW(amplitude_spectrum(triangle, N), std::out_of_range);
    }
    EXPECT_EQ(amplitude_spectrum(triangle, 1).lines.size(), 1u);
    EXPECT_EQ(amplitude_spectrum(triangle, max_spectrum_order).lines.back().n, max_spectrum_order);
}

TEST(Spectrum, LevelOfOneAmplitude) {
    EXPECT_EQ(level_dB(0, 1), std::nullopt);
    EXPECT_EQ(level_dB(1, 0), std::nullopt);
    EXPECT_EQ(*level_dB(2, 2), 0);
    EXPECT_NEAR(static_cast<double>(*level_dB(1, 10)), -20, 1e-15);
    EXPECT_NEAR(static_cast<double>(*level_dB(1, 1e6L)), -120, 1e-12);
}

}  // namespace
