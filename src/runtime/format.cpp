#include "runtime/format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "runtime/exact_digits.h"

namespace {

// Room for the longest fixed-point text: 4933 integer digits of the largest Extended, sign,
// separator and decimals.
constexpr std::size_t buffer_size = 5000;

std::string non_finite(Extended x) {
    if (std::isnan(x)) return "NAN";
    return x < 0 ? "-INF" : "INF";
}

// to_chars rounds to nearest, ties to even, on the exact binary value, and never looks at the
// C locale; its point is replaced by the caller's separator afterwards.
std::string chars(Extended x, std::chars_format form, int precision) {
    std::array<char, buffer_size> buf;
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x, form, precision);
    if (r.ec != std::errc()) throw std::runtime_error("Format: number text too long");
    return std::string(buf.data(), r.ptr);
}

void put_separator(std::string& s, char sep) {
    for (char& c : s) {
        if (c == '.') c = sep;
    }
}

// digits: significant digits in all (one before the separator).
std::string exponent_form(Extended x, int digits, char sep) {
    if (!std::isfinite(x)) return non_finite(x);
    if (x == 0) x = 0.0L;  // a negative zero is shown without its sign
    const std::string s = chars(x, std::chars_format::scientific, digits - 1);
    const std::size_t e = s.find('e');
    std::string out = s.substr(0, e);
    put_separator(out, sep);
    out += 'E';
    out += s[e + 1];  // to_chars always writes the exponent's sign
    const std::string exponent = s.substr(e + 2);
    if (exponent.size() < 3) out.append(3 - exponent.size(), '0');
    out += exponent;
    return out;
}

std::string fixed_form(Extended x, int decimals, std::size_t width, char sep) {
    std::string out;
    if (!std::isfinite(x)) {
        out = non_finite(x);
    } else {
        if (x == 0) x = 0.0L;
        out = chars(x, std::chars_format::fixed, decimals);
        put_separator(out, sep);
    }
    if (out.size() < width) out.insert(0, width - out.size(), ' ');
    return out;
}

}  // namespace

std::string Format(std::string_view format, Extended x, char decimal_separator) {
    if (format == "%.5e") return exponent_form(x, 5, decimal_separator);
    if (format == "%.2e") return exponent_form(x, 2, decimal_separator);
    if (format == "%.5f") return fixed_form(x, 5, 0, decimal_separator);
    if (format == "%8.3f") return fixed_form(x, 3, 8, decimal_separator);
    throw std::invalid_argument("Format: unsupported format " + std::string(format));
}

std::string IntToStr(long long n) {
    std::array<char, 24> buf;
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), n);
    return std::string(buf.data(), r.ptr);
}

namespace {

std::string chars_text(Extended x, std::chars_format form, int precision, char decimal_separator) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, form, precision);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == '.') c = decimal_separator;
    return text;
}

}  // namespace

std::string exact_text(Extended x, char decimal_separator) {
    char buffer[exact_text_room];
    return std::string(buffer, write_exact_text(buffer, x, decimal_separator));
}

std::string shortest_text(Extended x) {
    // Without a precision to_chars writes the fewest digits that read back to x (round to nearest)
    // in exponent form; its plain form may be shorter (0.5, 100), but for a large whole number it
    // writes every digit of the integer, more than are needed: then the exponent form counts.
    char buffer[64];
    const auto plain_end = std::to_chars(buffer, buffer + sizeof buffer, x);
    const std::string plain(buffer, plain_end.ptr);
    const auto exponent_end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
    const std::string exponent_form(buffer, exponent_end.ptr);
    if (plain_end.ec != std::errc() || exponent_end.ec != std::errc())
        throw std::runtime_error("shortest_text: number text too long");
    const auto significant = [](std::string_view text) {
        std::string digits;
        for (const char c : text.substr(0, text.find('e')))
            if (c >= '0' && c <= '9') digits += c;
        const std::size_t first = digits.find_first_not_of('0');
        return first == std::string::npos ? std::size_t{1} : digits.find_last_not_of('0') - first + 1;
    };
    const bool plain_will_do = plain.size() <= exponent_form.size() && significant(plain) <= significant(exponent_form);
    return plain_will_do ? plain : exponent_form;
}

std::string general_text(Extended x, int digits, char decimal_separator) {
    return chars_text(x, std::chars_format::general, digits, decimal_separator);
}
