#pragma once
// Format: the number texts of the calculator, independent of the C locale (Qt calls setlocale at
// start-up, which would otherwise change snprintf). The caller passes the decimal separator of
// the user's locale.
//
//   "%.5e"  five significant digits in all: one digit, separator, four digits, "E", the exponent's
//           sign and at least three exponent digits: 2.5 -> "2.5000E+000", -1234.5 -> "-1.2345E+003"
//   "%.2e"  the same with two significant digits: -1.0E10 -> "-1.0E+010"
//   "%.5f"  fixed point, five decimals: 0.25 -> "0.25000"
//   "%8.3f" fixed point, three decimals, right-aligned in at least eight characters: -45 -> " -45.000"
//
// Rounding of the shown digits is to nearest, ties to even on the exact binary value (the value
// 0.125 shown with two decimals gives 0.12). A negative zero is shown without its sign.
#include <string>
#include <string_view>

#include "runtime/extended.h"

// Throws std::invalid_argument for any other format.
std::string Format(std::string_view format, Extended x, char decimal_separator = '.');

std::string IntToStr(long long n);

// The exact text of a number: 21 significant digits in exponent form, "3.33333333333333333342e-01"
// (the digits of C's "%.20Le"), with the given decimal separator. 21 digits tell any two Extended
// apart (64-bit significand), and reading the text rounds back to the same one. The same text,
// written into a buffer without a string, for the millions of a large export:
// runtime/exact_digits.h.
std::string exact_text(Extended x, char decimal_separator = '.');

// The shortest text with a point that reads back to the same Extended, sign of a zero included:
// 0.5 -> "0.5", 1/3 -> "0.33333333333333333334", 1e10 -> "1e+10", -0 -> "-0". It never has more
// than 21 significant digits, and its exponent form is the one the entry fields read.
std::string shortest_text(Extended x);

// A number with at most the given significant digits, as C's "%.<digits>Lg" writes it (exponent
// form only for very large or small numbers), with the given decimal separator.
std::string general_text(Extended x, int digits, char decimal_separator = '.');
