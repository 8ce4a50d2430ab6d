#pragma once
// The figures of a signal as one list in their order, each with its key (the driver's and
// oberton-analyze's JSON name) and the German label of the dialogs, shared by the figures dialog,
// the waveform window and both programs' JSON.
#include <optional>
#include <string>
#include <vector>

#include "fourier/figures.h"

struct FigureRow {
    const char* key;    // the driver's name
    const char* label;  // the dialog's German label
    std::optional<Extended> value;
    bool ratio = false;  // shown in per cent (the driver gives the ratio itself)
};
std::vector<FigureRow> figure_rows(const SignalFigures& figures);

// A figure as the dialog shows it: rounded to 6 significant digits (trailing zeros dropped), with
// the locale's separator; a ratio in per cent ("43,5236 %"); "nicht definiert" without a value.
std::string figure_text(const std::optional<Extended>& value, char decimal_separator, bool ratio = false);
inline constexpr const char* undefined_figure_text = "nicht definiert";

// Every figure under its key as one JSON object, {"mean":"...",...}: each value a JSON string of
// its 21 significant digits, null where it has no value.
std::string figures_json_object(const SignalFigures& figures);
