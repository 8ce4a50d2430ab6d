#pragma once
// The soak's own model of the window, written from the rules as a user meets them and not from the
// program's routines: which texts an entry field takes (number grammar, fractions, ranges), which
// point tables the graph button accepts, what the 24 fields and the four lists then show, and when
// the computation (Bstart) and the display choice (RGAnzeige) may be used. Only the words of the
// boxes come from the program (message_text, whose texts have their own test): which box shows,
// with which rows and values, the model decides itself. The soak plays every action on the window
// and on this model and compares the two after each one.
#include <array>
#include <string>
#include <vector>

#include "fourier/coefficients.h"

namespace soak {

inline constexpr int rows = 12;

// The part of the period the user enters under each symmetry item (none; even; even with even
// half-period symmetry; ...): times run from 0 to this end, and the table must reach it.
inline constexpr std::array<long double, 9> entered_part = {1.0L, 0.5L, 0.25L, 0.25L, 0.5L, 0.25L, 0.25L, 0.5L, 0.5L};

// What leaving a field with a text does.
enum class Reading {
    Stored,          // a number in the range of the field's kind: stored, all fields written anew
    BadCharacters,   // the text breaks the number grammar
    NoNumber,        // no finite number: beyond the range of Extended, or over a denominator that
                     // underflows to zero without being written as zero
    OutOfRange,      // a time outside [0, end of the entered part], a value outside [-1e10, 1e10]
    DivisionByZero,  // x / 0 with the denominator written as zero: the general error box
    ZeroOverZero,    // 0 / 0 likewise
};

struct EntryReading {
    Reading kind = Reading::Stored;
    long double value = 0;  // with Stored
    std::string message;    // the text of the box otherwise, "\r" between lines
};

EntryReading read_field_text(const std::string& text, bool is_time, long double t_limit, char sep);

// The texts of E_t0 ... E_t11 (0 ... 11) and E_U0 ... E_U11 (12 ... 23) for a table, and after
// the table is cleared.
using Column = std::array<long double, rows>;
using FieldTexts = std::array<std::string, 2 * rows>;
FieldTexts field_texts(const Column& t, const Column& U, char sep);
FieldTexts cleared_field_texts(char sep);

// The four lists for the stored coefficients (a_cos, b_sin), in the real (form 0) or complex form.
std::array<std::vector<std::string>, 4> list_texts(const CoefficientStore& store, int form, char sep);

struct Box {
    std::string type;  // "error" or "general"
    std::string text;
};

class WindowModel {
public:
    explicit WindowModel(char sep);

    // Plays one driver line; focused names the control that had the focus before it ("" for none).
    void play(const std::string& action, const std::string& focused);

    int mode = 0;
    Column t{}, U{};
    int last_point = 0;
    FieldTexts texts;
    bool bstart = false;   // the computation may be started
    bool anzeige = false;  // the display choice may be used
    int form = 0;          // the chosen display: 0 real, 1 complex
    bool lists = false;    // the four lists show the stored coefficients (empty otherwise)
    // What the last action showed: its boxes in order, the field a rejection kept the focus in.
    std::vector<Box> boxes;
    int kept_focus = -1;
    int computations = 0;

private:
    bool enabled(const std::string& control) const;
    Reading leave(int field);
    void press_graph();
    void compute();
    void choose_mode(int item);
    void choose_form(int item);
    char sep_;
};

// The field index of a control name (E_t3 -> 3, E_U3 -> 15, anything else -1), and back.
int field_index(const std::string& name);
std::string field_name(int index);

}  // namespace soak
