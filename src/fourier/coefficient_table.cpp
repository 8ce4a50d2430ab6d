/*
 * Turns coefficient arrays into delimited text, one line per harmonic. The row formatting ends in
 * put_coefficient_rows, which fills raw memory without checking its size. append_coefficient_rows
 * gives it worst-case room inside a string and trims the excess, write_coefficient_rows repeats
 * that piecewise for a stream, and coefficient_table_text puts the header in front.
 */
#include "fourier/coefficient_table.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "fourier/derived.h"
#include "runtime/exact_digits.h"

std::string coefficient_table_header(char field_separator) {
    std::string header;
    for (const char* column : {"n", "a_n", "b_n", "A_n", "phi_n", "Re c_n", "Im c_n", "|c_n|", "arg c_n"}) {
        if (!header.empty()) header += field_separator;
        header += column;
    }
    return header;
}

namespace {

// Rows written to a stream a few hundred kilobytes at a time.
constexpr int rows_per_piece = 2048;

char* put_row(char* out, int n, Extended a, Extended b, char field_separator, char decimal_separator) {
    const Extended b_n = n == 0 ? 0.0L : b;  // there is no b0
    const RealTerm real = real_term(n, a, b_n);
    const ComplexTerm complex = complex_term(n, a, b_n);
    // Twelve characters hold any 32-bit int with its sign (at most 11), so the conversion cannot
    // run out of room and its error code is not examined.
    out = std::to_chars(out, out + 12, n).ptr;
    // The order must match the column names in coefficient_table_header, and the count of eight is
    // built into coefficient_row_room.
    for (const Extended x : {a, b_n, real.A, real.phi, complex.re, complex.im, complex.abs, complex.phi}) {
        *out++ = field_separator;
        out = write_exact_text(out, x, decimal_separator);  // 21 significant digits
    }
    *out++ = '\n';
    return out;
}

}  // namespace

char* put_coefficient_rows(char* out, std::span<const Extended> a, std::span<const Extended> b, int first, int last,
                           char field_separator, char decimal_separator) {
    for (int n = first; n <= last; ++n) {
        const auto k = static_cast<std::size_t>(n);
        out = put_row(out, n, a[k], n == 0 ? 0.0L : b[k], field_separator, decimal_separator);
    }
    return out;
}

void append_coefficient_rows(std::string& text, std::span<const Extended> a, std::span<const Extended> b, int first,
                             int last, char field_separator, char decimal_separator) {
    // Must precede the size arithmetic: first = 5, last = 2 would give -2 rows, a huge number once
    // converted to size_t.
    if (last < first) return;
    const std::size_t start = text.size();
    text.resize(start + static_cast<std::size_t>(last - first + 1) * coefficient_row_room);
    // Taken only after the resize, which may move the string's storage.
    char* const begin = text.data() + start;
    const char* const end = put_coefficient_rows(begin, a, b, first, last, field_separator, decimal_separator);
    text.resize(start + static_cast<std::size_t>(end - begin));
}

void write_coefficient_rows(std::ostream& out, std::span<const Extended> a, std::span<const Extended> b, int first,
                            int last, char field_separator, char decimal_separator) {
    std::string rows;
    // Both ends are inclusive, hence the -1 below: rows 0 to 5000 go out as 0-2047, 2048-4095 and
    // 4096-5000.
    for (int from = first; from <= last; from += rows_per_piece) {
        rows.clear();
        append_coefficient_rows(rows, a, b, from, std::min(last, from + rows_per_piece - 1), field_separator,
                                decimal_separator);
        out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
    }
}

std::string coefficient_table_text(std::span<const Extended> a, std::span<const Extended> b, char field_separator,
                                   char decimal_separator) {
    std::ostringstream out;
    out << coefficient_table_header(field_separator) << '\n';
    // With an empty a the last row is -1, so the text is the header line alone.
    write_coefficient_rows(out, a, b, 0, static_cast<int>(a.size()) - 1, field_separator, decimal_separator);
    return out.str();
}
