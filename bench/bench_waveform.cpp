// The series of long traces, as the waveforms from files compute them:
//   NonUniformPieces   10,000 non-uniform pieces (with jumps) to N = 10,000, piece by piece in
//                      closed form on the machine's cores;
//   UniformSamples     2^23 uniform samples to N = 100,000 through the FFT with the exact
//                      correction of the straight-line interpolant;
//   ManyPiecesLowOrder 2,000,000 non-uniform pieces to N = 40, the figures' order.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "waveform/waveform.h"

namespace {

waveform::Trace non_uniform_points(std::size_t count) {
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> step(1e-6, 3e-5), value(-1, 1);
    waveform::Trace trace;
    trace.t.push_back(0);
    trace.u.push_back(value(random));
    for (std::size_t k = 1; k < count; ++k) {
        trace.t.push_back(k % 50 == 7 ? trace.t.back() : trace.t.back() + step(random));
        trace.u.push_back(value(random));
    }
    trace.last_line = count;
    return trace;
}

void run(benchmark::State& state, const waveform::Trace& trace, int N) {
    waveform::Period period;
    if (waveform::resolve_period(trace, {}, "bench", period)) {
        state.SkipWithError("no period");
        return;
    }
    for (auto _ : state) {
        auto series = waveform::compute_series(trace, period, N);
        benchmark::DoNotOptimize(series);
    }
}

void NonUniformPieces(benchmark::State& state) {
    static const waveform::Trace trace = non_uniform_points(10001);
    run(state, trace, 10000);
}
BENCHMARK(NonUniformPieces)->Unit(benchmark::kMillisecond)->UseRealTime();

void UniformSamples(benchmark::State& state) {
    static const waveform::Trace trace = [] {
        std::mt19937_64 random(2);
        std::uniform_real_distribution<double> value(-1, 1);
        waveform::Trace t;
        t.u.resize(std::size_t{1} << 23);
        for (double& u : t.u) u = value(random);
        t.rate = 1e6;
        return t;
    }();
    run(state, trace, 100000);
}
BENCHMARK(UniformSamples)->Unit(benchmark::kMillisecond)->UseRealTime();

void ManyPiecesLowOrder(benchmark::State& state) {
    static const waveform::Trace trace = non_uniform_points(2000001);
    run(state, trace, waveform::default_order);
}
BENCHMARK(ManyPiecesLowOrder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
