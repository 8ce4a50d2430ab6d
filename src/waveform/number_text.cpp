/*
 * Turns the text of one field into a double and a double back into text, and builds the German
 * messages for fields that are refused. read_number strips the sign and the 0x, lets from_chars
 * find where the number ends, and takes the letters left over as scale suffix and unit. A plain
 * number is finished after that one pass; one with letters or out of range goes through
 * read_digits, which uses magnitude to tell overflow from underflow. number_fault_text puts the
 * resulting fault into words, with the field made printable by quoted_field. No state is kept
 * between calls.
 */
#include "waveform/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace waveform {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex_digit(char c) { return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
// Setting bit 0x20 maps 'A' to 'a' and moves no other ASCII character into a..z. Bytes of a
// multi-byte UTF-8 character are not letters either, so a unit written with a micro sign is
// refused.
bool is_letter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
char lower(char c) { return is_letter(c) ? static_cast<char>(c | 0x20) : c; }

// Ignores the case of text alone: word must be given in lower case.
bool same_word(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (lower(text[i]) != word[i]) return false;
    return true;
}

// The power of ten (decimal) or of two (hexadecimal) of a number's leading digit, roughly: enough
// to tell a number too large for a double from one too small, which are the only ones from_chars
// refuses as out of range.
long long magnitude(std::string_view number, bool hex) {
    const char exponent_mark = hex ? 'p' : 'e';
    long long point = -1, first = -1, position = 0;
    std::size_t i = 0;
    for (; i < number.size() && lower(number[i]) != exponent_mark; ++i) {
        if (number[i] == '.') {
            point = position;
            continue;
        }
        // Leading zeros count as positions but never as the first digit, so a number of zeros
        // alone leaves first at -1.
        if (first < 0 && number[i] != '0') first = position;
        ++position;
    }
    // Without a written point, the point stands behind the last digit.
    if (point < 0) point = position;
    long long exponent = 0;
    if (i + 1 < number.size()) {
        std::size_t e = i + 1;
        const bool minus = number[e] == '-';
        if (number[e] == '+' || number[e] == '-') ++e;
        // The cap keeps a very long exponent from overflowing; it is far beyond what a double can
        // hold, so the sign of the result stays right.
        for (; e < number.size() && is_digit(number[e]); ++e)
            exponent = std::min(exponent * 10 + (number[e] - '0'), 1LL << 40);
        if (minus) exponent = -exponent;
    }
    // "1e400" gives 1 + 400 = 401, too large; "0.001e-400" has its point at 1 and its first digit
    // at 3, which gives -2 - 400 = -402, too small. A hexadecimal digit counts four powers of two.
    const long long digits = first < 0 ? 0 : point - first;
    return (hex ? 4 * digits : digits) + exponent;
}

// The scale suffix at the start of a unit's letters, as a power of ten.
int suffix_power(std::string_view letters) {
    if (letters.empty()) return 0;
    // Must come before the switch, which would read "meg" as m, 1e-3.
    if (letters.size() >= 3 && lower(letters[0]) == 'm' && lower(letters[1]) == 'e' && lower(letters[2]) == 'g')
        return 6;
    switch (lower(letters[0])) {
    case 'f': return -15;
    case 'p': return -12;
    case 'n': return -9;
    case 'u': return -6;
    case 'm': return -3;
    case 'k': return 3;
    case 'g': return 9;
    case 't': return 12;
    default: return 0;
    }
}

// Reads number (digits without the sign) whole; an out-of-range result is told apart.
NumberFault read_digits(std::string_view number, bool hex, double& value) {
    const char* end = number.data() + number.size();
    const auto [ptr, error] =
        std::from_chars(number.data(), end, value, hex ? std::chars_format::hex : std::chars_format::general);
    // Also tested when the number is out of range, since from_chars still sets ptr behind the
    // digits it matched.
    if (error == std::errc::invalid_argument || ptr != end) return NumberFault::NotANumber;
    if (error == std::errc::result_out_of_range) {
        if (magnitude(number, hex) > 0) return NumberFault::TooLarge;
        // from_chars leaves value as it was when out of range, so the zero of a number too small
        // has to be set here.
        value = 0;
    }
    return std::isfinite(value) ? NumberFault::None : NumberFault::TooLarge;
}

}  // namespace

// value is written on success alone; after a fault the caller's value is unchanged.
NumberFault read_number(std::string_view text, bool decimal_comma, double& value) {
    // Declared out here because text becomes a view of it and is read until the function returns.
    std::string with_point;
    if (decimal_comma && text.find(',') != std::string_view::npos) {
        with_point.assign(text);
        // Each comma is replaced, so "1.000,5" becomes "1.000.5" and is refused at its second
        // point.
        for (char& c : with_point)
            if (c == ',') c = '.';
        text = with_point;
    }
    if (text.empty()) return NumberFault::NotANumber;
    const bool negative = text[0] == '-';
    // from_chars accepts no '+', so the sign is taken off here and applied at the end. A second
    // sign, as in "+-5", fails the test of the first character below.
    if (text[0] == '+' || text[0] == '-') text.remove_prefix(1);
    if (text.empty()) return NumberFault::NotANumber;
    const bool hex = text.size() >= 2 && text[0] == '0' && lower(text[1]) == 'x';
    // from_chars reads hexadecimal digits without the 0x prefix.
    if (hex) text.remove_prefix(2);
    if (text.empty()) return NumberFault::NotANumber;
    // Only a digit or a point begins a number; "inf" and "nan" are read as the words they are.
    if (!(hex ? is_hex_digit(text[0]) : is_digit(text[0])) && text[0] != '.') {
        if (!hex && (same_word(text, "inf") || same_word(text, "infinity") || same_word(text, "nan")))
            return NumberFault::NotFinite;
        return NumberFault::NotANumber;
    }

    // Where the number ends and the letters of its unit begin.
    double x = 0;
    const char* end = text.data() + text.size();
    const auto [number_end, error] =
        std::from_chars(text.data(), end, x, hex ? std::chars_format::hex : std::chars_format::general);
    if (number_end == text.data()) return NumberFault::NotANumber;
    // A number out of range does not end here even without a suffix: read_digits must still decide
    // between 0 and TooLarge.
    if (number_end == end && error == std::errc()) {
        // The common case: a plain number, read once.
        if (!std::isfinite(x)) return NumberFault::TooLarge;
        value = negative ? -x : x;
        return NumberFault::None;
    }
    // What follows the number must be letters to the end, which refuses "1.2.3" and "5V2".
    for (const char* c = number_end; c != end; ++c)
        if (!is_letter(*c)) return NumberFault::NotANumber;
    const std::string_view number(text.data(), static_cast<std::size_t>(number_end - text.data()));
    const int power = suffix_power(std::string_view(number_end, static_cast<std::size_t>(end - number_end)));

    NumberFault fault = NumberFault::None;
    if (power == 0) {
        fault = read_digits(number, hex, x);
    } else if (hex) {
        fault = read_digits(number, hex, x);
        // A power of ten cannot be joined to a binary exponent, so the scale is multiplied in:
        // "0x10k" is 16 * 1000 = 16000. In "0x1f" the f is a digit, not a suffix.
        if (fault == NumberFault::None) x *= std::pow(10.0, power);
        if (!std::isfinite(x)) fault = NumberFault::TooLarge;
    } else {
        // The suffix joins the exponent, so that the number is rounded once.
        const std::size_t mark = number.find_first_of("eE");
        const std::string_view mantissa = number.substr(0, mark);
        // "2.5e3k" has the exponent 3 + 3 and is read again as "2.5e6". Because the exponents are
        // added before the conversion, "1e310f" is read as 1e295 although 1e310 alone is too
        // large.
        long long exponent = power;
        if (mark != std::string_view::npos) {
            std::string_view written = number.substr(mark + 1);
            const bool minus = !written.empty() && written[0] == '-';
            if (!written.empty() && (written[0] == '+' || written[0] == '-')) written.remove_prefix(1);
            long long e = 0;
            // from_chars has matched these characters as an exponent, so they are digits; the cap
            // prevents overflow.
            for (const char c : written) e = std::min(e * 10 + (c - '0'), 1LL << 40);
            exponent += minus ? -e : e;
        }
        std::array<char, 32> exponent_text{};
        const auto written = std::to_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
        std::string scaled;
        scaled.reserve(mantissa.size() + 1 + static_cast<std::size_t>(written.ptr - exponent_text.data()));
        scaled.append(mantissa).append(1, 'e').append(exponent_text.data(), written.ptr);
        fault = read_digits(scaled, false, x);
    }
    if (fault != NumberFault::None) return fault;
    value = negative ? -x : x;
    return NumberFault::None;
}

std::string quoted_field(std::string_view text) {
    constexpr std::size_t longest = 40;
    std::string shown = "\u201E";
    std::size_t i = 0, characters = 0;
    while (i < text.size() && characters < longest) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the UTF-8 sequence; 0 marks a byte that cannot begin
        // one.
        std::size_t length = c < 0x80             ? 1
                             : (c & 0xE0) == 0xC0 ? 2
                             : (c & 0xF0) == 0xE0 ? 3
                             : (c & 0xF8) == 0xF0 ? 4
                                                  : 0;
        // A sequence cut off by the end of text is invalid, and the loop below then reads nothing
        // past it.
        bool valid = length != 0 && text.size() - i >= length;
        char32_t code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        // The smallest code each length may carry, indexed by length; it refuses overlong forms
        // such as C0 80, which would decode to 0. Surrogates, control characters below 0x20 and
        // DEL are refused as well, so a tab or line break cannot disturb the message.
        constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid)
            valid = code >= smallest[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) &&
                    code >= 0x20 && code != 0x7F;
        if (valid) {
            shown.append(text.substr(i, length));
            i += length;
        } else {
            shown.append("\uFFFD");
            // Goes on at the very next byte, so a broken sequence may show several U+FFFD but
            // swallows no valid character after it.
            i += 1;
        }
        ++characters;
    }
    // The limit counts characters, not bytes, and leaves out the quotes and the ellipsis.
    if (i < text.size()) shown.append("\u2026");
    return shown + "\u201C";
}

std::string number_fault_text(std::string_view text, NumberFault fault) {
    switch (fault) {
    case NumberFault::None: return {};
    case NumberFault::NotANumber: return quoted_field(text) + " ist keine Zahl.";
    case NumberFault::NotFinite: return quoted_field(text) + " ist keine endliche Zahl.";
    case NumberFault::TooLarge: return quoted_field(text) + " ist zu groß für eine Zahl.";
    }
    return {};
}

std::string number_text(double value) {
    // The shortest text of a double has at most 24 characters, so it fits.
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), written.ptr);
}

}  // namespace waveform
