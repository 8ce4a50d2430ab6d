#pragma once
// The point-set check run by the graph button: exact duplicates are removed (each with the notice
// M1), then order, empty rows and the end point the mode requires are checked (M2 ... M7; the
// first violation ends the check). On success last_point is set. The window shows the notices
// and the error in this order, each in a modal error box.
#include <optional>
#include <string>
#include <vector>

#include "model/state.h"

struct CheckOutcome {
    std::vector<std::string> notices;  // M1 texts, in the order they arise
    std::optional<std::string> error;  // M2 ... M7, when the table is rejected
    bool accepted() const { return !error.has_value(); }
};

// Steps: duplicates (may change the table), order, empty rows, end point, set last_point.
// Modes 7 and 8 need the point at t/T = 0.5 like modes 1 and 4 (M6); a non-empty row with time 0
// after a row with a positive time is out of order (M2).
CheckOutcome check_point_set(CalcState& state);

// The messages, "\r" separating lines.
std::string message_M1(int i, int j);
std::string message_M2(int i);  // rows i and i + 1
std::string message_M3(int k);
extern const char* const message_M4;
extern const char* const message_M5;
extern const char* const message_M6;
extern const char* const message_M7;
