// Round (ties to even, int64 range) and the floating-point errors of the run-time.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "runtime/fp_error.h"
#include "runtime/round.h"

namespace {

struct RoundCase {
    const char* name;
    Extended x;
    std::int64_t expected;
};

// A tie goes to the even neighbour, so 142.5 falls to 142 and 143.5 rises to 144. The nextafter
// cases lie one step beside a tie and must go to the nearest integer instead.
TEST(Round, NearestWithTiesToEven) {
    // The cases near 2^62 need an Extended with at least 64 significant bits: 2^62 + 1.5 lies
    // between 2^62 + 1, which is odd, and 2^62 + 2. In a double the fraction would already be
    // lost.
    const RoundCase cases[] = {
        {"tie down to even", 142.5L, 142},
        {"tie up to even", 143.5L, 144},
        {"negative half", -0.5L, 0},
        {"negative tie", -1.5L, -2},
        {"negative tie to even above", -2.5L, -2},
        {"just below a tie", std::nextafter(0.5L, 0.0L), 0},
        {"just above a tie", std::nextafter(0.5L, 1.0L), 1},
        {"just below a negative tie", std::nextafter(-2.5L, 0.0L), -2},
        {"just beyond a negative tie", std::nextafter(-2.5L, -3.0L), -3},
        {"plain", 7.2L, 7},
        {"negative plain", -7.7L, -8},
        {"tie beyond double precision", 0x1p62L + 0.5L, std::int64_t{1} << 62},
        {"odd tie beyond double precision", 0x1p62L + 1.5L, (std::int64_t{1} << 62) + 2},
        {"smallest int64", -0x1p63L, std::numeric_limits<std::int64_t>::min()},
        {"largest int64 from below", 0x1p63L - 1.0L, std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Round(c.x), c.expected);
        // round_even returns an Extended, so the expected integer is converted. For -0.5 a result
        // of -0 would pass too, since -0 equals 0.
        EXPECT_EQ(round_even(c.x), static_cast<Extended>(c.expected));
    }
}

// The range applies to the rounded result, not to x: 2^63 - 0.5 is still below 2^63 but rounds up
// to it. NaN must end in the same Overflow, although every ordered comparison with it is false.
TEST(Round, OverflowsBeyondInt64) {
    const struct {
        const char* name;
        Extended x;
    } cases[] = {
        {"2^63", 0x1p63L},
        // 2^63 - 0.5 is a tie between an odd and an even neighbour: the even one, 2^63, is too big.
        {"tie rounding up to 2^63", 0x1p63L - 0.5L},
        {"below -2^63", -0x1p63L - 1.0L},
        {"huge", 1e300L},
        {"infinity", std::numeric_limits<Extended>::infinity()},
        {"NaN", std::numeric_limits<Extended>::quiet_NaN()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)Round(c.x);
            // Reached only when Round returns, so a missing exception fails the case.
            ADD_FAILURE() << "no error";
        } catch (const FloatError& e) {
            EXPECT_EQ(e.kind(), FloatErrorKind::Overflow);
        }
    }
    // Extended itself has no range limit.
    EXPECT_EQ(round_even(1e300L), 1e300L);
}

TEST(FloatError, GermanTexts) {
    EXPECT_STREQ(float_error_text(FloatErrorKind::DivideByZero), "Division durch Null");
    EXPECT_STREQ(float_error_text(FloatErrorKind::InvalidOperation), "Ung\u00FCltige Gleitkommaoperation");
    EXPECT_STREQ(float_error_text(FloatErrorKind::Overflow), "Gleitkomma\u00FCberlauf");
    EXPECT_STREQ(FloatError(FloatErrorKind::Overflow).what(), "Gleitkomma\u00FCberlauf");
}

// A zero divisor is told apart by the dividend: zero over zero is InvalidOperation, anything else
// here DivideByZero, whatever the signs of the zeros.
TEST(FloatError, CheckedDivision) {
    const Extended huge = std::numeric_limits<Extended>::max();
    // The largest Extended divided by 0.5 would be twice the largest, hence Overflow. The {} kinds
    // are placeholders that the loop does not read when fails is false.
    const struct {
        const char* name;
        Extended a, b;
        bool fails;
        FloatErrorKind kind;
    } cases[] = {
        {"x / 0", 1.0L, 0.0L, true, FloatErrorKind::DivideByZero},
        {"-x / -0", -3.0L, -0.0L, true, FloatErrorKind::DivideByZero},
        {"0 / 0", 0.0L, 0.0L, true, FloatErrorKind::InvalidOperation},
        {"-0 / 0", -0.0L, 0.0L, true, FloatErrorKind::InvalidOperation},
        {"quotient beyond the range", huge, 0.5L, true, FloatErrorKind::Overflow},
        {"plain quotient", 1.0L, 4.0L, false, {}},
        {"0 / x", 0.0L, 7.0L, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.fails) {
            // The check may not alter a good quotient, so it must equal the plain division
            // exactly.
            EXPECT_EQ(checked_div(c.a, c.b), c.a / c.b);
            continue;
        }
        try {
            (void)checked_div(c.a, c.b);
            ADD_FAILURE() << "no error";
        } catch (const FloatError& e) {
            EXPECT_EQ(e.kind(), c.kind);
        }
    }
}

}  // namespace
