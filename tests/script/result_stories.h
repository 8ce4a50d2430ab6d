#pragma once
// Support for the stories of the results: tables typed and computed through the driver, and the
// coefficient table read back from its text.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "testing/script_session.h"

// The +-1 square wave with its jump at t/T = 1/2, typed, drawn and computed.
inline const std::string square_wave_computed =
    type_rows({{"", "1"}, {"0.5", "1"}, {"0.5", "-1"}, {"1", "-1"}, {"1", "1"}}) + "click Bgraph\nclick Bstart\n";

// The lines of a text, without their line ends.
inline std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

inline std::vector<std::string> split_fields(const std::string& line, char field_separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, field_separator)) fields.push_back(field);
    return fields;
}

// One number of the table, its decimal separator given: the very long double it was written from,
// or NaN when the text is not wholly a number with that separator.
inline long double table_value(std::string text, char decimal_separator) {
    if (text.find(decimal_separator == '.' ? ',' : '.') != std::string::npos) return NAN;
    for (char& c : text)
        if (c == decimal_separator) c = '.';
    char* end = nullptr;
    const long double x = std::strtold(text.c_str(), &end);
    return end == text.c_str() + text.size() && !text.empty() ? x : NAN;
}

// The rows of a coefficient table after its header: the nine numbers of each, n first.
inline std::vector<std::vector<long double>> table_rows(const std::string& text, char field_separator,
                                                        char decimal_separator) {
    std::vector<std::vector<long double>> rows;
    const std::vector<std::string> lines = text_lines(text);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<long double> row;
        for (const std::string& field : split_fields(lines[i], field_separator))
            row.push_back(table_value(field, decimal_separator));
        rows.push_back(row);
    }
    return rows;
}
