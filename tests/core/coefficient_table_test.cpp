// The coefficient table for spreadsheets and files: its columns, its separators, and numbers that
// read back as the very Extended values of the coefficients and both derived forms; large tables,
// in rows and in files, character for character as std::to_chars writes each number; the file's
// progress, stop and failure.
#include <errno.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fourier/coefficient_export.h"
#include "fourier/coefficient_table.h"
#include "fourier/coefficients.h"
#include "fourier/derived.h"
#include "runtime/format.h"
#include "testing/extended_match.h"
#include "testing/files.h"
#include "testing/tables.h"

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

Extended read_back(std::string text, char decimal_separator) {
    for (char& c : text) {
        if (c == decimal_separator) c = '.';
    }
    return std::strtold(text.c_str(), nullptr);
}

TEST(CoefficientTable, EveryNumberReadsBackExactly) {
    CoefficientStore st;
    compute_coefficients(table(0, {{0, 1}, {0.3L, 2}, {0.3L, -1.0L / 3}, {0.9L, 0.5L}, {1, 1}}), st);
    const RealForm real = real_form(st);
    const ComplexForm complex = complex_form(st);
    for (const char field : {'\t', ';'}) {
        for (const char decimal : {'.', ','}) {
            SCOPED_TRACE(std::string("separators ") + field + " " + decimal);
            const std::vector<std::string> lines =
                split(coefficient_table_text(st.a_cos, st.b_sin, field, decimal), '\n');
            ASSERT_EQ(lines.size(), static_cast<std::size_t>(harmonic_count) + 2);
            EXPECT_EQ(split(lines[0], field), (std::vector<std::string>{"n", "a_n", "b_n", "A_n", "phi_n", "Re c_n",
                                                                        "Im c_n", "|c_n|", "arg c_n"}));
            for (int n = 0; n <= harmonic_count; ++n) {
                SCOPED_TRACE(n);
                const std::vector<std::string> cells = split(lines[static_cast<std::size_t>(n) + 1], field);
                ASSERT_EQ(cells.size(), 9u);
                EXPECT_EQ(cells[0], std::to_string(n));
                const Extended want[] = {st.a_cos[n],     st.b_sin[n],     real.A_amp[n],    real.phi_sin[n],
                                         complex.c_re[n], complex.c_im[n], complex.c_abs[n], complex.c_phi[n]};
                for (std::size_t k = 0; k < 8; ++k) {
                    EXPECT_EQ(cells[k + 1].find(decimal == ',' ? '.' : ','), std::string::npos) << cells[k + 1];
                    EXPECT_TRUE(extended_identical(read_back(cells[k + 1], decimal), want[k])) << cells[k + 1];
                }
            }
        }
    }
}

TEST(CoefficientTable, NumbersInTwentyOneDigits) {
    const struct {
        Extended x;
        const char* text;
    } cases[] = {
        {0.25L, "2.50000000000000000000e-01"},
        {-1.0E10L, "-1.00000000000000000000e+10"},
        {0, "0.00000000000000000000e+00"},
    };
    for (const auto& c : cases) EXPECT_EQ(exact_text(c.x, '.'), c.text);
    EXPECT_EQ(exact_text(0.25L, ','), "2,50000000000000000000e-01");
}

// The rows as they were first written: std::to_string for n, std::to_chars with 20 digits after
// the point for every number, its point replaced.
std::string to_chars_rows(const std::vector<Extended>& a, const std::vector<Extended>& b, int first, int last,
                          char field_separator, char decimal_separator) {
    const auto number = [&](Extended x) {
        char buffer[64];
        std::string text(buffer,
                         std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 20).ptr);
        for (char& c : text)
            if (c == '.') c = decimal_separator;
        return text;
    };
    std::string text;
    for (int n = first; n <= last; ++n) {
        const auto k = static_cast<std::size_t>(n);
        const Extended b_n = n == 0 ? 0.0L : b[k];
        const RealTerm real = real_term(n, a[k], b_n);
        const ComplexTerm complex = complex_term(n, a[k], b_n);
        text += std::to_string(n);
        for (const Extended x : {a[k], b_n, real.A, real.phi, complex.re, complex.im, complex.abs, complex.phi}) {
            text += field_separator;
            text += number(x);
        }
        text += '\n';
    }
    return text;
}

// Coefficients of every kind: mostly of the sizes a table has, some beyond 1e-40 and 1e40, zeros
// of both signs, subnormals, whole numbers, halves and quarters, the largest.
struct RandomCoefficients {
    std::vector<Extended> a, b;
    explicit RandomCoefficients(int N, std::uint64_t seed) {
        std::mt19937_64 rng(seed);
        const auto one = [&rng]() -> Extended {
            const Extended sign = rng() % 2 == 0 ? 1.0L : -1.0L;
            const Extended mantissa = 1 + static_cast<Extended>(rng()) / 0x1p64L;
            switch (rng() % 10) {
            case 0: return sign * 0.0L;
            case 1: return sign * std::ldexp(mantissa, static_cast<int>(rng() % 400) - 200);
            case 2: return sign * std::numeric_limits<Extended>::denorm_min() * static_cast<Extended>(rng() % 1000);
            case 3: return sign * static_cast<Extended>(rng() % 100000) / 4;
            case 4: return sign * std::numeric_limits<Extended>::max();
            default: return sign * std::ldexp(mantissa, static_cast<int>(rng() % 60) - 45);
            }
        };
        for (int n = 0; n <= N; ++n) {
            a.push_back(one());
            b.push_back(one());
        }
    }
};

// The number of progress reports of a file, and whether they rise to 1.
struct Reports {
    std::vector<double> done;
    bool rising_to_one() const {
        for (std::size_t i = 1; i < done.size(); ++i)
            if (!(done[i] > done[i - 1])) return false;
        return !done.empty() && done.back() == 1.0;
    }
};

// The threads of this process: none is left behind by a file's writing.
std::size_t thread_count() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

TEST(CoefficientRows, AsToCharsWritesThem) {
    const RandomCoefficients table(5000, 99);
    const struct {
        int first, last;
        char field, decimal;
    } cases[] = {
        {0, 5000, ';', '.'}, {0, 5000, '\t', ','}, {0, 0, ';', ','},
        {1, 1, '\t', '.'},   {17, 4100, ';', ','}, {5000, 5000, ';', '.'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " ... " + std::to_string(c.last) + " " + c.decimal);
        std::ostringstream out;
        write_coefficient_rows(out, table.a, table.b, c.first, c.last, c.field, c.decimal);
        EXPECT_TRUE(out.str() == to_chars_rows(table.a, table.b, c.first, c.last, c.field, c.decimal));
        std::string appended = "x";
        append_coefficient_rows(appended, table.a, table.b, c.first, c.last, c.field, c.decimal);
        EXPECT_TRUE(appended == "x" + to_chars_rows(table.a, table.b, c.first, c.last, c.field, c.decimal));
    }
    EXPECT_TRUE(coefficient_table_text(table.a, table.b, ';', ',') ==
                coefficient_table_header(';') + '\n' + to_chars_rows(table.a, table.b, 0, 5000, ';', ','));
}

// One row, exactly one range of rows, one more, many ranges with a short last one.
TEST(CoefficientFile, ByteForByteAsToCharsWritesIt) {
    const struct {
        int N;
        char decimal;
    } cases[] = {{0, '.'}, {2047, ','}, {2048, '.'}, {30000, ','}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.N);
        const RandomCoefficients table(c.N, 7 + static_cast<std::uint64_t>(c.N));
        TempFolder folder;
        Reports reports;
        const ExportOutcome outcome =
            write_coefficient_file(folder / "t.csv", table.a, table.b, c.decimal, [&](double done) {
                reports.done.push_back(done);
                return true;
            });
        ASSERT_EQ(outcome.end, ExportEnd::Written);
        EXPECT_TRUE(read_bytes(folder / "t.csv") ==
                    coefficient_table_header(';') + '\n' + to_chars_rows(table.a, table.b, 0, c.N, ';', c.decimal));
        // A report after every 2048 rows at least.
        EXPECT_GE(reports.done.size(), static_cast<std::size_t>(c.N / 2048 + 1));
        EXPECT_TRUE(reports.rising_to_one());
    }
}

// Stopped at the first report, half-way, at the last: the old file stays as it was, nothing else
// is left in the folder, and no thread of the writing is left running.
TEST(CoefficientFile, StopLeavesTheOldFileAndNoThread) {
    const RandomCoefficients table(20000, 5);
    const std::size_t threads_before = thread_count();
    for (const int stop_at : {1, 5, 10}) {
        SCOPED_TRACE(stop_at);
        TempFolder folder;
        write_bytes(folder / "t.csv", "old");
        int reports = 0;
        const ExportOutcome outcome = write_coefficient_file(folder / "t.csv", table.a, table.b, '.',
                                                             [&](double) { return ++reports < stop_at; });
        EXPECT_EQ(outcome.end, ExportEnd::Stopped);
        EXPECT_EQ(reports, stop_at);
        EXPECT_EQ(read_bytes(folder / "t.csv"), "old");
        EXPECT_EQ(names_in(folder.path), std::vector<std::string>{"t.csv"});
        EXPECT_EQ(thread_count(), threads_before);
    }
}

// A write that fails part-way (the file size limited to 1 MB of the 4.6 MB): the export ends
// failed with the reason, before its last report, with the old file and no thread left.
TEST(CoefficientFile, FailedWriteLeavesTheOldFileAndNoThread) {
    const RandomCoefficients table(20000, 6);
    const std::size_t threads_before = thread_count();
    TempFolder folder;
    write_bytes(folder / "t.csv", "old");
    Reports reports;
    ExportOutcome outcome;
    {
        const FileSizeLimit limit(1 << 20);
        outcome = write_coefficient_file(folder / "t.csv", table.a, table.b, '.', [&](double done) {
            reports.done.push_back(done);
            return true;
        });
    }
    EXPECT_EQ(outcome.end, ExportEnd::Failed);
    EXPECT_EQ(outcome.saving.error_number, EFBIG);
    EXPECT_FALSE(reports.done.empty());
    EXPECT_LT(reports.done.back(), 0.5);
    EXPECT_EQ(read_bytes(folder / "t.csv"), "old");
    EXPECT_EQ(names_in(folder.path), std::vector<std::string>{"t.csv"});
    EXPECT_EQ(thread_count(), threads_before);
}

}  // namespace
