#pragma once
// The figures of the signal over the whole period, as the graph completes it under the chosen
// symmetry (signal/curve.h: period_pieces), exact in closed form from the straight pieces where
// they are integrals, and from the coefficients where they are harmonics:
//   mean      a0
//   rms       sqrt(integral of U^2 over the period): each piece adds w (u1^2 + u1 u2 + u2^2) / 3
//   ac_rms    sqrt(rms^2 - a0^2), the RMS value of U - a0
//   peak      max |U|
//   crest     peak / rms
//   form      rms / mean of |U|; a piece that crosses zero adds w (u1^2 + u2^2) / (2 (|u1| + |u2|))
//   a1        the amplitude of the fundamental, sqrt(a1^2 + b1^2)
//   thd       over all harmonics by Parseval: sqrt(ac_rms^2 - a1^2 / 2) / (a1 / sqrt 2), the
//             distortion referred to the fundamental
//   thd20     of the harmonics 2 ... 20 alone: sqrt(sum A_n^2 / 2) / (a1 / sqrt 2)
//   above20   the share of the AC power above n = 20: 1 - sum_{n=1..20} (A_n^2 / 2) / ac_rms^2
//   klirr     the German Klirrfaktor k, referred to the whole AC value, over all harmonics by
//             Parseval: sqrt(ac_rms^2 - a1^2 / 2) / ac_rms
//   klirr40   k of the harmonics up to 40: sqrt(sum_{n=2..40} A_n^2) / sqrt(sum_{n=1..40} A_n^2)
//   thd40     thd of the harmonics 2 ... 40: sqrt(sum_{n=2..40} A_n^2) / a1
// The harmonics 21 ... 40 come from the same closed form to higher orders (compute_harmonics).
// A figure that is not defined (a1 = 0, rms = 0, a mean |U| of 0, no AC power) has no value.
#include <optional>
#include <span>

#include "fourier/coefficients.h"
#include "model/state.h"

struct SignalFigures {
    Extended mean = 0, rms = 0, ac_rms = 0, peak = 0, a1 = 0;
    std::optional<Extended> crest, form, thd, thd20, above20;
    std::optional<Extended> klirr, klirr40, thd40;
};

// The highest harmonic of klirr40 and thd40.
inline constexpr int figures_order = 40;

// The table must be one the check accepted, and store its computed coefficients.
SignalFigures signal_figures(const CalcState& state, const CoefficientStore& store);

// The integrals over one period (taken as 1) that the figures come from, piece by piece: of U^2
// and of |U|. Any signal made of straight pieces adds each piece of width w (a share of the
// period) from u1 to u2.
struct PieceSums {
    Extended square = 0, magnitude = 0;
    void add(Extended w, Extended u1, Extended u2);
};

// The figures of a signal from its piece sums, its peak max |U| and its coefficients a[0 ... 40],
// b[0 ... 40] (at least figures_order + 1 of each; b[0] unused).
SignalFigures figures_of(const PieceSums& sums, Extended peak, std::span<const Extended> a,
                         std::span<const Extended> b);

// S_N(t) = a0 + sum_{n=1..N} (a_n cos 2 pi n t + b_n sin 2 pi n t), N = 0 ... 20, t in turns.
Extended partial_sum(const CoefficientStore& store, int N, Extended t);
