// Waveforms from files beside the field's tools, measured in one run:
//   BM_csv_10M          a CSV of 10,000,000 uniform samples (time,value) read and its exact table to
//                       N = 100,000; numpy's loadtxt + rfft of the same file timed in the same run.
//                       Counters: ours_s, numpy_s, ratio (ours / numpy).
//   BM_pieces_10k       a point list of 10,000 non-uniform pieces (jumps among them) read and its
//                       table to N = 10,000. Counter: ours_s.
//   BM_error_table      a square wave with 1 ns edges in a 1 us period and a rectified sine (a
//                       polyline of 1000 points): the largest error of a_n, b_n, n = 0 ... 9, against
//                       a 113-bit closed form of the same points, relative to the largest coefficient,
//                       for ours, numpy's FFT of 1024 and of 2^20 samples, and the simulator's
//                       harmonic analysis (200 linearly interpolated samples of the period, 9
//                       harmonics), in our replica and as the simulator ngspice runs it (.four).
//                       Printed as a table and as counters.
// numpy runs as Debian's python3 -c ...; without it its counters are -1.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "testing/reference.h"
#include "waveform/waveform.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A folder of this run for the files, removed at the end of the program.
const std::string& work_folder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : "/tmp") + "/oberton-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(work_folder(), ignored);
        });
        return pattern;
    }();
    return folder;
}

// numpy's own time for a Python snippet that prints it, or -1 without numpy.
double numpy_seconds(const std::string& script, const std::string& argument) {
    // Debian's python3, whose numpy comes from python3-numpy, before any other on the path.
    const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    const std::string command = std::string(python) + " -c '" + script + "' '" + argument + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    double s = -1;
    if (std::fscanf(pipe, "%lf", &s) != 1) s = -1;
    return pclose(pipe) == 0 ? s : -1;
}

// The file read whole and its table to order N, timed as one, each round; the last round's seconds.
double read_and_compute(benchmark::State& state, const std::string& path, int N) {
    double seconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const waveform::ReadResult read = waveform::read_file(path, {});
        waveform::Period period;
        if (!read.trace || waveform::resolve_period(*read.trace, {}, path, period)) {
            state.SkipWithError("the file was not read");
            return 0;
        }
        const auto series = waveform::compute_series(*read.trace, period, N);
        benchmark::DoNotOptimize(series);
        seconds = seconds_since(start);
        state.SetIterationTime(seconds);
    }
    return seconds;
}

// ---- 10,000,000 uniform samples ------------------------------------------------------------------

constexpr int csv_samples = 10000000;
constexpr double csv_rate = 8388608;  // 2^23 Hz: every time k / rate is written exactly

const std::string& csv_file() {
    static const std::string path = [] {
        const std::string p = work_folder() + "/samples.csv";
        FILE* f = std::fopen(p.c_str(), "w");
        std::fprintf(f, "Time,Volt\n");
        std::mt19937_64 random(1);
        std::normal_distribution<double> noise(0, 0.01);
        for (int k = 0; k < csv_samples; ++k) {
            const double t = k / csv_rate;
            // 50 Hz with its third and fifth harmonics, a 1 kHz square and noise.
            const double u = std::sin(2 * M_PI * 50 * t) + 0.2 * std::sin(2 * M_PI * 150 * t) +
                             0.1 * std::sin(2 * M_PI * 250 * t) + (std::fmod(t * 1000, 1.0) < 0.5 ? 0.05 : -0.05) +
                             noise(random);
            std::fprintf(f, "%.17g,%.9g\n", t, u);
        }
        std::fclose(f);
        return p;
    }();
    return path;
}

void BM_csv_10M(benchmark::State& state) {
    const std::string& path = csv_file();
    const double ours = read_and_compute(state, path, 100000);
    const double numpy = numpy_seconds(
        "import sys, time, numpy as np\n"
        "start = time.perf_counter()\n"
        "d = np.loadtxt(sys.argv[1], delimiter=\",\", skiprows=1)\n"
        "c = np.fft.rfft(d[:, 1])[:100001] / len(d)\n"
        "print(time.perf_counter() - start)",
        path);
    state.counters["ours_s"] = ours;
    state.counters["numpy_s"] = numpy;
    state.counters["ratio"] = numpy > 0 ? ours / numpy : -1;
}
BENCHMARK(BM_csv_10M)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- 10,000 non-uniform pieces -------------------------------------------------------------------

void BM_pieces_10k(benchmark::State& state) {
    const std::string path = work_folder() + "/pieces.txt";
    {
        std::ofstream out(path);
        out << "* 10000 pieces of uneven width, every 100th a jump\n";
        std::mt19937_64 random(2);
        std::uniform_real_distribution<double> width(0.2e-6, 1.8e-6), value(-1, 1);
        double t = 0;
        char line[64];
        for (int k = 0; k <= 10000; ++k) {
            std::snprintf(line, sizeof line, "%.17g %.17g\n", t, value(random));
            out << line;
            if (k % 100 == 99) {
                std::snprintf(line, sizeof line, "%.17g %.17g\n", t, value(random));
                out << line;
            }
            t += width(random);
        }
    }
    const double ours = read_and_compute(state, path, 10000);
    state.counters["ours_s"] = ours;
}
BENCHMARK(BM_pieces_10k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the error table -----------------------------------------------------------------------------

constexpr int table_order = 9;

struct Polyline {
    const char* name;
    std::vector<double> t, u;  // one period [0, T]
};

Polyline square_1ns() {
    const double T = 1e-6, edge = 1e-9;
    return {"square wave, 1 ns edges", {0, edge, T / 2, T / 2 + edge, T}, {-1, 1, 1, -1, -1}};
}

Polyline rectified_sine() {
    Polyline p{"rectified sine, 1000 points", {}, {}};
    const double T = 1e-3;
    for (int k = 0; k <= 1000; ++k) {
        p.t.push_back(T * k / 1000);
        p.u.push_back(std::fabs(std::sin(2 * M_PI * k / 1000)));
    }
    return p;
}

// The polyline's value at t in [0, T].
double value_at(const Polyline& p, double t) {
    const auto it = std::upper_bound(p.t.begin(), p.t.end(), t);
    if (it == p.t.begin()) return p.u.front();
    if (it == p.t.end()) return p.u.back();
    const std::size_t k = static_cast<std::size_t>(it - p.t.begin());
    return p.u[k - 1] + (p.u[k] - p.u[k - 1]) * (t - p.t[k - 1]) / (p.t[k] - p.t[k - 1]);
}

struct Coefficients {
    std::vector<long double> a, b;
};

// The 113-bit closed form of the same points, times in turns.
Coefficients reference_of(const Polyline& p) {
    std::vector<Quad> t, u;
    for (std::size_t k = 0; k < p.t.size(); ++k) {
        t.push_back(Quad(p.t[k]) / Quad(p.t.back()));
        u.push_back(Quad(p.u[k]));
    }
    const reference::Coefficients c =
        reference::summed(reference::pieces_of(t, u), table_order, reference::Rule::closed_form, false);
    Coefficients r;
    for (int n = 0; n <= table_order; ++n) {
        r.a.push_back(static_cast<long double>(c.a[n]));
        r.b.push_back(static_cast<long double>(c.b[n]));
    }
    return r;
}

double error_of(const Coefficients& c, const Coefficients& ref) {
    long double largest = 0, worst = 0;
    for (int n = 0; n <= table_order; ++n) {
        largest = std::max({largest, std::fabs(ref.a[n]), std::fabs(ref.b[n])});
        worst = std::max({worst, std::fabs(c.a[n] - ref.a[n]), std::fabs(c.b[n] - ref.b[n])});
    }
    return static_cast<double>(worst / largest);
}

Coefficients ours_of(const Polyline& p) {
    waveform::Trace trace;
    trace.t = p.t;
    trace.u = p.u;
    waveform::Period period;
    waveform::resolve_period(trace, {}, "", period);
    const auto series = waveform::compute_series(trace, period, table_order);
    return {series->a, series->b};
}

// The DFT of M samples u_k = U(k T / M) as the coefficients of the series.
Coefficients sampled(const std::vector<double>& u, int order) {
    const std::size_t M = u.size();
    Coefficients c;
    for (int n = 0; n <= order; ++n) {
        long double re = 0, im = 0;
        for (std::size_t k = 0; k < M; ++k) {
            const long double x = 2 * M_PIl * static_cast<long double>((static_cast<std::size_t>(n) * k) % M) / M;
            re += u[k] * std::cos(x);
            im += u[k] * std::sin(x);
        }
        c.a.push_back((n == 0 ? 1 : 2) * re / M);
        c.b.push_back(n == 0 ? 0 : 2 * im / M);
    }
    return c;
}

// The simulator's harmonic analysis: 200 linearly interpolated samples of the period, 9 harmonics.
Coefficients simulator_of(const Polyline& p) {
    std::vector<double> u;
    for (int k = 0; k < 200; ++k) u.push_back(value_at(p, p.t.back() * k / 200));
    return sampled(u, table_order);
}

// numpy's rfft of M samples of the polyline, through a file of the samples; none without numpy.
std::optional<Coefficients> numpy_of(const Polyline& p, int M) {
    const std::string in = work_folder() + "/polyline.bin", out = work_folder() + "/numpy.txt";
    {
        std::vector<double> u;
        for (int k = 0; k < M; ++k) u.push_back(value_at(p, p.t.back() * k / M));
        std::ofstream f(in, std::ios::binary);
        f.write(reinterpret_cast<const char*>(u.data()), static_cast<std::streamsize>(u.size() * sizeof(double)));
    }
    const std::string script =
        "import sys, numpy as np\n"
        "u = np.fromfile(sys.argv[1].split(\"|\")[0])\n"
        "c = np.fft.rfft(u)[:10] / len(u)\n"
        "with open(sys.argv[1].split(\"|\")[1], \"w\") as f:\n"
        "    for z in c: f.write(repr(z.real) + \" \" + repr(z.imag) + \"\\n\")\n"
        "print(0)";
    if (numpy_seconds(script, in + "|" + out) < 0) return std::nullopt;
    std::ifstream f(out);
    Coefficients c;
    for (int n = 0; n <= table_order; ++n) {
        double re = 0, im = 0;
        f >> re >> im;
        c.a.push_back((n == 0 ? 1 : 2) * static_cast<long double>(re));
        c.b.push_back(n == 0 ? 0 : -2 * static_cast<long double>(im));
    }
    return c;
}

// The circuit simulator itself (ngspice, Debian's ngspice): the polyline as a PWL source, a
// transient over one period and its harmonic analysis (.four), which prints each harmonic's
// magnitude M and phase phi (degrees, against the sine) with six digits: a_n = M sin phi,
// b_n = M cos phi. None without ngspice.
std::optional<Coefficients> ngspice_of(const Polyline& p) {
    const std::string netlist = work_folder() + "/polyline.cir", log = work_folder() + "/ngspice.log";
    {
        std::ofstream f(netlist);
        f << "polyline\nV1 in 0 PWL(";
        char point[64];
        for (std::size_t k = 0; k < p.t.size(); ++k) {
            std::snprintf(point, sizeof point, "%.17g %.17g", p.t[k], p.u[k]);
            f << (k == 0 ? "" : "\n+ ") << point;
        }
        const double T = p.t.back();
        f << ")\nR1 in 0 1k\n.tran " << T / 10000 << " " << T << "\n.four " << 1 / T << " v(in)\n.end\n";
    }
    if (std::system(("ngspice -b '" + netlist + "' >'" + log + "' 2>&1").c_str()) != 0) return std::nullopt;
    std::ifstream f(log);
    std::string line;
    while (std::getline(f, line) && !line.starts_with("Harmonic Frequency")) {}
    std::getline(f, line);  // the dashes under the header
    Coefficients c;
    for (int n = 0; n <= table_order && std::getline(f, line); ++n) {
        std::istringstream fields(line);
        int harmonic = -1;
        double frequency = 0, M = 0, phi = 0;
        if (!(fields >> harmonic >> frequency >> M >> phi) || harmonic != n) return std::nullopt;
        const long double rad = static_cast<long double>(phi) * M_PIl / 180;
        c.a.push_back(n == 0 ? M : M * std::sin(rad));
        c.b.push_back(n == 0 ? 0 : M * std::cos(rad));
    }
    if (c.a.size() != table_order + 1) return std::nullopt;
    return c;
}

void BM_error_table(benchmark::State& state) {
    for (auto _ : state) {
        std::printf(
            "\n| waveform | ours | numpy FFT, 1024 samples | numpy FFT, 2^20 samples | simulator's method "
            "(200 samples) | ngspice .four |\n");
        std::printf("|---|---|---|---|---|---|\n");
        int row = 0;
        for (const Polyline& p : {square_1ns(), rectified_sine()}) {
            const Coefficients ref = reference_of(p);
            const double ours = error_of(ours_of(p), ref);
            const auto numpy_small = numpy_of(p, 1024), numpy_large = numpy_of(p, 1 << 20);
            const double simulator = error_of(simulator_of(p), ref);
            const auto ngspice = ngspice_of(p);
            const auto text = [&](const std::optional<Coefficients>& c) {
                char s[32];
                if (!c) return std::string("-");
                std::snprintf(s, sizeof s, "%.1e", error_of(*c, ref));
                return std::string(s);
            };
            std::printf("| %s | %.1e | %s | %s | %.1e | %s |\n", p.name, ours, text(numpy_small).c_str(),
                        text(numpy_large).c_str(), simulator, text(ngspice).c_str());
            const std::string key = row++ == 0 ? "square_" : "rectified_";
            state.counters[key + "ours"] = ours;
            state.counters[key + "numpy1024"] = numpy_small ? error_of(*numpy_small, ref) : -1;
            state.counters[key + "numpy2p20"] = numpy_large ? error_of(*numpy_large, ref) : -1;
            state.counters[key + "simulator"] = simulator;
            state.counters[key + "ngspice"] = ngspice ? error_of(*ngspice, ref) : -1;
        }
        std::fflush(stdout);
    }
}
BENCHMARK(BM_error_table)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
