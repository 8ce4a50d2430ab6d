#pragma once
// Round: to the nearest integer, ties to even (142.5 -> 142, 143.5 -> 144), in Extended.
// Every pixel coordinate that derives from a real number is formed this way.
#include <cstdint>

#include "runtime/extended.h"

// The rounded value, still as Extended (exact; no range limit).
Extended round_even(Extended x) noexcept;

// The rounded value as an integer; throws FloatError(Overflow) when it does not fit into 64 bits
// or x is not finite.
std::int64_t Round(Extended x);
