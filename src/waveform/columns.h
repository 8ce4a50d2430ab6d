#pragma once
// The trace as a picture draws it: the extent (lowest and highest value) of the straight-line
// interpolant of its points in each of W pixel columns of a time range. A column's extent holds the
// interpolated values at its two edges and every point inside it, so a jump, a narrow spike and a
// dense stretch of a million points all show as the vertical stroke they make. The range's first
// point is found by binary search and each point is visited once, so drawing costs the points in
// the range plus the columns, whatever the trace's length.
#include <cstddef>
#include <vector>

#include "waveform/waveform.h"

namespace waveform {

struct ColumnExtent {
    double low = 0, high = 0;
    bool empty = true;  // the column lies outside the trace's time span
};

// The time span the interpolant covers: points from their first to their last time; uniform
// samples from 0 to M / rate, the last piece closing back to the first sample (the whole data as
// one period). An empty trace spans nothing (begin = end = 0).
struct TraceSpan {
    double begin = 0, end = 0;
};
TraceSpan trace_span(const Trace& trace);

// Column c covers the times [begin + c (end - begin) / W, begin + (c + 1) (end - begin) / W].
// W >= 0 columns; end > begin, else every column is empty.
std::vector<ColumnExtent> column_extents(const Trace& trace, double begin, double end, int W);

}  // namespace waveform
