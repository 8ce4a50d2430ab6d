/*
 * Builds quoted JSON strings byte by byte, numbers included, which go through exact_text first.
 */
#include "runtime/json_text.h"

#include <cstdio>

#include "runtime/format.h"

std::string json_string(std::string_view text) {
    std::string r = "\"";
    for (const char ch : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
        // character below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': r += "\\\""; break;
        case '\\': r += "\\\\"; break;
        case '\r': r += "\\r"; break;
        case '\n': r += "\\n"; break;
        case '\t': r += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                r += buf;
            } else {
                r += ch;
            }
        }
    }
    return r + "\"";
}

std::string json_extended(Extended x) { return json_string(exact_text(x)); }
