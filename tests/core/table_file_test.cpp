// Point-table files: a saved table of every mode loads back bit for bit, which rows a file holds,
// the forms a file may take, every fault with its line, the words of each fault, and the example
// file of the documentation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "fourier/coefficients.h"
#include "model/file_access.h"
#include "model/table_file.h"
#include "runtime/format.h"
#include "runtime/number_conversion.h"
#include "signal/check.h"
#include "testing/extended_match.h"
#include "testing/tables.h"
#include "testing/typed_entries.h"

// Readable failures: the kind and its data.
inline void PrintTo(const TableFileFault& f, std::ostream* os) {
    static const char* const faults[] = {
        "NotUtf8",        "ModeLineMalformed", "ModeOutOfRange",   "ModeLineMisplaced", "NotTwoNumbers",
        "NumberRejected", "ZeroDenominator",   "FirstTimeNotZero", "TooManyRows",       "NoRows"};
    *os << faults[static_cast<int>(f.fault)] << " at line " << f.line << " \"" << f.text << "\""
        << (f.is_time ? " (time)" : "");
    if (f.fault == FileFault::NumberRejected) PrintTo(f.rejection, os);
}

namespace {

// A fault with its data; the text, column and rejection only where the kind has them.
TableFileFault at(FileFault fault, int line, std::string text = {}, bool is_time = false,
                  EntryRejection rejection = {}) {
    return {fault, line, std::move(text), is_time, std::move(rejection)};
}

// The 80 bits of an x87 Extended: 0 and -0 differ, the padding does not count.
bool same_bits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

void expect_same_table(const CalcState& actual, const CalcState& expected) {
    for (int i = 0; i < point_count; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_TRUE(same_bits(actual.t_T[i], expected.t_T[i]))
            << testing_ext::extended_text(actual.t_T[i]) << " != " << testing_ext::extended_text(expected.t_T[i]);
        EXPECT_TRUE(same_bits(actual.U_t[i], expected.U_t[i]))
            << testing_ext::extended_text(actual.U_t[i]) << " != " << testing_ext::extended_text(expected.U_t[i]);
    }
}

// A state away from the start in everything a load replaces.
CalcState used_state() {
    CalcState s = table(3, {{0, 7}, {0.1L, 8}, {0.2L, 9}, {0.25L, 10}});
    s.last_point = 3;
    return s;
}

// Saves, reads and loads into a used state.
CalcState saved_and_loaded(const CalcState& saved) {
    const TableFileReading reading = read_table_text(table_file_text(saved));
    EXPECT_TRUE(reading.accepted()) << ::testing::PrintToString(*reading.fault);
    CalcState loaded = used_state();
    load_table(loaded, reading.table);
    return loaded;
}

// Twelve rows of hard numbers within the ranges of a mode whose entered part ends at L: thirds,
// the smallest subnormal and a larger one, the smallest normal, -0, the largest value below the
// limit and the limits themselves.
Rows hard_rows(Extended L) {
    const Extended tiny = std::numeric_limits<Extended>::denorm_min();
    const Extended smallest_normal = std::numeric_limits<Extended>::min();
    return {{0, 1.0L / 3},
            {tiny, -1.0L / 3},
            {1e-10L, 1e-10L},
            {smallest_normal, tiny},
            {-0.0L, -0.0L},
            {L / 3, -tiny * 12345},
            {L / 3 * 2, 1e10L},
            {std::nextafter(L, 0.0L), -1e10L},
            {L, std::nextafter(1e10L, 0.0L)},
            {L * 0.1L, smallest_normal},
            {L * 0.7L, pi_ext},
            {L, -2.0L / 3 * 1e-300L}};
}

TEST(TableFile, EveryModeLoadsBackBitForBit) {
    for (int mode = 0; mode < mode_count; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const CalcState saved = table(mode, hard_rows(t_limit_of(mode)));
        const CalcState loaded = saved_and_loaded(saved);
        EXPECT_EQ(loaded.symm_mode, mode);
        EXPECT_EQ(loaded.t_limit(), t_limit_of(mode));
        EXPECT_EQ(loaded.last_point, 0);  // set by the check the window runs next
        expect_same_table(loaded, saved);
    }
}

// The rows a file holds end with the last row whose time or value is not +0, whatever last_point
// says; what follows is empty and is empty again after the load.
TEST(TableFile, RowsUpToTheLastOneInUse) {
    struct Case {
        const char* name;
        Rows rows;
        int last_point;
        int written;
    };
    const Case cases[] = {
        {"a cleared table is row 0", {}, 0, 1},
        {"only a value in row 0", {{0, 5}}, 0, 1},
        {"rows typed after the last check", {{0, 1}, {0.2L, 1}, {0.4L, 2}, {0.6L, 3}}, 1, 4},
        {"empty rows up to last_point are not written", {{0, 1}, {0.5L, 1}, {1, 1}}, 8, 3},
        {"a row with time 0 and a value counts", {{0, 1}, {0.5L, 1}, {0, 0}, {0, -2}}, 1, 4},
        {"a gap inside the table is kept", {{0, 1}, {0, 0}, {0.5L, 2}}, 2, 3},
        {"-0 is not an empty field", {{0, 1}, {0.5L, 1}, {0, 0}, {-0.0L, 0}}, 1, 4},
        {"a value of -0 counts too", {{0, 1}, {0, -0.0L}}, 0, 2},
        {"all twelve", Rows(point_count, {0, 1}), 11, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CalcState saved = table(0, c.rows, c.last_point);
        EXPECT_EQ(rows_in_use(saved), c.written);
        const TableFileReading reading = read_table_text(table_file_text(saved));
        ASSERT_TRUE(reading.accepted());
        EXPECT_EQ(static_cast<int>(reading.table.rows.size()), c.written);
        CalcState loaded = used_state();
        load_table(loaded, reading.table);
        expect_same_table(loaded, saved);
    }
}

TEST(TableFile, TextOfASavedTable) {
    const CalcState saved =
        table(1, {{0, 1}, {1.0L / 3, -0.0L}, {0.5L, 3 * std::numeric_limits<Extended>::denorm_min()}});
    EXPECT_EQ(table_file_text(saved),
              "# OBERTON Punkttabelle\n"
              "# Symmetrie 1: gerade Funktion\n"
              "# Je Zeile ein Punkt: t/T;U(t)\n"
              "Symmetrie;1\n"
              "0;1\n"
              "0.33333333333333333334;-0\n"
              "0.5;1e-4950\n");
}

// The exact reading of a saved number: the text an entry field would be given, read by the entry
// rules as a time (under the widest time limit) or as a value.
std::optional<Extended> read_as_typed(const std::string& text, bool is_time) {
    const EntryResult result = evaluate_entry(text, is_time, 1.0L);
    if (!result.accepted()) return std::nullopt;
    return result.value;
}

// The digits of a number text's mantissa from its first nonzero one to its last.
int significant_digits(const std::string& text) {
    std::string digits;
    for (const char c : text.substr(0, text.find('e')))
        if (c >= '0' && c <= '9') digits += c;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 1;
    return static_cast<int>(digits.find_last_not_of('0') - first + 1);
}

// Each saved number is the shortest text that gives back its 80 bits through the entry rules:
// every kind of value the fields can hold, from the subnormals to the ends of the ranges.
TEST(SavedNumbers, ShortestTextReadsBackBitForBit) {
    const Extended tiny = std::numeric_limits<Extended>::denorm_min();
    const Extended smallest_normal = std::numeric_limits<Extended>::min();
    struct Case {
        const char* name;
        Extended x;
        bool is_time;
        const char* text;  // nullptr: only that it reads back (and has at most 21 digits)
    };
    const Case cases[] = {
        {"zero", 0.0L, true, "0"},
        {"negative zero", -0.0L, false, "-0"},
        {"negative zero time", -0.0L, true, "-0"},
        {"a half", 0.5L, true, "0.5"},
        {"a quarter", 0.25L, true, "0.25"},
        {"one", 1.0L, true, "1"},
        {"a third", 1.0L / 3, true, "0.33333333333333333334"},
        {"two thirds, negative", -2.0L / 3, false, "-0.6666666666666666667"},
        {"a tenth is not the double's", 0.1L, true, "0.1"},
        {"the double nearest a tenth needs its digits", static_cast<Extended>(0.1), true, "0.10000000000000000555"},
        {"pi", pi_ext, false, "3.1415926535897932385"},
        {"the upper value limit", 1e10L, false, "1e+10"},
        {"the lower value limit", -1e10L, false, "-1e+10"},
        {"just below the upper limit", std::nextafter(1e10L, 0.0L), false, nullptr},
        {"just above the lower limit", std::nextafter(-1e10L, 0.0L), false, nullptr},
        {"just below t/T = 1", std::nextafter(1.0L, 0.0L), true, "0.99999999999999999995"},
        {"just below t/T = 1/4", std::nextafter(0.25L, 0.0L), true, nullptr},
        {"the smallest subnormal", tiny, true, "4e-4951"},
        {"the smallest subnormal, negative", -tiny, false, "-4e-4951"},
        {"three subnormal steps", 3 * tiny, false, "1e-4950"},
        {"a subnormal with its digits", tiny * 123456789, false, nullptr},
        {"the largest subnormal", std::nextafter(smallest_normal, 0.0L), true, nullptr},
        {"the smallest normal", smallest_normal, false, "3.3621031431120935063e-4932"},
        {"a small power of ten", 1e-4000L, true, "1e-4000"},
        {"a small number with all its digits", -1.0L / 3 * 1e-4000L, false, nullptr},
        {"a whole number", 123456789.0L, false, "123456789"},
        {"a million million is a value's order", 1e9L + 0.5L, false, "1000000000.5"},
        {"a small fixed-point number", 0.001L, true, "0.001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = shortest_text(c.x);
        if (c.text != nullptr) {
            EXPECT_EQ(text, c.text);
        }
        const std::optional<Extended> back = read_as_typed(text, c.is_time);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_TRUE(same_bits(*back, c.x)) << text << " reads as " << testing_ext::extended_text(*back);
        EXPECT_LE(significant_digits(text), 21) << text;
    }
    // A whole number beyond the fields' ranges: to_chars' plain form would write all 24 digits of
    // the integer.
    const Extended whole = -312830837809875353862144.0L;
    EXPECT_EQ(shortest_text(whole), "-3.1283083780987535386e+23");
    EXPECT_TRUE(same_bits(str_to_extended(shortest_text(whole)).value, whole));
}

// An Extended from random bits: any sign, biased exponent and significand, the integer bit set
// exactly where the exponent says the number is normal. Infinities and NaNs are left out.
Extended random_extended(std::mt19937_64& bits) {
    std::uint64_t significand = bits();
    std::uint16_t sign_and_exponent = static_cast<std::uint16_t>(bits() % 0x7FFF);  // not all ones
    if (bits() % 2 == 1) sign_and_exponent |= 0x8000;
    const bool normal = (sign_and_exponent & 0x7FFF) != 0;
    significand = normal ? significand | (std::uint64_t{1} << 63) : significand & ~(std::uint64_t{1} << 63);
    Extended x = 0;
    std::memcpy(&x, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &sign_and_exponent, 2);
    return x;
}

// Random numbers of every size and every kind read back bit for bit from their shortest text, and
// one significant digit less reads as another number; random tables within the ranges of each mode
// load back bit for bit.
TEST(SavedNumbers, RandomNumbersAndTablesRoundTrip) {
    std::mt19937_64 bits(20261214);
    for (int n = 0; n < 20000; ++n) {
        const Extended x = random_extended(bits);
        const std::string text = shortest_text(x);
        const Conversion back = str_to_extended(text);
        ASSERT_EQ(back.status, ConversionStatus::Ok) << text;
        ASSERT_TRUE(same_bits(back.value, x)) << text << " reads as " << testing_ext::extended_text(back.value);
        const int digits = significant_digits(text);
        ASSERT_LE(digits, 21) << text << " for " << testing_ext::extended_text(x);
        if (digits > 1) {
            char shorter[64];
            const auto r =
                std::to_chars(shorter, shorter + sizeof shorter, x, std::chars_format::scientific, digits - 2);
            const std::string fewer(shorter, r.ptr);
            EXPECT_FALSE(same_bits(str_to_extended(fewer).value, x)) << fewer << " would do for " << text;
        }
    }
    for (int n = 0; n < 500; ++n) {
        const int mode = static_cast<int>(bits() % mode_count);
        const Extended L = t_limit_of(mode);
        std::uniform_real_distribution<double> unit(0, 1);
        Rows rows{{0, 0}};
        for (int i = 0; i < point_count; ++i) {
            // Times in [0, L] and values in the whole range, some of them at the subnormal end.
            const Extended scale = std::ldexp(1.0L, -static_cast<int>(bits() % 16450));
            const Extended t = L * static_cast<Extended>(unit(bits)) * (i % 3 == 0 ? scale : 1.0L);
            const Extended U = 1e10L * (2 * static_cast<Extended>(unit(bits)) - 1) * (i % 2 == 0 ? scale : 1.0L);
            if (i == 0)
                rows[0].second = U;
            else
                rows.push_back({t, U});
        }
        SCOPED_TRACE("mode " + std::to_string(mode) + ", table " + std::to_string(n));
        const CalcState saved = table(mode, rows);
        expect_same_table(saved_and_loaded(saved), saved);
        if (::testing::Test::HasFailure()) break;
    }
}

// The forms a good file may take, each with the mode and rows it gives.
TEST(TableFile, GoodFiles) {
    struct Case {
        const char* name;
        std::string text;
        int mode;
        Rows rows;
    };
    const Case cases[] = {
        {"no mode line is mode 0", "0;1\n1;1\n", 0, {{0, 1}, {1, 1}}},
        {"comments and blank lines anywhere",
         "# a\n\nSymmetrie;2\n  # b\n0;1\n\t\n# c\n0,25;1\n#\n",
         2,
         {{0, 1}, {0.25L, 1}}},
        {"CRLF line ends", "Symmetrie;1\r\n0;1\r\n0,5;2\r\n", 1, {{0, 1}, {0.5L, 2}}},
        {"no line end after the last row", "0;1\n1;2", 0, {{0, 1}, {1, 2}}},
        {"a byte order mark first", "\xEF\xBB\xBFSymmetrie;4\n0;0\n0.5;0\n", 4, {{0, 0}, {0.5L, 0}}},
        {"tab between the numbers", "0\t-1,5\n1/2\t3\n", 0, {{0, -1.5L}, {0.5L, 3}}},
        {"blanks between the numbers", "  0   2,5e1  \n0,75 1:4\n", 0, {{0, 25}, {0.75L, 0.25L}}},
        {"blanks around the semicolon", "0 ; 1\n0.5\t;\t2\n", 0, {{0, 1}, {0.5L, 2}}},
        {"mode line in another case with blanks", "SYMMETRIE 8\n0;1\n0.5;1\n", 8, {{0, 1}, {0.5L, 1}}},
        {"mode with a leading zero", "Symmetrie;07\n0;1\n", 7, {{0, 1}}},
        {"row 0 at time -0", "-0;1\n", 0, {{-0.0L, 1}}},
        {"row 0 at a time that underflows to 0", "1e-5000;1\n", 0, {{0, 1}}},
        {"twelve rows",
         std::string("0;0\n") +
             [] {
                 std::string rows;
                 for (int i = 1; i < point_count; ++i) rows += std::to_string(i) + "/11;" + std::to_string(i) + "\n";
                 return rows;
             }(),
         0,
         [] {
             Rows rows{{0, 0}};
             for (int i = 1; i < point_count; ++i) rows.push_back({Extended(i) / 11, Extended(i)});
             return rows;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableFileReading reading = read_table_text(c.text);
        ASSERT_TRUE(reading.accepted()) << ::testing::PrintToString(*reading.fault);
        EXPECT_EQ(reading.table.symm_mode, c.mode);
        ASSERT_EQ(reading.table.rows.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_TRUE(same_bits(reading.table.rows[i].first, c.rows[i].first)) << "time of row " << i;
            EXPECT_TRUE(same_bits(reading.table.rows[i].second, c.rows[i].second)) << "value of row " << i;
        }
    }
}

// Every kind of fault, each with the line it names (every line of the file counted) and its data.
TEST(TableFile, EveryFaultWithItsLine) {
    using enum FileFault;
    struct Case {
        const char* name;
        std::string text;
        TableFileFault expected;
    };
    const std::string twelve_rows = [] {
        std::string rows = "0;0\n";
        for (int i = 1; i < point_count; ++i) rows += "0," + std::to_string(i) + ";1\n";
        return rows;
    }();
    const Case cases[] = {
        {"a stray byte", "0;1\n# \xFF\n1;1\n", at(NotUtf8, 2)},
        {"Latin-1 text",
         "# Gr\xF6\xDF"
         "e\n",
         at(NotUtf8, 1)},
        {"an overlong form", "0;1\n\n0;\xC0\xB1\n", at(NotUtf8, 3)},
        {"an overlong form of three bytes", "# \xE0\x80\xAF\n", at(NotUtf8, 1)},
        {"a surrogate", "0;1\n\xED\xA0\x80\n", at(NotUtf8, 2)},
        {"cut in the middle of a character", "0;1\n# \xE2\x82", at(NotUtf8, 2)},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", at(NotUtf8, 1)},
        {"mode line without a number", "# x\nSymmetrie\n0;1\n", at(ModeLineMalformed, 2, "Symmetrie")},
        {"mode line with a colon", "Symmetrie: 2\n0;1\n", at(ModeLineMalformed, 1, "Symmetrie: 2")},
        {"mode not whole", "Symmetrie;2.0\n", at(ModeLineMalformed, 1, "Symmetrie;2.0")},
        {"mode line with a third field", "Symmetrie;2;3\n", at(ModeLineMalformed, 1, "Symmetrie;2;3")},
        {"a longer word", "Symmetrieachse;2\n", at(ModeLineMalformed, 1, "Symmetrieachse;2")},
        {"mode 9", "\nSymmetrie;9\n0;1\n", at(ModeOutOfRange, 2, "Symmetrie;9")},
        {"mode -1", "Symmetrie;-1\n", at(ModeOutOfRange, 1, "Symmetrie;-1")},
        {"a mode of many digits", "Symmetrie;100000000000000000000003\n",
         at(ModeOutOfRange, 1, "Symmetrie;100000000000000000000003")},
        {"mode line after a row", "0;1\nSymmetrie;1\n", at(ModeLineMisplaced, 2, "Symmetrie;1")},
        {"a second mode line", "Symmetrie;1\n# x\nSymmetrie;1\n0;1\n", at(ModeLineMisplaced, 3, "Symmetrie;1")},
        {"one number", "0;1\n0,5\n", at(NotTwoNumbers, 2, "0,5")},
        {"three numbers", "0;1\n0,5;1;2\n", at(NotTwoNumbers, 2, "0,5;1;2")},
        {"three numbers between blanks", "0 1 2\n", at(NotTwoNumbers, 1, "0 1 2")},
        {"an empty field", "0;1\n0,5;\n", at(NotTwoNumbers, 2, "0,5;")},
        {"an empty cell between tabs", "0;1\n\t1\n", at(NotTwoNumbers, 2, "1")},
        {"only a separator", "0;1\n;\n", at(NotTwoNumbers, 2, ";")},
        {"a comma and a blank between the numbers", "0;1\n0,5, 1\n",
         at(NumberRejected, 2, "0,5,", true, bad_characters(EntryPart::Whole, "0.5."))},
        {"bad characters in a time", "0;1\n0,5x;1\n",
         at(NumberRejected, 2, "0,5x", true, bad_characters(EntryPart::Whole, "0.5x"))},
        {"bad characters in a value", "0;1\r\n0,5;1e\r\n",
         at(NumberRejected, 2, "1e", false, bad_characters(EntryPart::Whole, "1e"))},
        {"a denominator that is no number", "0;1/1e5000\n",
         at(NumberRejected, 1, "1/1e5000", false, not_a_number(EntryPart::Denominator, "1/1e5000"))},
        {"a time beyond the file's mode", "Symmetrie;2\n0;1\n0,3;1\n",
         at(NumberRejected, 3, "0,3", true, time_out_of_range("0.3", 0.25L))},
        {"a negative time", "0;1\n-0,5;1\n", at(NumberRejected, 2, "-0,5", true, time_out_of_range("-0.5", 1))},
        {"a value beyond the range", "0;1\n1;2e10\n", at(NumberRejected, 2, "2e10", false, value_out_of_range("2e10"))},
        {"a comment after a row", "0;1 # start\n",
         at(NumberRejected, 1, "1 # start", false, bad_characters(EntryPart::Whole, "1 # start"))},
        {"a header row of words", "t/T;U(t)\n0;1\n",
         at(NumberRejected, 1, "t/T", true, bad_characters(EntryPart::Numerator, "t/T"))},
        {"a zero denominator in a value", "0;1\n0,5;1/0\n", at(ZeroDenominator, 2, "1/0", false)},
        {"zero over zero in a time", "0;1\n0:0;1\n", at(ZeroDenominator, 2, "0:0", true)},
        {"row 0 away from time 0", "# x\n0,1;1\n", at(FirstTimeNotZero, 2, "0,1", true)},
        {"row 0 at a tiny time", "1e-4000;1\n", at(FirstTimeNotZero, 1, "1e-4000", true)},
        {"a 13th row", "# x\n" + twelve_rows + "\n1;1\n", at(TooManyRows, 15, "1;1")},
        {"an empty file", "", at(NoRows, 0)},
        {"comments and a mode only", "# x\nSymmetrie;3\n\n", at(NoRows, 0)},
        // The first fault in the order of the lines counts, wherever a later one stands.
        {"the first of two faults", "0;1\n0,5;x\n\xFF\n", at(NotUtf8, 3)},
        {"the first of two row faults", "0,5;1\n0,5\n", at(FirstTimeNotZero, 1, "0,5", true)},
        {"the time before the value", "0;1\n2;x\n", at(NumberRejected, 2, "2", true, time_out_of_range("2", 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableFileReading reading = read_table_text(c.text);
        EXPECT_FALSE(reading.accepted());
        EXPECT_EQ(reading.fault, std::optional<TableFileFault>(c.expected));
    }
    // A character cut by the end of the text, whatever the memory after the text holds.
    const std::string_view cut("0;1\n# \xE2\x82\xAC", 8);
    EXPECT_EQ(read_table_text(cut).fault, std::optional<TableFileFault>(at(NotUtf8, 2)));
}

// The words of every fault, pinned here once. A rejected number is told in the words of the entry
// rules (with the limits in the user's separator), long texts are cut in what is shown.
TEST(TableFileMessageText, EveryFaultInItsExactWords) {
    using enum FileFault;
    struct Case {
        const char* name;
        TableFileFault fault;
        char sep;
        std::string expected;
    };
    const Case cases[] = {
        {"not UTF-8", at(NotUtf8, 4), '.',
         "Zeile 4: Hier steht ein Zeichen, das kein UTF-8 ist.\rEine Punkttabelle ist ein Text in UTF-8."},
        {"malformed mode line", at(ModeLineMalformed, 1, "Symmetrie: 2"), '.',
         "Zeile 1: „Symmetrie: 2“ ist keine gültige Symmetrie-Zeile.\r"
         "Sie lautet „Symmetrie;N“ mit einer ganzen Zahl N von 0 bis 8."},
        {"mode out of range", at(ModeOutOfRange, 2, "Symmetrie;9"), '.',
         "Zeile 2: Die Symmetrie in „Symmetrie;9“ gibt es nicht.\rN geht von 0 bis 8."},
        {"misplaced mode line", at(ModeLineMisplaced, 5, "Symmetrie;1"), '.',
         "Zeile 5: „Symmetrie;1“ steht an falscher Stelle.\r"
         "Die Symmetrie-Zeile darf nur einmal und nur vor dem ersten Punkt stehen."},
        {"not two numbers", at(NotTwoNumbers, 7, "0,5;1;2"), '.',
         "Zeile 7: „0,5;1;2“ ist kein Punkt.\r"
         "Ein Punkt sind zwei Zahlen, t/T und U(t), getrennt durch „;“, einen Tabulator oder Leerzeichen."},
        {"a tab and control characters shown readably", at(NotTwoNumbers, 3, "1\t2\t\x01\x1B\x7F"), '.',
         "Zeile 3: „1 2 ???“ ist kein Punkt.\r"
         "Ein Punkt sind zwei Zahlen, t/T und U(t), getrennt durch „;“, einen Tabulator oder Leerzeichen."},
        {"a long line cut after 40 characters", at(NotTwoNumbers, 3, std::string(30, 'x') + "äääääääääää;1;2"), '.',
         "Zeile 3: „" + std::string(30, 'x') +
             "ääääääääää...“ ist kein Punkt.\r"
             "Ein Punkt sind zwei Zahlen, t/T und U(t), getrennt durch „;“, einen Tabulator oder Leerzeichen."},
        {"rejected time", at(NumberRejected, 3, "0,3", true, time_out_of_range("0.3", 0.25L)), ',',
         "Zeile 3, Zeit t/T:\rIhre Eingabe   0.3   liegt ausserhalb des zulässigen Wertebereiches !\r"
         "           0.00000 <= Zahl <= 0,25000"},
        {"rejected value", at(NumberRejected, 9, "1e", false, bad_characters(EntryPart::Whole, "1e")), '.',
         "Zeile 9, Wert U(t):\rIhre Eingabe   1e\renthält unzulässige Zeichen !"},
        {"a long rejected number cut",
         at(NumberRejected, 1, "", false,
            EntryRejection{EntryFault::BadCharacters, EntryPart::Whole, std::string(50, '7') + "x"}),
         '.', "Zeile 1, Wert U(t):\rIhre Eingabe   " + std::string(40, '7') + "...\renthält unzulässige Zeichen !"},
        {"zero denominator", at(ZeroDenominator, 2, "1/0", false), '.',
         "Zeile 2, Wert U(t): Im Bruch „1/0“ ist der Nenner Null."},
        {"zero denominator of a time", at(ZeroDenominator, 6, "0:0", true), '.',
         "Zeile 6, Zeit t/T: Im Bruch „0:0“ ist der Nenner Null."},
        {"first time not zero", at(FirstTimeNotZero, 2, "0,1", true), '.',
         "Zeile 2: Der erste Punkt muss bei t/T = 0 liegen, hier steht „0,1“."},
        {"too many rows", at(TooManyRows, 15, "1;1"), '.',
         "Zeile 15: Hier beginnt der 13. Punkt.\rEine Tabelle hat höchstens 12 Punkte."},
        {"no rows", at(NoRows, 0), '.',
         "Die Datei enthält keinen Punkt.\rEin Punkt ist eine Zeile „t/T;U(t)“, der erste liegt bei t/T = 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(message_text(c.fault, c.sep), c.expected);
    }
}

// A load replaces the mode and the whole table, as choosing the mode and typing the rows would:
// the rows the file does not hold are empty, the time limit is the new mode's, last_point 0.
TEST(TableFile, LoadReplacesModeAndTable) {
    const TableFileReading reading = read_table_text("Symmetrie;1\n0;2\n0,5;2\n");
    ASSERT_TRUE(reading.accepted());
    CalcState loaded = table(0, Rows(point_count, {0.5L, 9}));
    loaded.last_point = 11;
    load_table(loaded, reading.table);
    expect_same_table(loaded, table(1, {{0, 2}, {0.5L, 2}}));
    EXPECT_EQ(loaded.symm_mode, 1);
    EXPECT_EQ(loaded.t_limit(), 0.5L);
    EXPECT_EQ(loaded.last_point, 0);
}

// The example of the documentation: a square wave entered as its first quarter under odd symmetry
// and odd half-period symmetry. It passes the check, and its series is the square wave's,
// b_n = 4 / (pi n) for odd n and nothing else.
TEST(TableFile, SquareWaveExample) {
    const FileReading file = read_file(OBERTON_EXAMPLES_DIR "/square_wave.obt");
    ASSERT_TRUE(file.read());
    const TableFileReading reading = read_table_text(file.contents);
    ASSERT_TRUE(reading.accepted()) << ::testing::PrintToString(*reading.fault);
    CalcState state;
    load_table(state, reading.table);
    ASSERT_TRUE(check_point_set(state).accepted());
    CoefficientStore store;
    compute_coefficients(state, store);
    for (int n = 0; n <= harmonic_count; ++n) {
        SCOPED_TRACE("n = " + std::to_string(n));
        EXPECT_EQ(store.a_cos[n], 0.0L);
        const Extended b = n % 2 == 1 ? 4 / (pi_ext * n) : 0;
        EXPECT_TRUE(extended_near(store.b_sin[n], b, 1e-17L, 1));
    }
}

}  // namespace
