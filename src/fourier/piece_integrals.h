#pragma once
// Inside the coefficient computation (fourier/coefficients.h): the integrals of one straight piece
// of the signal against the harmonics, and the two engines that sum them, both walking the pieces
// in the table's order and zeroing every running sum below zero_threshold after every piece:
//   fourier/window_harmonics.cpp - a0 and the window's harmonics 1 ... 20, piece by piece;
//   fourier/high_harmonics.cpp   - the harmonics beyond them up to max_harmonics, harmonic by
//                                  harmonic, in stretches, on the machine's cores; beyond 4096
//                                  with the terms in double where the values allow.
// Their sines and cosines come from fourier/turned_harmonics.h. Only the computation's own files
// include this header, and the tests and the benchmark that drive the long walk on a given number
// of cores.
//
// A piece from (t_p, U_p) to (t_q, U_q), times in turns (t/T), is integrated about its midpoint:
// in radians its centre is c = pi (t_p + t_q) and its half-width h = pi (t_q - t_p) (their sines
// and cosines are taken of the angles in turns, (t_p + t_q) / 2 and (t_q - t_p) / 2), the width
// taken from the two times themselves (never from the difference of two rounded angles), and with
// the mean value M = (U_p + U_q) / 2 and the half rise R = (U_q - U_p) / 2
//   (1/pi) int U(w) cos(nw) dw = 2/(n pi) [M cos(nc) sin(nh) - R sin(nc) G(nh)],
//   (1/pi) int U(w) sin(nw) dw = 2/(n pi) [M sin(nc) sin(nh) + R cos(nc) G(nh)],
// and the piece's share of the mean value a0 is (t_q - t_p) M. No slope is formed and nothing
// cancels, so a piece of any positive width, down to one unit in the last place of t/T, counts
// with the full precision, and no piece can overflow.
#include <array>
#include <cmath>
#include <functional>
#include <span>

#include "runtime/extended.h"

// An 80-bit number as the sum of two doubles, its leading 53 bits and the rest: exact (the rest
// has at most 12 bits) for every value above 2^-958 in magnitude, and below that off by less than
// 1e-320, far under any unit in the last place that counts. Two doubles are written and read at
// a fraction of the cost of one 80-bit number (fstpt and fldt take some five times as long as
// their double forms), which is what the long loops spend most time on.
struct Split {
    double high = 0, low = 0;
    Split() = default;
    explicit Split(Extended x) : high(static_cast<double>(x)), low(static_cast<double>(x - high)) {}
    Extended value() const { return static_cast<Extended>(high) + low; }
    // value() is x bit for bit: not for -0 (it gives +0), nor for infinities, NaNs and numbers
    // beyond the range of double or so small that their rest loses bits.
    bool gives_back(Extended x) const { return value() == x && (x != 0 || !std::signbit(x)); }
};

// G(x) = (sin x - x cos x) / x, the weight of a piece's rise. Below |x| = 1/2 the difference would
// cancel (G(x) is about x^2 / 3), so there it comes from its series
//   G(x) = sum_{k >= 1} (-1)^(k+1) 2k x^(2k) / (2k + 1)! = x^2/3 - x^4/30 + x^6/840 - ...,
// whose ninth term is below 1e-20 of the first at |x| = 1/2.
inline constexpr Extended series_limit = 0.5L;

inline Extended rise_weight_series(Extended x) {
    // The coefficients as splits (all exact, none below 1e-16): read afresh at every call, they
    // cost less than one 80-bit number each.
    static const std::array<Split, 9> coefficient = [] {
        std::array<Split, 9> c{};
        Extended factorial = 1;  // (2k + 1)!
        for (int k = 1; k <= 9; ++k) {
            factorial *= static_cast<Extended>((2 * k) * (2 * k + 1));
            c[k - 1] = Split((k % 2 == 1 ? 1 : -1) * static_cast<Extended>(2 * k) / factorial);
        }
        return c;
    }();
    const Extended x2 = x * x;
    Extended sum = coefficient[8].value();
    for (int k = 7; k >= 0; --k) sum = sum * x2 + coefficient[k].value();
    return sum * x2;
}

// Adds the piece from (t_p, U_p) to (t_q, U_q), t_p != t_q, to a[0 ... 20] and b[1 ... 20] (b[0]
// is left alone), then zeroes the running sums below zero_threshold.
void add_window_piece(std::span<Extended> a, std::span<Extended> b, Extended t_p, Extended t_q, Extended U_p,
                      Extended U_q);

// Adds the harmonics 21 ... N (N = a.size() - 1, above 20) of the polyline through the rows
// (t[k], U[k]), every step between two rows of one time skipped, to a and b. progress, when given,
// hears of the harmonics done (done, N) range by range; returning false stops the walk, and then
// false is returned with a and b half made. The harmonics run in blocks side by side on up to
// `threads` cores (0: the machine's, up to 8); the values are the same for any number.
bool add_high_harmonics(std::span<Extended> a, std::span<Extended> b, std::span<const Extended> t,
                        std::span<const Extended> U, const std::function<bool(int done, int total)>& progress,
                        int threads = 0);
