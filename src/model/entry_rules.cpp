#include "model/entry_rules.h"

#include "runtime/format.h"
#include "runtime/fp_error.h"
#include "runtime/number_conversion.h"

namespace {

EntryResult rejected(EntryFault fault, EntryPart part, const std::string& S, Extended t_limit = 0) {
    EntryResult result;
    result.rejection = EntryRejection{fault, part, S, t_limit};
    return result;
}

// A failed conversion of the part: its text breaks the grammar, or its value is beyond the
// range of Extended.
EntryResult conversion_failed(ConversionStatus status, EntryPart part, const std::string& S) {
    return rejected(status == ConversionStatus::Overflow ? EntryFault::NotANumber : EntryFault::BadCharacters, part, S);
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

// A conversion that failed: the part named, the text S, and on the next line why.
std::string message_conversion(EntryPart part, const std::string& S, const char* why) {
    const char* lead = part == EntryPart::Numerator     ? "Ihre Zähler-Eingabe   "
                       : part == EntryPart::Denominator ? "Ihre Nenner-Eingabe   "
                                                        : "Ihre Eingabe   ";
    return lead + S + "\r" + why;
}

// A number outside the range of its field: S, and on the next line the range.
std::string message_outside_range(const std::string& S, const std::string& range) {
    return "Ihre Eingabe   " + S + "   liegt ausserhalb des zulässigen Wertebereiches !\r" + range;
}

}  // namespace

std::string normalise_entry(std::string_view text) {
    std::string S(text);
    if (S.size() > 1 && S.front() == ' ') S.erase(0, 1);
    for (char& c : S) {
        if (c == ',') c = '.';
    }
    return S;
}

EntryResult evaluate_entry(std::string_view text, bool is_time, Extended t_limit) {
    const std::string S = normalise_entry(text);

    // The fraction mark is the last "/" or ":"; everything before it is the numerator, so
    // "1/2/4" has the numerator "1/2", which breaks the grammar.
    const std::size_t p = S.find_last_of("/:");
    Extended value = 0;
    if (p != std::string::npos) {
        const Conversion numerator = str_to_extended(std::string_view(S).substr(0, p));
        if (numerator.status != ConversionStatus::Ok)
            return conversion_failed(numerator.status, EntryPart::Numerator, S);
        const Conversion denominator = str_to_extended(std::string_view(S).substr(p + 1));
        if (denominator.status != ConversionStatus::Ok)
            return conversion_failed(denominator.status, EntryPart::Denominator, S);
        // A denominator too small for Extended (1e-5000) is no zero the user wrote: like a
        // quotient beyond the range, the text is no admissible number.
        if (denominator.underflow) return rejected(EntryFault::NotANumber, EntryPart::Whole, S);
        // A denominator written as zero throws here: nothing is stored, the general error box
        // reports it.
        if (denominator.value == 0) checked_div(numerator.value, denominator.value);
        try {
            value = checked_div(numerator.value, denominator.value);
        } catch (const FloatError&) {
            // Two valid numbers whose quotient is beyond the range of Extended (1e4000/1e-4000):
            // the user is told the text is no admissible number, like a conversion overflow.
            return rejected(EntryFault::NotANumber, EntryPart::Whole, S);
        }
    } else {
        const Conversion whole = str_to_extended(S);
        if (whole.status != ConversionStatus::Ok) return conversion_failed(whole.status, EntryPart::Whole, S);
        value = whole.value;
    }

    if (is_time) {
        if (!(value >= t_lower_limit && value <= t_limit))
            return rejected(EntryFault::TimeOutOfRange, EntryPart::Whole, S, t_limit);
    } else {
        if (!(value >= U_lower_limit && value <= U_upper_limit))
            return rejected(EntryFault::ValueOutOfRange, EntryPart::Whole, S);
    }

    EntryResult result;
    result.value = value;
    return result;
}

std::string message_text(const EntryRejection& rejection, char sep) {
    const std::string& S = rejection.S;
    switch (rejection.fault) {
    case EntryFault::BadCharacters: return message_conversion(rejection.part, S, "enthält unzulässige Zeichen !");
    case EntryFault::NotANumber: return message_conversion(rejection.part, S, "ist keine zulässige Zahl !");
    case EntryFault::TimeOutOfRange:
        return message_outside_range(S, "           0.00000 <= Zahl <= " + F5(rejection.t_limit, sep));
    case EntryFault::ValueOutOfRange:
        return message_outside_range(
            S, Format("%.2e", U_lower_limit, sep) + "  <= Zahl <=  " + Format("%.2e", U_upper_limit, sep));
    }
    return {};
}

FieldTexts point_texts(const CalcState& state, char sep) {
    FieldTexts texts;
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

FieldTexts cleared_point_texts(char sep) {
    FieldTexts texts;
    texts.fill(empty_field);
    texts[0] = F5(0, sep);
    return texts;
}
