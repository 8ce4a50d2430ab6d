// The coefficient table to high order: N = 100,000 harmonics of a 12-point table with jumps in
// closed form at 80 bits, beside the field's usual way, sampling and an FFT (FFTW, 2^20 samples of
// the same signal, in double as the field runs it and in long double). Reported as counters:
//   closed_ms, fftw_double_ms, fftw_long_double_ms       the time of each
//   closed_error, fftw_double_error, fftw_long_error      the largest error over n = 0 ... N
//                                                         against a 113-bit closed form (with the
//                                                         same zeroing of running sums below
//                                                         1e-12), relative to the largest
//                                                         coefficient
#include <fftw3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "fourier/coefficients.h"
#include "table.h"
#include "testing/reference.h"

namespace {

constexpr int N = 100000;
constexpr int samples = 1 << 20;

// The signal at t in [0, 1): the straight piece that holds t; at a jump the mean of both sides,
// as the Fourier series converges there.
long double signal_at(long double t) {
    long double left = 0, right = 0;
    bool have_left = false;
    for (int k = 0; k + 1 < point_count; ++k) {
        const long double t0 = t_table[k], t1 = t_table[k + 1];
        if (t0 == t1) continue;
        if (t > t0 && t < t1) return U_table[k] + (U_table[k + 1] - U_table[k]) * (t - t0) / (t1 - t0);
        if (t == t1 && !have_left) left = U_table[k + 1], have_left = true;
        if (t == t0) right = U_table[k];
    }
    if (t == 0) left = U_table[point_count - 1];
    return (left + right) / 2;
}

// The 113-bit closed form of a_n and b_n, n = 0 ... N (testing/reference.h), the running sums
// zeroed below 1e-12 after each piece as the computation does.
struct Reference {
    std::vector<long double> a, b;
};

const Reference& reference() {
    static const Reference ref = [] {
        const std::vector<Extended> t(t_table.begin(), t_table.end()), U(U_table.begin(), U_table.end());
        const reference::Coefficients sums =
            reference::summed(reference::pieces_of(t, U), N, reference::Rule::closed_form, true);
        Reference r;
        for (int n = 0; n <= N; ++n) {
            r.a.push_back(static_cast<long double>(sums.a[n]));
            r.b.push_back(static_cast<long double>(sums.b[n]));
        }
        return r;
    }();
    return ref;
}

template <class A, class B>
double relative_error(const A& a, const B& b) {
    const Reference& ref = reference();
    long double largest = 0, worst = 0;
    for (int n = 0; n <= N; ++n) {
        largest = std::max({largest, std::fabs(ref.a[n]), std::fabs(ref.b[n])});
        worst = std::max({worst, std::fabs(static_cast<long double>(a(n)) - ref.a[n]),
                          std::fabs(static_cast<long double>(b(n)) - ref.b[n])});
    }
    return static_cast<double>(worst / largest);
}

template <class F>
double best_ms(F&& f, int rounds) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best =
            std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void BM_harmonics_100k(benchmark::State& state) {
    const CalcState s = table_state();
    std::optional<HarmonicSeries> series;
    for (auto _ : state) {
        series = compute_harmonics(s, N);
        benchmark::DoNotOptimize(series);
    }
    state.counters["closed_ms"] = best_ms([&] { series = compute_harmonics(s, N); }, 20);
    state.counters["closed_error"] =
        relative_error([&](int n) { return series->a[n]; }, [&](int n) { return series->b[n]; });

    // FFTW in double: sample, transform, scale. a_n = 2 Re X_n / M, b_n = -2 Im X_n / M.
    std::vector<double> x(samples);
    fftw_complex* X = fftw_alloc_complex(samples / 2 + 1);
    const fftw_plan plan = fftw_plan_dft_r2c_1d(samples, x.data(), X, FFTW_ESTIMATE);
    const double fftw_ms = best_ms(
        [&] {
            for (int k = 0; k < samples; ++k)
                x[k] = static_cast<double>(signal_at(static_cast<long double>(k) / samples));
            fftw_execute(plan);
        },
        3);
    state.counters["fftw_double_ms"] = fftw_ms;
    state.counters["fftw_double_error"] =
        relative_error([&](int n) { return (n == 0 ? 1.0 : 2.0) * X[n][0] / samples; },
                       [&](int n) { return n == 0 ? 0.0 : -2.0 * X[n][1] / samples; });
    fftw_destroy_plan(plan);
    fftw_free(X);

    std::vector<long double> xl(samples);
    fftwl_complex* XL = fftwl_alloc_complex(samples / 2 + 1);
    const fftwl_plan plan_l = fftwl_plan_dft_r2c_1d(samples, xl.data(), XL, FFTW_ESTIMATE);
    const double fftwl_ms = best_ms(
        [&] {
            for (int k = 0; k < samples; ++k) xl[k] = signal_at(static_cast<long double>(k) / samples);
            fftwl_execute(plan_l);
        },
        3);
    state.counters["fftw_long_double_ms"] = fftwl_ms;
    state.counters["fftw_long_error"] =
        relative_error([&](int n) { return (n == 0 ? 1.0L : 2.0L) * XL[n][0] / samples; },
                       [&](int n) { return n == 0 ? 0.0L : -2.0L * XL[n][1] / samples; });
    fftwl_destroy_plan(plan_l);
    fftwl_free(XL);
    state.counters["x_fftw_double_time"] = state.counters["closed_ms"] / fftw_ms;
}
BENCHMARK(BM_harmonics_100k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
