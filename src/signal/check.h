#pragma once
// The point-set check run by the graph button: exact duplicates are removed (each reported as a
// notice), then order, empty rows and the end point the mode requires are checked (the first
// broken rule ends the check). On success last_point is set. The findings come back as kinds with
// their rows; message_text makes the words the window shows, notices first, each in a modal
// error box.
#include <optional>
#include <string>
#include <vector>

#include "model/state.h"

enum class CheckFault {
    DuplicateRows,         // a notice: row removed_row repeated the point of row and was removed
    OutOfOrder,            // rows row and row + 1 go back in time
    EmptyRowBeforeFilled,  // row is empty while a later row is in use
    EndPointMissing,       // no row at the end of the entered part, t_limit (1, 0.5 or 0.25)
    EndValueDiffers,       // the whole period does not end with the value of row 0
};

struct CheckFinding {
    CheckFault fault = CheckFault::DuplicateRows;
    int row = 0;
    int removed_row = 0;   // with DuplicateRows
    Extended t_limit = 0;  // with EndPointMissing
    bool operator==(const CheckFinding&) const = default;
};

// One finding of each kind, with its data.
CheckFinding duplicate_rows(int row, int removed_row);
CheckFinding out_of_order(int row);
CheckFinding empty_row_before_filled(int row);
CheckFinding end_point_missing(Extended t_limit);
CheckFinding end_value_differs();

struct CheckOutcome {
    std::vector<CheckFinding> notices;  // the rows removed as duplicates, in the order they go
    std::optional<CheckFinding> error;  // the rule that rejects the table
    bool accepted() const { return !error.has_value(); }
};

// Steps: duplicates (may change the table), order, empty rows, end point, set last_point.
// Modes 7 and 8 need the point at t/T = 0.5 like modes 1 and 4; a non-empty row with time 0 after
// a row with a positive time is out of order.
CheckOutcome check_point_set(CalcState& state);

// The exact text of the box for a finding, "\r" between lines.
std::string message_text(const CheckFinding& finding);
