#pragma once
// The JSON texts both programs write (oberton-script's lines, oberton-analyze's figures): a string
// with its quotes and control characters escaped, and an 80-bit number as a JSON string of its
// 21 significant digits, so that it reads back as the very value.
#include <string>
#include <string_view>

#include "runtime/extended.h"

std::string json_string(std::string_view text);
std::string json_extended(Extended x);  // exact_text with a point, as a JSON string
