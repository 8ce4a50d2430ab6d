#include "signal/check.h"

namespace {

// The highest row whose time is exactly t; 0 when there is none (row 0 never counts: its time is 0).
int highest_row_at(const CalcState& state, Extended t) {
    int J = 0;
    for (int i = 1; i < point_count; ++i) {
        if (state.t_T[i] == t) J = i;
    }
    return J;
}

bool is_empty_row(const CalcState& state, int k) {
    return k >= 1 && state.t_T[k] == 0 && state.U_t[k] == 0;
}

// Duplicates: a later row that repeats both a positive time and the value of row i goes. After a
// removal the scan goes on with the next j, so the row that moved into place j is not compared
// with row i again (three equal rows leave two, which the order check accepts).
void remove_duplicates(CalcState& state, std::vector<std::string>& notices) {
    for (int i = 0; i < point_count; ++i) {
        for (int j = i + 1; j < point_count; ++j) {
            if (state.t_T[j] > 0 && state.t_T[j] == state.t_T[i] && state.U_t[j] == state.U_t[i]) {
                notices.push_back(message_M1(i, j));
                state.remove_point(j);
            }
        }
    }
}

// Order: times must not fall. A row with time 0 is compared only when it is in use (a value other
// than 0) and follows a positive time: a piece would then run backwards in time.
std::optional<std::string> check_order(const CalcState& state) {
    for (int i = 0; i + 1 < point_count; ++i) {
        const Extended t_next = state.t_T[i + 1];
        const bool falls = t_next > 0 && t_next < state.t_T[i];
        const bool back_to_zero = t_next == 0 && state.U_t[i + 1] != 0 && state.t_T[i] > 0;
        if (falls || back_to_zero) return message_M2(i);
    }
    return std::nullopt;
}

// Empty rows: only empty rows may follow the rows in use. The row reported is the highest empty
// row below the last filled one.
std::optional<std::string> check_empty_rows(const CalcState& state) {
    for (int i = point_count - 1; i >= 1; --i) {
        if (is_empty_row(state, i)) continue;
        for (int k = i - 1; k >= 1; --k) {
            if (is_empty_row(state, k)) return message_M3(k);
        }
        break;
    }
    return std::nullopt;
}

// The end point each mode needs: a row at the end of the entered part (t/T = 1, 0.5 or 0.25),
// over the whole period with the value of row 0.
std::optional<std::string> check_end_point(const CalcState& state) {
    const ModeInfo& mode = mode_info(state.symm_mode);
    const int J = highest_row_at(state, mode.t_limit);
    if (J == 0) {
        if (mode.t_limit == 1.0L) return std::string(message_M5);
        if (mode.t_limit == 0.5L) return std::string(message_M6);
        return std::string(message_M7);
    }
    if (mode.end_value_is_start && state.U_t[0] != state.U_t[J]) return std::string(message_M4);
    return std::nullopt;
}

}  // namespace

const char* const message_M4 = "U ( t / T = 0 ) muss gleich dem Wert   U ( t / T = 1 )   sein!";
const char* const message_M5 = "Sie haben noch kein Wertepaar für    t / T = 1    eingegeben!";
const char* const message_M6 = "Sie haben noch kein Wertepaar für    t / T = 0.5    eingegeben!";
const char* const message_M7 = "Sie haben noch kein Wertepaar für    t / T = 0.25    eingegeben!";

std::string message_M1(int i, int j) {
    return "Gleiche Wertepaare für die Punkte   " + std::to_string(i) + "   und   " +
           std::to_string(j) + " : \rDie Einträge beim Punkt   " + std::to_string(j) +
           "   werden gelöscht!";
}

std::string message_M2(int i) {
    return "Die Punkte   " + std::to_string(i) + "   und   " + std::to_string(i + 1) +
           "   sind nicht nach steigenden Zeiten geordnet!\rÄndern Sie die Einträge!";
}

std::string message_M3(int k) {
    return "Leerzeilen wie die mit der Nummer  " + std::to_string(k) +
           "   sind nicht zulässig!\r           Rücken Sie die Wertepaare nach!";
}

CheckOutcome check_point_set(CalcState& state) {
    CheckOutcome outcome;
    remove_duplicates(state, outcome.notices);  // never ends the check
    outcome.error = check_order(state);
    if (!outcome.error) outcome.error = check_empty_rows(state);
    if (!outcome.error) outcome.error = check_end_point(state);
    if (!outcome.error) state.set_last_point();
    return outcome;
}
