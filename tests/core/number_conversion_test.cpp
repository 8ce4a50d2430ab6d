// The text-to-number conversion of the entry fields: its grammar, overflow and underflow.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "runtime/number_conversion.h"
#include "testing/extended_match.h"

namespace {

// One row of the grammar table. A row that leaves out the last member expects no underflow, and
// the 0 given as value in the BadSyntax and Overflow rows only fills the place.
struct ConversionCase {
    const char* name;
    const char* text;
    ConversionStatus status;
    Extended value;          // compared only with Ok
    bool underflow = false;  // compared only with Ok
};

constexpr auto Ok = ConversionStatus::Ok;
constexpr auto Bad = ConversionStatus::BadSyntax;
constexpr auto Over = ConversionStatus::Overflow;

TEST(NumberConversion, Grammar) {
    // The rows near the ends of the range lean on the 80-bit format. Its smallest subnormal is
    // about 3.6e-4951, so 1e-4951 lies below half of it and rounds to 0 with the underflow flag,
    // while 1e-4940 is still held and raises no flag. A mantissa of zero is no underflow, however
    // small the exponent. 9999e4929 is 9.999e4932, above the largest value of about 1.19e4932,
    // though its written exponent alone would fit.
    const ConversionCase cases[] = {
        {"integer", "5", Ok, 5.0L},
        {"plus sign", "+5", Ok, 5.0L},
        {"minus sign", "-2.5", Ok, -2.5L},
        {"fraction", "0.25", Ok, 0.25L},
        {"leading point", ".5", Ok, 0.5L},
        {"trailing point", "5.", Ok, 5.0L},
        {"exponent", "2.5e-1", Ok, 0.25L},
        {"capital exponent with sign", "1E+3", Ok, 1000.0L},
        {"leading blanks", "   0.5", Ok, 0.5L},
        {"blanks before sign", "  -1", Ok, -1.0L},
        {"lone point reads 0", ".", Ok, 0.0L},
        {"exponent without mantissa reads 0", "E5", Ok, 0.0L},
        {"signed lone point", "+.", Ok, 0.0L},
        {"point with exponent", ".e7", Ok, 0.0L},
        {"many digits", "0.333333333333333333333333333333", Ok, 1.0L / 3},
        {"upper limit", "1e10", Ok, 1.0e10L},
        {"below Extended rounds to 0", "1e-5000", Ok, 0.0L, true},
        {"half the smallest subnormal rounds to 0", "1e-4951", Ok, 0.0L, true},
        {"zero written with a tiny exponent", "0.000e-5000", Ok, 0.0L, false},
        {"subnormal", "1e-4940", Ok, 1e-4940L},
        {"huge exponent of zero", "0e999999999999999999", Ok, 0.0L},
        {"empty", "", Bad, 0},
        {"blanks only", "   ", Bad, 0},
        {"sign alone", "+", Bad, 0},
        {"blanks and sign", "  -", Bad, 0},
        {"trailing blank", "0.5 ", Bad, 0},
        {"tab is not skipped", "\t1", Bad, 0},
        {"second point", "1.2.3", Bad, 0},
        {"comma", "0,5", Bad, 0},
        {"letters", "abc", Bad, 0},
        {"exponent without digits", "1e", Bad, 0},
        {"exponent sign without digits", "1e+", Bad, 0},
        {"stray character after exponent", "1e5x", Bad, 0},
        {"two signs", "+-1", Bad, 0},
        {"sign after blanks and digits", "1-", Bad, 0},
        {"blank inside", "1 0", Bad, 0},
        {"fraction mark", "1/4", Bad, 0},
        {"hexadecimal", "0x10", Bad, 0},
        {"infinity", "inf", Bad, 0},
        {"nan", "nan", Bad, 0},
        {"point in exponent", "1e1.5", Bad, 0},
        {"overflow", "1e5000", Over, 0},
        {"negative overflow", "-1e5000", Over, 0},
        {"overflow by digits", "9999e4929", Over, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Conversion r = str_to_extended(c.text);
        EXPECT_EQ(r.status, c.status);
        // Both sides are tested because a wrong status has already failed above without ending the
        // loop; the value and flag would then add only noise.
        if (c.status == Ok && r.status == Ok) {
            EXPECT_TRUE(extended_identical(r.value, c.value));
            EXPECT_EQ(r.underflow, c.underflow);
        }
    }
}

// The conversion rounds correctly at full Extended precision: a shown value reads back to itself.
TEST(NumberConversion, ReadsBackEveryDigit) {
    // The compiler's rounding of the same digits as a long double literal is the yardstick, so
    // equality is exact and no tolerance applies.
    EXPECT_EQ(str_to_extended("0.1").value, 0.1L);
    EXPECT_EQ(str_to_extended("3.141592653589793238462643383279502884").value, 3.141592653589793238462643383279502884L);
    // The text is cut off just below the largest finite value, by less than half a unit in its
    // last place, so it must round up to that value and not overflow.
    EXPECT_EQ(str_to_extended("1.18973149535723176502e+4932").value, std::numeric_limits<Extended>::max());
}

}  // namespace
