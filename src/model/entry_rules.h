#pragma once
// What the entry fields do with a text, without the window: normalise it (one leading blank
// removed, commas to points), convert it as a number or a fraction, test the range of its kind,
// and the texts the 24 fields show for the table. A rejected text comes back as a fault with its
// data; message_text turns that into the words of the error box.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/state.h"

// The normalised text of a field, which the entry routine calls S: if the text is longer than one
// character and starts with a blank, that one blank goes; then every comma becomes a point.
std::string normalise_entry(std::string_view text);

// Why a field's text is not stored.
enum class EntryFault {
    BadCharacters,    // the text (or one side of its fraction mark) breaks the number grammar
    NotANumber,       // no finite Extended: a conversion beyond the range, a quotient of two valid
                      // numbers beyond the range (1e4000/1e-4000), or a denominator that
                      // underflows to zero without being written as zero (1/1e-5000)
    TimeOutOfRange,   // a time outside [0, t_limit]
    ValueOutOfRange,  // a value outside [-1.0E10, +1.0E10]
};

// The part of the text a fault names. A failed conversion of one side of the fraction names that
// side; a quotient that is no number and both range faults name the whole text.
enum class EntryPart { Whole, Numerator, Denominator };

struct EntryRejection {
    EntryFault fault = EntryFault::BadCharacters;
    EntryPart part = EntryPart::Whole;
    std::string S;         // the field's normalised text (normalise_entry), which the message quotes
    Extended t_limit = 0;  // with TimeOutOfRange: the upper end of the time range, else 0
    bool operator==(const EntryRejection&) const = default;
};

struct EntryResult {
    Extended value = 0;                       // when accepted
    std::optional<EntryRejection> rejection;  // when the text is not stored
    bool accepted() const { return !rejection.has_value(); }
};

// Converts, divides and range-tests one field's text. is_time selects the range [0, t_limit],
// otherwise [-1.0E10, +1.0E10]. A zero denominator throws FloatError (DivideByZero for x/0,
// InvalidOperation for 0/0): nothing is to be stored then.
EntryResult evaluate_entry(std::string_view text, bool is_time, Extended t_limit);

// The exact text of the error box for a rejected entry, "\r" between lines. S is quoted as it
// was normalised (always with points); the limits of the range are written with sep.
std::string message_text(const EntryRejection& rejection, char sep);

// The texts of the fields: index 0 ... 11 are E_t0 ... E_t11, 12 ... 23 are E_U0 ... E_U11.
FieldTexts point_texts(const CalcState& state, char sep);

// The texts after the table is cleared: E_t0 "0.00000" (with sep), all others "  0.0".
FieldTexts cleared_point_texts(char sep);
