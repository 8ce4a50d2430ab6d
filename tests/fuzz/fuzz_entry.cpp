// Any text typed into an entry field: the conversion and the entry check either give a value in
// range or a rejection whose kind fits the text and the field (with words for the box), or (a zero
// denominator) the run-time error; never anything else, no crash, no undefined behaviour.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/entry_rules.h"
#include "runtime/format.h"
#include "runtime/fp_error.h"
#include "runtime/number_conversion.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "fuzz_entry: %s for text '%s'\n", what, text.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
        const EntryResult r = evaluate_entry(text, is_time, t_limit);
        if (r.accepted()) {
            if (is_time ? !(r.value >= 0 && r.value <= t_limit) : !(r.value >= -1e10L && r.value <= 1e10L))
                fail("a value out of range", text);
            (void)Format("%.5e", r.value, sep);
            (void)Format("%.5f", r.value, sep);
        } else {
            const EntryRejection& rejection = *r.rejection;
            if (rejection.S != normalise_entry(text)) fail("a rejection that does not hold S", text);
            const bool fraction = rejection.S.find_first_of("/:") != std::string::npos;
            switch (rejection.fault) {
            case EntryFault::BadCharacters:
            case EntryFault::NotANumber:
                if (rejection.part != EntryPart::Whole && !fraction) fail("a part of a text without a fraction", text);
                if (rejection.t_limit != 0) fail("a limit with a conversion fault", text);
                break;
            case EntryFault::TimeOutOfRange:
                if (!is_time || rejection.part != EntryPart::Whole || rejection.t_limit != t_limit)
                    fail("a wrong time range", text);
                break;
            case EntryFault::ValueOutOfRange:
                if (is_time || rejection.part != EntryPart::Whole || rejection.t_limit != 0)
                    fail("a wrong value range", text);
                break;
            default: fail("an unknown fault", text);
            }
            const std::string m = message_text(rejection, sep);
            if (m.find('\r') == std::string::npos || m.find(rejection.S) == std::string::npos)
                fail("a message without its two lines and S", text);
        }
    } catch (const FloatError& e) {
        // Only a zero denominator may get through, as a division by zero or 0/0.
        if (e.kind() == FloatErrorKind::Overflow) fail("an overflow error", text);
        if (text.find_first_of("/:") == std::string::npos) fail("a run-time error without a fraction", text);
    }
    return 0;
}
