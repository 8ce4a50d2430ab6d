// The period window on a trace: the whole data, a window [t0, t0 + T], or the last period, and
// the German sentence of every period that does not fit the data.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "waveform/series_paths.h"
#include "waveform/waveform.h"

namespace waveform {

namespace {

// A time as the messages show it: the shortest text that reads back to the same double.
std::string time_text(double x) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string seconds(double x) { return time_text(x) + " s"; }

}  // namespace

// M samples span M / rate, not (M - 1) / rate: 1000 samples at 1000 Hz cover 0 to 1 s. The rate
// must be nonzero, which resolve_period checks before it calls this. Points must be in order of
// time, as their first and last are taken for the ends.
DataSpan data_span(const Trace& trace) {
    if (trace.samples()) return {0, static_cast<double>(trace.size()) / trace.rate};
    if (trace.t.empty()) return {};
    return {trace.t.front(), trace.t.back()};
}

// Rounding slack that grows with the larger end of the span: about 8.9e-16 s for data from 0 to 1
// s.
double end_tolerance(const DataSpan& span) {
    return 4 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(span.start), std::fabs(span.end));
}

// Returns nullopt and sets period when the choice fits; on a fault period is left untouched.
std::optional<Fault> resolve_period(const Trace& trace, const PeriodChoice& choice, const std::string& file,
                                    Period& period) {
    const auto data_fault = [&](std::string what) { return Fault{file, trace.last_line, std::move(what)}; };
    const auto choice_fault = [&](std::string what) { return Fault{file, 0, std::move(what)}; };

    if (trace.size() == 0) return data_fault("Die Daten enthalten keinen Wert.");
    // Has to come before data_span, which divides by the rate.
    if (trace.samples() && !(std::isfinite(trace.rate) && trace.rate > 0))
        return data_fault("Die Abtastrate " + time_text(trace.rate) + " Hz ist keine Zahl größer als 0.");
    const DataSpan span = data_span(trace);
    if (!(span.end > span.start))
        return data_fault("Alle Werte liegen bei derselben Zeit (" + seconds(span.start) +
                          "); sie umfassen keine Periode.");
    const double data_length = span.end - span.start;

    // The whole data needs neither T nor t0, so it returns before they are checked.
    if (choice.kind == PeriodChoice::Kind::Whole) {
        period = {span.start, data_length};
        return std::nullopt;
    }

    const double T = choice.T;
    if (!std::isfinite(T)) return choice_fault("Die Periode „" + time_text(T) + "“ ist keine endliche Zahl.");
    if (!(T > 0)) return choice_fault("Die Periode (" + seconds(T) + ") ist nicht größer als 0.");
    const double tolerance = end_tolerance(span);
    // The tolerance lets a period as long as the data pass when rounding makes it a trifle longer.
    if (T > data_length + tolerance)
        return data_fault("Die Periode (" + seconds(T) + ") ist länger als die Daten (" + seconds(data_length) +
                          " von " + seconds(span.start) + " bis " + seconds(span.end) + ").");

    double start = 0;
    if (choice.kind == PeriodChoice::Kind::Last) {
        // Data from 0 to 1 s with T = 0.2 start at 0.8. The maximum matters when T exceeds the
        // data within the tolerance, where the start would fall before the first value.
        start = std::max(span.end - T, span.start);
    } else {
        // Without a t0 the period begins with the data.
        start = choice.t0.value_or(span.start);
        if (!std::isfinite(start))
            return choice_fault("Der Beginn der Periode „" + time_text(start) + "“ ist keine endliche Zahl.");
        if (start < span.start - tolerance)
            return choice_fault("Die Periode beginnt bei " + seconds(start) + ", vor dem Beginn der Daten bei " +
                                seconds(span.start) + ".");
        if (start + T > span.end + tolerance)
            return data_fault("Die Periode von " + seconds(start) + " bis " + seconds(start + T) +
                              " reicht über das Ende der Daten bei " + seconds(span.end) + " hinaus.");
        // A start accepted just before the data is moved onto their beginning. T is not shortened,
        // so start + T may still pass the end of the data by rounding.
        start = std::max(start, span.start);
    }
    period = {start, T};
    return std::nullopt;
}

}  // namespace waveform
