/*
 * Computes the harmonics once, collects their amplitudes and only then fills in the levels, since
 * each level needs the fundamental's amplitude.
 */
#include "fourier/harmonic_levels.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "fourier/coefficients.h"
#include "fourier/derived.h"

std::optional<Extended> level_dB(Extended A, Extended A1) {
    if (A == 0 || A1 == 0) return std::nullopt;
    // An amplitude ratio takes the factor 20: a tenth of the fundamental gives 20 * log10(0.1) =
    // -20 dB.
    return 20 * std::log10(A / A1);
}

AmplitudeSpectrum amplitude_spectrum(const CalcState& state, int N) {
    if (N < 1 || N > max_spectrum_order) throw std::out_of_range("spectrum of " + std::to_string(N) + " harmonics");
    // N = 5 still computes harmonic_count harmonics; the loop below takes the first five.
    const std::optional<HarmonicSeries> series = compute_harmonics(state, std::max(N, harmonic_count));
    if (!series) throw std::logic_error("the harmonics of the spectrum were stopped");
    AmplitudeSpectrum spectrum;
    spectrum.lines.reserve(static_cast<std::size_t>(N));
    for (int n = 1; n <= N; ++n) {
        const auto i = static_cast<std::size_t>(n);
        spectrum.lines.push_back({n, real_term(n, series->a[i], series->b[i]).A, std::nullopt});
    }
    const Extended A1 = spectrum.lines.front().A;
    for (SpectrumLine& line : spectrum.lines) line.dB = level_dB(line.A, A1);
    return spectrum;
}
