#include "runtime/exact_digits.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

using u64 = std::uint64_t;
__extension__ using u128 = unsigned __int128;

// The fast range by the binary exponent E of |x| in [2^E, 2^(E+1)): 10^-42 < 2^-136 and
// 2^128 < 10^39, so the decimal exponent stays within two digits.
constexpr int lowest_exponent = -136;
constexpr int highest_exponent = 127;
// Up to 2^69 the number times 10^(20 - k) is made by multiplying with a power of five; from there
// on it is a whole number, divided by 10^(k - 20).
constexpr int highest_scaled_exponent = 68;

// 5^p for p = 0 ... 61, three 64-bit words each, the low word first (5^61 < 2^143).
constexpr int largest_power = 61;
using Words3 = std::array<u64, 3>;
constexpr std::array<Words3, largest_power + 1> powers_of_five = [] {
    std::array<Words3, largest_power + 1> table{};
    Words3 power{1, 0, 0};
    for (Words3& entry : table) {
        entry = power;
        u64 carry = 0;
        for (u64& word : power) {
            const u128 t = static_cast<u128>(word) * 5 + carry;
            word = static_cast<u64>(t);
            carry = static_cast<u64>(t >> 64);
        }
    }
    return table;
}();

constexpr std::array<u64, 20> powers_of_ten = [] {
    std::array<u64, 20> table{};
    u64 power = 1;
    for (u64& entry : table) {
        entry = power;
        power *= 10;
    }
    return table;
}();

constexpr u128 ten_20 = static_cast<u128>(powers_of_ten[19]) * 10;
constexpr u128 ten_21 = ten_20 * 10;
constexpr u64 ten_16 = powers_of_ten[16];
constexpr u64 five_16 = 152587890625;  // 10^16 = 5^16 2^16
constexpr u64 ten_8 = powers_of_ten[8];

constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// floor(E log10 2), exact for |E| below 1650.
int floor_log10_pow2(int E) { return (E * 78913) >> 18; }

// m 2^e 10^p cut to a whole number, and the remainder told by its first bit (half) and whether
// any bit after that is set (sticky).
struct Scaled {
    u128 whole;
    bool half;
    bool sticky;
};

inline Scaled scaled(u64 m, int e, int p) {
    const Words3& five = powers_of_five[static_cast<std::size_t>(p)];
    // m 5^p in four words, then shifted by e + p; two words more of zeros for the shift's reach.
    std::array<u64, 6> w{};
    u128 t = static_cast<u128>(m) * five[0];
    w[0] = static_cast<u64>(t);
    t = static_cast<u128>(m) * five[1] + (t >> 64);
    w[1] = static_cast<u64>(t);
    t = static_cast<u128>(m) * five[2] + (t >> 64);
    w[2] = static_cast<u64>(t);
    w[3] = static_cast<u64>(t >> 64);
    const int shift = -(e + p);  // to the right
    if (shift <= 0) return {((static_cast<u128>(w[1]) << 64) | w[0]) << -shift, false, false};
    const auto word = static_cast<std::size_t>(shift >> 6);
    const int bit = shift & 63;
    u128 whole = ((static_cast<u128>(w[word + 1]) << 64) | w[word]) >> bit;
    if (bit != 0) whole |= static_cast<u128>(w[word + 2]) << (128 - bit);
    const auto half_word = static_cast<std::size_t>((shift - 1) >> 6);
    const int half_bit = (shift - 1) & 63;
    const bool half = ((w[half_word] >> half_bit) & 1) != 0;
    u64 below = w[half_word] & ((u64{1} << half_bit) - 1);
    for (std::size_t i = 0; i < half_word; ++i) below |= w[i];
    return {whole, half, below != 0};
}

void put_pair(char* out, unsigned value) { std::memcpy(out, &digit_pairs[2 * value], 2); }

void put_eight(char* out, u64 value) {
    const auto high = static_cast<unsigned>(value / 10000), low = static_cast<unsigned>(value % 10000);
    put_pair(out, high / 100);
    put_pair(out + 2, high % 100);
    put_pair(out + 4, low / 100);
    put_pair(out + 6, low % 100);
}

// digits in [10^20, 10^21): "d.dddddddddddddddddddde+kk", |k| < 100.
char* put_text(char* out, u128 digits, int k, char decimal_separator) {
    // digits >> 16 is below 2^54: one 64-bit division by 5^16 splits off the first five digits.
    const u64 head = static_cast<u64>(digits >> 16) / five_16;
    const u64 tail = static_cast<u64>(digits) - head * ten_16;  // below 10^16: the wrap cancels
    const auto head_rest = static_cast<unsigned>(head % 10000);
    *out++ = static_cast<char>('0' + head / 10000);
    *out++ = decimal_separator;
    put_pair(out, head_rest / 100);
    put_pair(out + 2, head_rest % 100);
    put_eight(out + 4, tail / ten_8);
    put_eight(out + 12, tail % ten_8);
    out += 20;
    *out++ = 'e';
    *out++ = k < 0 ? '-' : '+';
    put_pair(out, static_cast<unsigned>(k < 0 ? -k : k));
    return out + 2;
}

char* write_by_to_chars(char* out, Extended x, char decimal_separator) {
    const auto result = std::to_chars(out, out + exact_text_room, x, std::chars_format::scientific, 20);
    for (char* c = out; c != result.ptr; ++c)
        if (*c == '.') *c = decimal_separator;
    return result.ptr;
}

}  // namespace

char* write_exact_text(char* out, Extended x, char decimal_separator) {
    // The x87 format: 64-bit significand with its integer bit, then sign and 15-bit exponent.
    u64 m;
    std::uint16_t sign_exponent;
    std::memcpy(&m, &x, sizeof m);
    std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&x) + sizeof m, sizeof sign_exponent);
    const bool negative = (sign_exponent >> 15) != 0;
    const int biased = sign_exponent & 0x7fff;
    if (biased == 0 && m == 0) {
        char* p = out;
        if (negative) *p++ = '-';
        *p++ = '0';
        *p++ = decimal_separator;
        std::memset(p, '0', 20);
        p += 20;
        std::memcpy(p, "e+00", 4);
        return p + 4;
    }
    const int E = biased - 16383;
    // Subnormals, infinities, NaNs and encodings without the integer bit go to to_chars, as do
    // numbers outside the fast range.
    if (biased == 0 || (m >> 63) == 0 || E < lowest_exponent || E > highest_exponent)
        return write_by_to_chars(out, x, decimal_separator);

    // k: the decimal exponent of |x|, first guessed at most one too small.
    int k = floor_log10_pow2(E);
    u128 digits;
    if (E <= highest_scaled_exponent) {
        Scaled s = scaled(m, E - 63, 20 - k);
        if (s.whole >= ten_21) {
            ++k;
            s = scaled(m, E - 63, 20 - k);
        }
        // Without a branch: the half bit is as likely set as not.
        digits = s.whole + (static_cast<unsigned>(s.half) & (static_cast<unsigned>(s.sticky) | (s.whole & 1)));
    } else {
        const u128 value = static_cast<u128>(m) << (E - 63);
        u64 divisor = powers_of_ten[static_cast<std::size_t>(k - 20)];
        u128 whole = value / divisor;
        if (whole >= ten_21) {
            ++k;
            divisor = powers_of_ten[static_cast<std::size_t>(k - 20)];
            whole = value / divisor;
        }
        const u64 rest = static_cast<u64>(value - whole * divisor);
        digits = whole + ((2 * rest > divisor || (2 * rest == divisor && (whole & 1) != 0)) ? 1 : 0);
    }
    if (digits == ten_21) {  // rounded up to the next power of ten
        digits = ten_20;
        ++k;
    }
    if (negative) *out++ = '-';
    return put_text(out, digits, k, decimal_separator);
}
