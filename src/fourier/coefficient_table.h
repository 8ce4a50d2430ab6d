#pragma once
// The coefficient table that goes out to spreadsheets and files: one row per harmonic
// n = 0 ... N with the coefficients and both derived forms,
//   n, a_n, b_n, A_n, phi_n, Re c_n, Im c_n, |c_n|, arg c_n   (angles in degrees),
// a header row first. Every number has 21 significant digits in exponent form, so it reads back
// as the very Extended it was; the decimal separator is the locale's. Fields are separated by a
// tab on the clipboard (a spreadsheet takes it cell by cell) and by ';' in a file.
#include <ostream>
#include <span>
#include <string>

#include "runtime/exact_digits.h"
#include "runtime/extended.h"

// The header row, without its line end.
std::string coefficient_table_header(char field_separator);

// Rows first ... last (inclusive) of the table of a[0 ... N], b[0 ... N], each ended by "\n".
void write_coefficient_rows(std::ostream& out, std::span<const Extended> a, std::span<const Extended> b, int first,
                            int last, char field_separator, char decimal_separator);

// The most characters a row takes: n, then eight numbers each after its field separator, the
// line end.
inline constexpr std::size_t coefficient_row_room = 12 + 8 * (1 + exact_text_room) + 1;

// The same rows written at out, which has room for (last - first + 1) * coefficient_row_room
// characters; returns their end.
char* put_coefficient_rows(char* out, std::span<const Extended> a, std::span<const Extended> b, int first, int last,
                           char field_separator, char decimal_separator);

// The same rows appended to text, as write_coefficient_rows writes them.
void append_coefficient_rows(std::string& text, std::span<const Extended> a, std::span<const Extended> b, int first,
                             int last, char field_separator, char decimal_separator);

// The whole table, header and rows 0 ... N.
std::string coefficient_table_text(std::span<const Extended> a, std::span<const Extended> b, char field_separator,
                                   char decimal_separator);
