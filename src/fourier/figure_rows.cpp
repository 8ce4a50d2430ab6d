/*
 * Lists the signal's figures once, in a fixed order, and renders them either as rounded display
 * text or as JSON. figures_json_object walks the same list as figure_rows returns, so a row added
 * there also appears in the JSON.
 */
#include "fourier/figure_rows.h"

#include "runtime/format.h"
#include "runtime/json_text.h"

std::vector<FigureRow> figure_rows(const SignalFigures& f) {
    return {
        {"mean", "Mittelwert", f.mean},
        {"rms", "Effektivwert", f.rms},
        {"ac_rms", "Effektivwert des Wechselanteils", f.ac_rms},
        {"peak", "Scheitelwert", f.peak},
        {"crest", "Scheitelfaktor", f.crest},
        {"form", "Formfaktor", f.form},
        {"a1", "Amplitude der Grundschwingung A1", f.a1},
        {"klirr", "Klirrfaktor k", f.klirr, true},
        {"klirr40", "Klirrfaktor k (2. bis 40. Harmonische)", f.klirr40, true},
        {"thd", "THD (auf die Grundschwingung bezogen)", f.thd, true},
        {"thd20", "THD (2. bis 20. Harmonische)", f.thd20, true},
        {"thd40", "THD (2. bis 40. Harmonische)", f.thd40, true},
        {"above20", "Leistungsanteil oberhalb n = 20", f.above20, true},
    };
}

std::string figure_text(const std::optional<Extended>& value, char decimal_separator, bool ratio) {
    if (!value) return undefined_figure_text;
    // Scaled before rounding, so the six digits count in the percentage: 0.0512345678 becomes
    // 5.12346 %.
    const Extended shown = ratio ? *value * 100 : *value;
    // A negative zero is shown without its sign.
    const std::string text = general_text(shown == 0 ? 0.0L : shown, 6, decimal_separator);
    return ratio ? text + " %" : text;
}

std::string figures_json_object(const SignalFigures& figures) {
    std::string json = "{";
    for (const FigureRow& row : figure_rows(figures)) {
        if (json.size() > 1) json += ",";
        // Keys are inserted without escaping, so they must stay free of quotes and backslashes.
        // Ratios go out unscaled, unlike in figure_text.
        json += "\"" + std::string(row.key) + "\":" + (row.value ? json_extended(*row.value) : "null");
    }
    return json + "}";
}
