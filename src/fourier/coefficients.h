#pragma once
// The coefficient computation: from the point table to a0 ... a20 and b1 ... b20 of
//   U(t) = a0 + sum_{n=1..20} [a_n cos(2 pi n t/T) + b_n sin(2 pi n t/T)]
// in closed form, one straight piece at a time. Under a symmetry only the entered part of the
// period is integrated; the post-processing of the mode then multiplies the allowed coefficients
// by the number of copies (2 or 4) and sets the forbidden ones to exactly 0.
//
// The store holds the coefficients only; the amplitudes, angles and complex coefficients are
// made from them by fourier/derived.h. How a piece is integrated, and the two engines behind
// these functions (the window's 20 harmonics, the long walk beyond them): fourier/piece_integrals.h.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "model/state.h"
#include "runtime/extended.h"

inline constexpr int harmonic_count = 20;  // n = 1 ... 20
inline constexpr Extended zero_threshold = 1e-12L;

// The rows are kept as times (t/T), not as angles 2 pi t/T: a piece's width is taken from its
// two times, never from the difference of two rounded angles (fourier/piece_integrals.h).
struct CoefficientStore {
    std::array<Extended, point_count> t_calc{};        // copy of t_T taken at the start
    std::array<Extended, point_count> U_calc{};        // copy of U_t taken at the start
    std::array<Extended, harmonic_count + 1> a_cos{};  // a0 (mean value), a1 ... a20
    std::array<Extended, harmonic_count + 1> b_sin{};  // b1 ... b20; element 0 unused, stays 0
};

// Adds the piece from point p to point q = p + 1 (t_calc[p] != t_calc[q]) to the running sums,
// then zeroes every running sum whose magnitude is below 1e-12.
void add_segment(CoefficientStore& store, int p, int q);

// Clears the store, prepares t_calc and U_calc, walks the segments of rows 0 ... last_point
// (every zero-width step is skipped, so three rows at one time integrate nothing between them)
// and applies the post-processing of state.symm_mode. Throws, leaving the store as it was, for a
// state no check can accept (last_point or mode out of range).
void compute_coefficients(const CalcState& state, CoefficientStore& store);

// The same closed form, the same zeroing after every piece and the same post-processing to any
// order N (20 ... 1,000,000): a[0 ... N] and b[0 ... N] (b[0] = 0). Its first 21 elements are the
// window's coefficients bit for bit; the harmonics beyond them take each piece that is wide at n
// from its two ends. progress(done, N) hears of the harmonics done, range by range; returning
// false stops the computation, which then gives nothing.
inline constexpr int max_harmonics = 1000000;

struct HarmonicSeries {
    std::vector<Extended> a, b;
};

std::optional<HarmonicSeries> compute_harmonics(const CalcState& state, int N,
                                                const std::function<bool(int done, int total)>& progress = {});
