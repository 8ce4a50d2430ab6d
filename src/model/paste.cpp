/*
 * Turns clipboard text into table rows in two separate steps. parse_paste splits the text into
 * lines and the lines into pairs, which it keeps as text; paste_rows evaluates those pairs and
 * writes them to the state. Only a parse of shape Rows has rows to pass on, and its first_line
 * must go along with them, so that a refused number is reported under its clipboard line even
 * after a header. The result of either step has its own message_text overload for the words of the
 * box.
 */
#include "model/paste.h"

namespace {

// The text would be one number to the entry rules: it converts, or it fails for a reason other
// than its characters (a range, a zero denominator).
bool reads_as_one_number(std::string_view text) {
    try {
        // Any rejection except BadCharacters still counts as a number, so the limit of 0 passed
        // here cannot turn a well-formed number into a non-number.
        const EntryResult result = evaluate_entry(text, false, 0);
        return result.accepted() || result.rejection->fault != EntryFault::BadCharacters;
    } catch (const FloatError&) {
        return true;
    }
}

// A spreadsheet's header line: not a point, and no field of it reads as a number.
bool is_header(std::string_view line) {
    RowTexts row;
    if (split_row(line, row)) return !reads_as_one_number(row.t_text) && !reads_as_one_number(row.U_text);
    for (const std::string_view field : row_fields(line))
        if (reads_as_one_number(field)) return false;
    // A line without fields also ends here, so an empty first line of several is skipped like a
    // header.
    return true;
}

}  // namespace

const char* paste_column_name(bool is_time) { return is_time ? "t/T" : "U(t)"; }

PasteParse parse_paste(std::string_view clipboard) {
    std::vector<std::string_view> lines = text_lines(clipboard);
    while (!lines.empty() && is_blank_line(lines.back())) lines.pop_back();

    PasteParse parse;
    if (lines.size() == 1) {
        RowTexts row;
        // The number test comes first because row_fields would split "1/ 4" at its blank into the
        // two fields "1/" and "4".
        if (reads_as_one_number(trim_blanks(lines[0])) || !split_row(lines[0], row)) return parse;
        parse.shape = PasteShape::Rows;
        parse.rows.push_back(row);
        return parse;
    }
    const std::size_t first = !lines.empty() && is_header(lines[0]) ? 1 : 0;
    parse.first_line = static_cast<int>(first + 1);
    for (std::size_t i = first; i < lines.size(); ++i) {
        RowTexts row;
        if (!split_row(lines[i], row)) {
            parse.shape = PasteShape::NotABlock;
            parse.rows.clear();
            parse.first_line = 1;
            parse.bad_line = static_cast<int>(i + 1);
            parse.bad_text = std::string(lines[i]);
            return parse;
        }
        parse.rows.push_back(std::move(row));
    }
    // rows is empty here only if the text had no line left; the shape then stays OneField.
    if (!parse.rows.empty()) parse.shape = PasteShape::Rows;
    return parse;
}

std::string message_text(const PasteParse& parse) {
    if (parse.shape != PasteShape::NotABlock) return {};
    return "Die eingefügten Zeilen sind keine Punkte:\rZeile " + std::to_string(parse.bad_line) + ", " +
           quoted_excerpt(trim_blanks(parse.bad_text)) + ", enthält nicht genau zwei Zahlen.\r" +
           "Jede Zeile braucht t/T und U(t), getrennt durch „;“, einen Tabulator oder Leerzeichen.";
}

PasteOutcome paste_rows(CalcState& state, int first_row, const std::vector<RowTexts>& rows, int first_line) {
    PasteOutcome outcome;
    outcome.rows_given = static_cast<int>(rows.size());
    // Tested before anything is stored, so lack of room never leaves half a block: two rows from
    // row 10 reach 12 and fit, three reach 13 and do not.
    if (first_row < 0 || first_row + outcome.rows_given > point_count) {
        outcome.stop = PasteStop::NoRoom;
        outcome.row = first_row;
        return outcome;
    }
    const Extended t_limit = t_limit_of(state.symm_mode);
    for (const RowTexts& texts : rows) {
        const int row = first_row + outcome.rows_stored;
        // Both numbers of the row are read before either is stored.
        Extended numbers[2] = {0, 0};
        for (const bool is_time : {true, false}) {
            const std::string& text = is_time ? texts.t_text : texts.U_text;
            // The place is set before evaluating, so both early returns already carry it. With
            // first_line 2 and two rows stored, the line is 4.
            outcome.row = row;
            outcome.is_time = is_time;
            outcome.line = first_line + outcome.rows_stored;
            try {
                const EntryResult result = evaluate_entry(text, is_time, t_limit);
                if (!result.accepted()) {
                    outcome.stop = PasteStop::Rejected;
                    outcome.rejection = *result.rejection;
                    return outcome;
                }
                numbers[is_time ? 0 : 1] = result.value;
            } catch (const FloatError& e) {
                outcome.stop = PasteStop::ZeroDenominator;
                outcome.float_error = e.kind();
                outcome.number = text;
                return outcome;
            }
        }
        // Row 0's time was still evaluated above, so a faulty one stops the paste; store_time
        // itself would throw for row 0.
        if (row > 0) state.store_time(row, numbers[0]);  // row 0's time field stores nothing
        state.store_value(row, numbers[1]);
        ++outcome.rows_stored;
    }
    // Clears the place of the last field read, which has a meaning only where the paste stopped.
    outcome.row = 0;
    outcome.is_time = false;
    outcome.line = 0;
    return outcome;
}

namespace {

// The place of a refused number, the first line of its message.
std::string where(const PasteOutcome& outcome) {
    return "Zeile " + std::to_string(outcome.line) + " der Zwischenablage, Spalte " +
           paste_column_name(outcome.is_time) + ":\r";
}

}  // namespace

std::string message_text(const PasteOutcome& outcome, char sep) {
    switch (outcome.stop) {
    case PasteStop::Done: return {};
    case PasteStop::Rejected: {
        EntryRejection shown = outcome.rejection;
        shown.S = message_excerpt(shown.S);
        return where(outcome) + message_text(shown, sep);
    }
    case PasteStop::ZeroDenominator:
        return where(outcome) + zero_denominator_text(trim_blanks(outcome.number));
    case PasteStop::NoRoom:
        return "Die " + std::to_string(outcome.rows_given) + " eingefügten Punkte passen ab Punkt " +
               std::to_string(outcome.row) + " nicht in die Tabelle:\rsie endet mit Punkt " +
               std::to_string(point_count - 1) + ". Es wurde nichts eingefügt.";
    }
    return {};
}
