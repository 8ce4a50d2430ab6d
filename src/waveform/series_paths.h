#pragma once
// Inside the waveforms' period and series (waveform/period.cpp, waveform/series.cpp), and for the
// tests that hold the two paths of the series against each other: the span of a trace's data, how
// far a period may stand off its ends by rounding, and the series by a chosen path.
#include <optional>

#include "waveform/waveform.h"

namespace waveform {

// The time the data cover: points from their first to their last time, uniform samples from 0 to
// M / rate (the closing piece back to the first sample included).
struct DataSpan {
    double start = 0, end = 0;
};
DataSpan data_span(const Trace& trace);

// A period's end that lies this close to an end of the data is that end: the sum t0 + T of two
// numbers as the user wrote them is off the data's end by a rounding (0.1 + 0.2 is not 0.3).
// Four units in the last place of the data's largest time.
double end_tolerance(const DataSpan& span);

// The path of the series: the one compute_series chooses, or the closed form piece by piece
// whatever the data (what the uniform path is checked against).
enum class SeriesPath { Chosen, ClosedForm };

std::optional<Series> compute_series(const Trace& trace, const Period& period, int N, SeriesPath path,
                                     const Progress& progress = {});

}  // namespace waveform
