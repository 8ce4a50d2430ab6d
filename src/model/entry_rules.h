#pragma once
// What the entry fields do with a text, without the window: normalise it (one leading blank
// removed, commas to points), convert it as a number or a fraction, test the range of its kind,
// and the texts the 24 fields show for the table.
#include <array>
#include <string>
#include <string_view>

#include "model/state.h"

// S: if the text is longer than one character and starts with a blank, that one blank goes;
// then every comma becomes a point.
std::string normalise_entry(std::string_view text);

struct EntryResult {
    bool ok = false;
    Extended value = 0;    // with ok
    std::string message;   // without ok: the exact text of the error box ("\r" between lines)
};

// Converts, divides and range-tests one field's text. is_time selects the range [0, t_limit],
// otherwise [-1.0E10, +1.0E10]. A zero denominator throws FloatError (DivideByZero for x/0,
// InvalidOperation for 0/0): nothing is to be stored then.
EntryResult evaluate_entry(std::string_view text, bool is_time, Extended t_limit, char sep);

// The texts of the fields: index 0 ... 11 are E_t0 ... E_t11, 12 ... 23 are E_U0 ... E_U11.
std::array<std::string, 24> point_texts(const CalcState& state, char sep);

// The texts after the table is cleared: E_t0 "0.00000" (with sep), all others "  0.0".
std::array<std::string, 24> cleared_point_texts(char sep);
