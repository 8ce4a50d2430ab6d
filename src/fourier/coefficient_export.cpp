#include "fourier/coefficient_export.h"

#include <errno.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "fourier/coefficient_table.h"
#include "model/file_access.h"

namespace {

// Rows written between two progress reports: a few hundred kilobytes of text.
constexpr int rows_per_range = 2048;

// The computation's share of the progress of an export: the writing, with nine numbers of 21
// digits per row, takes the most of the time.
constexpr double computing_share = 0.1;

ExportOutcome failed(const FileSaving& saving) { return {ExportEnd::Failed, saving}; }

}  // namespace

ExportOutcome export_coefficient_table(const std::string& path, const CalcState& state, const CoefficientStore& store,
                                       int N, char decimal_separator, const ExportProgress& progress) {
    if (N < harmonic_count || N > max_harmonics)
        throw std::out_of_range("export of " + std::to_string(N) + " harmonics");
    if (!usable_path(path)) return failed({.error_number = ENOENT});
    const auto report = [&progress](double done) { return !progress || progress(done); };

    // The coefficients first: a stop during the computation has not touched the disk.
    std::optional<HarmonicSeries> series;
    if (N == harmonic_count) {
        series = HarmonicSeries{{store.a_cos.begin(), store.a_cos.end()}, {store.b_sin.begin(), store.b_sin.end()}};
    } else {
        series = compute_harmonics(
            state, N, [&](int done, int total) { return report(computing_share * done / std::max(total, 1)); });
        if (!series) return {ExportEnd::Stopped, {}};
    }
    if (!report(computing_share)) return {ExportEnd::Stopped, {}};

    return write_coefficient_file(path, series->a, series->b, decimal_separator,
                                  [&](double done) { return report(computing_share + (1 - computing_share) * done); });
}

ExportOutcome write_coefficient_file(const std::string& path, std::span<const Extended> a, std::span<const Extended> b,
                                     char decimal_separator, const ExportProgress& progress) {
    if (!usable_path(path)) return failed({.error_number = ENOENT});
    const auto report = [&progress](double done) { return !progress || progress(done); };
    const int N = static_cast<int>(a.size()) - 1;
    FileReplacement file(path);
    if (!file.write(coefficient_table_header(';') + '\n')) return failed(file.outcome());
    std::ostringstream rows;
    for (int first = 0; first <= N; first += rows_per_range) {
        const int last = std::min(first + rows_per_range - 1, N);
        rows.str({});
        write_coefficient_rows(rows, a, b, first, last, ';', decimal_separator);
        if (!file.write(rows.view())) return failed(file.outcome());
        if (!report(static_cast<double>(last + 1) / (N + 1))) return {ExportEnd::Stopped, {}};
    }
    if (!file.commit().saved) return failed(file.outcome());
    return {ExportEnd::Written, {}};
}

std::string message_text(const ExportOutcome& outcome, std::string_view shown_name) {
    if (outcome.end != ExportEnd::Failed) return {};
    return file_failure_text("Die Koeffizienten konnten", "exportiert", outcome.saving, shown_name);
}
