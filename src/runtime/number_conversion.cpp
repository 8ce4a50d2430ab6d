#include "runtime/number_conversion.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// strtold_l with the "C" locale reads the point whatever setlocale has chosen for the process.
locale_t c_locale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) throw std::runtime_error("no C locale");
    return loc;
}

}  // namespace

Conversion str_to_extended(std::string_view text) {
    constexpr Conversion bad{ConversionStatus::BadSyntax, 0.0L};
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size && text[i] == ' ') ++i;  // blanks only, no tabs

    // The grammar is checked here; the checked text, rewritten so that strtold takes all of it
    // (an empty mantissa or a lone point becomes "0"), is then converted.
    std::string number;
    if (i < size && (text[i] == '+' || text[i] == '-')) number += text[i++];
    if (i == size) return bad;  // empty, blanks only, or a sign alone

    std::string mantissa;
    std::size_t mantissa_digits = 0;
    bool nonzero_digit = false;
    bool point = false;
    for (; i < size; ++i) {
        const char c = text[i];
        if (is_digit(c)) {
            ++mantissa_digits;
            nonzero_digit = nonzero_digit || c != '0';
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        mantissa += c;
    }
    number += mantissa_digits == 0 ? std::string("0") : mantissa;

    if (i < size && (text[i] == 'E' || text[i] == 'e')) {
        number += 'e';
        ++i;
        if (i < size && (text[i] == '+' || text[i] == '-')) number += text[i++];
        std::size_t exponent_digits = 0;
        for (; i < size && is_digit(text[i]); ++i, ++exponent_digits) number += text[i];
        if (exponent_digits == 0) return bad;
    }
    if (i != size) return bad;  // a trailing blank, a second point, any other character

    char* end = nullptr;
    const Extended value = strtold_l(number.c_str(), &end, c_locale());
    if (end != number.c_str() + number.size()) return bad;
    // Beyond the range of Extended: strtold gives an infinity. Below the smallest Extended it
    // gives the tiny value or 0, which is no error here.
    if (std::isinf(value)) return {ConversionStatus::Overflow, 0.0L};
    return {ConversionStatus::Ok, value, value == 0 && nonzero_digit};
}
