#pragma once
// The tests' own reading of the nine symmetry modes, from the names the user picks them by: an
// even or odd function (U(1 - t) = U(t) or -U(t)), an even or odd half-period symmetry
// (U(t + 1/2) = U(t) or -U(t)), both, or neither. What the tests expect of a mode follows from
// these two alone: the part of the period entered, the harmonics that survive, the completion of
// the period and where it must be continuous. Nothing here is read from the program's mode table.
#include <array>

namespace symmetries {

enum class Parity { none, even, odd };

struct Symmetry {
    Parity function;     // U(1 - t) = +-U(t)
    Parity half_period;  // U(t + 1/2) = +-U(t)
};

// keine; gerade Funktion; ger. Fkt. und ger. / ung. HP-Symm.; ungerade Funktion; ung. Fkt. und
// ger. / ung. HP-Symm.; nur gerade / ungerade HP-Symmetrie.
inline constexpr std::array<Symmetry, 9> modes = {{
    {Parity::none, Parity::none},
    {Parity::even, Parity::none},
    {Parity::even, Parity::even},
    {Parity::even, Parity::odd},
    {Parity::odd, Parity::none},
    {Parity::odd, Parity::even},
    {Parity::odd, Parity::odd},
    {Parity::none, Parity::even},
    {Parity::none, Parity::odd},
}};

inline Symmetry of_mode(int mode) { return modes.at(static_cast<std::size_t>(mode)); }

// +1 for an even symmetry, -1 for an odd one (and for none, which has no sign to give).
inline int sign_of(Parity p) { return p == Parity::even ? 1 : -1; }

// Each symmetry halves what must be entered: the period holds this many copies of the entered part.
inline int copies(Symmetry s) { return (s.function != Parity::none ? 2 : 1) * (s.half_period != Parity::none ? 2 : 1); }

// The end of the entered part: 1, 1/2 or 1/4 of the period.
inline long double entered_part(int mode) { return 1.0L / copies(of_mode(mode)); }

// An even function has no sine terms, an odd one no cosine terms (a0 is a cosine term); an even
// half-period symmetry leaves only even n, an odd one only odd n (a0 counts as even). b0 never
// exists.
inline bool keeps_n(Parity half_period, int n) {
    return half_period == Parity::none || (n % 2 == 0) == (half_period == Parity::even);
}
inline bool keeps_a(Symmetry s, int n) { return s.function != Parity::odd && keeps_n(s.half_period, n); }
inline bool keeps_b(Symmetry s, int n) { return n > 0 && s.function != Parity::even && keeps_n(s.half_period, n); }

}  // namespace symmetries
