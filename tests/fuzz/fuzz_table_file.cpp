// Any bytes as the text of a point-table file and as the text of the clipboard: the reading of a
// file (read_table_text) and the paste rules (parse_paste, paste_rows) never crash, never hang and
// never do anything undefined. Every fault has the words of a box: not empty and UTF-8 (for the
// paste, whose clipboard is always UTF-8, when the text is). Every table read, and every state a
// paste leaves, is written by table_file_text and read back to the same mode and the same 80 bits
// of every time and value, -0 included.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_common.h"
#include "model/modes.h"
#include "model/paste.h"
#include "model/state.h"
#include "model/table_file.h"

namespace {

[[noreturn]] void fail(const char* what, std::string_view text) { fuzz::fail("fuzz_table_file", what, text); }

using fuzz::is_utf8;

void check_message(const std::string& message, std::string_view text, const char* what) {
    if (message.empty()) fail(what, text);
    if (!is_utf8(message)) fail(what, text);
}

// The 80 bits of the x87 format, sign and exponent included; the 6 bytes of padding after them
// are not part of the value.
static_assert(sizeof(Extended) >= 10);
bool same_bits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

bool same_state(const CalcState& a, const CalcState& b) {
    if (a.symm_mode != b.symm_mode || !same_bits(a.t_limit(), b.t_limit())) return false;
    for (int i = 0; i < point_count; ++i) {
        if (!same_bits(a.t_T[i], b.t_T[i]) || !same_bits(a.U_t[i], b.U_t[i])) return false;
    }
    return true;
}

// The state written as a file and read back: the same mode, times and values to the last bit.
void check_round_trip(const CalcState& state, std::string_view text, const char* after) {
    const std::string written = table_file_text(state);
    if (!is_utf8(written)) fail(after, text);
    const TableFileReading back = read_table_text(written);
    if (!back.accepted()) {
        std::fprintf(stderr, "fuzz_table_file: the written text refused:\n%s%s\n", written.c_str(),
                     message_text(*back.fault, '.').c_str());
        fail(after, text);
    }
    CalcState again;
    load_table(again, back.table);
    if (!same_state(state, again)) {
        std::fprintf(stderr, "fuzz_table_file: the written text:\n%s", written.c_str());
        fail(after, text);
    }
}

// The clipboard text into every row it fits from, and one row too late (refused whole, nothing
// stored).
void check_paste(const CalcState& base, std::string_view text, bool utf8) {
    const PasteParse parse = parse_paste(text);
    if (parse.shape == PasteShape::NotABlock) {
        if (utf8) check_message(message_text(parse), text, "a paste's block message not UTF-8 or empty");
        return;
    }
    if (parse.shape != PasteShape::Rows) return;
    if (parse.rows.empty()) fail("a block without rows", text);
    const int given = static_cast<int>(parse.rows.size());
    const int last_fitting = point_count - given;  // negative when the block fits nowhere
    for (int first_row = 0; first_row <= std::max(last_fitting + 1, 0); ++first_row) {
        CalcState state = base;
        const PasteOutcome outcome = paste_rows(state, first_row, parse.rows);
        if (outcome.rows_given != given) fail("a paste that miscounts its rows", text);
        for (const char sep : {'.', ','}) {
            const std::string message = message_text(outcome, sep);
            if (outcome.stop == PasteStop::Done) {
                if (!message.empty()) fail("a message for a whole paste", text);
            } else if (utf8) {
                check_message(message, text, "a paste's message not UTF-8 or empty");
            }
        }
        switch (outcome.stop) {
        case PasteStop::NoRoom:
            if (first_row <= last_fitting) fail("a block refused where it fits", text);
            if (!same_state(state, base)) fail("a refused block that changed the table", text);
            continue;
        case PasteStop::Done:
            if (first_row > last_fitting) fail("a block stored beyond the table", text);
            if (outcome.rows_stored != given) fail("a whole paste that did not store every row", text);
            break;
        case PasteStop::Rejected:
        case PasteStop::ZeroDenominator:
            if (outcome.rows_stored >= given || outcome.row != first_row + outcome.rows_stored)
                fail("a stopped paste that names the wrong row", text);
            break;
        }
        if (state.t_T[0] != 0) fail("a paste that moved row 0's time", text);
        check_round_trip(state, text, "a table after a paste not read back bit for bit");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool utf8 = is_utf8(text);

    // The reader.
    const TableFileReading reading = read_table_text(text);
    CalcState base;
    if (!reading.accepted()) {
        const TableFileFault& fault = *reading.fault;
        if ((fault.fault == FileFault::NotUtf8) == utf8) fail("a UTF-8 fault that disagrees with UTF-8", text);
        for (const char sep : {'.', ','})
            check_message(message_text(fault, sep), text, "a file's message not UTF-8 or empty");
        base.change_mode(static_cast<int>(size % mode_count));
    } else {
        const TableFile& table = reading.table;
        if (table.symm_mode < 0 || table.symm_mode >= mode_count) fail("a mode out of range", text);
        if (table.rows.empty() || table.rows.size() > point_count) fail("a table of a wrong length", text);
        if (table.rows.front().first != 0) fail("a first time that is not 0", text);
        const Extended t_limit = t_limit_of(table.symm_mode);
        for (const auto& [t, U] : table.rows) {
            if (!(t >= 0 && t <= t_limit) || !(U >= U_lower_limit && U <= U_upper_limit))
                fail("a number out of its range", text);
        }
        load_table(base, table);
        check_round_trip(base, text, "a table read not read back bit for bit");
    }

    // The same bytes as the clipboard, pasted into the table just read or into an empty one.
    check_paste(base, text, utf8);
    return 0;
}
