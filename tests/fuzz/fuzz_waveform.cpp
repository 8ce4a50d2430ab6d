// Any bytes as a waveform file's content (read_bytes): a text of any kind or, behind a RIFF/WAVE
// header, a WAV through libsndfile. The first byte chooses the columns, the rate and the channel.
// The reading never crashes, never hangs and never does anything undefined; it gives a trace or a
// fault, never both: a fault is one German sentence in UTF-8 naming a line the text has, a trace
// has at least two finite values and, for points, as many times, none smaller than the one before.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_common.h"
#include "waveform/waveform.h"

namespace {

[[noreturn]] void fail(const char* what, std::string_view bytes) { fuzz::fail("fuzz_waveform", what, bytes); }

using fuzz::is_utf8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned choice = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    // Columns 0 ... 3 (0 is refused), a rate or none, channels 0 ... 3.
    waveform::ReadOptions options;
    options.time_column = int(choice & 3);
    options.value_column = int(choice >> 2 & 3);
    options.rate = choice & 16 ? 8000 : 0;
    options.channel = int(choice >> 5 & 3);
    if (options.time_column == 0 && choice & 128) options.time_column = 1;

    const waveform::ReadResult result = waveform::read_bytes(bytes, "f", options);
    if (result.stopped) fail("a reading stopped without a progress report", bytes);
    if (result.trace.has_value() == result.fault.has_value()) fail("not exactly one of trace and fault", bytes);

    const bool wav = bytes.size() >= 12 && bytes.substr(8, 4) == "WAVE";
    const auto lines =
        std::size_t(std::count(bytes.begin(), bytes.end(), '\n') + std::count(bytes.begin(), bytes.end(), '\r')) + 1;
    if (result.fault) {
        const waveform::Fault& fault = *result.fault;
        if (fault.what.empty() || fault.what.back() != '.' || !is_utf8(fault.what)) fail("a fault's sentence", bytes);
        if (fault.file != "f" || fault.line > lines) fail("a fault's file or line", bytes);
        if (fault.message().find(fault.what) == std::string::npos) fail("a fault's message", bytes);
        return 0;
    }
    const waveform::Trace& trace = *result.trace;
    if (trace.size() < 2) fail("a trace of fewer than two values", bytes);
    for (const double u : trace.u)
        if (!std::isfinite(u)) fail("a value that is not finite", bytes);
    if (trace.samples()) {
        if (!(trace.rate > 0) || !std::isfinite(trace.rate)) fail("samples without a rate", bytes);
    } else {
        if (trace.t.size() != trace.u.size() || trace.rate != 0) fail("points of a wrong shape", bytes);
        for (std::size_t k = 0; k < trace.t.size(); ++k) {
            if (!std::isfinite(trace.t[k])) fail("a time that is not finite", bytes);
            if (k > 0 && trace.t[k] < trace.t[k - 1]) fail("a time smaller than the one before", bytes);
        }
    }
    if (trace.last_line > lines || (!wav && trace.last_line == 0)) fail("a trace's last line", bytes);
    return 0;
}
