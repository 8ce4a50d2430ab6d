#pragma once
// Extended: the 80-bit extended-precision type of every time, value, angle and coefficient.
// On x86-64 Linux, long double is the x87 format: 64-bit significand with explicit integer bit,
// 15-bit exponent. Everything else in the program relies on exactly that precision.
#include <limits>

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the 80-bit format with a 64-bit significand");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384, "Extended must have a 15-bit exponent");

// pi at the working precision.
inline constexpr Extended pi_ext = 3.141592653589793238462643383279502884L;
