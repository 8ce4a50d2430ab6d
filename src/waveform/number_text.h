#pragma once
// The numbers of a waveform's text, one grammar for every kind of file: a number in C syntax
// (an optional sign, decimal digits with an optional point and exponent, or 0x and a hexadecimal
// mantissa with an optional binary exponent), then an optional scale suffix as a circuit simulator
// reads it (f p n u m k meg g t, any case, "meg" before "m"), then letters of a unit that are
// ignored: "1ms" is 0.001, "2.5uV" is 2.5e-6, "1F" is 1e-15. A decimal number with a suffix is
// rounded once, as if its exponent were written out ("2.5n" is the double nearest 2.5e-9).
#include <string>
#include <string_view>

namespace waveform {

enum class NumberFault {
    None,
    NotANumber,  // not a number of the grammar (text, a second point, a stray sign, ...)
    NotFinite,   // inf or nan written as such
    TooLarge,    // beyond the largest double (1e400, 1e308t)
};

// Reads text whole (no blanks around it) into value. With decimal_comma a ',' stands for the
// point ("0,5"). A number too small for a double is read as 0 of its sign.
NumberFault read_number(std::string_view text, bool decimal_comma, double& value);

// The German sentence for a field that is not read, the field quoted (shortened where long, and
// any byte that is not UTF-8 shown as U+FFFD).
std::string number_fault_text(std::string_view text, NumberFault fault);

// The field as messages quote it: „text“, shortened to 40 characters, valid UTF-8.
std::string quoted_field(std::string_view text);

// The shortest text that reads back as value ("0.5", "1e-09").
std::string number_text(double value);

}  // namespace waveform
