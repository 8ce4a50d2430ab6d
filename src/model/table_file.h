#pragma once
// Point tables in files (.obt, UTF-8 text): the text "Punkte speichern" writes for the state, and
// the reading of such a text for "Punkte laden", which checks the whole text before anything of
// the state changes. Opening, reading and the safe writing of the file are in model/file_access.h.
//
//   # OBERTON Punkttabelle        comment lines ('#' first, after blanks or tabs), anywhere
//   Symmetrie;6                   the symmetry mode 0 ... 8, at most once, before the first row;
//                                 a file without it is read under mode 0
//   0;1                           one point per line, rows 0, 1, ... in order, at most 12:
//   0,25;1                        t/T and U(t)
//
// Blank lines may stand anywhere. The two numbers of a line are separated by ';', a tab or blanks
// (model/row_fields.h); each is read as if typed into its field (model/entry_rules.h): point or
// comma, exponent, fraction, and the range of its field under the file's mode. Row 0's time is 0,
// as in the window. A saved number is the shortest text with a point that reads back to the same
// Extended (0.5 as "0.5", 1/3 with the 20 digits it needs, never more than 21): a saved table
// loads back bit for bit.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/entry_rules.h"
#include "model/state.h"

// The text of the file for the state: a short comment, the mode line and rows 0 ... the last row
// in use (rows_in_use), each value as its shortest exact text (runtime/format.h), LF line ends.
std::string table_file_text(const CalcState& state);

// The number of rows the file holds: rows 0 ... the last row whose time or value is not +0 (at
// least row 0). Empty rows after it are not written. last_point does not count: it is what the
// last check found, and fields typed since then are part of the table too.
int rows_in_use(const CalcState& state);

// What a good file holds: its mode and rows 0 ... rows.size() - 1 (1 ... 12 rows), every number
// accepted by the entry rules under that mode, row 0's time 0.
struct TableFile {
    int symm_mode = 0;
    std::vector<std::pair<Extended, Extended>> rows;  // (t/T, U(t))
};

// Why a file is not loaded. The first fault in the order of the lines counts.
enum class FileFault {
    NotUtf8,            // a byte sequence that is no UTF-8 (the line it starts in)
    ModeLineMalformed,  // a line starting with "Symmetrie" that is not "Symmetrie;N", N whole
    ModeOutOfRange,     // a whole N outside 0 ... 8
    ModeLineMisplaced,  // a second mode line, or one after the first row
    NotTwoNumbers,      // a line that is not two numbers: one, three or more, or an empty field
    NumberRejected,     // a number the entry rules reject (rejection says why)
    ZeroDenominator,    // a fraction whose denominator is zero: x/0 or 0/0
    FirstTimeNotZero,   // row 0's time is not 0
    TooManyRows,        // a 13th row
    NoRows,             // no row at all; line 0, the whole file
};

struct TableFileFault {
    FileFault fault = FileFault::NotUtf8;
    int line = 0;              // counted from 1, every line of the file included
    std::string text;          // what the message quotes: the line, or with a number fault the number
    bool is_time = false;      // with NumberRejected, ZeroDenominator: the time, else the value
    EntryRejection rejection;  // with NumberRejected
    bool operator==(const TableFileFault&) const = default;
};

struct TableFileReading {
    TableFile table;                      // when accepted
    std::optional<TableFileFault> fault;  // when the file is not loaded
    bool accepted() const { return !fault.has_value(); }
};

// Checks the whole text and gives the table, or the first fault. A UTF-8 byte order mark at the
// start is skipped. Never throws for any text.
TableFileReading read_table_text(std::string_view text);

// The exact text of the box for a fault, "\r" between lines: "Zeile 7: ..." and what is wrong,
// quoting the text; a rejected number in the words of the entry rules, its limits written with
// sep.
std::string message_text(const TableFileFault& fault, char sep);

// The same for a file opened by its name: a first line names the file, as every box about a file
// does ("Die Punkttabelle „x.obt“ wurde nicht geöffnet.").
std::string message_text(const TableFileFault& fault, char sep, std::string_view shown_name);

// Puts a read table into the state as the window would: the mode is chosen (the table cleared,
// t_limit set), then every row entered as typed. last_point stays 0 until the check runs.
void load_table(CalcState& state, const TableFile& table);
