/*
 * Turns the points of a calculation state into the text of a point table, and such a text back
 * into points. Reading and loading are separate steps: read_table_text builds a TableFile or a
 * fault without touching a state, and load_table is the one function here that changes one. A
 * caller therefore tests accepted() between the two and hands a fault to message_text for its
 * wording. Within the reader, the encoding of the whole text is checked first, then one pass over
 * the lines stops at the first fault.
 */
#include "model/table_file.h"

#include <algorithm>
#include <cmath>

#include "model/file_access.h"
#include "model/modes.h"
#include "model/row_fields.h"
#include "runtime/format.h"
#include "runtime/fp_error.h"

namespace {

// +0 is the value of an empty field; -0 is kept, it is a different Extended.
bool is_plus_zero(Extended x) { return x == 0 && !std::signbit(x); }

// The offset of the first byte that does not belong to a well-formed UTF-8 sequence (no overlong
// forms, no surrogates, nothing above U+10FFFF), or npos.
std::size_t first_bad_utf8(std::string_view text) {
    // Steps from lead byte to lead byte, so i is at the start of a sequence in each round. For the
    // bytes 61 C3 A4 FF it goes 0, 1, 3 and returns 3, because FF can start no sequence.
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < n) {
        const unsigned char c = byte(i);
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;   // overlong
            if (c == 0xED) high = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;   // overlong
            if (c == 0xF4) high = 0x8F;  // above U+10FFFF
        } else {
            return i;
        }
        // A sequence cut off by the end of the text counts as bad. This test must stand before the
        // next ones, which read up to byte i + length - 1.
        if (i + length > n) return i;
        if (byte(i + 1) < low || byte(i + 1) > high) return i;
        // The narrowed range concerns the second byte alone; the third and fourth need only be
        // continuation bytes, 80 to BF.
        for (std::size_t k = 2; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds the case of text but not of word, so word must be given in lower case.
bool starts_with_word(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lower_ascii(text[i]) != word[i]) return false;
    }
    return true;
}

constexpr std::string_view mode_word = "symmetrie";  // compared without regard to case

// N of a mode line: a whole number with an optional sign. Nothing when it is not whole; a number
// too long to be a mode gives mode_count, which is out of range.
std::optional<int> whole_number(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
    // With leading zeros gone, three digits or more cannot be a mode, and stopping here also keeps
    // value from overflowing. "007" becomes 7, while "-100" gives mode_count without its sign,
    // which the caller's range check refuses just the same.
    if (text.size() > 2) return mode_count;
    int value = 0;
    for (const char c : text) value = value * 10 + (c - '0');
    return negative ? -value : value;
}

// The reading returned holds a fresh, empty table, so rows collected before the fault never reach
// the caller.
TableFileReading fault_at(FileFault fault, int line, std::string_view text, bool is_time = false,
                          const EntryRejection& rejection = {}) {
    TableFileReading reading;
    reading.fault = TableFileFault{fault, line, std::string(text), is_time, rejection};
    return reading;
}

// What the entry rules make of one number of a row: the value, or the fault of the file.
struct NumberReading {
    Extended value = 0;
    std::optional<TableFileReading> fault;
};

// An entry can fail in two ways: evaluate_entry returns a rejection, or the arithmetic throws
// FloatError. Both become a fault of the file here, which lets the caller test one field.
NumberReading read_number(std::string_view text, bool is_time, Extended t_limit, int line) {
    NumberReading number;
    try {
        const EntryResult result = evaluate_entry(text, is_time, t_limit);
        if (result.accepted()) {
            number.value = result.value;
        } else {
            number.fault = fault_at(FileFault::NumberRejected, line, text, is_time, *result.rejection);
        }
    } catch (const FloatError&) {
        number.fault = fault_at(FileFault::ZeroDenominator, line, text, is_time);
    }
    return number;
}

const char* column_name(bool is_time) { return is_time ? "Zeit t/T" : "Wert U(t)"; }

}  // namespace

// Searches from the end, so empty rows between used ones are kept. If U_t[4] is the last field
// that is not +0, the result is 5; if nothing is set, row 0 still counts.
int rows_in_use(const CalcState& state) {
    for (int i = point_count - 1; i > 0; --i) {
        if (!is_plus_zero(state.t_T[i]) || !is_plus_zero(state.U_t[i])) return i + 1;
    }
    return 1;
}

std::string table_file_text(const CalcState& state) {
    const int mode = state.symm_mode;
    const std::string N = std::to_string(mode);
    std::string text = "# OBERTON Punkttabelle\n";
    text += "# Symmetrie " + N + ": " + mode_info(mode).item + "\n";
    text += "# Je Zeile ein Punkt: t/T;U(t)\n";
    text += "Symmetrie;" + N + "\n";
    for (int i = 0; i < rows_in_use(state); ++i) {
        text += shortest_text(state.t_T[i]) + ";" + shortest_text(state.U_t[i]) + "\n";
    }
    return text;
}

TableFileReading read_table_text(std::string_view text) {
    const std::size_t bad = first_bad_utf8(text);
    if (bad != std::string_view::npos) {
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(bad), '\n');
        return fault_at(FileFault::NotUtf8, static_cast<int>(line), {});
    }
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());

    TableFileReading reading;
    TableFile& table = reading.table;
    bool mode_line_seen = false;
    const std::vector<std::string_view> lines = text_lines(text);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // Counted before blank and comment lines are skipped, so the number matches what a text
        // editor shows.
        const int line = static_cast<int>(index + 1);
        const std::string_view content = trim_blanks(lines[index]);
        if (content.empty() || content.front() == '#') continue;

        // Tests the beginning of the line only. "Symmetrien;3" therefore enters this branch too
        // and fails the length test of its first field, which makes it a malformed mode line and
        // not a bad point.
        if (starts_with_word(content, mode_word)) {
            // Position is judged before form: a second mode line is misplaced even if its number
            // is unreadable.
            if (mode_line_seen || !table.rows.empty()) return fault_at(FileFault::ModeLineMisplaced, line, content);
            const std::vector<std::string_view> fields = row_fields(content);
            const std::optional<int> N =
                fields.size() == 2 && fields[0].size() == mode_word.size() ? whole_number(fields[1]) : std::nullopt;
            if (!N) return fault_at(FileFault::ModeLineMalformed, line, content);
            if (*N < 0 || *N >= mode_count) return fault_at(FileFault::ModeOutOfRange, line, content);
            table.symm_mode = *N;
            mode_line_seen = true;
            continue;
        }

        // Tested before the line is split, so any further content after the last allowed row is
        // one row too many, whether or not it holds two numbers.
        if (table.rows.size() == point_count) return fault_at(FileFault::TooManyRows, line, content);
        RowTexts row;
        if (!split_row(content, row)) return fault_at(FileFault::NotTwoNumbers, line, content);
        // The mode can no longer change once a row is stored, so every row is checked against the
        // same limit.
        const Extended t_limit = t_limit_of(table.symm_mode);
        const NumberReading t = read_number(row.t_text, true, t_limit, line);
        if (t.fault) return *t.fault;
        // A time of -0 passes, since it compares equal to 0.
        if (table.rows.empty() && t.value != 0) return fault_at(FileFault::FirstTimeNotZero, line, row.t_text, true);
        const NumberReading U = read_number(row.U_text, false, t_limit, line);
        if (U.fault) return *U.fault;
        table.rows.emplace_back(t.value, U.value);
    }
    if (table.rows.empty()) return fault_at(FileFault::NoRows, 0, {});
    return reading;
}

std::string message_text(const TableFileFault& fault, char sep) {
    const std::string at = "Zeile " + std::to_string(fault.line);
    // Empty for NotUtf8 and NoRows as far as the fault's own text goes, which is why those two
    // messages quote nothing.
    const std::string what = quoted_excerpt(fault.text);
    switch (fault.fault) {
    case FileFault::NotUtf8:
        return at + ": Hier steht ein Zeichen, das kein UTF-8 ist.\rEine Punkttabelle ist ein Text in UTF-8.";
    case FileFault::ModeLineMalformed:
        return at + ": " + what + " ist keine gültige Symmetrie-Zeile.\r" +
               "Sie lautet „Symmetrie;N“ mit einer ganzen Zahl N von 0 bis 8.";
    case FileFault::ModeOutOfRange: return at + ": Die Symmetrie in " + what + " gibt es nicht.\rN geht von 0 bis 8.";
    case FileFault::ModeLineMisplaced:
        return at + ": " + what + " steht an falscher Stelle.\r" +
               "Die Symmetrie-Zeile darf nur einmal und nur vor dem ersten Punkt stehen.";
    case FileFault::NotTwoNumbers:
        return at + ": " + what + " ist kein Punkt.\r" +
               "Ein Punkt sind zwei Zahlen, t/T und U(t), getrennt durch „;“, einen Tabulator oder Leerzeichen.";
    case FileFault::NumberRejected: {
        // Works on a copy: the fault keeps the full text, and the message shows the excerpt.
        EntryRejection shown = fault.rejection;
        shown.S = message_excerpt(shown.S);
        return at + ", " + column_name(fault.is_time) + ":\r" + message_text(shown, sep);
    }
    case FileFault::ZeroDenominator:
        return at + ", " + column_name(fault.is_time) + ": " + zero_denominator_text(fault.text);
    case FileFault::FirstTimeNotZero: return at + ": Der erste Punkt muss bei t/T = 0 liegen, hier steht " + what + ".";
    case FileFault::TooManyRows:
        return at + ": Hier beginnt der " + std::to_string(point_count + 1) + ". Punkt.\rEine Tabelle hat höchstens " +
               std::to_string(point_count) + " Punkte.";
    case FileFault::NoRows:
        return "Die Datei enthält keinen Punkt.\rEin Punkt ist eine Zeile „t/T;U(t)“, der erste liegt bei t/T = 0.";
    }
    return {};
}

std::string message_text(const TableFileFault& fault, char sep, std::string_view shown_name) {
    return "Die Punkttabelle " + in_quotes(shown_name) + " wurde nicht geöffnet.\r" + message_text(fault, sep);
}

void load_table(CalcState& state, const TableFile& table) {
    // Must come before the rows are stored: it clears the old table, and the loop below writes no
    // row beyond those of the file. The row count is not checked here, so the table has to come
    // from an accepted reading.
    state.change_mode(table.symm_mode);
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const int row = static_cast<int>(i);
        if (row > 0) state.store_time(row, table.rows[i].first);  // row 0's time stays 0
        state.store_value(row, table.rows[i].second);
    }
}
