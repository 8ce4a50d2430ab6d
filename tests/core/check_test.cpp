// The point-set check: duplicate removal, order, empty rows and the end point of each mode, as
// findings with their rows; last_point is set only when the table is accepted. The words of each
// finding are pinned once, in their own table.
#include <gtest/gtest.h>

#include "testing/tables.h"

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "signal/check.h"

// Readable failures: the kind and its data.
inline void PrintTo(const CheckFinding& f, std::ostream* os) {
    // The names are picked by the integer value of the fault, so their order must follow that of
    // the enumerators. A fault added at the end of the enumeration needs a name here too, or the
    // index runs past this array while a failure is being printed.
    static const char* const faults[] = {"DuplicateRows", "OutOfOrder", "EmptyRowBeforeFilled", "EndPointMissing",
                                         "EndValueDiffers"};
    *os << faults[static_cast<int>(f.fault)] << "{row " << f.row << ", removed_row " << f.removed_row << ", t_limit "
        << static_cast<double>(f.t_limit) << "}";
}

namespace {

// No accepted case below ends at row 9, and no rejected table has row 9 as its last filled row. A
// check that forgets to set last_point, or sets it despite an error, therefore shows up in the
// comparison.
constexpr int previous_last_point = 9;  // what last_point held before the check

// One table with what the check must report and what it must leave in the state. The cases fill
// the fields by position, so a new field belongs at the end or every case has to be changed.
struct Case {
    const char* name;
    int mode;
    // Rows not listed count as empty, time 0 and value 0, so a case names only the rows that
    // matter to it.
    Rows rows;
    // Compared as a sequence: the findings must come in the order in which the rows were removed.
    // They are expected even when the table is rejected afterwards.
    std::vector<CheckFinding> notices;
    // At most one error per table, so where a table has several faults the case also fixes which
    // of them is named.
    std::optional<CheckFinding> error;
    int last_point;   // after the check
    Rows rows_after;  // empty: the table is unchanged
};

// The check edits the state it is given, so both its outcome and the state afterwards are
// compared. Each call builds its own state, which keeps the cases independent of their order.
void run(const Case& c) {
    SCOPED_TRACE(c.name);
    CalcState s = table(c.mode, c.rows, previous_last_point);
    const CheckOutcome outcome = check_point_set(s);
    EXPECT_EQ(outcome.notices, c.notices);
    EXPECT_EQ(outcome.error, c.error);
    // Notices alone do not reject a table: one that only lost duplicate rows is still accepted.
    EXPECT_EQ(outcome.accepted(), !c.error.has_value());
    EXPECT_EQ(s.last_point, c.last_point);
    // The 0 for last_point has no effect, as only the two columns of this state are compared.
    const CalcState expected = table(c.mode, c.rows_after.empty() ? c.rows : c.rows_after, 0);
    // The whole column is compared, including the rows behind the last filled one, so the row
    // vacated by a removal must really be emptied. Exact equality is right because a removal moves
    // values and does not recompute them.
    EXPECT_EQ(s.t_T, expected.t_T);
    EXPECT_EQ(s.U_t, expected.U_t);
    EXPECT_EQ(s.symm_mode, c.mode);
}

// Two rows are duplicates when both time and value agree; the later one is removed and the rows
// below it move up. Equal times alone are a jump and stay in order.
TEST(CheckPointSet, Duplicates) {
    // Row numbers in the notices are those at the moment of removal. With rows 1 to 4 equal, row 2
    // goes and the others move to 2 and 3; the scan continues at 3, which also goes, giving (1, 2)
    // and (1, 3). The row that moved into place 2 is never compared with row 1 and survives.
    const Case cases[] = {
        {"rows 2 and 5 equal: 5 goes, the rest moves up, row 11 empties",
         0,
         {{0, 1},
          {0.1L, 2},
          {0.3L, 1.5L},
          {0.3L, 2},
          {0.3L, 1},
          {0.3L, 1.5L},
          {0.5L, 1},
          {0.6L, 1},
          {0.7L, 1},
          {0.8L, 1},
          {0.9L, 1},
          {1, 1}},
         {duplicate_rows(2, 5)},
         std::nullopt,
         10,
         {{0, 1},
          {0.1L, 2},
          {0.3L, 1.5L},
          {0.3L, 2},
          {0.3L, 1},
          {0.5L, 1},
          {0.6L, 1},
          {0.7L, 1},
          {0.8L, 1},
          {0.9L, 1},
          {1, 1},
          {0, 0}}},
        {"three equal rows leave two: the moved row is not compared again",
         1,
         {{0, 0}, {0.5L, 2}, {0.5L, 2}, {0.5L, 2}},
         {duplicate_rows(1, 2)},
         std::nullopt,
         2,
         {{0, 0}, {0.5L, 2}, {0.5L, 2}}},
        {"four equal rows: the scan goes on with the next j",
         1,
         {{0, 0}, {0.5L, 2}, {0.5L, 2}, {0.5L, 2}, {0.5L, 2}},
         {duplicate_rows(1, 2), duplicate_rows(1, 3)},
         std::nullopt,
         2,
         {{0, 0}, {0.5L, 2}, {0.5L, 2}}},
        {"two pairs, each reported",
         0,
         {{0, 0}, {0.5L, 2}, {0.5L, 2}, {1, 0}, {1, 0}},
         {duplicate_rows(1, 2), duplicate_rows(2, 3)},
         std::nullopt,
         2,
         {{0, 0}, {0.5L, 2}, {1, 0}}},
        {"a duplicate that is not adjacent is compared with its first row",
         0,
         {{0, 0}, {0.5L, 2}, {0.5L, 3}, {0.5L, 2}, {1, 0}},
         {duplicate_rows(1, 3)},
         std::nullopt,
         3,
         {{0, 0}, {0.5L, 2}, {0.5L, 3}, {1, 0}}},
        {"rows 0 and 1 at time 0 with one value stay", 0, {{0, 1}, {0, 1}, {1, 1}}, {}, std::nullopt, 2, {}},
        {"same time, other value: a jump, not a duplicate",
         0,
         {{0, 0}, {0.5L, 1}, {0.5L, -1}, {1, 0}},
         {},
         std::nullopt,
         3,
         {}},
        {"the removal stays when a later check fails",
         0,
         {{0, 0}, {0.5L, 1}, {0.5L, 1}, {0.4L, 1}, {1, 0}},
         {duplicate_rows(1, 2)},
         out_of_order(1),
         previous_last_point,
         {{0, 0}, {0.5L, 1}, {0.4L, 1}, {1, 0}}},
    };
    // The comparisons in run do not abort, so one failing case does not hide the results of the
    // next.
    for (const Case& c : cases) run(c);
}

// A falling pair is named by its first row, and the lowest such pair wins; of several empty rows
// before a filled one, the highest is named.
TEST(CheckPointSet, OrderAndEmptyRows) {
    // A row counts as empty only if time and value are both 0. After a row at 0.5, the row {0, 0}
    // is thus passed over by the order check and reported as empty, while {0, 2} is in use and
    // makes the pair from row 1 fall. Row 0 may be {0, 0}, as it is the start point.
    const Case cases[] = {
        {"falling times", 0, {{0, 0}, {0.6L, 1}, {0.4L, 1}, {1, 0}}, {}, out_of_order(1), previous_last_point, {}},
        {"the first falling pair is named",
         0,
         {{0, 0}, {0.2L, 1}, {0.6L, 1}, {0.4L, 1}, {0.3L, 1}, {1, 0}},
         {},
         out_of_order(2),
         previous_last_point,
         {}},
        {"falling time in the last pair",
         0,
         {{0, 0},
          {0.1L, 0},
          {0.2L, 0},
          {0.3L, 0},
          {0.4L, 0},
          {0.5L, 0},
          {0.6L, 0},
          {0.7L, 0},
          {0.8L, 0},
          {0.9L, 0},
          {1, 0},
          {0.95L, 0}},
         {},
         out_of_order(10),
         previous_last_point,
         {}},
        {"a row in use at time 0 after a positive time runs backwards",
         0,
         {{0, 0}, {0.5L, 1}, {0, 2}, {1, 0}},
         {},
         out_of_order(1),
         previous_last_point,
         {}},
        {"order is checked before empty rows",
         0,
         {{0, 0}, {0, 0}, {0.6L, 1}, {0.4L, 1}, {1, 0}},
         {},
         out_of_order(2),
         previous_last_point,
         {}},
        {"an empty row after a positive time is no order fault",
         0,
         {{0, 0}, {0.5L, 1}, {0, 0}, {1, 0}},
         {},
         empty_row_before_filled(2),
         previous_last_point,
         {}},
        {"row 3 empty, row 4 filled",
         0,
         {{0, 0}, {0.2L, 1}, {0.3L, 1}, {0, 0}, {1, 0}},
         {},
         empty_row_before_filled(3),
         previous_last_point,
         {}},
        {"rows 2 and 5 empty before row 7: the higher one is named",
         0,
         {{0, 0}, {0.1L, 1}, {0, 0}, {0.2L, 1}, {0.3L, 1}, {0, 0}, {0.4L, 1}, {1, 0}},
         {},
         empty_row_before_filled(5),
         previous_last_point,
         {}},
        {"a jump at 0 to the value 0 is an empty row",
         0,
         {{0, 1}, {0, 0}, {1, 1}},
         {},
         empty_row_before_filled(1),
         previous_last_point,
         {}},
        {"a jump at 0 to another value is in use", 0, {{0, 1}, {0, 2}, {0.5L, 2}, {1, 1}}, {}, std::nullopt, 3, {}},
        {"empty rows only after the last filled row", 0, {{0, 0}, {1, 0}}, {}, std::nullopt, 1, {}},
    };
    for (const Case& c : cases) run(c);
}

// The last filled row must lie at the end of the entered part: 1 for mode 0, 0.5 for modes 1, 4, 7
// and 8, 0.25 for modes 2, 3, 5 and 6. Only mode 0 also compares values.
TEST(CheckPointSet, EndPointOfEachMode) {
    // Under mode 0 the last row's value must equal that of row 0, whatever jumps lie at either
    // end. {0, 1}, {1, 5}, {1, 1} passes because row 2 brings the value back to 1; with the two
    // rows at time 1 swapped, 5 is compared with 1 and the table is rejected.
    const Case cases[] = {
        {"mode 0, only row 0", 0, {{0, 5}}, {}, end_point_missing(1.0L), previous_last_point, {}},
        {"mode 0, end value differs", 0, {{0, 1}, {0.5L, 2}, {1, 3}}, {}, end_value_differs(), previous_last_point, {}},
        {"mode 0, jump at 1 back to the start value", 0, {{0, 1}, {1, 5}, {1, 1}}, {}, std::nullopt, 2, {}},
        {"mode 0, the highest row at 1 counts",
         0,
         {{0, 1}, {1, 1}, {1, 5}},
         {},
         end_value_differs(),
         previous_last_point,
         {}},
        {"mode 0, row 0's value is the left one of a jump at 0",
         0,
         {{0, 1}, {0, 2}, {1, 2}},
         {},
         end_value_differs(),
         previous_last_point,
         {}},
        {"mode 1 ends before 0.5", 1, {{0, 0}, {0.45L, 1}}, {}, end_point_missing(0.5L), previous_last_point, {}},
        {"mode 4 ends at 0.5, values free", 4, {{0, 1}, {0.5L, 7}}, {}, std::nullopt, 1, {}},
        {"mode 5 without 0.25", 5, {{0, 0}, {0.2L, 1}}, {}, end_point_missing(0.25L), previous_last_point, {}},
        {"mode 2 at 0.25", 2, {{0, 0}, {0.25L, 1}}, {}, std::nullopt, 1, {}},
        {"mode 3 with a jump at 0.25", 3, {{0, 0}, {0.25L, 1}, {0.25L, 0}}, {}, std::nullopt, 2, {}},
        {"mode 6 with only row 0", 6, {{0, 3}}, {}, end_point_missing(0.25L), previous_last_point, {}},
        {"mode 7 needs the point at 0.5", 7, {{0, 1}, {0.3L, 2}}, {}, end_point_missing(0.5L), previous_last_point, {}},
        {"mode 7 at 0.5", 7, {{0, 1}, {0.3L, 2}, {0.5L, 1}}, {}, std::nullopt, 2, {}},
        {"mode 8 with every row empty", 8, {{0, 4}}, {}, end_point_missing(0.5L), previous_last_point, {}},
        {"mode 8 at 0.5", 8, {{0, 0}, {0.25L, 1}, {0.5L, 0}}, {}, std::nullopt, 2, {}},
    };
    for (const Case& c : cases) run(c);
}

// The words of every finding, pinned here once: row numbers of one and two digits, the pair an
// order fault names, and the end of the entered part of each kind of mode.
TEST(CheckMessageText, EveryFindingInItsExactWords) {
    struct TextCase {
        const char* name;
        CheckFinding finding;
        // Spaces and the \r are part of the text. The spacing differs between kinds: two spaces
        // stand before the number of an empty row, three before those of the other row findings.
        const char* expected;
    };
    // An order fault carries only its first row, and the text adds the second as the next number:
    // 10 gives 10 and 11. The limits appear without trailing zeros, so 1.0 reads as 1.
    const TextCase cases[] = {
        {"duplicate rows", duplicate_rows(2, 5),
         "Gleiche Wertepaare für die Punkte   2   und   5 : \rDie Einträge beim Punkt   5   werden gelöscht!"},
        {"duplicate of row 0 in the last row", duplicate_rows(0, 11),
         "Gleiche Wertepaare für die Punkte   0   und   11 : \rDie Einträge beim Punkt   11   werden gelöscht!"},
        {"out of order", out_of_order(1),
         "Die Punkte   1   und   2   sind nicht nach steigenden Zeiten geordnet!\rÄndern Sie die Einträge!"},
        {"out of order in the last pair", out_of_order(10),
         "Die Punkte   10   und   11   sind nicht nach steigenden Zeiten geordnet!\rÄndern Sie die Einträge!"},
        {"empty row before a filled one", empty_row_before_filled(3),
         "Leerzeilen wie die mit der Nummer  3   sind nicht zulässig!\r           Rücken Sie die Wertepaare nach!"},
        {"end value differs", end_value_differs(), "U ( t / T = 0 ) muss gleich dem Wert   U ( t / T = 1 )   sein!"},
        {"no point at 1", end_point_missing(1.0L), "Sie haben noch kein Wertepaar für    t / T = 1    eingegeben!"},
        {"no point at 0.5", end_point_missing(0.5L), "Sie haben noch kein Wertepaar für    t / T = 0.5    eingegeben!"},
        {"no point at 0.25", end_point_missing(0.25L),
         "Sie haben noch kein Wertepaar für    t / T = 0.25    eingegeben!"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is formed from the finding alone, without the table, so a finding has to carry
        // every number its words need.
        EXPECT_EQ(message_text(c.finding), c.expected);
    }
}

}  // namespace
