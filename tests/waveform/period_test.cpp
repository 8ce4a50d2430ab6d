// The period window on a trace: the whole data, a window, the last period, and the German
// sentence of every period that does not fit, with the line it names.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "waveform/series_paths.h"
#include "waveform/waveform.h"

namespace {

using waveform::Fault;
using waveform::Period;
using waveform::PeriodChoice;
using waveform::Trace;
using Kind = PeriodChoice::Kind;

// The times stay empty, which makes this a trace of samples spanning M / rate. The last line is
// set by hand because no file is read here; faults about the end of the data name it.
Trace samples(std::vector<double> u, double rate, std::size_t last_line) {
    Trace trace;
    trace.u = std::move(u);
    trace.rate = rate;
    trace.last_line = last_line;
    return trace;
}

// Builds a trace with explicit times, paired with the values by index; its span runs from the
// first time to the last.
Trace points(std::vector<double> t, std::vector<double> u, std::size_t last_line) {
    Trace trace;
    trace.t = std::move(t);
    trace.u = std::move(u);
    trace.last_line = last_line;
    return trace;
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Results are compared exactly, so the expected numbers are written with the same double
// arithmetic: 0.3 - 0.1 is not the same double as 0.2.
TEST(WaveformPeriod, WindowsThatFitTheData) {
    const Trace four_samples = samples({1, 2, 3, 4}, 8, 4);  // [0, 0.5]
    const Trace pts = points({0.1, 0.15, 0.2, 0.3}, {0, 1, 0, 1}, 12);
    struct Case {
        std::string name;
        // A reference is enough here because both traces are declared before the table and outlive
        // it.
        const Trace& trace;
        PeriodChoice choice;
        double start, length;
    };
    // An empty choice takes the whole data, 4 / 8 = 0.5 s for the samples. A window without a
    // start begins where the data begin, and a last period counts back from their end: 0.3 - 0.12.
    // In doubles 0.1 + 0.2 lies just above 0.3, yet that window is accepted with its start and
    // length as given.
    const std::vector<Case> cases = {
        {"samples: the whole data closed back to the first", four_samples, {}, 0, 0.5},
        {"points: their whole span", pts, {}, 0.1, 0.3 - 0.1},
        {"a window from the data's start", four_samples, {Kind::Window, 0.25, {}}, 0, 0.25},
        {"a window inside", pts, {Kind::Window, 0.05, 0.17}, 0.17, 0.05},
        {"a window to the end of the samples' closing piece", four_samples, {Kind::Window, 0.125, 0.375}, 0.375, 0.125},
        {"a window whose end is off the data's by a rounding (0.1 + 0.2)", pts, {Kind::Window, 0.2, 0.1}, 0.1, 0.2},
        {"the last period", pts, {Kind::Last, 0.12, {}}, 0.3 - 0.12, 0.12},
        {"the last period as long as the data", four_samples, {Kind::Last, 0.5, {}}, 0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither number is a result of any row, so a period that was not filled in shows up.
        Period period{-7, -7};
        const std::optional<Fault> fault = waveform::resolve_period(c.trace, c.choice, "f.csv", period);
        // The message is evaluated only when the assertion fails, that is, when there is a fault
        // to dereference.
        ASSERT_FALSE(fault) << fault->what;
        EXPECT_EQ(period.start, c.start);
        EXPECT_EQ(period.length, c.length);
    }
}

TEST(WaveformPeriod, EveryPeriodThatDoesNotFitIsOneSentenceNamingItsLine) {
    const Trace pts = points({0, 0.5, 1}, {0, 1, 0}, 40);
    const Trace four_samples = samples({1, 2, 3, 4}, 8, 7);  // [0, 0.5]
    struct Case {
        std::string name;
        // Held by value because some rows build their trace in place; a reference would dangle
        // once the table is built.
        Trace trace;
        PeriodChoice choice;
        std::size_t line;
        std::string what;
    };
    // Some rows break more than one rule and fix which sentence wins. Points of one time are
    // reported as such even with a window of 1 s, an infinite period is not finite rather than too
    // long, and a period of 1.5 s on 1 s of data is too long rather than reaching past the end. In
    // the last row the end named is 2 + 0.25 = 2.25 s.
    const std::vector<Case> cases = {
        {"no values", points({}, {}, 0), {}, 0, "Die Daten enthalten keinen Wert."},
        {"one point",
         points({2}, {1}, 3),
         {},
         3,
         "Alle Werte liegen bei derselben Zeit (2 s); sie umfassen keine Periode."},
        {"points of one time",
         points({2, 2, 2}, {1, 0, 1}, 5),
         {Kind::Window, 1, {}},
         5,
         "Alle Werte liegen bei derselben Zeit (2 s); sie umfassen keine Periode."},
        {"a period of 0", pts, {Kind::Window, 0, {}}, 0, "Die Periode (0 s) ist nicht größer als 0."},
        {"a negative period", pts, {Kind::Last, -0.25, {}}, 0, "Die Periode (-0.25 s) ist nicht größer als 0."},
        {"a period that is not a number",
         pts,
         {Kind::Window, nan, {}},
         0,
         "Die Periode „nan“ ist keine endliche Zahl."},
        {"an infinite period", pts, {Kind::Last, inf, {}}, 0, "Die Periode „inf“ ist keine endliche Zahl."},
        {"a start that is not a number",
         pts,
         {Kind::Window, 0.5, nan},
         0,
         "Der Beginn der Periode „nan“ ist keine endliche Zahl."},
        {"a period longer than the points",
         pts,
         {Kind::Window, 1.5, {}},
         40,
         "Die Periode (1.5 s) ist länger als die Daten (1 s von 0 s bis 1 s)."},
        {"a last period longer than the samples",
         four_samples,
         {Kind::Last, 0.75, {}},
         7,
         "Die Periode (0.75 s) ist länger als die Daten (0.5 s von 0 s bis 0.5 s)."},
        {"a window starting before the data",
         pts,
         {Kind::Window, 0.5, -0.125},
         0,
         "Die Periode beginnt bei -0.125 s, vor dem Beginn der Daten bei 0 s."},
        {"a window reaching past the end",
         pts,
         {Kind::Window, 0.5, 0.75},
         40,
         "Die Periode von 0.75 s bis 1.25 s reicht über das Ende der Daten bei 1 s hinaus."},
        {"a window starting after the end",
         four_samples,
         {Kind::Window, 0.25, 2},
         7,
         "Die Periode von 2 s bis 2.25 s reicht über das Ende der Daten bei 0.5 s hinaus."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Period period{-7, -7};
        const std::optional<Fault> fault = waveform::resolve_period(c.trace, c.choice, "scope.csv", period);
        // Stops the test before the fault is dereferenced below.
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->file, "scope.csv");
        EXPECT_EQ(fault->line, c.line);
        EXPECT_EQ(fault->what, c.what);
        EXPECT_EQ(period.start, -7);  // left as it was
        EXPECT_EQ(period.length, -7);
    }
}

// A window as long as the data, written as the user would (0.1 + 0.2 for data up to 0.3), is the
// whole data: the series runs over exactly the same pieces.
TEST(WaveformPeriod, AWindowOffTheDataByARoundingGivesTheWholeDatasSeries) {
    // The points are unevenly spaced, with pieces of 0.03, 0.07, 0.01 and 0.09 s, so a dropped or
    // added piece would change the coefficients.
    const Trace pts = points({0.1, 0.13, 0.2, 0.21, 0.3}, {1, -1, 2, 0.5, 1}, 5);
    Period whole, window;
    ASSERT_FALSE(waveform::resolve_period(pts, {}, "f", whole));
    // The window's end, 0.1 + 0.2, is one rounding above the last time 0.3. Taken literally it
    // would reach beyond the last point.
    ASSERT_FALSE(waveform::resolve_period(pts, {Kind::Window, 0.2, 0.1}, "f", window));
    const auto a = waveform::compute_series(pts, whole, 300);
    const auto b = waveform::compute_series(pts, window, 300);
    // Both results are dereferenced in the loop, so a missing one ends the test here.
    ASSERT_TRUE(a && b);
    // Index 0 is included, so 301 pairs are compared, without tolerance: a period differing by one
    // rounding could already show in the last bits.
    for (std::size_t n = 0; n <= 300; ++n) {
        EXPECT_EQ(a->a[n], b->a[n]) << n;
        EXPECT_EQ(a->b[n], b->b[n]) << n;
    }
}

}  // namespace
