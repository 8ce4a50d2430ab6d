#include "waveform/columns.h"

#include <algorithm>

namespace waveform {

namespace {

// The interpolant's points: a trace of points as given; uniform samples at k / rate with the
// closing point at M / rate that repeats the first sample.
class Points {
public:
    explicit Points(const Trace& trace)
        : trace_(trace), count_(trace.samples() && trace.size() > 0 ? trace.size() + 1 : trace.size()) {}

    std::size_t count() const { return count_; }
    double time(std::size_t i) const { return trace_.samples() ? static_cast<double>(i) / trace_.rate : trace_.t[i]; }
    double value(std::size_t i) const { return trace_.u[i < trace_.size() ? i : 0]; }

    // The first point whose time is not below x.
    std::size_t first_from(double x) const {
        std::size_t low = 0, high = count_;
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            if (time(mid) < x)
                low = mid + 1;
            else
                high = mid;
        }
        return low;
    }

    // The value at x on the piece from point i - 1 to point i, whose times hold x strictly inside.
    double between(std::size_t i, double x) const {
        const double t1 = time(i - 1), t2 = time(i);
        const double share = (x - t1) / (t2 - t1);
        return value(i - 1) + share * (value(i) - value(i - 1));
    }

private:
    const Trace& trace_;
    std::size_t count_;
};

}  // namespace

TraceSpan trace_span(const Trace& trace) {
    const Points points(trace);
    if (points.count() == 0) return {};
    return {points.time(0), points.time(points.count() - 1)};
}

std::vector<ColumnExtent> column_extents(const Trace& trace, double begin, double end, int W) {
    std::vector<ColumnExtent> columns(static_cast<std::size_t>(std::max(W, 0)));
    const Points points(trace);
    const std::size_t P = points.count();
    if (P == 0 || !(end > begin)) return columns;
    const TraceSpan span = trace_span(trace);
    const double width = end - begin;
    std::size_t from = points.first_from(std::max(begin, span.begin));
    for (int c = 0; c < W; ++c) {
        const double a = begin + width * c / W, b = c + 1 == W ? end : begin + width * (c + 1) / W;
        if (b < span.begin || a > span.end) continue;
        const double lo = std::max(a, span.begin), hi = std::min(b, span.end);
        ColumnExtent& column = columns[static_cast<std::size_t>(c)];
        const auto take = [&column](double u) {
            if (column.empty) {
                column = {u, u, false};
                return;
            }
            column.low = std::min(column.low, u);
            column.high = std::max(column.high, u);
        };
        while (from < P && points.time(from) < lo) ++from;
        // The left edge inside a piece; on a point it is taken with the points.
        if (from < P && points.time(from) > lo && from > 0) take(points.between(from, lo));
        std::size_t after = from;
        for (; after < P && points.time(after) <= hi; ++after) take(points.value(after));
        // The right edge inside a piece.
        if (after < P && after > 0 && points.time(after - 1) < hi) take(points.between(after, hi));
    }
    return columns;
}

}  // namespace waveform
