/*
 * Cuts text into lines and lines into fields, and prepares pieces of text for messages. split_row
 * rests on row_fields, which settles on one separator for the whole line. Lines and fields are
 * views into the caller's text and valid only while it lives; split_row copies the two fields of a
 * point into strings of their own.
 */
#include "model/row_fields.h"

#include <algorithm>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The fields between each occurrence of the separator.
std::vector<std::string_view> split_at(std::string_view line, char separator) {
    // Empty fields are kept, so n separators give n + 1 fields: "0,25;1,5;" yields three, and
    // split_row refuses it.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(separator, start);
        fields.push_back(trim_blanks(line.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

}  // namespace

std::vector<std::string_view> text_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // Steps over the LF; after a last line without one, start lies beyond the size and the
        // loop ends.
        start = end + 1;
    }
    return lines;
}

std::string_view trim_blanks(std::string_view line) {
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
    return line;
}

bool is_blank_line(std::string_view line) { return trim_blanks(line).empty(); }

std::vector<std::string_view> row_fields(std::string_view line) {
    line = trim_blanks(line);
    if (line.find(';') != std::string_view::npos) return split_at(line, ';');
    if (line.find('\t') != std::string_view::npos) return split_at(line, '\t');
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        // Without a further blank, find gives npos, and min turns that into the end of the line.
        const std::size_t end = std::min(line.find(' ', i), line.size());
        fields.push_back(line.substr(i, end - i));
        i = end;
        while (i < line.size() && line[i] == ' ') ++i;
    }
    return fields;
}

bool split_row(std::string_view line, RowTexts& row) {
    const std::vector<std::string_view> fields = row_fields(line);
    if (fields.size() != 2 || fields[0].empty() || fields[1].empty()) return false;
    row = {std::string(fields[0]), std::string(fields[1])};
    return true;
}

std::string message_excerpt(std::string_view text) {
    constexpr int shown_characters = 40;
    std::string out;
    int characters = 0;
    for (const char byte : text) {
        // With a signed char, bytes from 0x80 up would be negative and pass the test for control
        // characters below.
        const unsigned char c = static_cast<unsigned char>(byte);
        // Continuation bytes are copied but not counted, so "ä" with its two bytes counts once and
        // is not cut in half.
        const bool continuation = (c & 0xC0) == 0x80;
        // The dots come only when a 41st character begins; a text of exactly 40 is shown whole.
        if (!continuation && characters++ == shown_characters) return out + "...";
        if (c == '\t') {
            out += ' ';
        } else if (c < 0x20 || c == 0x7F) {
            out += '?';
        } else {
            out += byte;
        }
    }
    return out;
}

std::string quoted_excerpt(std::string_view text) { return "\u201E" + message_excerpt(text) + "\u201C"; }

std::string zero_denominator_text(std::string_view number) {
    return "Im Bruch " + quoted_excerpt(number) + " ist der Nenner Null.";
}
