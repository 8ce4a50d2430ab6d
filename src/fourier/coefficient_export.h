#pragma once
// The export of the coefficient table into a file: rows n = 0 ... N (fourier/coefficient_table.h,
// ';' between fields, the locale's decimal separator), N from 20 up to a million. N = 20 writes
// the coefficients the window shows; a larger N computes the series anew by the same closed form
// (fourier/coefficients.h: compute_harmonics), whose first 21 rows are the shown ones bit for bit.
//
// The file is written as a point table is saved (model/file_access.h): into a new file in the same
// folder, flushed to the disk, then renamed over the old one; but row range by row range, so that
// a million rows never stand in memory as one text, and with a progress report between the ranges
// that may stop the export. The name holds the old file whole or the new one whole, whether the
// export ends written, stopped or failed; nothing else is left behind.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "fourier/coefficients.h"
#include "model/file_access.h"
#include "model/state.h"

inline constexpr int default_export_order = harmonic_count;

enum class ExportEnd { Written, Stopped, Failed };

struct ExportOutcome {
    ExportEnd end = ExportEnd::Written;
    FileSaving saving;  // Failed: why the file was not written
};

// done runs from 0 to 1 over the whole export (the computation, then the writing); returning false
// stops it.
using ExportProgress = std::function<bool(double done)>;

// The table of state's coefficients to order N (20 ... max_harmonics; std::out_of_range
// otherwise), store holding them as computed to order 20. path is used as given, a link followed
// to the file it names.
ExportOutcome export_coefficient_table(const std::string& path, const CalcState& state, const CoefficientStore& store,
                                       int N, char decimal_separator, const ExportProgress& progress = {});

// The table of a[0 ... N], b[0 ... N] (b[0] taken as 0) written the same way: ';' between fields,
// the decimal separator given. done runs from 0 to 1 over the rows.
ExportOutcome write_coefficient_file(const std::string& path, std::span<const Extended> a, std::span<const Extended> b,
                                     char decimal_separator, const ExportProgress& progress = {});

// The box of a failed export, "\r" between lines; empty for any other end. shown_name is the name
// as the window shows it.
std::string message_text(const ExportOutcome& outcome, std::string_view shown_name);
