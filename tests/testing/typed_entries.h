#pragma once
// One table of texts typed into an entry field, with what the entry rules make of each: the value
// stored (and the text the field then shows), the rejection with its data, or the run-time error
// of a zero denominator. The rules tests run it through evaluate_entry, the driver tests type every
// text into row 1 of the real window, so both ways in answer to the same expectations.
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "model/entry_rules.h"
#include "runtime/fp_error.h"

enum class EntryField { Time, Value };  // E_t1 or E_U1

struct Stored {
    Extended value;
    const char* shown;  // the field's text afterwards, with row 1 otherwise empty and sep '.'
};

struct TypedEntry {
    const char* name;
    EntryField field;
    int mode;  // the symmetry mode chosen first: its end of the entered part bounds a time
    const char* text;
    std::variant<Stored, EntryRejection, FloatErrorKind> expected;
};

inline EntryRejection bad_characters(EntryPart part, const char* S) { return {EntryFault::BadCharacters, part, S, 0}; }
inline EntryRejection not_a_number(EntryPart part, const char* S) { return {EntryFault::NotANumber, part, S, 0}; }
inline EntryRejection time_out_of_range(const char* S, Extended t_limit) {
    return {EntryFault::TimeOutOfRange, EntryPart::Whole, S, t_limit};
}
inline EntryRejection value_out_of_range(const char* S) {
    return {EntryFault::ValueOutOfRange, EntryPart::Whole, S, 0};
}

// Readable failures: the fault, its part, S and the limit.
inline void PrintTo(const EntryRejection& r, std::ostream* os) {
    static const char* const faults[] = {"BadCharacters", "NotANumber", "TimeOutOfRange", "ValueOutOfRange"};
    static const char* const parts[] = {"Whole", "Numerator", "Denominator"};
    *os << faults[static_cast<int>(r.fault)] << " of " << parts[static_cast<int>(r.part)] << " in \"" << r.S
        << "\" (t_limit " << static_cast<double>(r.t_limit) << ")";
}

inline const std::vector<TypedEntry>& typed_entries() {
    using enum EntryField;
    using enum EntryPart;
    using enum FloatErrorKind;
    // Modes 0, 1 and 2 end the entered part at t/T = 1, 0.5 and 0.25.
    static const std::vector<TypedEntry> cases = {
        // Stored texts: the grammar, fractions, and both ends of each range.
        {"comma as separator", Time, 0, "0,5", Stored{0.5L, "0.50000"}},
        {"fraction with slash", Time, 0, "1/4", Stored{0.25L, "0.25000"}},
        {"fraction with colon", Time, 0, "1:4", Stored{0.25L, "0.25000"}},
        {"leading blank removed", Time, 0, " 1/4", Stored{0.25L, "0.25000"}},
        {"blanks before the denominator are skipped", Time, 0, "1/ 4", Stored{0.25L, "0.25000"}},
        {"exponent", Time, 0, "2.5e-1", Stored{0.25L, "0.25000"}},
        {"one third at full precision, shown with five decimals", Time, 0, "1/3", Stored{1.0L / 3.0L, "0.33333"}},
        {"time zero", Time, 2, "0", Stored{0.0L, "  0.0"}},
        {"time at the limit of mode 0", Time, 0, "1", Stored{1.0L, "1.00000"}},
        {"time at the limit 0.5", Time, 1, "0.5", Stored{0.5L, "0.50000"}},
        {"time at the limit 0.25", Time, 2, "1/4", Stored{0.25L, "0.25000"}},
        {"plus sign", Value, 0, "+5", Stored{5.0L, "+5.0000E+000"}},
        {"lone point reads 0, shown empty in a row with time 0", Value, 0, ".", Stored{0.0L, "  0.0"}},
        {"exponent without mantissa reads 0", Value, 0, "E5", Stored{0.0L, "  0.0"}},
        {"negative fraction as value", Value, 0, "-1/4", Stored{-0.25L, "-2.5000E-001"}},
        {"negative denominator as value", Value, 0, "1/-4", Stored{-0.25L, "-2.5000E-001"}},
        {"upper value limit", Value, 0, "1e10", Stored{1.0E10L, "+1.0000E+010"}},
        {"lower value limit", Value, 0, "-1e10", Stored{-1.0E10L, "-1.0000E+010"}},
        {"lower value limit with point and capital E", Value, 0, "-1.0E10", Stored{-1.0E10L, "-1.0000E+010"}},
        {"lower value limit as fraction", Value, 0, "-2e10/2", Stored{-1.0E10L, "-1.0000E+010"}},
        {"several blanks, one removed, the rest skipped", Value, 0, "   7", Stored{7.0L, "+7.0000E+000"}},
        {"value in a row with time 0 shows its sign", Value, 0, "-3", Stored{-3.0L, "-3.0000E+000"}},

        // Texts that break the grammar: the fault names the part and holds S.
        {"empty text", Value, 0, "", bad_characters(Whole, "")},
        {"blanks only", Value, 0, "   ", bad_characters(Whole, "  ")},
        {"sign alone", Value, 0, "-", bad_characters(Whole, "-")},
        {"letters", Value, 0, "abc", bad_characters(Whole, "abc")},
        {"trailing blank", Time, 0, "0.5 ", bad_characters(Whole, "0.5 ")},
        {"tab is no blank", Value, 0, "\t5", bad_characters(Whole, "\t5")},
        {"second point", Value, 0, "1.2.3", bad_characters(Whole, "1.2.3")},
        {"exponent without digits", Value, 0, "1e", bad_characters(Whole, "1e")},
        {"stray character after exponent", Value, 0, "1e5x", bad_characters(Whole, "1e5x")},
        {"S, not the typed text: one blank gone, commas as points", Value, 0, " 1,5,", bad_characters(Whole, "1.5.")},
        {"numerator ends with a blank", Time, 0, "1 / 4", bad_characters(Numerator, "1 / 4")},
        {"split at the last slash", Time, 0, "1/2/4", bad_characters(Numerator, "1/2/4")},
        {"split at the last mark of either kind", Time, 0, "1/2:4", bad_characters(Numerator, "1/2:4")},
        {"empty numerator in a time field", Time, 0, "/4", bad_characters(Numerator, "/4")},
        {"empty numerator in a value field", Value, 0, "/4", bad_characters(Numerator, "/4")},
        {"numerator fails before the denominator", Value, 0, "x/y", bad_characters(Numerator, "x/y")},
        {"empty denominator in a time field", Time, 0, "1/", bad_characters(Denominator, "1/")},
        {"empty denominator in a value field", Value, 0, "1/", bad_characters(Denominator, "1/")},
        {"denominator converted before the division", Time, 0, "1/0x", bad_characters(Denominator, "1/0x")},

        // No finite Extended: overflow of a part, of the quotient, or a denominator underflowing to 0.
        {"overflow", Value, 0, "1e5000", not_a_number(Whole, "1e5000")},
        {"numerator overflows", Value, 0, "1e5000/2", not_a_number(Numerator, "1e5000/2")},
        {"denominator overflows", Value, 0, "1/1e5000", not_a_number(Denominator, "1/1e5000")},
        {"quotient beyond the range of Extended", Value, 0, "1e4000/1e-4000", not_a_number(Whole, "1e4000/1e-4000")},
        {"denominator below the range of Extended", Value, 0, "1/1e-5000", not_a_number(Whole, "1/1e-5000")},
        {"both below the range of Extended", Time, 0, "1e-4951/1e-4951", not_a_number(Whole, "1e-4951/1e-4951")},

        // Numbers outside the range of their field.
        {"negative time", Time, 0, "-1/4", time_out_of_range("-1/4", 1.0L)},
        {"time above mode 0", Time, 0, "1,5", time_out_of_range("1.5", 1.0L)},
        {"time above mode 2", Time, 2, "0.3", time_out_of_range("0.3", 0.25L)},
        {"time just above 0.25", Time, 2, "0.2500000001", time_out_of_range("0.2500000001", 0.25L)},
        {"time just above 0.5", Time, 1, "0.50000000000000001", time_out_of_range("0.50000000000000001", 0.5L)},
        {"value above", Value, 0, "2e10", value_out_of_range("2e10")},
        {"value just above", Value, 0, "1.0000001E10", value_out_of_range("1.0000001E10")},
        {"value just below", Value, 0, "-1.0000001E10", value_out_of_range("-1.0000001E10")},

        // A denominator written as zero: the run-time error, in either kind of field.
        {"x/0 in a time field", Time, 0, "1/0", DivideByZero},
        {"x/0 in a value field", Value, 0, "1/0", DivideByZero},
        {"negative x/0 in a time field", Time, 0, "-3:0", DivideByZero},
        {"negative x/0 in a value field", Value, 0, "-3:0", DivideByZero},
        {"0/0 in a time field", Time, 0, "0/0", InvalidOperation},
        {"0/0 in a value field", Value, 0, "0/0", InvalidOperation},
        {"0/0 with other zero spellings in a time field", Time, 0, ".:0e7", InvalidOperation},
        {"0/0 with other zero spellings in a value field", Value, 0, ".:0e7", InvalidOperation},
    };
    return cases;
}
