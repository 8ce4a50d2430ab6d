/*
 * Holds what is fixed about each symmetry mode in one constant table and hands out its rows. A
 * row's position is its mode number, so reordering rows changes what a number means. mode_hint
 * reads the table through mode_info, so both refuse a bad number with the same exception. Each row
 * states its count of drawing steps apart from the steps: slots of curve beyond curve_steps are
 * zero-filled and would read as a copy under X with sign 0, so a step added to a row needs its
 * count raised too.
 */
#include "model/modes.h"

#include <stdexcept>
#include <string>

namespace {

using enum ColumnMap;
using enum JumpColumn;
using enum JumpValue;

// These are display texts only; the same bounds stand as numbers in t_limit (1.0, 0.5, 0.25), so
// the two must be changed together.
constexpr const char* whole_range = "      0.00000 <= t / T <= 1.00000";
constexpr const char* half_range = "      0.00000 <= t / T <= 0.50000";
constexpr const char* quarter_range = "      0.00000 <= t / T <= 0.25000";

// The completion of each mode in drawing order: the copies of the entered polyline with their
// signs, and the jump lines where two copies do not meet.
// clang-format off
constexpr std::array<ModeInfo, mode_count> modes = {{
    {"keine", "Ohne Symmetrie(n):", whole_range, 1.0L, true, 8, false, Keep::All, Keep::All, 1,
     {copy_step(X, +1)}, 1},
    // U(1 - t) = U(t)
    {"gerade Funktion", "Gerade Funktion:", half_range, 0.5L, false, 4, false, Keep::All, Keep::None, 2,
     {copy_step(X, +1), copy_step(XR, +1)}, 2},
    // quarters +, +, +, +
    {"ger. Fkt. und ger. HP-Symm.", "Gerade und gerade HP-Symmetrie:", quarter_range, 0.25L, false, 2, false,
     Keep::Even, Keep::None, 4,
     {copy_step(X, +1), copy_step(XHR, +1), copy_step(XH, +1), copy_step(XR, +1)}, 4},
    // quarters +, -, -, +
    {"ger. Fkt. und ung. HP-Symm.", "Gerade und ungerade HP-Symmetrie:", quarter_range, 0.25L, false, 2, true,
     Keep::Odd, Keep::None, 4,
     {copy_step(X, +1), copy_step(XHR, -1), jump_step(X_last, U_last, minus_U_last),
      jump_step(XR_last, U_last, minus_U_last), copy_step(XH, -1), copy_step(XR, +1)}, 6},
    // U(-t) = -U(t)
    {"ungerade Funktion", "Ungerade Funktion:", half_range, 0.5L, false, 4, true, Keep::None, Keep::All, 2,
     {copy_step(X, +1), jump_step(Start, U_first, zero), jump_step(X_last, U_last, minus_U_last), copy_step(XR, -1),
      jump_step(End, minus_U_first, zero)}, 5},
    // quarters +, -, +, -
    {"ung. Fkt. und ger. HP-Symm.", "Ungerade und gerade HP-Symm.:", quarter_range, 0.25L, false, 2, true,
     Keep::None, Keep::Even, 4,
     {jump_step(Start, U_first, zero), copy_step(X, +1), jump_step(X_last, U_last, minus_U_last), copy_step(XHR, -1),
      jump_step(XH_first, U_first, minus_U_first), copy_step(XH, +1), jump_step(XH_last, U_last, minus_U_last),
      copy_step(XR, -1), jump_step(End, minus_U_first, zero)}, 9},
    // quarters +, +, -, -
    {"ung. Fkt. und ung. HP-Symm.", "Ungerade und ungerade HP-Symm.:", quarter_range, 0.25L, false, 2, true,
     Keep::None, Keep::Odd, 4,
     {jump_step(Start, U_first, zero), copy_step(X, +1), copy_step(XHR, +1),
      jump_step(XH_first, U_first, minus_U_first), copy_step(XH, -1), copy_step(XR, -1),
      jump_step(End, minus_U_first, zero)}, 7},
    // the entered half repeated
    {"nur gerade HP-Symmetrie", "Gerade HP-Symmetrie:", half_range, 0.5L, false, 4, false, Keep::Even,
     Keep::Even, 2,
     {copy_step(X, +1), jump_step(Start, U_first, U_last), jump_step(X_last, U_last, U_first), copy_step(XH, +1),
      jump_step(End, U_last, U_first)}, 5},
    // the entered half repeated negated
    {"nur ungerade HP-Symmetrie", "Ungerade HP-Symmetrie:", half_range, 0.5L, false, 4, true, Keep::Odd,
     Keep::Odd, 2,
     {copy_step(X, +1), jump_step(Start, U_first, zero), jump_step(X_last, U_last, minus_U_first), copy_step(XH, -1),
      jump_step(End, minus_U_last, zero)}, 5},
}};
// clang-format on

}  // namespace

// Goes by parity alone, so n = 0 counts as even: Keep::Even keeps a0 and Keep::Odd drops it.
bool keeps(Keep keep, int n) noexcept {
    switch (keep) {
    case Keep::All: return true;
    case Keep::Even: return n % 2 == 0;
    // Compared with 0 and not with 1, since n % 2 is -1 for a negative odd n.
    case Keep::Odd: return n % 2 != 0;
    case Keep::None: return false;
    }
    return false;
}

// The reference points into the constant table, so it stays valid for the whole run.
const ModeInfo& mode_info(int mode) {
    // Tested while mode is still signed: after the cast below, -1 would become a huge index.
    if (mode < 0 || mode >= mode_count) throw std::out_of_range("symmetry mode " + std::to_string(mode));
    return modes[static_cast<std::size_t>(mode)];
}

std::vector<std::string> mode_hint(int mode) {
    const ModeInfo& m = mode_info(mode);
    // With one copy the entered points already cover the period, so there is no rest to announce;
    // a blank line takes that place and keeps the hint at five lines.
    if (m.copies == 1) return {m.hint_title, "  ", "Verteilen Sie die Punkte im Bereich", m.range_line, "  "};
    return {m.hint_title, "  ", "Verteilen Sie die Punkte nur innerhalb", m.range_line,
            "Das Programm ergänzt den Rest."};
}
