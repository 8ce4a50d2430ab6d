// The trace's extent per pixel column: the interpolant's values at the column's edges and every
// point inside it, against a plain scan of every point for a long trace with jumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "waveform/columns.h"

namespace {

using waveform::column_extents;
using waveform::ColumnExtent;
using waveform::Trace;

// Times and values are paired by index. Two equal neighbouring times make a jump, and the rate
// keeps its default.
Trace points(std::vector<double> t, std::vector<double> u) {
    Trace trace;
    trace.t = std::move(t);
    trace.u = std::move(u);
    return trace;
}

// With t left empty, value k lies at k / rate and a last piece leads back to the first value, so
// {2, 0} at rate 2 runs over [0, 1] and not just to 0.5.
Trace samples(std::vector<double> u, double rate) {
    Trace trace;
    trace.u = std::move(u);
    trace.rate = rate;
    return trace;
}

// The bounds count only where empty is false; rows for empty columns fill them with zeros that are
// not compared.
struct Expected {
    bool empty;
    double low, high;
};

TEST(ColumnExtents, EachColumnHoldsItsEdgesAndItsPoints) {
    struct Case {
        const char* what;
        Trace trace;
        // The range may reach past the data on either side. It is cut into as many equal columns
        // as the row lists.
        double begin, end;
        std::vector<Expected> columns;
    };
    // An edge inside a piece is interpolated: from 0 to 10 over one second, 0.2 gives 2 and 0.4
    // gives 4 although no point lies between. A column touching the data at a single time is not
    // empty, as [-1, 0] shows. The samples {2, 0} at rate 2 close at time 1, so [0.75, 1.125]
    // rises from 1 to 2 and the next column is empty.
    const Case cases[] = {
        {"a ramp split in two", points({0, 1}, {0, 1}), 0, 1, {{false, 0, 0.5}, {false, 0.5, 1}}},
        {"both edges inside one piece", points({0, 1}, {0, 10}), 0.2, 0.4, {{false, 2, 4}}},
        {"a jump shows whole in the columns that touch it",
         points({0, 0.5, 0.5, 1}, {0, 0, 1, 1}),
         0,
         1,
         {{false, 0, 1}, {false, 0, 1}}},
        {"a narrow spike inside a column",
         points({0, 0.3, 0.31, 0.32, 1}, {0, 0, 5, 0, 0}),
         0,
         1,
         {{false, 0, 5}, {false, 0, 0}}},
        {"columns outside the data are empty",
         points({0, 1}, {0, 1}),
         -2,
         2,
         {{true, 0, 0}, {false, 0, 0}, {false, 0, 1}, {false, 1, 1}}},
        {"uniform samples close back to the first sample",
         samples({0, 1, 0, -1}, 4),
         0,
         1,
         {{false, 0, 1}, {false, 0, 1}, {false, -1, 0}, {false, -1, 0}}},
        {"the closing piece ends at M / rate", samples({2, 0}, 2), 0.75, 1.5, {{false, 1, 2}, {true, 0, 0}}},
        {"an empty trace", points({}, {}), 0, 1, {{true, 0, 0}}},
        {"a range that is no range", points({0, 1}, {0, 1}), 1, 1, {{true, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ColumnExtent> got =
            column_extents(c.trace, c.begin, c.end, static_cast<int>(c.columns.size()));
        // The loop below indexes both lists with one counter, so a wrong count has to end the test
        // here.
        ASSERT_EQ(got.size(), c.columns.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].empty, c.columns[i].empty);
            // A mismatch of the flags is already reported; bounds of an empty column mean nothing.
            if (got[i].empty || c.columns[i].empty) continue;
            EXPECT_DOUBLE_EQ(got[i].low, c.columns[i].low);
            EXPECT_DOUBLE_EQ(got[i].high, c.columns[i].high);
        }
    }
}

// For samples the end is M / rate, here 2048 / 48000 and not 2047 / 48000, because the closing
// piece belongs to the span.
TEST(ColumnExtents, TheSpanOfPointsAndOfSamples) {
    EXPECT_EQ(waveform::trace_span(points({-1, 0, 3}, {0, 0, 0})).begin, -1);
    EXPECT_EQ(waveform::trace_span(points({-1, 0, 3}, {0, 0, 0})).end, 3);
    EXPECT_EQ(waveform::trace_span(samples(std::vector<double>(2048, 0), 48000)).end, 2048.0 / 48000);
}

// The interpolant at x by a scan of every piece: the value where a piece holds x inside.
double scanned_value(const Trace& trace, double x) {
    // Both comparisons are strict, so the two equal times of a jump never match and the division
    // below cannot be by zero.
    for (std::size_t i = 1; i < trace.size(); ++i)
        if (trace.t[i - 1] < x && x < trace.t[i])
            return trace.u[i - 1] +
                   (x - trace.t[i - 1]) / (trace.t[i] - trace.t[i - 1]) * (trace.u[i] - trace.u[i - 1]);
    // This is also the answer for an x exactly on a point; the caller's scan of the points covers
    // that case.
    return NAN;
}

TEST(ColumnExtents, ALongTraceWithJumpsAsAScanOfEveryPointFindsIt) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(0, 1), value(-3, 3);
    Trace trace;
    double t = 0;
    for (int i = 0; i < 20000; ++i) {
        if (i % 97 != 0) t += step(random);  // now and then a jump: two equal times
        trace.t.push_back(t);
        trace.u.push_back(value(random));
    }
    // The three ranges are the whole data, one starting 50 before it and one ending 9 after it.
    for (const auto& [begin, end, W] :
         {std::tuple{0.0, t, 37}, std::tuple{-50.0, t / 3, 101}, std::tuple{t / 2, t + 9, 640}}) {
        SCOPED_TRACE(W);
        const std::vector<ColumnExtent> got = column_extents(trace, begin, end, W);
        for (int c = 0; c < W; ++c) {
            // Clamping to the data makes a > b for a column wholly outside it: one ending before 0
            // gets a = 0 and a negative b.
            const double a = std::max(begin + (end - begin) * c / W, trace.t.front());
            // The last column takes end itself, since the formula could miss it by a rounding.
            const double b = std::min(c + 1 == W ? end : begin + (end - begin) * (c + 1) / W, trace.t.back());
            double low = INFINITY, high = -INFINITY;
            // Both ends are closed, so a point on a shared edge counts for both neighbours.
            for (std::size_t i = 0; i < trace.size(); ++i)
                if (a <= trace.t[i] && trace.t[i] <= b)
                    low = std::min(low, trace.u[i]), high = std::max(high, trace.u[i]);
            for (const double edge : {a, b})
                if (const double u = scanned_value(trace, edge); !std::isnan(u))
                    low = std::min(low, u), high = std::max(high, u);
            const ColumnExtent& column = got[static_cast<std::size_t>(c)];
            ASSERT_EQ(column.empty, a > b) << c;
            if (column.empty) continue;
            EXPECT_DOUBLE_EQ(column.low, low) << c;
            EXPECT_DOUBLE_EQ(column.high, high) << c;
        }
    }
}

}  // namespace
