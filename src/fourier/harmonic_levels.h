#pragma once
// The amplitude spectrum in decibels: the amplitudes A_n = sqrt(a_n^2 + b_n^2) of the harmonics
// n = 1 ... N (N up to 1000), each against the fundamental's, 20 log10(A_n / A_1) dB. The
// harmonics beyond the window's 20 come from the same closed form to that order
// (fourier/coefficients.h: compute_harmonics), so the first 20 are the shown ones bit for bit.
//
// A harmonic that is exactly 0 has no level in dB (minus infinity); without a fundamental
// (A_1 = 0) no harmonic has one, there being nothing to refer to.
#include <optional>
#include <vector>

#include "model/state.h"
#include "runtime/extended.h"

inline constexpr int default_spectrum_order = 40;
inline constexpr int max_spectrum_order = 1000;
// The bars of the spectrum reach down to this level; a lower one is drawn at it.
inline constexpr Extended spectrum_floor_dB = -120;

struct SpectrumLine {
    int n = 0;
    Extended A = 0;
    std::optional<Extended> dB;  // none where A_n = 0 or A_1 = 0
};

struct AmplitudeSpectrum {
    std::vector<SpectrumLine> lines;  // n = 1 ... N
    bool has_fundamental() const { return !lines.empty() && lines.front().A > 0; }
};

// The spectrum of a table the check accepted, to order N (1 ... max_spectrum_order;
// std::out_of_range otherwise).
AmplitudeSpectrum amplitude_spectrum(const CalcState& state, int N);

// The level of A against the fundamental A1 in dB; none where A or A1 is 0.
std::optional<Extended> level_dB(Extended A, Extended A1);
