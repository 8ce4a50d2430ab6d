#pragma once
// The text-to-number conversion of the entry fields. It accepts exactly:
//   leading blanks (character 32 only), an optional sign "+" or "-", then at least one further
//   character forming a mantissa of decimal digits with at most one point (both sides optional;
//   an empty mantissa or a lone point reads as 0) and an optional exponent "E"/"e", optional sign,
//   at least one digit; nothing after that.
// The separator is always the point. The conversion does not depend on the C locale.
#include <string_view>

#include "runtime/extended.h"

enum class ConversionStatus {
    Ok,
    BadSyntax,  // the text breaks the grammar (empty, blanks only, sign alone, stray character)
    Overflow,   // the value is beyond the range of Extended (1e5000)
};

struct Conversion {
    ConversionStatus status;
    Extended value;          // meaningful only with Ok; a value below the smallest Extended gives 0
    bool underflow = false;  // with Ok: a text other than zero whose value rounded to 0 (1e-5000)
};

Conversion str_to_extended(std::string_view text);
