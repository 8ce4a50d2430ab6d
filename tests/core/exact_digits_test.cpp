// The exact text written straight into a buffer: every character as std::to_chars writes 21
// significant digits, over random bit patterns, random numbers of every size, powers of ten and of
// two, the numbers whose 22nd digit is a 5 with nothing after it (where rounding to even decides)
// and their neighbours, zeros, the largest and smallest.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/exact_digits.h"
#include "runtime/format.h"

namespace {

__extension__ using u128 = unsigned __int128;

std::string reference_text(Extended x, char decimal_separator) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 20);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == '.') c = decimal_separator;
    return text;
}

std::string written(Extended x, char decimal_separator) {
    char buffer[exact_text_room];
    return std::string(buffer, write_exact_text(buffer, x, decimal_separator));
}

Extended from_bits(std::uint64_t significand, std::uint16_t sign_exponent) {
    Extended x = 0;
    std::memcpy(&x, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<char*>(&x) + sizeof significand, &sign_exponent, sizeof sign_exponent);
    return x;
}

std::string bits_of(Extended x) {
    std::uint64_t significand;
    std::uint16_t sign_exponent;
    std::memcpy(&significand, &x, sizeof significand);
    std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&x) + sizeof significand, sizeof sign_exponent);
    char text[40];
    std::snprintf(text, sizeof text, "%04x:%016llx", sign_exponent, static_cast<unsigned long long>(significand));
    return text;
}

// Compares every number with both separators; names the first few that differ instead of
// flooding the log.
void expect_as_to_chars(const std::vector<Extended>& numbers) {
    int differing = 0;
    for (const Extended x : numbers) {
        for (const char separator : {'.', ','}) {
            const std::string want = reference_text(x, separator), got = written(x, separator);
            if (want == got) continue;
            if (++differing <= 5) ADD_FAILURE() << bits_of(x) << ": to_chars " << want << ", written " << got;
        }
    }
    EXPECT_EQ(differing, 0) << "of " << numbers.size() << " numbers";
}

// Each number and its neighbours one step up and down, both signs.
std::vector<Extended> with_neighbours(const std::vector<Extended>& numbers) {
    std::vector<Extended> out;
    constexpr Extended inf = std::numeric_limits<Extended>::infinity();
    for (const Extended x : numbers) {
        for (const Extended y : {x, std::nextafter(x, inf), std::nextafter(x, -inf)}) {
            out.push_back(y);
            out.push_back(-y);
        }
    }
    return out;
}

// x = K 2^-t with K odd: its digits are those of K 5^t. With K 5^t of exactly 22 digits, the 22nd
// is a 5 with nothing after it: the rounding to 21 digits is a tie. That happens for t = 3 ... 31
// (K below 2^64).
std::vector<Extended> ties(std::mt19937_64& rng, int per_exponent) {
    std::vector<Extended> out;
    u128 ten_21 = 1;
    for (int i = 0; i < 21; ++i) ten_21 *= 10;
    const u128 ten_22 = ten_21 * 10;
    u128 five = 1;
    for (int t = 1; t <= 31; ++t) {
        five *= 5;
        const u128 low = (ten_21 + five - 1) / five, high = (ten_22 - 1) / five;
        const u128 top = std::min<u128>(high, std::numeric_limits<std::uint64_t>::max());
        if (t < 3) continue;
        for (int i = 0; i < per_exponent; ++i) {
            u128 K = low + static_cast<u128>(rng()) % (top - low + 1);
            if (K % 2 == 0) K = K + 1 <= top ? K + 1 : K - 1;
            out.push_back(std::ldexp(static_cast<Extended>(static_cast<std::uint64_t>(K)), -t));
        }
    }
    return out;
}

TEST(ExactDigits, TextsOfChosenNumbers) {
    const struct {
        Extended x;
        char separator;
        const char* text;
    } cases[] = {
        {0.0L, '.', "0.00000000000000000000e+00"},
        {-0.0L, ',', "-0,00000000000000000000e+00"},
        {1.0L, '.', "1.00000000000000000000e+00"},
        {-0.25L, ',', "-2,50000000000000000000e-01"},
        {1.0L / 3, '.', "3.33333333333333333342e-01"},
        {180.0L, '.', "1.80000000000000000000e+02"},
        {1e20L, '.', "1.00000000000000000000e+20"},
        {1e21L, '.', "1.00000000000000000000e+21"},
        {1e-40L, '.', "9.99999999999999999986e-41"},
        // Ties, rounded to the even digit: 1e18 + 1/8 and + 3/8, 2^-31 = 4.656612873077392578125e-10.
        {1e18L + 0.125L, '.', "1.00000000000000000012e+18"},
        {1e18L + 0.375L, '.', "1.00000000000000000038e+18"},
        {0x1p-31L, '.', "4.65661287307739257812e-10"},
        {-0x1p-31L, '.', "-4.65661287307739257812e-10"},
        // One step (2^-94) above that tie rounds up.
        {std::nextafter(0x1p-31L, 1.0L), '.', "4.65661287307739257863e-10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(written(c.x, c.separator), c.text);
        EXPECT_EQ(exact_text(c.x, c.separator), c.text);
    }
}

TEST(ExactDigits, TiesAndTheirNeighbours) {
    std::mt19937_64 rng(2718);
    expect_as_to_chars(with_neighbours(ties(rng, 2000)));
}

TEST(ExactDigits, PowersOfTenAndTwo) {
    std::vector<Extended> numbers;
    // Every one around the fast range, beyond it every 97th (to_chars is slow on the very large).
    for (int j = -4951; j <= 4932; j += std::abs(j) <= 60 ? 1 : 97)
        numbers.push_back(std::strtold(("1e" + std::to_string(j)).c_str(), nullptr));
    for (int j = -16445; j <= 16383; j += std::abs(j) <= 200 ? 1 : 97) numbers.push_back(std::ldexp(1.0L, j));
    // Just below a power of ten, where the rounding carries into one digit more.
    for (int j = -45; j <= 40; ++j) {
        const Extended ten = std::strtold(("1e" + std::to_string(j)).c_str(), nullptr);
        Extended below = ten;
        for (int step = 0; step < 64; ++step) {
            below = std::nextafter(below, 0.0L);
            numbers.push_back(below);
        }
        numbers.push_back(std::strtold(("9.999999999999999999995e" + std::to_string(j)).c_str(), nullptr));
        numbers.push_back(std::strtold(("9.9999999999999999999949e" + std::to_string(j)).c_str(), nullptr));
    }
    expect_as_to_chars(with_neighbours(numbers));
}

TEST(ExactDigits, ExtremesZerosAndSpecials) {
    using limits = std::numeric_limits<Extended>;
    expect_as_to_chars(with_neighbours({
        0.0L,
        limits::max(),
        limits::min(),
        limits::denorm_min(),
        limits::epsilon(),
        0x1p-136L,
        0x1p-137L,
        0x1p69L,
        0x1p128L,
        0x1p127L,
        0x1p64L,
        1e21L,
        1e38L,
        1e-41L,
        1e-42L,
        5e20L,
        limits::infinity(),
    }));
    expect_as_to_chars({limits::quiet_NaN(), -limits::quiet_NaN(), limits::infinity(), -limits::infinity()});
}

// Any 80 bits: subnormals, infinities, NaNs and encodings without the integer bit included.
TEST(ExactDigits, RandomBitPatterns) {
    std::mt19937_64 rng(4711);
    std::vector<Extended> numbers;
    for (int i = 0; i < 200'000; ++i) numbers.push_back(from_bits(rng(), static_cast<std::uint16_t>(rng())));
    expect_as_to_chars(numbers);
}

// Numbers around every binary exponent of the fast range and a little beyond, random significands,
// and random whole numbers: as often short ones (few significant bits) as long ones.
TEST(ExactDigits, RandomNumbersOfEverySize) {
    std::mt19937_64 rng(1234);
    std::vector<Extended> numbers;
    for (int E = -160; E <= 160; ++E) {
        for (int i = 0; i < 3000; ++i) {
            std::uint64_t m = rng() | (std::uint64_t{1} << 63);
            if (i % 2 == 1) m &= ~std::uint64_t{0} << (rng() % 64);  // trailing zero bits
            numbers.push_back(from_bits(m, static_cast<std::uint16_t>((E + 16383) | (i % 4 == 0 ? 0x8000 : 0))));
        }
    }
    for (int i = 0; i < 100'000; ++i) {
        numbers.push_back(static_cast<Extended>(rng() >> (rng() % 64)));
        numbers.push_back(static_cast<Extended>(rng() % 1'000'000) / static_cast<Extended>(1 + rng() % 100'000));
    }
    expect_as_to_chars(numbers);
}

}  // namespace
