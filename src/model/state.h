#pragma once
// The calculation state: the table of up to 12 points one period of U(t) is described by, the
// forced symmetry (which sets the time limit), and the last point as the last accepted check found
// it. The entry fields fill the table, the symmetry selection sets the mode and clears the table,
// the point-set check reads the table and sets the last point, the coefficient computation reads
// all of it. It changes only through the operations of CalcState.
#include <array>
#include <cstdint>
#include <string>

#include "model/modes.h"
#include "runtime/extended.h"

inline constexpr int point_count = 12;  // rows 0 ... 11

// The texts of the 24 entry fields as the window shows them: E_t0 ... E_t11, then E_U0 ... E_U11.
using FieldTexts = std::array<std::string, 2 * point_count>;

inline constexpr Extended t_lower_limit = 0.0L;
inline constexpr Extended U_lower_limit = -1.0E10L;  // exactly representable
inline constexpr Extended U_upper_limit = +1.0E10L;

struct CalcState {
    std::array<Extended, point_count> t_T{};  // t/T of point i; t_T[0] is always 0
    std::array<Extended, point_count> U_t{};  // U(t) of point i
    std::uint8_t last_point = 0;              // index of the last point of the accepted table
    std::uint8_t symm_mode = 0;               // 0 ... 8, the chosen symmetry item

    // The largest t/T an entry may have: 1, 0.5 or 0.25, set by the mode.
    Extended t_limit() const { return t_limit_of(symm_mode); }

    // Start-up: symm_mode 0, last_point 0, all times 0, all values 0.
    void full_reset() noexcept;
    // last_point 0 and all rows (0, 0); the mode stays.
    void table_reset() noexcept;
    // symm_mode := mode (0 ... 8, anything else throws), table reset.
    void change_mode(int mode);
    // Store one value that passed the range test: a time into row 1 ... 11, a value into 0 ... 11.
    void store_time(int row, Extended x);
    void store_value(int row, Extended x);
    // last_point := the largest i with t_T[i] > 0; unchanged when no time is positive.
    void set_last_point() noexcept;
    // Remove row j (1 ... 11): the later rows move up one place, row 11 becomes (0, 0).
    void remove_point(int j);
    // Open row j (1 ... 11): rows j ... 10 move down one place, row 11's point goes, row j becomes
    // (0, 0).
    void insert_point(int j);
};
