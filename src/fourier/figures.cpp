/*
 * Computes the signal's figures from two sources: integrals summed over straight pieces, and
 * harmonic amplitudes. signal_figures gathers both from the point table and the store, then hands
 * them to figures_of, which needs only the sums, the peak and the coefficients. Quotients are
 * assigned only behind a test of their divisor, so an undefined figure stays empty. partial_sum is
 * separate and evaluates the truncated series at one time.
 */
#include "fourier/figures.h"

#include <math.h>  // sincosl

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "fourier/derived.h"
#include "signal/curve.h"

void PieceSums::add(Extended w, Extended u1, Extended u2) {
    square += w * (u1 * u1 + u1 * u2 + u2 * u2) / 3;
    const Extended sum = std::fabs(u1) + std::fabs(u2);
    if (sum == 0) return;
    // Without a sign change the area is a trapezoid; otherwise it is two triangles meeting at the
    // zero crossing. For w = 1 from -1 to 3 that gives 10 / 8 = 1.25, where the trapezoid formula
    // would give 2.
    magnitude += (u1 < 0) == (u2 < 0) || u1 == 0 || u2 == 0 ? w * sum / 2 : w * (u1 * u1 + u2 * u2) / (2 * sum);
}

SignalFigures figures_of(const PieceSums& sums, Extended peak, std::span<const Extended> a,
                         std::span<const Extended> b) {
    if (a.size() <= figures_order || b.size() <= figures_order)
        throw std::invalid_argument("the figures need the harmonics up to " + std::to_string(figures_order));
    SignalFigures f;
    f.peak = peak;
    f.mean = a[0];
    f.rms = std::sqrt(sums.square);
    // For a constant signal the two squares nearly cancel, and rounding could leave a tiny
    // negative number whose root would be NaN.
    const Extended ac_power = std::max(sums.square - f.mean * f.mean, 0.0L);
    f.ac_rms = std::sqrt(ac_power);
    f.a1 = real_term(1, a[1], b[1]).A;

    if (f.rms > 0) f.crest = f.peak / f.rms;
    if (sums.magnitude > 0) f.form = f.rms / sums.magnitude;
    Extended power_2_to_20 = 0;  // sum of A_n^2 / 2, n = 2 ... 20
    for (int n = 2; n <= harmonic_count; ++n) {
        const auto i = static_cast<std::size_t>(n);
        const Extended A = real_term(n, a[i], b[i]).A;
        power_2_to_20 += A * A / 2;
    }
    const Extended fundamental_power = f.a1 * f.a1 / 2;
    if (f.a1 > 0) {
        f.thd = std::sqrt(std::max(ac_power - fundamental_power, 0.0L) / fundamental_power);
        f.thd20 = std::sqrt(power_2_to_20 / fundamental_power);
    }
    if (ac_power > 0) {
        f.above20 = std::clamp(1 - (fundamental_power + power_2_to_20) / ac_power, 0.0L, 1.0L);
        f.klirr = std::sqrt(std::clamp((ac_power - fundamental_power) / ac_power, 0.0L, 1.0L));
    }
    Extended power_2_to_40 = power_2_to_20;
    for (int n = harmonic_count + 1; n <= figures_order; ++n) {
        const auto i = static_cast<std::size_t>(n);
        const Extended A = real_term(n, a[i], b[i]).A;
        power_2_to_40 += A * A / 2;
    }
    if (f.a1 > 0) f.thd40 = std::sqrt(power_2_to_40 / fundamental_power);
    // Tests the sum rather than a1, so klirr40 can exist where thd40 does not. With A1 = 4 and a
    // combined 3 above it, the powers are 8 and 4.5: thd40 is 0.75, klirr40 0.6.
    if (fundamental_power + power_2_to_40 > 0)
        f.klirr40 = std::sqrt(power_2_to_40 / (fundamental_power + power_2_to_40));
    return f;
}

SignalFigures signal_figures(const CalcState& state, const CoefficientStore& store) {
    PieceSums sums;
    for (const TimePiece& p : period_pieces(state)) sums.add(p.t2 - p.t1, p.u1, p.u2);
    Extended peak = 0;
    for (int i = 0; i <= state.last_point; ++i) peak = std::max(peak, std::fabs(state.U_t[i]));

    // The harmonics 21 ... 40 from the closed form to that order; its first 21 are the store's.
    const std::optional<HarmonicSeries> series = compute_harmonics(state, figures_order);
    // No progress callback is passed, so nothing here can ask for a stop.
    if (!series) throw std::logic_error("the harmonics of the figures were stopped");
    std::array<Extended, figures_order + 1> a{}, b{};
    for (int n = 0; n <= figures_order; ++n) {
        const auto i = static_cast<std::size_t>(n);
        a[i] = n <= harmonic_count ? store.a_cos[i] : series->a[i];
        b[i] = n <= harmonic_count ? store.b_sin[i] : series->b[i];
    }
    return figures_of(sums, peak, a, b);
}

Extended partial_sum(const CoefficientStore& store, int N, Extended t) {
    if (N < 0 || N > harmonic_count) throw std::out_of_range("partial sum of " + std::to_string(N) + " harmonics");
    Extended sum = store.a_cos[0];
    // floor rather than truncation keeps r non-negative for negative times: t = -0.25 becomes
    // 0.75.
    const Extended r = t - std::floor(t);
    for (int n = 1; n <= N; ++n) {
        Extended s = 0, c = 0;
        // Whole turns are dropped before multiplying by the rounded pi, which keeps the angle's
        // error small: n = 3, r = 0.75 gives 2.25 turns, reduced to 0.25.
        sincosl(2 * pi_ext * std::fmod(static_cast<Extended>(n) * r, 1.0L), &s, &c);
        sum += store.a_cos[n] * c + store.b_sin[n] * s;
    }
    return sum;
}
