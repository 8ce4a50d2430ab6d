// The coefficient table to high order: N = 100,000 harmonics of a 12-point table with jumps in
// closed form, beside the field's usual way, sampling and an FFT (FFTW, 2^20 samples of the same
// signal, in double as the field runs it at its best and in long double). The double plan is made
// with FFTW_MEASURE outside the timing and reused (the long double one by FFTW_ESTIMATE: measuring
// it takes minutes); the samples come from one walk over the pieces, interpolating linearly, as
// the timed part. Every side is timed in the same rounds, interleaved,
// and the best round of each counts (other work on the machine only ever adds time). Reported as
// counters:
//   closed_ms, closed_one_core_ms                  ours on the machine's cores, and on one
//   fftw_double_ms, fftw_long_double_ms            FFTW on one core, sampling included
//   x_fftw_double_time, x_fftw_double_one_core     ours / FFTW in double, both ways
//   closed_error, fftw_double_error, fftw_long_error
//                                                  the largest error over n = 0 ... N against a
//                                                  113-bit closed form (with the same zeroing of
//                                                  running sums below 1e-12), relative to the
//                                                  largest coefficient
#include <fftw3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "fourier/coefficients.h"
#include "fourier/piece_integrals.h"
#include "table.h"
#include "testing/reference.h"

namespace {

constexpr int N = 100000;
constexpr int samples = 1 << 20;
constexpr int rounds = 15;

// The samples at t = k / samples, k = 0 ... samples - 1, in one walk over the pieces: each sample
// on the line of the piece that holds it, and at a jump that falls on a sample the mean of both
// sides, as the Fourier series converges there.
template <class Real>
void sample(Real* x) {
    int k = 0;
    for (int j = 0; j + 1 < point_count; ++j) {
        const auto t0 = static_cast<Real>(t_table[j]), t1 = static_cast<Real>(t_table[j + 1]);
        if (t0 == t1) continue;
        const auto u0 = static_cast<Real>(U_table[j]);
        const Real slope = (static_cast<Real>(U_table[j + 1]) - u0) / (t1 - t0);
        const int end = std::min(samples, static_cast<int>(std::ceil(t1 * samples)));  // k / samples < t1
        const Real step = Real(1) / samples;
        for (; k < end; ++k) x[k] = u0 + slope * (static_cast<Real>(k) * step - t0);
    }
    for (int j = 0; j + 1 < point_count; ++j) {
        const Real at = static_cast<Real>(t_table[j]) * samples;
        if (t_table[j] == t_table[j + 1] && at == std::floor(at) && at < samples)
            x[static_cast<int>(at)] = static_cast<Real>((U_table[j] + U_table[j + 1]) / 2);
    }
    x[0] = static_cast<Real>((U_table[0] + U_table[point_count - 1]) / 2);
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

double elapsed_ms(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The series as compute_harmonics makes it (mode 0: no symmetry to apply), with the long walk on
// the given number of cores.
HarmonicSeries harmonics_on(int threads) {
    HarmonicSeries series;
    series.a.assign(N + 1, 0.0L);
    series.b.assign(N + 1, 0.0L);
    for (int k = 0; k + 1 < point_count; ++k)
        if (t_table[k] != t_table[k + 1])
            add_window_piece(std::span(series.a).first(harmonic_count + 1),
                             std::span(series.b).first(harmonic_count + 1), t_table[k], t_table[k + 1], U_table[k],
                             U_table[k + 1]);
    add_high_harmonics(series.a, series.b, t_table, U_table, {}, threads);
    return series;
}

void BM_harmonics_100k(benchmark::State& state) {
    const CalcState s = table_state();
    std::optional<HarmonicSeries> series;
    for (auto _ : state) {
        series = compute_harmonics(s, N);
        benchmark::DoNotOptimize(series);
    }
    HarmonicSeries one_core = harmonics_on(1);

    // FFTW: a_n = 2 Re X_n / M, b_n = -2 Im X_n / M. The plans are made before any timing.
    std::vector<double> x(samples);
    fftw_complex* X = fftw_alloc_complex(samples / 2 + 1);
    const fftw_plan plan = fftw_plan_dft_r2c_1d(samples, x.data(), X, FFTW_MEASURE);
    std::vector<long double> xl(samples);
    fftwl_complex* XL = fftwl_alloc_complex(samples / 2 + 1);
    const fftwl_plan plan_l = fftwl_plan_dft_r2c_1d(samples, xl.data(), XL, FFTW_ESTIMATE);

    double closed_ms = 1e30, one_core_ms = 1e30, fftw_ms = 1e30, fftwl_ms = 1e30;
    for (int r = 0; r < rounds; ++r) {
        auto start = std::chrono::steady_clock::now();
        series = compute_harmonics(s, N);
        closed_ms = std::min(closed_ms, elapsed_ms(start));
        start = std::chrono::steady_clock::now();
        one_core = harmonics_on(1);
        one_core_ms = std::min(one_core_ms, elapsed_ms(start));
        start = std::chrono::steady_clock::now();
        sample(x.data());
        fftw_execute(plan);
        fftw_ms = std::min(fftw_ms, elapsed_ms(start));
        if (r % 5 == 0) {  // the slow side a few times only
            start = std::chrono::steady_clock::now();
            sample(xl.data());
            fftwl_execute(plan_l);
            fftwl_ms = std::min(fftwl_ms, elapsed_ms(start));
        }
    }
    state.counters["closed_ms"] = closed_ms;
    state.counters["closed_one_core_ms"] = one_core_ms;
    state.counters["fftw_double_ms"] = fftw_ms;
    state.counters["fftw_long_double_ms"] = fftwl_ms;
    state.counters["x_fftw_double_time"] = closed_ms / fftw_ms;
    state.counters["x_fftw_double_one_core"] = one_core_ms / fftw_ms;

    state.counters["closed_error"] =
        relative_error([&](int n) { return series->a[n]; }, [&](int n) { return series->b[n]; });
    // One core gives the very values of the machine's cores; a counter of 1 says so.
    state.counters["one_core_identical"] = one_core.a == series->a && one_core.b == series->b ? 1 : 0;
    state.counters["fftw_double_error"] =
        relative_error([&](int n) { return (n == 0 ? 1.0 : 2.0) * X[n][0] / samples; },
                       [&](int n) { return n == 0 ? 0.0 : -2.0 * X[n][1] / samples; });
    state.counters["fftw_long_error"] =
        relative_error([&](int n) { return (n == 0 ? 1.0L : 2.0L) * XL[n][0] / samples; },
                       [&](int n) { return n == 0 ? 0.0L : -2.0L * XL[n][1] / samples; });
    fftw_destroy_plan(plan);
    fftw_free(X);
    fftwl_destroy_plan(plan_l);
    fftwl_free(XL);
}
BENCHMARK(BM_harmonics_100k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
