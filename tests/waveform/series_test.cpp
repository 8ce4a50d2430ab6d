// The series of a trace against a closed form of the same points in __float128 (the slope form of
// each piece, the sines and cosines of every row turned on in 113 bits), in both paths: uniform
// samples and points on a grid through the FFT, every other case piece by piece. The reference
// cuts the period out of the rows itself, so a window's ends are checked too.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "waveform/series_paths.h"
#include "waveform/waveform.h"

// Builds traces from fixed seeds or simple formulas, runs them through waveform::resolve_period
// and waveform::compute_series, and compares coefficients, figures and spectrum lines with values
// worked out independently. For the main comparison, quad_rows turns a trace into rows, cut keeps
// one period as turns from 0 to 1, reference_series integrates the pieces, and relative_error
// reduces the result to one number. Other tests set the two paths against each other, check the
// progress callback and the limits of the order, and use a square wave and a sampled sine whose
// figures have exact formulas. The tests share only the helpers and case tables, no mutable state.
__extension__ typedef __float128 Quad;

namespace {

using waveform::Period;
using waveform::PeriodChoice;
using waveform::Series;
using waveform::SeriesPath;
using waveform::Trace;

// Leaves t empty, so the rows are placed by the rate alone. The row count is read from trace.u,
// since the parameter u has been moved from by then.
Trace samples(std::vector<double> u, double rate) {
    Trace trace;
    trace.u = std::move(u);
    trace.rate = rate;
    trace.last_line = trace.u.size();
    return trace;
}

// t and u must have the same length, because row k is the pair t[k], u[k] and nothing here checks
// it. Equal neighbouring times make a jump.
Trace points(std::vector<double> t, std::vector<double> u) {
    Trace trace;
    trace.t = std::move(t);
    trace.u = std::move(u);
    trace.last_line = trace.u.size();
    return trace;
}

// ---- the reference --------------------------------------------------------------------------

struct QuadPoint {
    // tau is the time as a fraction of the period, 0 at its start and 1 at its end.
    Quad tau, u;
};

// Index n is the harmonic: a holds the cosine coefficients with the mean in a[0], b the sine
// coefficients with b[0] left at 0.
struct QuadSeries {
    std::vector<Quad> a, b;
};

// The arc cosine of -1 gives pi to the full precision of Quad, which a double constant would not.
Quad quad_pi() { return acosq(Quad(-1)); }

// The coefficients 0 ... N of the polyline through the points (tau in turns over a period of 1),
// a step between two points of one time adding nothing.
QuadSeries reference_series(const std::vector<QuadPoint>& p, int N) {
    // The vectors start at zero, which the running sum in r.a[0] needs.
    QuadSeries r{std::vector<Quad>(static_cast<std::size_t>(N) + 1),
                 std::vector<Quad>(static_cast<std::size_t>(N) + 1)};
    const Quad two_pi = 2 * quad_pi();
    const std::size_t rows = p.size();
    // s1 and c1 keep the sine and cosine of each row's angle at the first harmonic, while s and c
    // are turned on to the current harmonic. slope stays 0 for a step and for the last row, which
    // begins no piece.
    std::vector<Quad> s1(rows), c1(rows), s(rows), c(rows), slope(rows);
    for (std::size_t k = 0; k < rows; ++k) {
        s1[k] = s[k] = sinq(two_pi * p[k].tau);
        c1[k] = c[k] = cosq(two_pi * p[k].tau);
        // The test for equal times keeps a step from dividing by zero.
        if (k + 1 < rows && p[k + 1].tau != p[k].tau) {
            slope[k] = (p[k + 1].u - p[k].u) / (p[k + 1].tau - p[k].tau);
            // The area of the piece's trapezoid; as the period is 1, the sum of the areas is
            // already the mean.
            r.a[0] += (p[k + 1].tau - p[k].tau) * (p[k].u + p[k + 1].u) / 2;
        }
    }
    for (int n = 1; n <= N; ++n) {
        // For n = 1 the rows already hold the right angles, so the turning starts at the second
        // harmonic.
        if (n > 1) {
            for (std::size_t k = 0; k < rows; ++k) {
                // The angle addition formulas take every row from harmonic n - 1 to n. The new
                // sine waits in next because the cosine's update still needs the old one.
                const Quad next = s[k] * c1[k] + c[k] * s1[k];
                c[k] = c[k] * c1[k] - s[k] * s1[k];
                s[k] = next;
            }
        }
        const Quad w = two_pi * n;
        Quad a = 0, b = 0;
        for (std::size_t k = 0; k + 1 < rows; ++k) {
            if (p[k + 1].tau == p[k].tau) continue;
            const Quad u0 = p[k].u, u1 = p[k + 1].u;
            // Integration by parts of a straight piece against the cosine and the sine: an end
            // term over w and a slope term over w squared, doubled because the period is 1. For
            // the square wave 1, 1, -1, -1 at 0, 0.5, 0.5, 1 and n = 1 the slopes are 0 and each
            // half adds 2 * 2 / (2 pi) to b, which gives 4 / pi.
            a += 2 * ((u1 * s[k + 1] - u0 * s[k]) / w + slope[k] * (c[k + 1] - c[k]) / (w * w));
            b += 2 * ((u0 * c[k] - u1 * c[k + 1]) / w + slope[k] * (s[k + 1] - s[k]) / (w * w));
        }
        r.a[static_cast<std::size_t>(n)] = a;
        r.b[static_cast<std::size_t>(n)] = b;
    }
    return r;
}

// The period [start, end] cut out of rows (t, u), its ends interpolated on their pieces, in
// turns of it.
std::vector<QuadPoint> cut(const std::vector<Quad>& t, const std::vector<Quad>& u, Quad start, Quad end) {
    std::vector<QuadPoint> out;
    // Takes the first piece of non-zero width that holds x, so a jump is never divided by its
    // width of 0. For x on a jump this gives the value before it.
    const auto at = [&](Quad x) {
        for (std::size_t k = 0; k + 1 < t.size(); ++k)
            if (t[k] <= x && x <= t[k + 1] && t[k] < t[k + 1])
                return u[k] + (u[k + 1] - u[k]) * (x - t[k]) / (t[k + 1] - t[k]);
        // A non-fatal failure is used because the lambda has to return a value; the fatal macros
        // need a function returning void.
        ADD_FAILURE() << "a period end outside the rows";
        return Quad(0);
    };
    const auto turns = [&](Quad x) { return (x - start) / (end - start); };
    // An interpolated end is needed only when rows lie outside the period on that side; otherwise
    // the first row is the start itself.
    if (t.front() < start) out.push_back({0, at(start)});
    for (std::size_t k = 0; k < t.size(); ++k)
        if (start <= t[k] && t[k] <= end) out.push_back({turns(t[k]), u[k]});
    if (end < t.back()) out.push_back({1, at(end)});
    return out;
}

// The rows of a trace in quad: points in seconds, uniform samples in samples (k = 0 ... M, the
// last one the first value again).
void quad_rows(const Trace& trace, std::vector<Quad>& t, std::vector<Quad>& u) {
    t.clear(), u.clear();
    for (std::size_t k = 0; k < trace.size(); ++k) {
        t.push_back(trace.samples() ? Quad(static_cast<double>(k)) : Quad(trace.t[k]));
        u.push_back(Quad(trace.u[k]));
    }
    // Row M closes the period with the first value: samples 1, 2, 3 become 1, 2, 3, 1 at 0, 1, 2,
    // 3, so M samples span M pieces, not M - 1.
    if (trace.samples()) {
        t.push_back(Quad(static_cast<double>(trace.size())));
        u.push_back(Quad(trace.u.front()));
    }
}

// The largest difference of the series from the reference, against the reference's largest
// coefficient.
double relative_error(const Series& s, const QuadSeries& r) {
    Quad largest = 0, error = 0;
    for (std::size_t n = 0; n < r.a.size(); ++n) {
        largest = std::max({largest, fabsq(r.a[n]), fabsq(r.b[n])});
        error = std::max({error, fabsq(Quad(s.a[n]) - r.a[n]), fabsq(Quad(s.b[n]) - r.b[n])});
    }
    return static_cast<double>(error / largest);
}

// The seed is fixed, so a failing case fails again with the same data on the next run.
std::vector<double> random_values(std::size_t count, unsigned seed, double scale = 1) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-scale, scale);
    std::vector<double> u(count);
    for (double& x : u) x = value(random);
    return u;
}

// Increasing times with jumps: some pairs and one triple of equal times.
Trace points_with_jumps(std::size_t count, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> step(1e-4, 3e-3), value(-2, 2);
    std::vector<double> t{0.25}, u{value(random)};
    for (std::size_t k = 1; k < count; ++k) {
        const bool jump = k % 17 == 5 || k == 40 || k == 41;  // k = 40, 41: three rows of one time
        t.push_back(jump ? t.back() : t.back() + step(random));
        u.push_back(value(random));
    }
    return points(t, u);
}

// A fault is reported without ending the test, and the period is returned as it then stands.
Period resolved(const Trace& trace, const PeriodChoice& choice) {
    Period period;
    const auto fault = waveform::resolve_period(trace, choice, "data", period);
    EXPECT_FALSE(fault.has_value()) << (fault ? fault->what : "");
    return period;
}

// ---- the series against the reference ---------------------------------------------------------

struct ReferenceCase {
    std::string name;
    Trace trace;
    PeriodChoice choice;
    int N;
    bool through_fft;
    // Points on a grid are taken on it: the reference's times, when they are not the trace's.
    std::vector<double> reference_times = {};
};

std::vector<ReferenceCase> reference_cases() {
    std::vector<ReferenceCase> cases;
    cases.push_back({"a random wavetable", samples(random_values(256, 1), 48000), {}, 2000, true});

    std::vector<double> square(512);
    // 200 rows high, one row at 0.2 on the falling edge, the rest low, so each edge is a steep
    // ramp between samples and not a jump.
    for (std::size_t k = 0; k < square.size(); ++k) square[k] = k < 200 ? 1.5 : (k == 200 ? 0.2 : -0.5);
    square[511] = 1.1;  // the closing piece rises steeply back to the first value
    cases.push_back({"a square-ish wavetable with steep edges", samples(square, 1e6), {}, 3000, true});

    std::vector<double> grid(300), jittered(300);
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> jitter(-1, 1);
    for (std::size_t k = 0; k < grid.size(); ++k) {
        grid[k] = 0.001 + static_cast<double>(k) * 1e-4;
        // The shift is at most 1e-11 of the 1e-4 step, well inside the 1e-9 named in the case
        // below. That case passes the unshifted grid as its reference times.
        jittered[k] = grid[k] + jitter(random) * 1e-4 * 1e-11;
    }
    cases.push_back({"points on a grid, not closed", points(grid, random_values(300, 4)), {}, 1500, true});
    cases.push_back({"points within 1e-9 of a grid's step, taken on the grid",
                     points(jittered, random_values(300, 5)),
                     {},
                     1500,
                     true,
                     grid});
    std::vector<double> off_grid = grid;
    // One point moved by 1e-10 s, a millionth of the step, is enough to make this case expect the
    // closed form.
    off_grid[150] += 1e-4 * 1e-6;
    cases.push_back(
        {"points off a grid by 1e-6 of its step", points(off_grid, random_values(300, 6)), {}, 1500, false});

    cases.push_back({"non-uniform points with jumps", points_with_jumps(400, 7), {}, 2000, false});

    std::vector<double> t{0}, u{0};
    for (int k = 1; k <= 60; ++k) {
        // 40 pieces of 1/40 and 20 of 1e-12 make a period of almost exactly 1. The values change
        // by ordinary amounts over the narrow pieces, so their slopes are huge and the slope terms
        // nearly cancel.
        t.push_back(t.back() + (k % 3 == 0 ? 1e-12 : 1.0 / 40));  // every third piece a narrow one
        u.push_back(k % 3 == 0 ? -u.back() + 0.3 : std::sin(k * 1.0));
    }
    cases.push_back({"narrow pieces of 1e-12 of the period", points(t, u), {}, 1000, false});

    std::vector<double> small = random_values(200, 8, 1e-15);
    cases.push_back({"measured data in small units (femtovolts)", points_with_jumps(200, 8), {}, 800, false});
    // Replaces only the values of the case just added; both hold 200 rows, so times and values
    // still pair up. The error is relative, so the same bound applies at 1e-15 as at 1.
    cases.back().trace.u = small;

    cases.push_back({"more points than one share of the work (20,000)", points_with_jumps(20000, 13), {}, 100, false});

    PeriodChoice window{PeriodChoice::Kind::Window, 0.3, 0.2637};
    cases.push_back({"a window cut mid-piece", points_with_jumps(400, 9), window, 1000, false});
    cases.push_back({"the last period", points_with_jumps(400, 10), {PeriodChoice::Kind::Last, 0.41, {}}, 800, false});
    cases.push_back({"samples in a window cut mid-sample",
                     samples(random_values(500, 11), 1000),
                     {PeriodChoice::Kind::Window, 0.1006, 0.0103},
                     800,
                     false});
    // The two numbers add up to 0.4995 s, which at 1000 samples a second is index 499.5: between
    // the last sample, 499, and the return to the first value at 500.
    cases.push_back({"samples in a window ending on the closing piece",
                     samples(random_values(500, 12), 1000),
                     {PeriodChoice::Kind::Window, 0.3, 0.1995},
                     800,
                     false});
    return cases;
}

TEST(WaveformSeries, EachCaseMatchesTheClosedFormIn113Bits) {
    for (const ReferenceCase& c : reference_cases()) {
        SCOPED_TRACE(c.name);
        const Period period = resolved(c.trace, c.choice);
        // No path is given, so the choice is left to compute_series and checked against the table.
        const std::optional<Series> series = waveform::compute_series(c.trace, period, c.N);
        ASSERT_TRUE(series.has_value());
        EXPECT_EQ(series->through_fft, c.through_fft);
        // Fatal, because relative_error indexes the series up to this order.
        ASSERT_EQ(series->order(), c.N);
        EXPECT_EQ(series->b[0], 0);

        std::vector<Quad> t, u;
        Trace reference_trace = c.trace;
        // Only the reference's copy gets the grid times; the series was computed from the trace as
        // it stands.
        if (!c.reference_times.empty()) reference_trace.t = c.reference_times;
        quad_rows(reference_trace, t, u);
        // The sum is taken in Quad so that the end is not rounded to a double.
        Quad start = period.start, end = Quad(period.start) + Quad(period.length);
        if (c.trace.samples()) {
            // quad_rows numbers samples by index, so seconds times the rate gives the same units.
            start *= Quad(c.trace.rate), end *= Quad(c.trace.rate);
            // A whole period takes its ends from the rows: a length such as 256 / 48000 s is
            // rounded as a double, and scaled back it need not give 256 exactly.
            if (c.choice.kind == PeriodChoice::Kind::Whole) start = 0, end = t.back();
        } else if (c.choice.kind == PeriodChoice::Kind::Whole) {
            start = t.front(), end = t.back();
        } else if (c.choice.kind == PeriodChoice::Kind::Last) {
            // The last period ends on the last row itself, not on a rounded start plus length.
            end = t.back();
        }
        const QuadSeries reference = reference_series(cut(t, u, start, end), c.N);
        const double error = relative_error(*series, reference);
        EXPECT_LT(error, 1e-13);
        // Setting this variable in the environment prints each case's error, which shows how near
        // it is to the bound.
        if (std::getenv("WAVEFORM_SHOW_ERRORS")) std::printf("%-60s %.3g\n", c.name.c_str(), error);
    }
}

// The same data through the FFT and through the closed form, to high orders beyond the samples'.
TEST(WaveformSeries, BothPathsAgree) {
    struct Case {
        std::string name;
        Trace trace;
        int N;
    };
    std::vector<double> grid(700);
    // The grid starts at a negative time, so the phase has to be counted from the period's start
    // and not from time 0.
    for (std::size_t k = 0; k < grid.size(); ++k) grid[k] = -0.02 + static_cast<double>(k) * 3e-5;
    const std::vector<Case> cases = {
        {"random samples", samples(random_values(1000, 21), 44100), 5000},
        {"a wavetable of 2048 samples", samples(random_values(2048, 22), 96000), 4100},
        {"points on a grid", points(grid, random_values(700, 23)), 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Period period = resolved(c.trace, {});
        const std::optional<Series> fft = waveform::compute_series(c.trace, period, c.N);
        // Forces the closed form on data that the default call above sends through the FFT.
        const std::optional<Series> closed = waveform::compute_series(c.trace, period, c.N, SeriesPath::ClosedForm);
        ASSERT_TRUE(fft && closed);
        EXPECT_TRUE(fft->through_fft);
        EXPECT_FALSE(closed->through_fft);
        // The closed form takes the reference's place, so relative_error can be used unchanged.
        QuadSeries as_quad;
        for (std::size_t n = 0; n < closed->a.size(); ++n) {
            as_quad.a.push_back(Quad(closed->a[n]));
            as_quad.b.push_back(Quad(closed->b[n]));
        }
        EXPECT_LT(relative_error(*fft, as_quad), 1e-13);
        // The figures come from the same pieces either way.
        EXPECT_NEAR(static_cast<double>(fft->figures.rms), static_cast<double>(closed->figures.rms), 1e-15);
        // Exact equality, where the rms is allowed a rounding difference.
        EXPECT_EQ(fft->figures.peak, closed->figures.peak);
    }
}

// ---- the order, the progress --------------------------------------------------------------------

TEST(WaveformSeries, OrderOutsideZeroToTheMaximumIsRefused) {
    const Trace trace = samples({1, 2, 3}, 10);
    const Period period = resolved(trace, {});
    // The nearest refused value on each side of the allowed range.
    for (const int N : {-1, waveform::max_order + 1})
        EXPECT_THROW(waveform::compute_series(trace, period, N), std::out_of_range) << N;
    const std::optional<Series> mean_only = waveform::compute_series(trace, period, 0);
    ASSERT_TRUE(mean_only);
    EXPECT_EQ(mean_only->order(), 0);
    // With the closing piece back to 1, the three pieces average 1.5, 2.5 and 2, so the mean is 2.
    EXPECT_NEAR(static_cast<double>(mean_only->a[0]), 2, 1e-18);
    // The figures still take the harmonics up to 40.
    EXPECT_GT(mean_only->figures.a1, 0);
}

struct ProgressCase {
    std::string name;
    Trace trace;
    int N;
};

// Each case is large in a different direction (samples, harmonics, pieces), so that progress is
// reported from different loops.
std::vector<ProgressCase> progress_cases() {
    return {
        {"the FFT path", samples(random_values(5000, 31), 1000), 100000},
        {"the closed form, many harmonic blocks", points_with_jumps(300, 32), 20000},
        {"the closed form, many chunks of pieces", points_with_jumps(60000, 33), 40},
    };
}

TEST(WaveformSeries, ProgressRunsFromZeroToOneWithoutGoingBack) {
    for (const ProgressCase& c : progress_cases()) {
        SCOPED_TRACE(c.name);
        std::vector<double> heard;
        // The callback returns true to let the work go on.
        const auto series = waveform::compute_series(c.trace, resolved(c.trace, {}), c.N, [&](double done) {
            heard.push_back(done);
            return true;
        });
        ASSERT_TRUE(series);
        // At least one report has to fall between the 0 at the start and the 1 at the end.
        ASSERT_GE(heard.size(), 3u);
        EXPECT_EQ(heard.front(), 0);
        EXPECT_EQ(heard.back(), 1);
        // Equal neighbours pass; only a step back fails.
        EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    }
}

TEST(WaveformSeries, ProgressThatSaysNoStopsAndGivesNothing) {
    struct Stop {
        std::string name;
        std::function<bool(std::size_t report, double done)> goes_on;
    };
    // The first two stops say no to a single report and yes to later ones, so work that ignored
    // the refusal would carry on and be counted. The third refuses at 1, when the work is done,
    // and still expects no result.
    const std::vector<Stop> stops = {
        {"at the first report", [](std::size_t report, double) { return report > 1; }},
        {"at the second report", [](std::size_t report, double) { return report != 2; }},
        {"at the report of the end", [](std::size_t, double done) { return done < 1; }},
    };
    for (const ProgressCase& c : progress_cases()) {
        for (const Stop& stop : stops) {
            SCOPED_TRACE(c.name + ", stopped " + stop.name);
            std::size_t heard = 0, stopped_at = 0;
            const auto series = waveform::compute_series(c.trace, resolved(c.trace, {}), c.N, [&](double done) {
                ++heard;
                if (stop.goes_on(heard, done)) return true;
                // Only the first refusal is recorded. If another report followed, heard would pass
                // stopped_at; if no refusal ever came, stopped_at would stay 0 and the comparison
                // would fail as well.
                if (stopped_at == 0) stopped_at = heard;
                return false;
            });
            EXPECT_FALSE(series.has_value());
            EXPECT_EQ(heard, stopped_at);  // nothing is heard after the stop
        }
    }
}

// ---- figures and spectrum of known waveforms -------------------------------------------------

TEST(WaveformSeries, SquareWaveFiguresAndSpectrum) {
    // Two rows at 0.5 make the falling edge a true jump, and the change from -1 at the end to 1 at
    // the start makes the rising one.
    const Trace square = points({0, 0.5, 0.5, 1}, {1, 1, -1, -1});
    const std::optional<Series> series = waveform::compute_series(square, resolved(square, {}), 60);
    ASSERT_TRUE(series);
    const long double pi = 3.141592653589793238462643383279502884L;
    const SignalFigures& f = series->figures;
    EXPECT_NEAR(static_cast<double>(f.mean), 0, 1e-18);
    EXPECT_NEAR(static_cast<double>(f.rms), 1, 1e-18);
    EXPECT_EQ(f.peak, 1);
    EXPECT_NEAR(static_cast<double>(f.a1), static_cast<double>(4 / pi), 1e-16);
    ASSERT_TRUE(f.klirr && f.thd && f.klirr40 && f.thd40 && f.form && f.crest);
    // The fundamental 4 / pi carries 8 / pi^2, about 0.81, of the total power of 1. klirr sets the
    // remainder against the total (about 0.435), thd sets it against the fundamental (about
    // 0.483).
    EXPECT_NEAR(static_cast<double>(*f.klirr), std::sqrt(1 - 8 / (M_PI * M_PI)), 1e-15);
    EXPECT_NEAR(static_cast<double>(*f.thd), std::sqrt(M_PI * M_PI / 8 - 1), 1e-15);
    EXPECT_NEAR(static_cast<double>(*f.form), 1, 1e-18);
    EXPECT_NEAR(static_cast<double>(*f.crest), 1, 1e-18);
    // The harmonics' power relative to the fundamental's, hence the 1 added in klirr40's
    // denominator for the fundamental itself.
    long double odd_up_to_40 = 0;  // sum of 1/n^2 over the odd n = 3 ... 39
    for (int n = 3; n <= 39; n += 2) odd_up_to_40 += 1.0L / (n * n);
    EXPECT_NEAR(static_cast<double>(*f.klirr40), static_cast<double>(std::sqrt(odd_up_to_40 / (1 + odd_up_to_40))),
                1e-15);
    EXPECT_NEAR(static_cast<double>(*f.thd40), static_cast<double>(std::sqrt(odd_up_to_40)), 1e-15);

    // The spectrum: 1/n for the odd harmonics (-20 log10 n dB), nothing for the even ones.
    const AmplitudeSpectrum spectrum = waveform::spectrum_of(*series, 1000);
    // The limit of 1000 is above the series' order of 60, so the order decides the number of
    // lines.
    ASSERT_EQ(spectrum.lines.size(), 60u);
    EXPECT_TRUE(spectrum.has_fundamental());
    for (const SpectrumLine& line : spectrum.lines) {
        SCOPED_TRACE(line.n);
        if (line.n % 2 == 1) {
            ASSERT_TRUE(line.dB);
            // Levels are relative to the fundamental: the third harmonic, a third of its size,
            // stands at about -9.54 dB.
            EXPECT_NEAR(static_cast<double>(*line.dB), -20 * std::log10(line.n), 1e-12);
            EXPECT_NEAR(static_cast<double>(line.A), static_cast<double>(4 / (pi * line.n)), 1e-16);
        } else {
            // Even harmonics cancel only down to rounding, so the amplitude gets a bound and the
            // level is not checked.
            EXPECT_LT(line.A, 1e-17L);
        }
    }
    EXPECT_EQ(waveform::spectrum_of(*series, 7).lines.size(), 7u);
    EXPECT_TRUE(waveform::spectrum_of(*series, 0).lines.empty());
}

// A sine sampled finely: its fundamental is sinc^2(pi / M), its other harmonics those of the
// interpolant's corners, at n = jM -+ 1.
TEST(WaveformSeries, FinelySampledSineFiguresAndSpectrum) {
    constexpr int M = 4096;
    std::vector<double> u(M);
    for (int k = 0; k < M; ++k) u[static_cast<std::size_t>(k)] = std::sin(2 * M_PI * k / M);
    // The quarter points are set exactly, because the sine of a rounded pi is not quite 0 and the
    // peak is compared with 1 exactly.
    u[M / 4] = 1, u[M / 2] = 0, u[3 * M / 4] = -1;
    const Trace sine = samples(u, 48000);
    // The order 3M lies beyond 2M + 1, the highest corner harmonic looked up below.
    const std::optional<Series> series = waveform::compute_series(sine, resolved(sine, {}), 3 * M);
    ASSERT_TRUE(series && series->through_fft);
    const long double pi = 3.141592653589793238462643383279502884L;
    // Joining samples by straight lines multiplies each harmonic by a squared sinc, so the
    // fundamental ends slightly below 1.
    const long double x = pi / M, sinc2 = (std::sin(x) / x) * (std::sin(x) / x);
    EXPECT_NEAR(static_cast<double>(series->b[1]), static_cast<double>(sinc2), 1e-15);
    EXPECT_NEAR(static_cast<double>(series->a[1]), 0, 1e-15);
    // The corners' harmonics, against the closed form.
    for (const int n : {M - 1, M + 1, 2 * M - 1, 2 * M + 1}) {
        // At n = jM -+ 1 the sine of pi n / M has the same size as that of pi / M, so only the
        // divisor grows. For n = 4095 the amplitude is about 1 / 4095^2, or 6e-8.
        const long double expected = std::sin(x) * std::sin(x) / ((pi * n / M) * (pi * n / M));
        const long double A =
            std::hypot(series->a[static_cast<std::size_t>(n)], series->b[static_cast<std::size_t>(n)]);
        EXPECT_NEAR(static_cast<double>(A / expected), 1, 1e-9) << n;
    }

    const SignalFigures& f = series->figures;
    EXPECT_EQ(f.peak, 1);
    // A straight piece from u0 to u1 has the mean square (u0^2 + u0 u1 + u1^2) / 3. Averaged over
    // the sine's samples, the squares give 1/2 each and the product cos(2x) / 2, hence (2 + cos
    // 2x) / 6.
    EXPECT_NEAR(static_cast<double>(f.rms), static_cast<double>(std::sqrt((2 + std::cos(2 * x)) / 6)), 1e-17);
    long double corners = 0;  // the harmonics' power beyond the fundamental, relative to it
    // The terms fall as 1 / n^4, so what is left out after 1000 is far below the 5% allowed.
    for (int j = 1; j <= 1000; ++j)
        for (const int n : {j * M - 1, j * M + 1}) {
            const long double A = std::sin(x) * std::sin(x) / ((pi * n / M) * (pi * n / M));
            corners += (A / sinc2) * (A / sinc2);
        }
    ASSERT_TRUE(f.thd && f.thd40);
    // thd by Parseval is the small difference of two powers, one of them through the FFT in double.
    EXPECT_NEAR(static_cast<double>(*f.thd / std::sqrt(corners)), 1, 0.05);
    EXPECT_LT(*f.thd, 1e-6L);
    // The first corner harmonic is 4095, so harmonics 2 to 40 hold nothing but rounding.
    EXPECT_LT(*f.thd40, 1e-13L);
    const AmplitudeSpectrum spectrum = waveform::spectrum_of(*series, 40);
    ASSERT_EQ(spectrum.lines.size(), 40u);
    ASSERT_TRUE(spectrum.lines[0].dB);
    EXPECT_EQ(*spectrum.lines[0].dB, 0);
    for (std::size_t i = 1; i < spectrum.lines.size(); ++i) {
        // A line may carry no level, and then there is nothing to compare. -250 dB is about 3e-13
        // of the fundamental.
        if (spectrum.lines[i].dB) {
            EXPECT_LT(*spectrum.lines[i].dB, -250) << spectrum.lines[i].n;
        }
    }
}

}  // namespace
