// Format: the number texts of the lists, fields and messages, independent of the C locale.
#include <clocale>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/format.h"
#include "runtime/number_conversion.h"

namespace {

// Each row pairs a format, a number and a decimal separator with the exact text wanted. One loop
// runs the whole table twice: under the process's starting locale, and again after the locale test
// has switched the C locale, looking for one with a decimal comma. Separate tests cover refused
// format strings and plain integers. The C locale is process-wide, so the last test saves it first
// and puts it back at the end.
struct FormatCase {
    const char* name;
    const char* format;
    // The rows reach 1e4000 and 2^-16445, far outside the range of a double, so the literals need
    // their L suffix.
    Extended x;
    char sep;
    // Compared in full, leading blanks included; a negative zero is expected without a minus sign.
    const char* expected;
};

// The tie rows use exact binary fractions, so the halfway case is real: 1.03125 lies midway
// between 1.0312 and 1.0313 and goes to the even 2, while 1.09375 goes up to 1.0938.
const std::vector<FormatCase>& format_cases() {
    static const std::vector<FormatCase> cases = {
        // "%.5e": five significant digits, "E", sign, at least three exponent digits.
        {"e5 plain", "%.5e", 2.5L, '.', "2.5000E+000"},
        {"e5 negative", "%.5e", -1234.5L, '.', "-1.2345E+003"},
        {"e5 half", "%.5e", 0.5L, '.', "5.0000E-001"},
        {"e5 zero", "%.5e", 0.0L, '.', "0.0000E+000"},
        {"e5 negative zero", "%.5e", -0.0L, '.', "0.0000E+000"},
        {"e5 comma", "%.5e", 0.5L, ',', "5,0000E-001"},
        {"e5 comma negative", "%.5e", -2469.0L / 2, ',', "-1,2345E+003"},
        {"e5 three-digit exponent", "%.5e", 1e-300L, '.', "1.0000E-300"},
        {"e5 four-digit exponent", "%.5e", 1e4000L, '.', "1.0000E+4000"},
        {"e5 smallest subnormal", "%.5e", 0x1p-16445L, '.', "3.6452E-4951"},
        {"e5 carry into next exponent", "%.5e", 9.99995L, '.', "1.0000E+001"},  // stored just above
        {"e5 just below carry", "%.5e", 9.99994L, '.', "9.9999E+000"},
        {"e5 exact tie carries to even", "%.5e", 99999.5L, '.', "1.0000E+005"},
        {"e5 exact tie stays even", "%.5e", 1.03125L, '.', "1.0312E+000"},
        {"e5 exact tie rounds up to even", "%.5e", 1.09375L, '.', "1.0938E+000"},
        {"e5 negative exact tie", "%.5e", -1.03125L, ',', "-1,0312E+000"},
        // "%.2e": two significant digits.
        {"e2 lower limit", "%.2e", -1.0E10L, '.', "-1.0E+010"},
        {"e2 upper limit", "%.2e", 1.0E10L, '.', "1.0E+010"},
        {"e2 comma", "%.2e", 1.0E10L, ',', "1,0E+010"},
        {"e2 tie to even down", "%.2e", 0.125L, '.', "1.2E-001"},
        {"e2 tie to even up", "%.2e", 0.375L, '.', "3.8E-001"},
        {"e2 carry", "%.2e", 9.96L, '.', "1.0E+001"},
        {"e2 negative zero", "%.2e", -0.0L, '.', "0.0E+000"},
        // "%.5f": five decimals.
        {"f5 quarter", "%.5f", 0.25L, '.', "0.25000"},
        {"f5 comma", "%.5f", 0.25L, ',', "0,25000"},
        {"f5 third", "%.5f", 1.0L / 3, '.', "0.33333"},
        {"f5 one", "%.5f", 1.0L, ',', "1,00000"},
        {"f5 tie stays even", "%.5f", 0.015625L, '.', "0.01562"},
        {"f5 tie rounds up to even", "%.5f", 0.046875L, '.', "0.04688"},
        {"f5 carry", "%.5f", 0.999996L, '.', "1.00000"},
        {"f5 large", "%.5f", 1e20L, '.', "100000000000000000000.00000"},
        {"f5 negative zero", "%.5f", -0.0L, '.', "0.00000"},
        // "%8.3f": three decimals right-aligned in at least eight characters.
        {"f8.3 ninety", "%8.3f", 90.0L, '.', "  90.000"},
        {"f8.3 negative", "%8.3f", -45.0L, '.', " -45.000"},
        {"f8.3 full width", "%8.3f", -180.0L, '.', "-180.000"},
        {"f8.3 zero", "%8.3f", 0.0L, '.', "   0.000"},
        {"f8.3 negative zero", "%8.3f", -0.0L, '.', "   0.000"},
        {"f8.3 comma", "%8.3f", 26.565051177077989L, ',', "  26,565"},
        {"f8.3 wider than eight", "%8.3f", 123456.789L, '.', "123456.789"},
        {"f8.3 tie stays even", "%8.3f", 0.0625L, '.', "   0.062"},
        {"f8.3 tie rounds up to even", "%8.3f", 0.1875L, '.', "   0.188"},
        {"f8.3 carry widens", "%8.3f", 9999.9996L, '.', "10000.000"},
    };
    return cases;
}

// EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the trace names the row
// that failed.
void expect_format_cases() {
    for (const auto& c : format_cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Format(c.format, c.x, c.sep), c.expected);
    }
}

TEST(Format, Texts) { expect_format_cases(); }

// "%.4e" differs from an accepted format only in its precision and "%8.3f " only by a trailing
// blank, so a prefix match would not pass.
TEST(Format, RefusesOtherFormats) {
    for (const char* f : {"%d", "%.5g", "%.4e", "", "%8.3f "}) {
        SCOPED_TRACE(f);
        EXPECT_THROW((void)Format(f, 1.0L), std::invalid_argument);
    }
}

TEST(Format, IntToStr) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(20), "20");
    EXPECT_EQ(IntToStr(-7), "-7");
    EXPECT_EQ(IntToStr(1234567), "1234567");
}

// Qt calls setlocale(LC_ALL, "") at start-up; under a German locale snprintf and strtold would
// use a comma. Format and the number conversion must not notice.
TEST(Format, IgnoresTheCLocale) {
    // A null name only queries the locale. The text is copied because later setlocale calls may
    // overwrite it.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    // Installed locales and their spellings differ between systems; a name that is not available
    // returns null and leaves the locale as it was. The empty name takes the environment's
    // setting.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "ru_RU.UTF-8", ""}) {
        chosen = std::setlocale(LC_ALL, name);
        if (chosen != nullptr && std::localeconv()->decimal_point[0] == ',') break;
    }
    // If no name gave a comma, chosen holds the result of the last attempt, which may be null.
    RecordProperty("c_locale", chosen ? chosen : "(none)");
    // Shows in the report whether the run really had a decimal comma in force.
    RecordProperty("c_decimal_point", std::localeconv()->decimal_point);

    expect_format_cases();
    const Conversion c = str_to_extended("0.5");
    EXPECT_EQ(c.status, ConversionStatus::Ok);
    EXPECT_EQ(c.value, 0.5L);
    EXPECT_EQ(str_to_extended("0,5").status, ConversionStatus::BadSyntax);

    // Failed EXPECTs carry on to this line; a failed ASSERT above it would return early and leave
    // the changed locale to later tests.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
