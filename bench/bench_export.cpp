// The export of the coefficient table to high order. First the exact text of one number, 21
// significant digits in exponent form, by each way at hand: std::to_chars with 20 digits after the
// point, snprintf("%.20Le"), {fmt}'s "{:.20e}" where the library was found, and write_exact_text.
// The numbers are those of a table's rows: the harmonics of the 12-point table to order 20,000 and
// their derived forms. Reported as counters:
//   s_per_number   the time of one number's text
//   same           1 where every text is the one to_chars writes, else 0
// Then the whole export of 1,000,000 harmonics of the 12-point table into a file (the computation
// included), beside writing the very same bytes, prepared as one text, through the same
// FileReplacement; and the export as it was made before, every number by to_chars on one thread:
//   export_s, write_s, ratio (export_s / write_s)       the best of the runs
//   to_chars_export_s                                   the export by to_chars
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#ifdef OBERTON_BENCH_FMT
#include <fmt/format.h>
#endif

#include "fourier/coefficient_export.h"
#include "fourier/coefficient_table.h"
#include "fourier/derived.h"
#include "model/file_access.h"
#include "runtime/exact_digits.h"
#include "table.h"

namespace {

constexpr int text_order = 20000;
constexpr int export_order = 1000000;

// The numbers of the rows of the table to text_order, row by row.
const std::vector<Extended>& row_numbers() {
    static const std::vector<Extended> numbers = [] {
        const std::optional<HarmonicSeries> series = compute_harmonics(table_state(), text_order);
        std::vector<Extended> out;
        for (int n = 0; n <= text_order; ++n) {
            const Extended a = series->a[n], b = n == 0 ? 0.0L : series->b[n];
            const RealTerm real = real_term(n, a, b);
            const ComplexTerm complex = complex_term(n, a, b);
            out.insert(out.end(), {a, b, real.A, real.phi, complex.re, complex.im, complex.abs, complex.phi});
        }
        return out;
    }();
    return numbers;
}

char* by_to_chars(char* out, Extended x) {
    return std::to_chars(out, out + 64, x, std::chars_format::scientific, 20).ptr;
}

// In the C locale the benchmark runs in, the point is '.'.
char* by_snprintf(char* out, Extended x) { return out + std::snprintf(out, 64, "%.20Le", x); }

#ifdef OBERTON_BENCH_FMT
char* by_fmt(char* out, Extended x) { return fmt::format_to(out, "{:.20e}", x); }
#endif

char* by_exact_digits(char* out, Extended x) { return write_exact_text(out, x, '.'); }

template <char* (*write)(char*, Extended)>
void BM_text(benchmark::State& state) {
    const std::vector<Extended>& numbers = row_numbers();
    bool same = true;
    for (const Extended x : numbers) {
        char want[64], got[64];
        const std::string_view want_text(want, static_cast<std::size_t>(by_to_chars(want, x) - want));
        const std::string_view got_text(got, static_cast<std::size_t>(write(got, x) - got));
        same = same && want_text == got_text;
    }
    std::vector<char> buffer(numbers.size() * exact_text_room);
    for (auto _ : state) {
        char* out = buffer.data();
        for (const Extended x : numbers) out = write(out, x);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.counters["s_per_number"] =
        benchmark::Counter(static_cast<double>(numbers.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["same"] = same ? 1 : 0;
}
BENCHMARK(BM_text<by_to_chars>)->Name("text/to_chars")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_text<by_snprintf>)->Name("text/snprintf")->Unit(benchmark::kMillisecond);
#ifdef OBERTON_BENCH_FMT
BENCHMARK(BM_text<by_fmt>)->Name("text/fmt")->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_text<by_exact_digits>)->Name("text/exact_digits")->Unit(benchmark::kMillisecond);

template <class F>
double seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A folder for the files, beside the others' temporary files, removed at the end.
struct BenchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("oberton-bench-export-" + std::to_string(::getpid()));
    BenchFolder() { std::filesystem::create_directories(path); }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The export as it was made before: every number by to_chars, the rows of each range through a
// string stream, on one thread.
ExportEnd to_chars_export(const std::string& path, const CalcState& state) {
    const std::optional<HarmonicSeries> series = compute_harmonics(state, export_order);
    FileReplacement file(path);
    file.write(coefficient_table_header(';') + '\n');
    std::ostringstream rows;
    std::string row;
    char buffer[64];
    for (int first = 0; first <= export_order; first += 2048) {
        rows.str({});
        for (int n = first; n <= std::min(first + 2047, export_order); ++n) {
            const Extended a = series->a[n], b = n == 0 ? 0.0L : series->b[n];
            const RealTerm real = real_term(n, a, b);
            const ComplexTerm complex = complex_term(n, a, b);
            row = std::to_string(n);
            for (const Extended x : {a, b, real.A, real.phi, complex.re, complex.im, complex.abs, complex.phi}) {
                row += ';';
                row += std::string_view(buffer, static_cast<std::size_t>(by_to_chars(buffer, x) - buffer));
            }
            row += '\n';
            rows << row;
        }
        if (!file.write(rows.view())) return ExportEnd::Failed;
    }
    return file.commit().saved ? ExportEnd::Written : ExportEnd::Failed;
}

void BM_export_million(benchmark::State& state) {
    const CalcState s = table_state();
    CoefficientStore store;
    compute_coefficients(s, store);
    const BenchFolder folder;
    const std::string path = folder.path / "table.csv", copy = folder.path / "copy.csv";
    double export_s = 1e30;
    for (auto _ : state) {
        ExportOutcome outcome;
        export_s =
            std::min(export_s, seconds([&] { outcome = export_coefficient_table(path, s, store, export_order, '.'); }));
        if (outcome.end != ExportEnd::Written) state.SkipWithError("the export failed");
    }
    const std::string bytes = read_all(path);
    double write_s = 1e30;
    for (int round = 0; round < 3; ++round) {
        write_s = std::min(write_s, seconds([&] {
                               FileReplacement file(copy);
                               file.write(bytes);
                               file.commit();
                           }));
    }
    ExportEnd before = ExportEnd::Failed;
    const double to_chars_s = seconds([&] { before = to_chars_export(copy, s); });
    state.counters["export_s"] = export_s;
    state.counters["write_s"] = write_s;
    state.counters["ratio"] = export_s / write_s;
    state.counters["to_chars_export_s"] = to_chars_s;
    state.counters["same"] = before == ExportEnd::Written && read_all(copy) == bytes ? 1 : 0;
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_export_million)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
