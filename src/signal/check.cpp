#include "signal/check.h"

#include "runtime/format.h"

namespace {

// The highest row whose time is exactly t; 0 when there is none (row 0 never counts: its time is 0).
int highest_row_at(const CalcState& state, Extended t) {
    int J = 0;
    for (int i = 1; i < point_count; ++i) {
        if (state.t_T[i] == t) J = i;
    }
    return J;
}

bool is_empty_row(const CalcState& state, int k) { return k >= 1 && state.t_T[k] == 0 && state.U_t[k] == 0; }

// Duplicates: a later row that repeats both a positive time and the value of row i goes. After a
// removal the scan goes on with the next j, so the row that moved into place j is not compared
// with row i again (three equal rows leave two, which the order check accepts).
void remove_duplicates(CalcState& state, std::vector<CheckFinding>& notices) {
    for (int i = 0; i < point_count; ++i) {
        for (int j = i + 1; j < point_count; ++j) {
            if (state.t_T[j] > 0 && state.t_T[j] == state.t_T[i] && state.U_t[j] == state.U_t[i]) {
                notices.push_back(duplicate_rows(i, j));
                state.remove_point(j);
            }
        }
    }
}

// Order: times must not fall. A row with time 0 is compared only when it is in use (a value other
// than 0) and follows a positive time: a piece would then run backwards in time.
std::optional<CheckFinding> check_order(const CalcState& state) {
    for (int i = 0; i + 1 < point_count; ++i) {
        const Extended t_next = state.t_T[i + 1];
        const bool falls = t_next > 0 && t_next < state.t_T[i];
        const bool back_to_zero = t_next == 0 && state.U_t[i + 1] != 0 && state.t_T[i] > 0;
        if (falls || back_to_zero) return out_of_order(i);
    }
    return std::nullopt;
}

// Empty rows: only empty rows may follow the rows in use. The row reported is the highest empty
// row below the last filled one.
std::optional<CheckFinding> check_empty_rows(const CalcState& state) {
    for (int i = point_count - 1; i >= 1; --i) {
        if (is_empty_row(state, i)) continue;
        for (int k = i - 1; k >= 1; --k) {
            if (is_empty_row(state, k)) return empty_row_before_filled(k);
        }
        break;
    }
    return std::nullopt;
}

// The end point each mode needs: a row at the end of the entered part (t/T = 1, 0.5 or 0.25),
// over the whole period with the value of row 0.
std::optional<CheckFinding> check_end_point(const CalcState& state) {
    const ModeInfo& mode = mode_info(state.symm_mode);
    const int J = highest_row_at(state, mode.t_limit);
    if (J == 0) return end_point_missing(mode.t_limit);
    if (mode.end_value_is_start && state.U_t[0] != state.U_t[J]) return end_value_differs();
    return std::nullopt;
}

std::string message_duplicate_rows(int i, int j) {
    return "Gleiche Wertepaare für die Punkte   " + std::to_string(i) + "   und   " + std::to_string(j) +
           " : \rDie Einträge beim Punkt   " + std::to_string(j) + "   werden gelöscht!";
}

std::string message_out_of_order(int i) {
    return "Die Punkte   " + std::to_string(i) + "   und   " + std::to_string(i + 1) +
           "   sind nicht nach steigenden Zeiten geordnet!\rÄndern Sie die Einträge!";
}

std::string message_empty_row(int k) {
    return "Leerzeilen wie die mit der Nummer  " + std::to_string(k) +
           "   sind nicht zulässig!\r           Rücken Sie die Wertepaare nach!";
}

// The end of the entered part is written as short as it is: 1, 0.5, 0.25 (always with a point).
std::string message_end_point_missing(Extended t_limit) {
    std::string t = Format("%.5f", t_limit, '.');
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
    return "Sie haben noch kein Wertepaar für    t / T = " + t + "    eingegeben!";
}

std::string message_end_value_differs() { return "U ( t / T = 0 ) muss gleich dem Wert   U ( t / T = 1 )   sein!"; }

}  // namespace

CheckFinding duplicate_rows(int row, int removed_row) { return {CheckFault::DuplicateRows, row, removed_row, 0}; }
CheckFinding out_of_order(int row) { return {CheckFault::OutOfOrder, row, 0, 0}; }
CheckFinding empty_row_before_filled(int row) { return {CheckFault::EmptyRowBeforeFilled, row, 0, 0}; }
CheckFinding end_point_missing(Extended t_limit) { return {CheckFault::EndPointMissing, 0, 0, t_limit}; }
CheckFinding end_value_differs() { return {CheckFault::EndValueDiffers, 0, 0, 0}; }

CheckOutcome check_point_set(CalcState& state) {
    CheckOutcome outcome;
    remove_duplicates(state, outcome.notices);  // never ends the check
    outcome.error = check_order(state);
    if (!outcome.error) outcome.error = check_empty_rows(state);
    if (!outcome.error) outcome.error = check_end_point(state);
    if (!outcome.error) state.set_last_point();
    return outcome;
}

std::string message_text(const CheckFinding& finding) {
    switch (finding.fault) {
    case CheckFault::DuplicateRows: return message_duplicate_rows(finding.row, finding.removed_row);
    case CheckFault::OutOfOrder: return message_out_of_order(finding.row);
    case CheckFault::EmptyRowBeforeFilled: return message_empty_row(finding.row);
    case CheckFault::EndPointMissing: return message_end_point_missing(finding.t_limit);
    case CheckFault::EndValueDiffers: return message_end_value_differs();
    }
    return {};
}
