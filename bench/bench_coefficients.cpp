// The coefficient computation of a 12-point table with jumps: the 80-bit computation, the press
// of "Berechnung der F-Koeffizienten" without the charts (computation, both derived forms and both
// listings), and double-precision versions of the same closed-form formulas (each piece about its
// midpoint) as yardsticks:
//   - plain: the formulas as they read, sine and cosine of n c and n h taken for every n;
//   - cached: each piece's sine and cosine taken once and turned on, as the 80-bit computation does.
// BM_compute_coefficients reports its time as a multiple of each (counters x_double and
// x_double_cached; the target is 1.5 or less) and the plain yardstick's error against the 80-bit
// result, relative to the largest coefficient (double_rel_error).
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include <benchmark/benchmark.h>

#include "fourier/coefficients.h"
#include "fourier/derived.h"
#include "fourier/listing.h"
#include "table.h"

namespace {

// The yardsticks: the same walk and the same midpoint formulas in double.
struct DoubleCoefficients {
    std::array<double, harmonic_count + 1> a{}, b{};
};

constexpr double pi_d = 3.14159265358979323846;

// G(x) = (sin x - x cos x) / x, by its series below |x| = 1/2 (six terms reach double precision).
double rise_weight(double x, double s, double c) {
    if (std::fabs(x) >= 0.5) return (s - x * c) / x;
    const double x2 = x * x;
    return x2 *
           (1.0 / 3 +
            x2 * (-1.0 / 30 + x2 * (1.0 / 840 + x2 * (-1.0 / 45360 + x2 * (1.0 / 3991680 + x2 * (-1.0 / 518918400))))));
}

void zero_small(DoubleCoefficients& out) {
    if (std::fabs(out.a[0]) < 1e-12) out.a[0] = 0;
    for (int n = 1; n <= harmonic_count; ++n) {
        if (std::fabs(out.a[n]) < 1e-12) out.a[n] = 0;
        if (std::fabs(out.b[n]) < 1e-12) out.b[n] = 0;
    }
}

// One piece's share: sines and cosines of n c and n h from sin_cos(n).
template <class SinCos>
void add_piece_double(double t_p, double t_q, double U_p, double U_q, DoubleCoefficients& out, SinCos&& sin_cos) {
    const double mean = (U_p + U_q) / 2, half_rise = (U_q - U_p) / 2, h = pi_d * (t_q - t_p);
    out.a[0] += (t_q - t_p) * mean;
    for (int n = 1; n <= harmonic_count; ++n) {
        double sc, cc, sh, ch;
        sin_cos(n, sc, cc, sh, ch);
        const double G = rise_weight(n * h, sh, ch), k = 2 / (n * pi_d);
        out.a[n] += k * (mean * cc * sh - half_rise * sc * G);
        out.b[n] += k * (mean * sc * sh + half_rise * cc * G);
    }
    zero_small(out);
}

// The walk over the pieces of rows 0 ... last; a step between two rows of one time adds nothing.
// harmonics(c, h) gives the sines and cosines of n c and n h for one piece, n = 1, 2, ...
template <class Harmonics>
void walk_double(const std::array<double, point_count>& t, const std::array<double, point_count>& U, int last,
                 DoubleCoefficients& out, Harmonics&& harmonics) {
    out.a.fill(0);
    out.b.fill(0);
    for (int p = 0; p + 1 <= last; ++p) {
        const int q = p + 1;
        if (t[p] == t[q]) continue;
        add_piece_double(t[p], t[q], U[p], U[q], out, harmonics(pi_d * (t[p] + t[q]), pi_d * (t[q] - t[p])));
    }
}

// Each piece's sine and cosine taken once and turned on to the higher harmonics, as the 80-bit
// computation does.
void compute_double(const std::array<double, point_count>& t, const std::array<double, point_count>& U, int last,
                    DoubleCoefficients& out) {
    walk_double(t, U, last, out, [](double c, double h) {
        const double s1c = std::sin(c), c1c = std::cos(c), s1h = std::sin(h), c1h = std::cos(h);
        return [=, snc = 0.0, cnc = 1.0, snh = 0.0, cnh = 1.0](int, double& sc, double& cc, double& sh,
                                                               double& ch) mutable {
            const double next_sc = snc * c1c + cnc * s1c;
            cnc = cnc * c1c - snc * s1c;
            snc = next_sc;
            const double next_sh = snh * c1h + cnh * s1h;
            cnh = cnh * c1h - snh * s1h;
            snh = next_sh;
            sc = snc, cc = cnc, sh = snh, ch = cnh;
        };
    });
}

// The formulas exactly as they read: sine and cosine of n c and n h for every n.
void compute_double_plain(const std::array<double, point_count>& t, const std::array<double, point_count>& U, int last,
                          DoubleCoefficients& out) {
    walk_double(t, U, last, out, [](double c, double h) {
        return [=](int n, double& sc, double& cc, double& sh, double& ch) {
            sc = std::sin(n * c), cc = std::cos(n * c), sh = std::sin(n * h), ch = std::cos(n * h);
        };
    });
}

void double_table(std::array<double, point_count>& t, std::array<double, point_count>& U) {
    for (int i = 0; i < point_count; ++i) {
        t[i] = static_cast<double>(t_table[i]);
        U[i] = static_cast<double>(U_table[i]);
    }
}

template <class F>
double seconds_per_call(F&& f, int calls) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls;
}

void BM_compute_coefficients(benchmark::State& state) {
    const CalcState s = table_state();
    CoefficientStore store;
    for (auto _ : state) {
        compute_coefficients(s, store);
        benchmark::DoNotOptimize(store);
    }

    // The yardsticks, timed alongside (best of a few rounds for each, to ride out noise).
    std::array<double, point_count> t{}, U{};
    double_table(t, U);
    DoubleCoefficients plain, cached;
    double extended_s = 1e9, plain_s = 1e9, cached_s = 1e9;
    for (int round = 0; round < 5; ++round) {
        extended_s = std::min(extended_s, seconds_per_call(
                                              [&] {
                                                  compute_coefficients(s, store);
                                                  benchmark::DoNotOptimize(store);
                                              },
                                              1000));
        plain_s = std::min(plain_s, seconds_per_call(
                                        [&] {
                                            compute_double_plain(t, U, point_count - 1, plain);
                                            benchmark::DoNotOptimize(plain);
                                        },
                                        1000));
        cached_s = std::min(cached_s, seconds_per_call(
                                          [&] {
                                              compute_double(t, U, point_count - 1, cached);
                                              benchmark::DoNotOptimize(cached);
                                          },
                                          1000));
    }
    state.counters["x_double"] = extended_s / plain_s;
    state.counters["x_double_cached"] = extended_s / cached_s;
    state.counters["double_us"] = plain_s * 1e6;

    // The plain yardstick's error, relative to the largest coefficient.
    long double largest = 0, error = 0;
    for (int n = 0; n <= harmonic_count; ++n) {
        largest = std::max({largest, std::fabs(store.a_cos[n]), std::fabs(store.b_sin[n])});
        error = std::max(error, std::fabs(store.a_cos[n] - static_cast<long double>(plain.a[n])));
        if (n > 0) error = std::max(error, std::fabs(store.b_sin[n] - static_cast<long double>(plain.b[n])));
    }
    state.counters["double_rel_error"] = static_cast<double>(error / largest);
}
BENCHMARK(BM_compute_coefficients)->Unit(benchmark::kMicrosecond);

void BM_double_yardstick(benchmark::State& state) {
    std::array<double, point_count> t{}, U{};
    double_table(t, U);
    DoubleCoefficients d;
    for (auto _ : state) {
        compute_double_plain(t, U, point_count - 1, d);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_double_yardstick)->Unit(benchmark::kMicrosecond);

// What a press computes, derives and lists (the charts are drawn by the window and measured there).
void BM_compute_and_list(benchmark::State& state) {
    const CalcState s = table_state();
    CoefficientStore store;
    for (auto _ : state) {
        compute_coefficients(s, store);
        CoefficientLists real = list_real_coefficients(store, real_form(store), ',');
        CoefficientLists complex = list_complex_coefficients(complex_form(store), ',');
        benchmark::DoNotOptimize(real);
        benchmark::DoNotOptimize(complex);
    }
}
BENCHMARK(BM_compute_and_list)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
