#pragma once
// The amplitude spectrum in dB (fourier/harmonic_levels.h) in a German dialog: the harmonics n = 1 ... N
// (N chosen in the dialog, 1 ... 1000) as bars of their level against the fundamental, 0 dB at the
// top down to -120 dB at the bottom, and the same numbers as a list (n, A_n, level). A harmonic
// that is exactly 0 has no bar and the level "-inf"; without a fundamental the dialog says that no
// level can be given. A program without a user has the spectrum to the order asked for reported
// instead (platform/answers.h).
#include <optional>
#include <string>

#include <QWidget>

#include "fourier/harmonic_levels.h"

// A level as the list shows it: 6 significant digits with the locale's separator; "-inf" for a
// harmonic that is 0, "nicht definiert" without a fundamental.
std::string level_text(const SpectrumLine& line, bool has_fundamental, char decimal_separator);

// Shows the spectrum of state (a table the check accepted) with N harmonics first.
void show_spectrum_dialog(QWidget* parent, const CalcState& state, int N, char decimal_separator);

inline constexpr const char* spectrum_dialog_title = "Spektrum in dB";
// What the spectrum says in dB where the fundamental is 0.
inline constexpr const char* no_fundamental_text =
    "Die Grundschwingung ist 0 (A1 = 0): Pegel in dB sind nicht definiert.";
