// The spectrum charts of both forms by what they show, read from the canvas pixels: every bar at
// its harmonic's place and as high as its value's share of the chart's scale, upwards for a
// positive value, none for a zero, each ending in a hollow square; the scale's maximum in the
// title with the locale's separator; each label beside the guide line it names and each grid
// number under its grid line; every text inside its column and clear of the others; the column
// fills, axes, zero lines and the dotted guide and grid lines.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "charts/chart_geometry.h"
#include "drawing/bar_charts.h"
#include "fourier/derived.h"
#include "pixels.h"
#include "runtime/format.h"

namespace {

using namespace drawing_test;

// What the charts are given: the coefficients and both derived forms, filled by hand below so that
// every bar stands where the test puts it.
struct Coefficients {
    CoefficientStore store;
    RealForm real;
    ComplexForm complex;
};

// The values one chart shows: member Array of the part Part of the coefficients.
using Values = const HarmonicValues& (*)(const Coefficients&);

template <auto Part, auto Array>
const HarmonicValues& pick(const Coefficients& c) {
    return (c.*Part).*Array;
}

enum class Form { Real, Complex };

// A label of a chart and the guide line it names: the row y0 - level * S / 2.
struct Label {
    std::string text;
    int level;
};

// A chart: where it stands (charts/chart_geometry.h) and what it shows.
struct Chart {
    const char* name;  // what its labels call the values
    const ChartLayout* layout;
    Form form;
    Values values;
    bool has_n0;  // b_0 and Im c_0 do not exist: no bar at n = 0
    bool upper;   // the upper chart of its column, with the grid numbers under it
    const TRect* column;
    TColor background;
    const char* title;  // followed by the scale maximum in a signed or magnitude chart

    const ChartLayout& c() const { return *layout; }
    // The lowest row of the axis and the grid lines.
    int bottom() const { return c().y0 + (c().kind == ChartKind::Magnitude ? 12 : c().H); }
    // A signed chart names both full-scale lines and the zero line, a magnitude chart the upper
    // one and the zero line, an angle chart +-90, +-180 and 0 degrees.
    std::vector<Label> labels() const {
        const std::string max = std::string(name) + " max";
        switch (c().kind) {
        case ChartKind::Signed: return {{max, 2}, {"-" + max, -2}, {"0", 0}};
        case ChartKind::Magnitude: return {{max, 2}, {"0", 0}};
        case ChartKind::Angle: break;
        }
        return {{"90°", 1}, {"-90°", -1}, {"180°", 2}, {"-180°", -2}, {"0°", 0}};
    }
};

const std::vector<Chart>& charts() {
    using C = Coefficients;
    using S = CoefficientStore;
    using R = RealForm;
    using K = ComplexForm;
    const TRect* const left = &left_column;
    const TRect* const right = &right_column;
    static const std::vector<Chart> table{
        {"a", &a_chart, Form::Real, pick<&C::store, &S::a_cos>, true, true, left, clYellow,
         "REELLE  FOURIER - KOEFFIZIENTEN    a [ n ] ;      a max = "},
        {"b", &b_chart, Form::Real, pick<&C::store, &S::b_sin>, false, false, left, clYellow,
         "REELLE  FOURIER - KOEFFIZIENTEN    b [ n ] ;      b max = "},
        {"A", &A_chart, Form::Real, pick<&C::real, &R::A_amp>, true, true, right, clAqua,
         "REELLE  FOURIER - KOEFFIZIENTEN    A [ n ] ;      A max = "},
        {"phi", &phi_chart, Form::Real, pick<&C::real, &R::phi_sin>, true, false, right, clAqua,
         "REELLE  FOURIER - KOEFFIZIENTEN    phi [ n ]   :   Winkel gegen Sinusfunktion"},
        {"RE", &c_re_chart, Form::Complex, pick<&C::complex, &K::c_re>, true, true, left, clYellow,
         "KOMPL. FOURIER - KOEFFIZIENTEN  : REALTEILE ;    RE max = "},
        {"IM", &c_im_chart, Form::Complex, pick<&C::complex, &K::c_im>, false, false, left, clYellow,
         "KOMPL. FOURIER - KOEFFIZIENTEN  : IMAGINÄRTEILE ;    IM max = "},
        {"|C|", &c_abs_chart, Form::Complex, pick<&C::complex, &K::c_abs>, true, true, right, clAqua,
         "KOMPLEXE  FOURIER - KOEFFIZIENTEN     :   | C n | ;    | C | max = "},
        {"PHI", &c_phi_chart, Form::Complex, pick<&C::complex, &K::c_phi>, true, false, right, clAqua,
         "KOMPLEXE  FOURIER - KOEFFIZIENTEN    PHI   :   WINKEL"},
    };
    return table;
}

// Harmonic n stands at n / 22 of the axis length right of the axis, rounded to the nearest column
// (ties to the even one).
int column_of(const Chart& chart, int n) {
    return chart.c().x0 + static_cast<int>(std::nearbyint(n * chart.c().L / 22.0));
}

// The full scale of a signed or magnitude chart: the largest magnitude it shows, at least 1e-10.
Extended scale_max(const Chart& chart, const Coefficients& c) {
    Extended M = 1e-10L;
    for (const Extended v : chart.values(c)) M = std::max(M, std::fabs(v));
    return M;
}

// The height of a value's bar in pixels, before rounding: its share of the full scale S, which
// is the largest magnitude or, in an angle chart, 180 degrees.
double bar_height(const Chart& chart, const Coefficients& c, int n) {
    const auto v = static_cast<double>(chart.values(c)[static_cast<std::size_t>(n)]);
    const double full = chart.c().kind == ChartKind::Angle ? 180.0 : static_cast<double>(scale_max(chart, c));
    return v / full * chart.c().S;
}

std::string title_of(const Chart& chart, const Coefficients& c, char sep) {
    if (chart.c().kind == ChartKind::Angle) return chart.title;
    return chart.title + Format("%.5e", scale_max(chart, c), sep);
}

void draw(TCanvas& canvas, const Coefficients& c, Form form, char sep) {
    if (form == Form::Real)
        draw_real_spectra(canvas, c.store, c.real, sep);
    else
        draw_complex_spectra(canvas, c.complex, sep);
}

TCanvas drawn(const Coefficients& c, Form form, char sep = '.') {
    TCanvas canvas(client_width, client_height);
    canvas.Pen.Color = clBlack;  // as the graph leaves it: black, solid, width 2
    canvas.Pen.Width = 2;
    canvas.Brush.Style = TBrushStyle::bsClear;
    draw(canvas, c, form, sep);
    return canvas;
}

// --- coefficients and forms, filled by hand ----------------------------------------------------

// The odd square wave of amplitude 1: b_n = 4 / (pi n) for odd n; pure sines, so the angles
// against the sine are 0 and the complex angles -90.
Coefficients square_wave() {
    Coefficients s;
    for (int n = 1; n <= harmonic_count; n += 2) {
        const Extended b = 4 / (pi_ext * n);
        s.store.b_sin[n] = b;
        s.real.A_amp[n] = b;
        s.complex.c_im[n] = -b / 2;
        s.complex.c_abs[n] = b / 2;
        s.complex.c_phi[n] = -90;
    }
    return s;
}

// U(t) = 1: only the mean value; its angle against the sine is 90, its complex angle 0.
Coefficients constant_one() {
    Coefficients s;
    s.store.a_cos[0] = 1;
    s.real.A_amp[0] = 1;
    s.real.phi_sin[0] = 90;
    s.complex.c_re[0] = 1;
    s.complex.c_abs[0] = 1;
    return s;
}

// Full-scale values of both signs and the extreme angles.
Coefficients extremes() {
    Coefficients s;
    s.store.a_cos[0] = -2;  // -M: on the lower guide line
    s.store.a_cos[3] = 2;
    s.store.a_cos[11] = 0.5L;
    s.store.b_sin[1] = 3;
    s.store.b_sin[2] = -3;
    s.complex.c_re = s.store.a_cos;
    s.complex.c_im = s.store.b_sin;
    s.real.A_amp[11] = 7;
    s.complex.c_abs[11] = 7;
    const std::vector<std::pair<int, Extended>> angles{{1, -90}, {2, 180}, {3, -180}, {4, 90}, {11, 45}};
    for (const auto& [n, a] : angles) {
        s.real.phi_sin[n] = a;
        s.complex.c_phi[n] = a;
    }
    return s;
}

// Every tenth of the scale, up and down, in every chart: bars of every height.
Coefficients tenths() {
    Coefficients s;
    for (int n = 0; n <= harmonic_count; ++n) {
        const Extended share = static_cast<Extended>((n % 11) * (n > 10 ? -1 : 1)) / 10;
        for (HarmonicValues* v : {&s.store.a_cos, &s.store.b_sin, &s.complex.c_re, &s.complex.c_im})
            (*v)[static_cast<std::size_t>(n)] = 5 * share;
        s.real.A_amp[static_cast<std::size_t>(n)] = 5 * std::fabs(share);
        s.complex.c_abs[static_cast<std::size_t>(n)] = 5 * std::fabs(share);
        s.real.phi_sin[static_cast<std::size_t>(n)] = 180 * share;
        s.complex.c_phi[static_cast<std::size_t>(n)] = 180 * share;
    }
    s.store.b_sin[0] = 0;  // b_0 and Im c_0 do not exist
    s.complex.c_im[0] = 0;
    return s;
}

struct StoreCase {
    const char* name;
    Coefficients coefficients;
};

std::vector<StoreCase> stores() {
    return {{"square wave", square_wave()},
            {"U(t) = 1", constant_one()},
            {"extremes", extremes()},
            {"tenths of the scale", tenths()},
            {"all zero", Coefficients{}}};
}

// Every chart at full scale M, reached by a negative value where the chart has signs; the angles
// at both ends of their range.
Coefficients with_max(Extended M) {
    Coefficients s;
    s.store.a_cos[0] = -M;
    s.store.a_cos[7] = M / 3;
    s.store.b_sin[20] = -M;
    s.real.A_amp[20] = M;
    s.real.phi_sin[0] = -180;
    s.real.phi_sin[20] = 180;
    s.complex.c_re[20] = -M;
    s.complex.c_im[1] = -M;
    s.complex.c_abs[0] = M;
    s.complex.c_phi[0] = 180;
    s.complex.c_phi[20] = -180;
    return s;
}

// --- reading the bars --------------------------------------------------------------------------

bool black(const TCanvas& canvas, int x, int y) { return canvas.pixel(x, y) == clBlack; }

// The row of the centre of the hollow 5 x 5 square that ends the bar in column x, from the square's
// sides: runs of five black pixels in the columns x - 2 and x + 2 (which the 3-wide bar leaves
// alone) at the same rows, within the chart's height. The zero line crosses both columns at y0;
// a side that meets it is read without it. None when the two sides disagree or are not there.
std::optional<int> square_centre(const TCanvas& canvas, const Chart& chart, int x) {
    const int y0 = chart.c().y0;
    const auto side = [&](int column) -> std::optional<int> {
        std::vector<std::pair<int, int>> runs;  // first and last row
        for (int y = y0 - chart.c().H; y <= chart.bottom(); ++y) {
            if (!black(canvas, column, y)) continue;
            if (!runs.empty() && runs.back().second == y - 1)
                runs.back().second = y;
            else
                runs.emplace_back(y, y);
        }
        std::optional<int> centre;
        for (auto [first, last] : runs) {
            if (first == y0 && last == y0) continue;  // the zero line alone
            if (last - first == 5 && first == y0) ++first;
            if (last - first == 5 && last == y0) --last;
            if (last - first != 4 || centre) return std::nullopt;
            centre = first + 2;
        }
        return centre;
    };
    const std::optional<int> left = side(x - 2), right = side(x + 2);
    if (!left || left != right) return std::nullopt;
    return left;
}

// Every bar at its harmonic's place, as high as its value's share of the full scale to the
// nearest pixel, upwards for a positive value: 3 pixels wide from the zero line to the hollow
// square around its top, and nothing beyond the square. A zero value is the square on the zero
// line and no bar. The b and Im charts have no bar at n = 0.
TEST(SpectrumCharts, BarsStandForTheirValues) {
    for (const StoreCase& sc : stores())
        for (const Form form : {Form::Real, Form::Complex}) {
            const TCanvas canvas = drawn(sc.coefficients, form);
            keep_png(canvas, std::string("charts ") + sc.name + (form == Form::Real ? " real" : " complex"));
            for (const Chart& chart : charts()) {
                if (chart.form != form) continue;
                const int y0 = chart.c().y0;
                for (int n = 0; n <= harmonic_count; ++n) {
                    SCOPED_TRACE(testing::Message() << sc.name << ", chart " << chart.name << ", n = " << n);
                    const int x = column_of(chart, n);
                    if (n == 0 && !chart.has_n0) {
                        EXPECT_FALSE(black(canvas, x - 2, y0 - 2)) << "no square";
                        EXPECT_FALSE(black(canvas, x + 2, y0 + 2)) << "no square";
                        continue;
                    }
                    const std::optional<int> top = square_centre(canvas, chart, x);
                    ASSERT_TRUE(top) << "a square at column " << x;
                    const double height = bar_height(chart, sc.coefficients, n);
                    EXPECT_LE(std::fabs(y0 - *top - height), 0.5) << "the bar's top at row " << *top;
                    EXPECT_TRUE(black(canvas, x, *top - 2) && black(canvas, x, *top + 2)) << "the square's edges";
                    // (The vertical axis runs through the column of n = 0.)
                    if (*top == y0) {
                        if (n > 0) {
                            EXPECT_FALSE(black(canvas, x, y0 - 1)) << "hollow, no bar";
                            EXPECT_FALSE(black(canvas, x, y0 + 1)) << "hollow, no bar";
                        }
                        continue;
                    }
                    const int up = *top < y0 ? 1 : -1;
                    if (n > 0) {
                        EXPECT_FALSE(black(canvas, x, *top - 3 * up)) << "the bar ends at its square";
                        EXPECT_FALSE(black(canvas, x, *top - up)) << "the square is hollow";
                    }
                    for (int y = *top + 3 * up; (y0 - y) * up > 0; y += up) {
                        EXPECT_TRUE(black(canvas, x - 1, y) && black(canvas, x + 1, y)) << "the bar at row " << y;
                        EXPECT_FALSE(black(canvas, x - 2, y) || black(canvas, x + 2, y)) << "3 wide at row " << y;
                    }
                }
            }
        }
}

// --- the texts of the charts -------------------------------------------------------------------

// A text of a chart where the drawing put it, with the column it belongs to.
struct ChartText {
    std::string text;
    FoundText at;
    const TRect* column;
};

std::string describe(const ChartText& t) {
    return "\"" + t.text + "\" at " + std::to_string(t.at.x) + ", " + std::to_string(t.at.y);
}

// Where the texts of a form stand, found in the drawing by what each must do (a failure for each
// one missing): each chart's title above the upper chart or below the lower one, reading the
// scale maximum the test expects; each label left of the axis, across the guide line it names;
// the grid numbers 5, 10, 15, 20 under the upper charts, each centred under its grid line within
// 3 pixels, and the text of the n axis among them.
std::vector<ChartText> texts_of(const TCanvas& canvas, const Coefficients& c, Form form, char sep) {
    std::vector<ChartText> texts;
    const auto anywhere = [](const FoundText&) { return true; };
    const auto place = [&](const std::string& text, const TRect& area, const TRect* column,
                           const std::function<bool(const FoundText&)>& fits, const std::string& what) {
        const std::vector<FoundText> found = find_text(canvas, text, area);
        const auto at = std::find_if(found.begin(), found.end(), fits);
        if (at == found.end()) {
            ADD_FAILURE() << "\"" << text << "\" " << what;
            return;
        }
        texts.push_back({text, *at, column});
    };
    for (const Chart& chart : charts()) {
        if (chart.form != form) continue;
        const ChartLayout& l = chart.c();
        const TRect& col = *chart.column;
        const TRect above{col.left, col.top, col.right, l.y0 - l.H};
        const TRect below{col.left, chart.bottom() + 1, col.right, col.bottom};
        place(title_of(chart, c, sep), chart.upper ? above : below, &col, anywhere,
              std::string("as the title of chart ") + chart.name);
        const TRect left_of_axis{col.left, l.y0 - l.H - 12, l.x0 - 3, l.y0 + l.H + 12};
        for (const Label& label : chart.labels()) {
            const int row = l.y0 - label.level * l.S / 2;
            place(
                label.text, left_of_axis, &col,
                [row](const FoundText& f) { return f.ink.top <= row && row < f.ink.bottom; },
                std::string("left of the axis across row ") + std::to_string(row) + " of chart " + chart.name);
        }
        if (!chart.upper) continue;
        // Between this chart and the one below it in the column.
        const auto lower = std::find_if(charts().begin(), charts().end(), [&](const Chart& other) {
            return other.form == form && other.column == chart.column && !other.upper;
        });
        const TRect under{col.left, chart.bottom() + 1, col.right, lower->c().y0 - lower->c().H};
        for (int k = 5; k <= 20; k += 5) {
            const int x = column_of(chart, k);
            // Centred under the grid line within 3 pixels (the ink's middle, doubled, against 2 x).
            const auto centred = [x](const FoundText& f) {
                return std::abs(f.ink.left + f.ink.right - 1 - 2 * x) <= 6;
            };
            place(std::to_string(k), under, &col, centred,
                  std::string("under grid column ") + std::to_string(x) + " of chart " + chart.name);
        }
        place(" -- > n = f·T", under, &col, anywhere, std::string("under chart ") + chart.name);
    }
    return texts;
}

bool within(int x, int y, const TRect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Inside the column's black outline.
bool inside_outline(const TRect& box, const TRect& column) {
    return box.left > column.left && box.right < column.right && box.top > column.top && box.bottom < column.bottom;
}

// By the canvas's measure: each text's box inside its column's outline, and no two boxes meet.
void expect_boxes_apart(const TCanvas& canvas, const std::vector<ChartText>& texts) {
    std::vector<TRect> boxes;
    for (const ChartText& t : texts) boxes.push_back(canvas.text_box(t.at.x, t.at.y, t.text));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(inside_outline(boxes[i], *texts[i].column))
            << describe(texts[i]) << " reaches " << boxes[i].right - 1 << ", " << boxes[i].bottom - 1;
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(boxes_meet(boxes[i], boxes[j])) << describe(texts[i]) << " meets " << describe(texts[j]);
    }
}

// By the pixels: each text drawn alone inks only the inside of its column's outline, and no pixel
// that another text inks.
void expect_ink_apart(const std::vector<ChartText>& texts) {
    std::map<std::pair<int, int>, std::size_t> inked_by;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const ChartText& t = texts[i];
        const TRect& c = *t.column;
        const TRect inner{c.left + 1, c.top + 1, c.right - 1, c.bottom - 1};
        int outside = 0, shared = 0;
        std::string first_shared;
        for (const auto& [x, y] : ink_of({t.at.x, t.at.y, t.text})) {
            if (!within(x, y, inner)) ++outside;
            const auto [at, added] = inked_by.emplace(std::pair{x, y}, i);
            if (!added && shared++ == 0)
                first_shared = std::to_string(x) + ", " + std::to_string(y) + " of " + describe(texts[at->second]);
        }
        EXPECT_EQ(outside, 0) << describe(t) << ": pixels outside its column";
        EXPECT_EQ(shared, 0) << describe(t) << " inks " << first_shared;
    }
}

// --- tests -------------------------------------------------------------------------------------

TEST(SpectrumCharts, ColumnFillsZeroLinesAndAxes) {
    for (const Form form : {Form::Real, Form::Complex}) {
        SCOPED_TRACE(form == Form::Real ? "real" : "complex");
        const TCanvas canvas = drawn(square_wave(), form);
        for (const auto& [column, fill] : {std::pair{left_column, clYellow}, std::pair{right_column, clAqua}}) {
            expect_pixels(canvas, {{column.left, column.top, clBlack, "column outline"},
                                   {column.right - 1, column.bottom - 1, clBlack, "column outline"},
                                   {column.right, column.bottom - 1, clWhite, "right of the column"},
                                   {column.left, column.bottom, clWhite, "below the column"},
                                   {column.left + 1, column.top + 1, fill, "column fill"},
                                   {column.right - 2, column.bottom - 2, fill, "column fill"}});
        }
        expect_pixels(canvas, {{left_column.right + 2, 500, clWhite, "strip between the columns"}});
        for (const Chart& chart : charts()) {
            if (chart.form != form) continue;
            SCOPED_TRACE(chart.name);
            const ChartLayout& c = chart.c();
            expect_pixels(canvas, {{c.x0 - 3, c.y0, clBlack, "zero line start"},
                                   {c.x0 + c.L - 1, c.y0, clBlack, "zero line end"},
                                   {c.x0 + c.L, c.y0, chart.background, "zero line leaves out x0 + L"},
                                   {c.x0, chart.bottom(), clBlack, "axis bottom"},
                                   {c.x0, chart.bottom() + 1, chart.background, "below the axis"},
                                   {c.x0, c.y0 - c.H + 1, clBlack, "axis top"},
                                   {c.x0, c.y0 - c.H, chart.background, "axis leaves out its end"}});
        }
    }
}

// Guide and grid lines: gray, every other pixel from their first point on. The guide lines mark
// full scale (and, for angles, 90 degrees), the grid lines the harmonics 5, 10, 15, 20. Checked
// right of the axis, away from the zero line, where nothing else is drawn when all values are
// zero.
TEST(SpectrumCharts, DottedGuideAndGridLines) {
    for (const Form form : {Form::Real, Form::Complex}) {
        const TCanvas canvas = drawn(Coefficients{}, form);
        for (const Chart& chart : charts()) {
            if (chart.form != form) continue;
            SCOPED_TRACE(chart.name);
            const ChartLayout& c = chart.c();
            std::vector<int> grid, guides;
            for (int k = 5; k <= 20; k += 5) grid.push_back(column_of(chart, k));
            for (const Label& label : chart.labels())
                if (label.level != 0) guides.push_back(c.y0 - label.level * c.S / 2);
            for (int y : guides)
                for (int x = c.x0 + 1; x < c.x0 + c.L; ++x) {
                    if (std::find(grid.begin(), grid.end(), x) != grid.end()) continue;
                    const TColor want = (x - (c.x0 - 3)) % 2 == 0 ? clGray : chart.background;
                    ASSERT_EQ(canvas.pixel(x, y), want) << "guide line at " << x << ", " << y;
                }
            for (int x : grid)
                for (int y = c.y0 - c.H; y < chart.bottom(); ++y) {
                    if (std::abs(y - c.y0) <= 2 || std::find(guides.begin(), guides.end(), y) != guides.end()) continue;
                    const TColor want = (y - (c.y0 - c.H)) % 2 == 0 ? clGray : chart.background;
                    ASSERT_EQ(canvas.pixel(x, y), want) << "grid line at " << x << ", " << y;
                }
            EXPECT_EQ(canvas.pixel(grid[0], chart.bottom()), chart.background) << "grid leaves out its end";
        }
    }
}

// Every title with the scale maximum the test expects, each label beside its guide line, each
// grid number under its grid line (texts_of fails for any text it cannot find where it belongs).
TEST(SpectrumCharts, TextsSayWhatTheChartsShow) {
    struct Case {
        const char* name;
        Coefficients coefficients;
        Form form;
        char sep;
        std::vector<std::string> numbers;  // the scale maxima of the three titles with a number
    };
    const std::vector<Case> cases{
        {"square wave, real", square_wave(), Form::Real, '.', {"1.0000E-010", "1.2732E+000", "1.2732E+000"}},
        {"square wave, complex, comma",
         square_wave(),
         Form::Complex,
         ',',
         {"1,0000E-010", "6,3662E-001", "6,3662E-001"}},
        {"extremes, real", extremes(), Form::Real, '.', {"2.0000E+000", "3.0000E+000", "7.0000E+000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TCanvas canvas = drawn(c.coefficients, c.form, c.sep);
        std::vector<std::string> numbers;
        for (const Chart& chart : charts())
            if (chart.form == c.form && chart.c().kind != ChartKind::Angle)
                numbers.push_back(Format("%.5e", scale_max(chart, c.coefficients), c.sep));
        EXPECT_EQ(numbers, c.numbers);
        texts_of(canvas, c.coefficients, c.form, c.sep);
    }
}

// Every text of both forms stays inside its column's outline and clear of every other text, with
// the widest titles the charts can show: both signs of the exponent, the largest coefficients the
// value range allows, maxima reached by negative values, both separators. Checked by the canvas's
// own measure of each text and by the pixels: each text alone inks nothing outside its column and
// no pixel another text inks, and the whole drawing leaves everything outside the columns white.
TEST(SpectrumCharts, TextsStayInTheirColumnsAndApart) {
    struct Case {
        const char* name;
        Coefficients coefficients;
        char sep;
    };
    const std::vector<Case> cases{
        {"negative exponent", with_max(8.8888e-10L), '.'},
        {"negative exponent, comma", with_max(5.5555e-5L), ','},
        {"positive exponent, comma", with_max(9.9999e9L), ','},
        {"largest coefficient of the value range", with_max(1.2732e10L), '.'},
        {"all zero: the floor", Coefficients{}, '.'},
    };
    for (const Case& c : cases)
        for (const Form form : {Form::Real, Form::Complex}) {
            SCOPED_TRACE(std::string(c.name) + (form == Form::Real ? ", real" : ", complex"));
            const TCanvas canvas = drawn(c.coefficients, form, c.sep);
            keep_png(canvas, std::string("chart texts ") + c.name + (form == Form::Real ? " real" : " complex"));
            const std::vector<ChartText> texts = texts_of(canvas, c.coefficients, form, c.sep);
            expect_boxes_apart(canvas, texts);
            expect_ink_apart(texts);
            int outside = 0;
            for (int y = chart_erase_area.top; y < chart_erase_area.bottom; ++y)
                for (int x = chart_erase_area.left; x < chart_erase_area.right; ++x)
                    if (!within(x, y, left_column) && !within(x, y, right_column) && canvas.pixel(x, y) != clWhite)
                        ++outside;
            EXPECT_EQ(outside, 0) << "pixels outside both columns";
        }
}

// The same by the canvas's measure for every shape a title number can take, at the places the
// drawing gives the titles: any digit in every place, either separator, either sign of a
// three-digit exponent.
TEST(SpectrumCharts, TitlesFitWithEveryNumber) {
    for (const Form form : {Form::Real, Form::Complex}) {
        const TCanvas canvas = drawn(square_wave(), form);
        std::vector<ChartText> texts = texts_of(canvas, square_wave(), form, '.');
        for (const char sep : {'.', ','})
            for (const char sign : {'+', '-'})
                for (char d = '1'; d <= '9'; ++d) {
                    const std::string number = std::string(1, d) + sep + std::string(4, d) + 'E' + sign + '0' + d + d;
                    SCOPED_TRACE(number);
                    std::vector<ChartText> with_number = texts;
                    for (ChartText& t : with_number)
                        for (const Chart& chart : charts())
                            if (chart.form == form && chart.c().kind != ChartKind::Angle &&
                                t.text == title_of(chart, square_wave(), '.'))
                                t.text = chart.title + number;
                    expect_boxes_apart(canvas, with_number);
                }
    }
}

// Each call repaints both columns: nothing of the other form shows through, and the canvas is
// left with a black solid pen of width 1 and a clear (aqua) brush.
TEST(SpectrumCharts, RepaintsCompletelyAndLeavesPenAndBrush) {
    for (const Form form : {Form::Real, Form::Complex}) {
        TCanvas over = drawn(extremes(), form == Form::Real ? Form::Complex : Form::Real);
        draw(over, square_wave(), form, '.');
        const TCanvas fresh = drawn(square_wave(), form);
        // Everywhere the erase of the charts reaches, the strips beside the columns included.
        int differ = 0;
        for (int y = chart_erase_area.top; y < chart_erase_area.bottom; ++y)
            for (int x = chart_erase_area.left; x < chart_erase_area.right; ++x)
                if (over.pixel(x, y) != fresh.pixel(x, y)) ++differ;
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(over.Pen.Color, clBlack);
        EXPECT_EQ(over.Pen.Width, 1);
        EXPECT_EQ(over.Pen.Style, TPenStyle::psSolid);
        EXPECT_EQ(over.Brush.Style, TBrushStyle::bsClear);
        EXPECT_EQ(over.Brush.Color, clAqua);
    }
}

}  // namespace
