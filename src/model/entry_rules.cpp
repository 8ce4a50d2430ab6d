#include "model/entry_rules.h"

#include "runtime/format.h"
#include "runtime/fp_error.h"
#include "runtime/number_conversion.h"

namespace {

// The two endings of a conversion failure: the text breaks the grammar, or its value is beyond
// the range of Extended.
const char* failure_ending(ConversionStatus status) {
    return status == ConversionStatus::Overflow ? "ist keine zulässige Zahl !"
                                                : "enthält unzulässige Zeichen !";
}

std::string conversion_message(const char* lead, const std::string& S, ConversionStatus status) {
    return std::string(lead) + S + "\r" + failure_ending(status);
}

EntryResult rejected(std::string message) {
    EntryResult result;
    result.message = std::move(message);
    return result;
}

std::string E5(Extended x, char sep) { return Format("%.5e", x, sep); }
std::string F5(Extended x, char sep) { return Format("%.5f", x, sep); }

// A value field: its sign always shows, a zero gets two blanks in place of the sign.
std::string signed_E5(Extended x, char sep) {
    if (x > 0) return "+" + E5(x, sep);
    if (x < 0) return E5(x, sep);
    return "  " + E5(x, sep);
}

const char* const empty_field = "  0.0";  // always with a point, whatever the locale

}  // namespace

std::string normalise_entry(std::string_view text) {
    std::string S(text);
    if (S.size() > 1 && S.front() == ' ') S.erase(0, 1);
    for (char& c : S) {
        if (c == ',') c = '.';
    }
    return S;
}

EntryResult evaluate_entry(std::string_view text, bool is_time, Extended t_limit, char sep) {
    const std::string S = normalise_entry(text);

    // The fraction mark is the last "/" or ":"; everything before it is the numerator, so
    // "1/2/4" has the numerator "1/2", which breaks the grammar.
    const std::size_t p = S.find_last_of("/:");
    Extended value = 0;
    if (p != std::string::npos) {
        const Conversion numerator = str_to_extended(std::string_view(S).substr(0, p));
        if (numerator.status != ConversionStatus::Ok)
            return rejected(conversion_message("Ihre Zähler-Eingabe   ", S, numerator.status));
        const Conversion denominator = str_to_extended(std::string_view(S).substr(p + 1));
        if (denominator.status != ConversionStatus::Ok)
            return rejected(conversion_message("Ihre Nenner-Eingabe   ", S, denominator.status));
        // A denominator too small for Extended (1e-5000) is no zero the user wrote: like a
        // quotient beyond the range, the text is no admissible number.
        if (denominator.underflow)
            return rejected(conversion_message("Ihre Eingabe   ", S, ConversionStatus::Overflow));
        // A denominator written as zero throws here: nothing is stored, the general error box
        // reports it.
        if (denominator.value == 0) checked_div(numerator.value, denominator.value);
        try {
            value = checked_div(numerator.value, denominator.value);
        } catch (const FloatError&) {
            // Two valid numbers whose quotient is beyond the range of Extended (1e4000/1e-4000):
            // the user is told the text is no admissible number, like a conversion overflow.
            return rejected(conversion_message("Ihre Eingabe   ", S, ConversionStatus::Overflow));
        }
    } else {
        const Conversion whole = str_to_extended(S);
        if (whole.status != ConversionStatus::Ok)
            return rejected(conversion_message("Ihre Eingabe   ", S, whole.status));
        value = whole.value;
    }

    const std::string outside =
        "Ihre Eingabe   " + S + "   liegt ausserhalb des zulässigen Wertebereiches !\r";
    if (is_time) {
        if (!(value >= t_lower_limit && value <= t_limit))
            return rejected(outside + "           0.00000 <= Zahl <= " + F5(t_limit, sep));
    } else {
        if (!(value >= U_lower_limit && value <= U_upper_limit))
            return rejected(outside + Format("%.2e", U_lower_limit, sep) + "  <= Zahl <=  " +
                            Format("%.2e", U_upper_limit, sep));
    }

    EntryResult result;
    result.ok = true;
    result.value = value;
    return result;
}

std::array<std::string, 24> point_texts(const CalcState& state, char sep) {
    std::array<std::string, 24> texts;
    texts[0] = F5(state.t_T[0], sep);
    texts[point_count] = signed_E5(state.U_t[0], sep);
    for (int i = 1; i < point_count; ++i) {
        const Extended t = state.t_T[i];
        const Extended u = state.U_t[i];
        texts[i] = t > 0 ? F5(t, sep) : empty_field;
        // A zero value shows as a number only in a row whose time is positive.
        texts[point_count + i] = (u == 0 && !(t > 0)) ? std::string(empty_field) : signed_E5(u, sep);
    }
    return texts;
}

std::array<std::string, 24> cleared_point_texts(char sep) {
    std::array<std::string, 24> texts;
    texts.fill(empty_field);
    texts[0] = F5(0, sep);
    return texts;
}
