#pragma once
// The digits of exact_text (runtime/format.h) written straight into a buffer, for the millions of
// numbers of a coefficient export: 21 significant digits in exponent form,
// "-3.33333333333333333342e-01", rounded to nearest, ties to even, on the exact binary value, the
// same characters as std::to_chars(..., std::chars_format::scientific, 20) with its point replaced
// by the decimal separator.
//
// Numbers from about 1e-41 to 3e38 in size, and zeros, are done here in integer arithmetic: the
// 64-bit significand times a power of five as a 256-bit integer, the 21 leading digits and the
// rounding read from the exact remainder. Everything else (infinities, NaNs, subnormals and the
// very large and very small) is left to std::to_chars.
#include <cstddef>

#include "runtime/extended.h"

// Enough room for any Extended's text: sign, 21 digits, separator, "e", the exponent's sign and
// up to four exponent digits.
inline constexpr std::size_t exact_text_room = 32;

// Writes the text at out, which has room for exact_text_room characters, and returns its end.
// No terminating NUL.
char* write_exact_text(char* out, Extended x, char decimal_separator = '.');
