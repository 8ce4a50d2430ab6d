#include "fourier/figures.h"

#include <math.h>  // sincosl

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "fourier/derived.h"
#include "signal/curve.h"

SignalFigures signal_figures(const CalcState& state, const CoefficientStore& store) {
    Extended square = 0, magnitude = 0;  // integrals of U^2 and |U| over the period
    SignalFigures f;
    for (const TimePiece& p : period_pieces(state)) {
        const Extended w = p.t2 - p.t1, u1 = p.u1, u2 = p.u2;
        square += w * (u1 * u1 + u1 * u2 + u2 * u2) / 3;
        const Extended sum = std::fabs(u1) + std::fabs(u2);
        if (sum == 0) continue;
        magnitude += (u1 < 0) == (u2 < 0) || u1 == 0 || u2 == 0 ? w * sum / 2 : w * (u1 * u1 + u2 * u2) / (2 * sum);
    }
    for (int i = 0; i <= state.last_point; ++i) f.peak = std::max(f.peak, std::fabs(state.U_t[i]));

    f.mean = store.a_cos[0];
    f.rms = std::sqrt(square);
    const Extended ac_power = std::max(square - f.mean * f.mean, 0.0L);
    f.ac_rms = std::sqrt(ac_power);
    f.a1 = real_term(1, store.a_cos[1], store.b_sin[1]).A;

    if (f.rms > 0) f.crest = f.peak / f.rms;
    if (magnitude > 0) f.form = f.rms / magnitude;
    Extended power_2_to_20 = 0;  // sum of A_n^2 / 2, n = 2 ... 20
    for (int n = 2; n <= harmonic_count; ++n) {
        const Extended A = real_term(n, store.a_cos[n], store.b_sin[n]).A;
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

    // The harmonics 21 ... 40 from the closed form to that order; its first 21 are the store's.
    const std::optional<HarmonicSeries> series = compute_harmonics(state, figures_order);
    if (!series) throw std::logic_error("the harmonics of the figures were stopped");
    Extended power_2_to_40 = power_2_to_20;
    for (int n = harmonic_count + 1; n <= figures_order; ++n) {
        const auto i = static_cast<std::size_t>(n);
        const Extended A = real_term(n, series->a[i], series->b[i]).A;
        power_2_to_40 += A * A / 2;
    }
    if (f.a1 > 0) f.thd40 = std::sqrt(power_2_to_40 / fundamental_power);
    if (fundamental_power + power_2_to_40 > 0)
        f.klirr40 = std::sqrt(power_2_to_40 / (fundamental_power + power_2_to_40));
    return f;
}

Extended partial_sum(const CoefficientStore& store, int N, Extended t) {
    if (N < 0 || N > harmonic_count) throw std::out_of_range("partial sum of " + std::to_string(N) + " harmonics");
    Extended sum = store.a_cos[0];
    const Extended r = t - std::floor(t);
    for (int n = 1; n <= N; ++n) {
        Extended s = 0, c = 0;
        sincosl(2 * pi_ext * std::fmod(static_cast<Extended>(n) * r, 1.0L), &s, &c);
        sum += store.a_cos[n] * c + store.b_sin[n] * s;
    }
    return sum;
}
