#include "window_model.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <regex>
#include <sstream>

#include "model/entry_rules.h"
#include "signal/check.h"

namespace soak {

namespace {

// ---- numbers as an entry field reads them --------------------------------------------------

struct Number {
    bool grammatical = false;
    bool finite = false;
    bool written_zero = false;  // no digit 1 ... 9 in the mantissa
    long double value = 0;
};

// Leading blanks, an optional sign, then at least one character: a mantissa of digits with at
// most one point (empty or a lone point reads as 0) and an exponent with at least one digit.
Number read_number(const std::string& s) {
    static const std::regex grammar(R"(^ *([+-]?)(?=.)(\d*\.?\d*)([eE][+-]?\d+)?$)");
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    std::smatch m;
    Number n;
    if (!std::regex_match(s, m, grammar)) return n;
    const std::string mantissa = m[2];
    const bool has_digit = mantissa.find_first_of("0123456789") != std::string::npos;
    const std::string number = std::string(m[1]) + (has_digit ? mantissa : "0") + std::string(m[3]);
    n.grammatical = true;
    n.written_zero = mantissa.find_first_of("123456789") == std::string::npos;
    n.value = strtold_l(number.c_str(), nullptr, c_locale);
    n.finite = std::isfinite(n.value);
    return n;
}

std::string with_separator(std::string s, char sep) {
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '.' || c == ','; }, sep);
    return s;
}

// Five significant digits, exponent with its sign and at least three digits: "-1.2345E+003".
std::string exponent_text(long double x, char sep) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4LE", x);
    std::string s = buf;
    const std::size_t digits = s.find('E') + 2;
    if (s.size() - digits < 3) s.insert(digits, 3 - (s.size() - digits), '0');
    return with_separator(s, sep);
}

std::string fixed_text(long double x, int decimals, int width, char sep) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*Lf", width, decimals, x);
    return with_separator(buf, sep);
}

const char* const unused_field = "  0.0";

}  // namespace

// ---- entry -----------------------------------------------------------------------------------

EntryReading read_field_text(const std::string& text, bool is_time, long double t_limit, char sep) {
    // The text as read: one leading blank of a longer text goes, commas count as points.
    std::string S = text;
    if (S.size() > 1 && S[0] == ' ') S.erase(0, 1);
    std::replace(S.begin(), S.end(), ',', '.');

    // The words of every box come from the program's one place for them; which box, and its
    // data, the model decides itself.
    const auto rejected = [&S, sep](Reading kind, EntryFault fault, EntryPart part, long double limit = 0) {
        return EntryReading{kind, 0, message_text(EntryRejection{fault, part, S, limit}, sep)};
    };
    const auto no_number = [&rejected](EntryPart part, const Number& n) {
        return n.grammatical ? rejected(Reading::NoNumber, EntryFault::NotANumber, part)
                             : rejected(Reading::BadCharacters, EntryFault::BadCharacters, part);
    };
    long double value = 0;
    const std::size_t mark = S.find_last_of("/:");  // the last one: "1/2/4" has the numerator "1/2"
    if (mark == std::string::npos) {
        const Number n = read_number(S);
        if (!n.finite) return no_number(EntryPart::Whole, n);
        value = n.value;
    } else {
        const Number numerator = read_number(S.substr(0, mark));
        if (!numerator.finite) return no_number(EntryPart::Numerator, numerator);
        const Number denominator = read_number(S.substr(mark + 1));
        if (!denominator.finite) return no_number(EntryPart::Denominator, denominator);
        if (denominator.written_zero && numerator.value == 0)
            return {Reading::ZeroOverZero, 0, "Ungültige Gleitkommaoperation"};
        if (denominator.written_zero) return {Reading::DivisionByZero, 0, "Division durch Null"};
        // A denominator that underflowed to zero, or a quotient beyond Extended: no finite number.
        value = numerator.value / denominator.value;
        if (!std::isfinite(value)) return rejected(Reading::NoNumber, EntryFault::NotANumber, EntryPart::Whole);
    }

    if (is_time && !(value >= 0 && value <= t_limit))
        return rejected(Reading::OutOfRange, EntryFault::TimeOutOfRange, EntryPart::Whole, t_limit);
    if (!is_time && !(value >= -1e10L && value <= 1e10L))
        return rejected(Reading::OutOfRange, EntryFault::ValueOutOfRange, EntryPart::Whole);
    return {Reading::Stored, value, ""};
}

// ---- what the fields and lists show ---------------------------------------------------------

FieldTexts field_texts(const Column& t, const Column& U, char sep) {
    // A row is in use from a positive time on (row 0 always): an unused time and a zero value in an
    // unused row show "  0.0". A value shows its sign, or two blanks for a zero.
    FieldTexts texts;
    for (int i = 0; i < rows; ++i) {
        const bool in_use = i == 0 || t[i] > 0;
        texts[i] = in_use ? fixed_text(t[i], 5, 0, sep) : unused_field;
        const long double u = U[i];
        texts[rows + i] = u > 0    ? "+" + exponent_text(u, sep)
                          : u < 0  ? exponent_text(u, sep)
                          : in_use ? "  " + exponent_text(0, sep)
                                   : unused_field;
    }
    return texts;
}

FieldTexts cleared_field_texts(char sep) {
    FieldTexts texts;
    texts.fill(unused_field);
    texts[0] = fixed_text(0, 5, 0, sep);
    return texts;
}

std::array<std::vector<std::string>, 4> list_texts(const CoefficientStore& store, int form, char sep) {
    // A value shows its sign ("+" before a positive one), and one text for a zero of either sign;
    // an angle in degrees has three decimals in eight places and a blank before a positive one.
    const auto value = [sep](long double x) {
        return x == 0 ? std::string("   0.0000") : (x > 0 ? "+" : "") + exponent_text(x, sep);
    };
    const auto angle = [sep](long double x) {
        return x == 0 ? std::string("    0.000°") : (x > 0 ? " " : "") + fixed_text(x, 3, 8, sep) + "°";
    };
    const auto degrees = [](long double y, long double x) {
        return std::atan2(y, x) * 180 / std::numbers::pi_v<long double>;
    };
    const auto sign = [](long double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); };
    const auto label = [](const char* before, int n, const char* after) {
        return before + std::string(1, char('0' + n / 10)) + char('0' + n % 10) + after;
    };
    const auto& a = store.a_cos;
    const auto& b = store.b_sin;

    if (form == 0) {
        // U(t) = a0 + sum (a_n cos + b_n sin) = a0 + sum A_n sin(2 pi n t/T + phi_n).
        std::array<std::vector<std::string>, 4> lists = {{
            {"  Cosinus-Terme :", "  a00 = " + value(a[0])},
            {"  Sinus-Terme :", "  << ENTFÄLLT >>"},
            {"  Beträge :", "  A00 = " + value(std::fabs(a[0]))},
            {"Winkel gegen Sinus :", "phi00 = " + fixed_text(90.0L * sign(a[0]), 3, 8, sep) + "°"},
        }};
        for (int n = 1; n <= harmonic_count; ++n) {
            lists[0].push_back(label("  a", n, " = ") + value(a[n]));
            lists[1].push_back(label("  b", n, " = ") + value(b[n]));
            lists[2].push_back(label("  A", n, " = ") + value(std::hypot(a[n], b[n])));
            lists[3].push_back(label("phi", n, " = ") + angle(b[n] == 0 ? 90.0L * sign(a[n]) : degrees(a[n], b[n])));
        }
        return lists;
    }
    // c_0 = a0, c_n = (a_n - j b_n) / 2.
    std::array<std::vector<std::string>, 4> lists = {{
        {"  Realteile :", "c00re = " + value(a[0])},
        {"  Imaginärteile :", "c00im =   0.0000"},
        {"  Beträge :", "  c00 = " + value(std::fabs(a[0]))},
        {"Winkel der Koeff.:", "PHI00 = " + angle(a[0] < 0 ? 180 : 0)},
    }};
    for (int n = 1; n <= harmonic_count; ++n) {
        const long double re = a[n] / 2, im = -b[n] / 2;
        lists[0].push_back(label("c", n, "re = ") + value(re));
        lists[1].push_back(label("c", n, "im = ") + value(im));
        lists[2].push_back(label("| c", n, " | = ") + value(std::hypot(re, im)));
        lists[3].push_back(label("PHI", n, " = ") + angle(a[n] == 0 ? -90.0L * sign(b[n]) : degrees(-b[n], a[n])));
    }
    return lists;
}

// ---- the window ------------------------------------------------------------------------------

int field_index(const std::string& name) {
    if (name.size() < 4 || name.compare(0, 2, "E_") != 0) return -1;
    const int row = std::stoi(name.substr(3));
    return name[2] == 't' ? row : rows + row;
}

std::string field_name(int index) { return (index < rows ? "E_t" : "E_U") + std::to_string(index % rows); }

WindowModel::WindowModel(char sep) : texts(field_texts({}, {}, sep)), sep_(sep) {}

bool WindowModel::enabled(const std::string& control) const {
    if (control == "Bstart") return bstart;
    if (control == "RGAnzeige") return anzeige;
    return control != "E_t0";  // row 0's time is always 0
}

// Leaving a field reads it: the table may change, so every shown result goes first.
Reading WindowModel::leave(int field) {
    lists = false;
    bstart = false;
    const bool is_time = field < rows;
    const int row = field % rows;
    // The text the stored value is shown as keeps that value (1/3 is not cut to the shown 0.33333).
    if (texts[field] == field_texts(t, U, sep_)[field]) {
        texts = field_texts(t, U, sep_);
        anzeige = false;
        return Reading::Stored;
    }
    const EntryReading r = read_field_text(texts[field], is_time, entered_part[mode], sep_);
    switch (r.kind) {
    case Reading::Stored:
        if (is_time && row > 0) t[row] = r.value;
        if (!is_time) U[row] = r.value;
        texts = field_texts(t, U, sep_);
        anzeige = false;
        break;
    case Reading::DivisionByZero:
    case Reading::ZeroOverZero:
        // The general error box ends the leave at once: nothing stored, nothing written, and the
        // display choice stays as it was.
        boxes.push_back({"general", r.message});
        break;
    default:
        boxes.push_back({"error", r.message});
        kept_focus = field;
        anzeige = false;
        break;
    }
    return r.kind;
}

// The graph button checks the table: a later row that repeats a point (positive time, same value)
// is dropped with a notice, and the rows after it move up; then the rows in use (row 0 and every
// row other than (0, 0)) must not go back in time, must follow each other without an unused row
// between them, and must reach the end of the entered part - for the whole period with the value
// of row 0 again. The first broken rule rejects the table; rows dropped stay dropped.
void WindowModel::press_graph() {
    anzeige = false;
    lists = false;
    bstart = false;
    const auto in_use = [this](int k) { return k == 0 || t[k] != 0 || U[k] != 0; };

    // The scan goes on with the next j: the row that moved into place j is not compared with row
    // i again, so three equal rows leave two.
    for (int i = 0; i < rows; ++i) {
        for (int j = i + 1; j < rows; ++j) {
            if (t[j] > 0 && t[j] == t[i] && U[j] == U[i]) {
                boxes.push_back({"error", message_text(duplicate_rows(i, j))});
                std::copy(t.begin() + j + 1, t.end(), t.begin() + j);
                std::copy(U.begin() + j + 1, U.end(), U.begin() + j);
                t[rows - 1] = U[rows - 1] = 0;
            }
        }
    }
    std::optional<CheckFinding> broken;
    for (int i = 0; i + 1 < rows && !broken; ++i)
        if (in_use(i + 1) && t[i + 1] < t[i]) broken = out_of_order(i);
    int last_in_use = 0;
    for (int k = 1; k < rows; ++k)
        if (in_use(k)) last_in_use = k;
    for (int k = last_in_use - 1; k >= 1 && !broken; --k)
        if (!in_use(k)) broken = empty_row_before_filled(k);
    const long double end = entered_part[mode];
    int at_end = 0;
    for (int k = 1; k < rows; ++k)
        if (t[k] == end) at_end = k;
    if (!broken && at_end == 0) broken = end_point_missing(end);
    if (!broken && end == 1 && U[at_end] != U[0]) broken = end_value_differs();
    if (broken) {
        boxes.push_back({"error", message_text(*broken)});
        return;
    }

    for (int k = 1; k < rows; ++k)
        if (t[k] > 0) last_point = k;
    bstart = true;
    texts = field_texts(t, U, sep_);
}

void WindowModel::compute() {
    anzeige = true;
    lists = true;
    ++computations;
}

void WindowModel::choose_mode(int item) {
    if (item == mode) return;  // choosing the chosen item changes nothing
    mode = item;
    t.fill(0);
    U.fill(0);
    last_point = 0;
    texts = cleared_field_texts(sep_);
    anzeige = false;
    lists = false;
    bstart = false;
}

void WindowModel::choose_form(int item) {
    if (item == form) return;
    form = item;
    lists = true;
}

void WindowModel::play(const std::string& action, const std::string& focused) {
    boxes.clear();
    kept_focus = -1;
    const int at = field_index(focused);
    if (action.rfind("type ", 0) == 0) {
        if (at >= 0) texts[at] = action.substr(5);
        return;
    }
    if (action == "key tab" || action == "key shift+tab" || action == "key enter") {
        if (at >= 0) {
            leave(at);
        } else if (action == "key enter") {
            // Enter presses the focused button.
            if (focused == "Bgraph") press_graph();
            if (focused == "Bstart" && bstart) compute();
        }
        return;
    }

    // click NAME [ITEM]: the focus moves there first (leaving a field); the click goes on when the
    // focus arrived without a box. Labels and the panel take no focus.
    std::istringstream in(action.substr(6));
    std::string name;
    int item = -1;
    in >> name >> item;
    if (!enabled(name)) return;
    const bool takes_focus = name.rfind("Label", 0) != 0 && name != "Panel1";
    if (takes_focus && name != focused && at >= 0) {
        if (leave(at) != Reading::Stored || !enabled(name)) return;
    }
    if (const int clicked = field_index(name); clicked >= 0) {
        // A click in a field moves the focus forward and straight back: the field is left, and so
        // is the next control when that is a field (E_t3 -> E_U3 -> E_t4; E_U11 -> Bgraph).
        // A rejected text keeps the focus, and then the way on is not taken.
        leave(clicked);
        if (kept_focus < 0 && clicked != 2 * rows - 1) leave(clicked < rows ? clicked + rows : clicked + 1 - rows);
    } else if (name == "Bgraph") {
        press_graph();
    } else if (name == "Bstart") {
        compute();
    } else if (name == "RGSymm") {
        choose_mode(item);
    } else if (name == "RGAnzeige") {
        choose_form(item);
    }
}

}  // namespace soak
