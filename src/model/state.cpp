/*
 * Changes the point table, the mode and the last point of a calculation. Row and mode numbers are
 * tested before the first write, so a call that throws leaves the state as it was. Storing,
 * inserting and removing points leave last_point alone; set_last_point has to run before it
 * reflects such a change.
 */
#include "model/state.h"

#include <stdexcept>
#include <string>

namespace {

void check_row(int row, int first, const char* what) {
    if (row < first || row >= point_count) {
        throw std::out_of_range(std::string(what) + ": row " + std::to_string(row));
    }
}

}  // namespace

void CalcState::full_reset() noexcept {
    symm_mode = 0;
    last_point = 0;
    t_T.fill(0.0L);
    U_t.fill(0.0L);
}

void CalcState::table_reset() noexcept {
    last_point = 0;
    t_T.fill(0.0L);
    U_t.fill(0.0L);
}

void CalcState::change_mode(int mode) {
    mode_info(mode);  // throws for a mode outside 0 ... 8
    symm_mode = static_cast<std::uint8_t>(mode);
    // Times stored under the old limit may exceed the new one: 0.8 fits mode 0 but not the 0.5 of
    // mode 1.
    table_reset();
}

void CalcState::store_time(int row, Extended x) {
    check_row(row, 1, "store_time");  // t_T[0] stays 0
    t_T[row] = x;
}

void CalcState::store_value(int row, Extended x) {
    check_row(row, 0, "store_value");
    U_t[row] = x;
}

void CalcState::set_last_point() noexcept {
    for (int i = point_count - 1; i >= 0; --i) {
        // Rows with time 0 are passed over, even between others: times 0, 0.2, 0, 0.5 and then
        // zeros give 3.
        if (t_T[i] > 0) {
            last_point = static_cast<std::uint8_t>(i);
            return;
        }
    }
    // No row has a positive time: last_point keeps its value.
}

void CalcState::remove_point(int j) {
    check_row(j, 1, "remove_point");
    for (int i = j; i < point_count - 1; ++i) {
        t_T[i] = t_T[i + 1];
        U_t[i] = U_t[i + 1];
    }
    t_T[point_count - 1] = 0.0L;
    U_t[point_count - 1] = 0.0L;
}

void CalcState::insert_point(int j) {
    check_row(j, 1, "insert_point");
    // Row 11's point is overwritten without a test; insert_row refuses a full table before it
    // calls this.
    for (int i = point_count - 1; i > j; --i) {
        t_T[i] = t_T[i - 1];
        U_t[i] = U_t[i - 1];
    }
    t_T[j] = 0.0L;
    U_t[j] = 0.0L;
}
