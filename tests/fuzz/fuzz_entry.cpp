// Any text typed into an entry field: the conversion and the entry check either give a value in
// range or one of the entry messages, or (a zero denominator) the run-time error; never anything
// else, no crash, no undefined behaviour.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/entry_rules.h"
#include "runtime/format.h"
#include "runtime/fp_error.h"
#include "runtime/number_conversion.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "fuzz_entry: %s for text '%s'\n", what, text.c_str());
    std::abort();
}

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool ends_with(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::uint8_t control = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool is_time = control & 1;
    const Extended limits[3] = {1.0L, 0.5L, 0.25L};
    const Extended t_limit = limits[(control >> 1) % 3];
    const char sep = (control & 0x80) ? ',' : '.';

    const Conversion c = str_to_extended(text);
    if (c.status == ConversionStatus::Ok && !std::isfinite(c.value)) fail("a non-finite conversion", text);

    try {
        const EntryResult r = evaluate_entry(text, is_time, t_limit, sep);
        if (r.ok) {
            if (!r.message.empty()) fail("a message with an accepted value", text);
            if (is_time ? !(r.value >= 0 && r.value <= t_limit) : !(r.value >= -1e10L && r.value <= 1e10L))
                fail("a value out of range", text);
            (void)Format("%.5e", r.value, sep);
            (void)Format("%.5f", r.value, sep);
        } else {
            const std::string& m = r.message;
            if (!starts_with(m, "Ihre Eingabe   ") && !starts_with(m, "Ihre Zähler-Eingabe   ") &&
                !starts_with(m, "Ihre Nenner-Eingabe   "))
                fail("an unknown message", text);
            const bool known_end = ends_with(m, "\renthält unzulässige Zeichen !") ||
                                   ends_with(m, "\rist keine zulässige Zahl !") ||
                                   m.find("   liegt ausserhalb des zulässigen Wertebereiches !\r") != std::string::npos;
            if (!known_end) fail("an unknown message ending", text);
        }
    } catch (const FloatError& e) {
        // Only a zero denominator may get through, as a division by zero or 0/0.
        if (e.kind() == FloatErrorKind::Overflow) fail("an overflow error", text);
        if (text.find_first_of("/:") == std::string::npos) fail("a run-time error without a fraction", text);
    }
    return 0;
}
