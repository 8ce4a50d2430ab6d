// The spectrum charts of both forms: column fills, axes, dotted guide and grid lines, the bars
// with their top squares at the places of the offset tables, and every text at its place.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "charts/chart_geometry.h"
#include "charts/chart_rules.h"
#include "drawing/bar_charts.h"
#include "fourier/derived.h"
#include "pixels.h"
#include "runtime/format.h"

namespace {

using namespace drawing_test;
using Offsets = std::array<int, harmonic_count + 1>;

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

// Round(n * L / 22) for n = 0 ... 20, ties to even.
constexpr Offsets offsets_355{0,   16,  32,  48,  65,  81,  97,  113, 129, 145, 161,
                              178, 194, 210, 226, 242, 258, 274, 290, 307, 323};
constexpr Offsets offsets_335{0,   15,  30,  46,  61,  76,  91,  107, 122, 137, 152,
                              168, 183, 198, 213, 228, 244, 259, 274, 289, 305};
constexpr Offsets offsets_340{0,   15,  31,  46,  62,  77,  93,  108, 124, 139, 155,
                              170, 185, 201, 216, 232, 247, 263, 278, 294, 309};
constexpr Offsets offsets_345{0,   16,  31,  47,  63,  78,  94,  110, 125, 141, 157,
                              172, 188, 204, 220, 235, 251, 267, 282, 298, 314};

enum class Form { Real, Complex };

// A chart: its place (x0, y0, L, H, S, kind), then what the test knows of it.
struct Chart : ChartLayout {
    const char* name;
    Form form;
    Values values;
    const Offsets* offsets;
    int first_n;    // first harmonic with a bar
    int max_first;  // first harmonic of the scale maximum
    int x11;        // where harmonic 11 stands
    TColor background;
};

const std::vector<Chart>& charts() {
    using C = Coefficients;
    using S = CoefficientStore;
    using R = RealForm;
    using K = ComplexForm;
    static const std::vector<Chart> table{
        {a_chart, "a", Form::Real, pick<&C::store, &S::a_cos>, &offsets_355, 0, 0, 428, clYellow},
        {b_chart, "b", Form::Real, pick<&C::store, &S::b_sin>, &offsets_355, 1, 1, 428, clYellow},
        {A_chart, "A", Form::Real, pick<&C::real, &R::A_amp>, &offsets_335, 0, 0, 838, clAqua},
        {phi_chart, "phi", Form::Real, pick<&C::real, &R::phi_sin>, &offsets_340, 0, 0, 835, clAqua},
        {c_re_chart, "RE", Form::Complex, pick<&C::complex, &K::c_re>, &offsets_345, 0, 0, 432, clYellow},
        {c_im_chart, "IM", Form::Complex, pick<&C::complex, &K::c_im>, &offsets_345, 1, 0, 432, clYellow},
        {c_abs_chart, "C", Form::Complex, pick<&C::complex, &K::c_abs>, &offsets_345, 0, 0, 832, clAqua},
        {c_phi_chart, "PHI", Form::Complex, pick<&C::complex, &K::c_phi>, &offsets_345, 0, 0, 832, clAqua},
    };
    return table;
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

struct StoreCase {
    const char* name;
    Coefficients coefficients;
};

std::vector<StoreCase> stores() {
    return {{"square wave", square_wave()},
            {"U(t) = 1", constant_one()},
            {"extremes", extremes()},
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

// --- the texts of the charts -------------------------------------------------------------------

// A text of a chart with the column it belongs to.
struct ChartText {
    int x, y;
    std::string text;
    const TRect* column;
};

// The numbers the three titles with a number end in: a, b, A or RE, IM, |C|.
struct TitleNumbers {
    std::string upper_left, lower_left, upper_right;
};

std::vector<ChartText> chart_texts(Form form, const TitleNumbers& m) {
    const TRect* const left = &left_column;
    const TRect* const right = &right_column;
    if (form == Form::Real)
        return {
            {215, 333, "REELLE  FOURIER - KOEFFIZIENTEN    a [ n ] ;      a max = " + m.upper_left, left},
            {212, 501, "-a max", left},
            {215, 347, "a max", left},
            {230, 425, "0", left},
            {326, 512, "5", left},
            {406, 512, "10", left},
            {487, 512, "15", left},
            {568, 512, "20", left},
            {215, 694, "REELLE  FOURIER - KOEFFIZIENTEN    b [ n ] ;      b max = " + m.lower_left, left},
            {212, 681, "-b max", left},
            {215, 527, "b max", left},
            {230, 605, "0", left},
            {424, 512, " -- > n = f·T", left},
            {625, 333, "REELLE  FOURIER - KOEFFIZIENTEN    A [ n ] ;      A max = " + m.upper_right, right},
            {630, 350, "A max", right},
            {660, 495, "0", right},
            {741, 512, "5", right},
            {817, 512, "10", right},
            {893, 512, "15", right},
            {970, 512, "20", right},
            {625, 694, "REELLE  FOURIER - KOEFFIZIENTEN    phi [ n ]   :   Winkel gegen Sinusfunktion", right},
            {637, 640, "-90°", right},
            {640, 570, "90°", right},
            {635, 675, "-180°", right},
            {638, 535, "180°", right},
            {650, 605, "0°", right},
            // Just clear of the 10 under the amplitude chart, which reaches 827.
            {828, 512, " -- > n = f·T", right},
        };
    return {
        {215, 333, "KOMPL. FOURIER - KOEFFIZIENTEN  : REALTEILE ;    RE max = " + m.upper_left, left},
        {212, 500, "-RE max", left},
        {215, 344, "RE max", left},
        {250, 425, "0", left},
        {333, 512, "5", left},
        {412, 512, "10", left},
        {490, 512, "15", left},
        {569, 512, "20", left},
        {215, 694, "KOMPL. FOURIER - KOEFFIZIENTEN  : IMAGINÄRTEILE ;    IM max = " + m.lower_left, left},
        {212, 680, "-IM max", left},
        {215, 524, "IM max", left},
        {250, 605, "0", left},
        {429, 512, " -- > n = f·T", left},
        {625, 333, "KOMPLEXE  FOURIER - KOEFFIZIENTEN     :   | C n | ;    | C | max = " + m.upper_right, right},
        {622, 350, "|C| max", right},
        {650, 495, "0", right},
        {733, 512, "5", right},
        {812, 512, "10", right},
        {890, 512, "15", right},
        {969, 512, "20", right},
        {625, 694, "KOMPLEXE  FOURIER - KOEFFIZIENTEN    PHI   :   WINKEL", right},
        {632, 640, "-90°", right},
        {635, 570, "90°", right},
        {630, 675, "-180°", right},
        {633, 535, "180°", right},
        {645, 605, "0°", right},
        {830, 512, " -- > n = f·T", right},
    };
}

// The scale maxima of a form's charts with a number in the title, as the titles write them.
TitleNumbers title_numbers(const Coefficients& c, Form form, char sep) {
    std::vector<std::string> numbers;
    for (const Chart& chart : charts())
        if (chart.form == form && chart.kind != ChartKind::Angle)
            numbers.push_back(Format("%.5e", chart_max(chart.values(c), chart.max_first), sep));
    return {numbers.at(0), numbers.at(1), numbers.at(2)};
}

std::vector<PlacedText> placed(const std::vector<ChartText>& texts) {
    std::vector<PlacedText> r;
    for (const ChartText& t : texts) r.push_back({t.x, t.y, t.text});
    return r;
}

bool within(int x, int y, const TRect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Inside the column's black outline.
bool inside_outline(const TRect& box, const TRect& column) {
    return box.left > column.left && box.right < column.right && box.top > column.top && box.bottom < column.bottom;
}

std::string describe(const ChartText& t) {
    return "\"" + t.text + "\" at " + std::to_string(t.x) + ", " + std::to_string(t.y);
}

// By the canvas's measure: each text's box inside its column's outline, and no two boxes meet.
void expect_boxes_apart(const TCanvas& canvas, const std::vector<ChartText>& texts) {
    std::vector<TRect> boxes;
    for (const ChartText& t : texts) boxes.push_back(canvas.text_box(t.x, t.y, t.text));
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
        for (const auto& [x, y] : ink_of({t.x, t.y, t.text})) {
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

TEST(SpectrumCharts, HarmonicElevenStandsAtItsRoundedPlace) {
    for (const Chart& c : charts()) EXPECT_EQ(c.x0 + (*c.offsets)[11], c.x11) << c.name;
}

// Every bar at x0 + offset[n]: 3 pixels wide from the zero line to its top, the hollow 5 x 5
// square around the top, also for a zero value; none at n = 0 in the b and IM charts.
TEST(SpectrumCharts, BarsAndSquares) {
    for (const StoreCase& sc : stores())
        for (const Form form : {Form::Real, Form::Complex}) {
            const TCanvas canvas = drawn(sc.coefficients, form);
            keep_png(canvas, std::string("charts ") + sc.name + (form == Form::Real ? " real" : " complex"));
            for (const Chart& c : charts()) {
                if (c.form != form) continue;
                const HarmonicValues& v = c.values(sc.coefficients);
                double M = 1e-10;
                for (int n = c.max_first; n <= harmonic_count; ++n) M = std::max(M, std::fabs(double(v[n])));
                for (int n = 0; n <= harmonic_count; ++n) {
                    SCOPED_TRACE(testing::Message() << sc.name << ", chart " << c.name << ", n = " << n);
                    const int x = c.x0 + (*c.offsets)[n];
                    const double h = c.kind == ChartKind::Angle ? c.S * double(v[n]) / 180 : double(v[n]) / M * c.S;
                    const int top = c.y0 - static_cast<int>(std::lround(h));
                    if (n < c.first_n) {
                        EXPECT_NE(canvas.pixel(x - 2, c.y0 - 2), clBlack) << "no square";
                        EXPECT_NE(canvas.pixel(x + 2, c.y0 + 2), clBlack) << "no square";
                        continue;
                    }
                    for (const auto& [px, py] : std::vector<std::pair<int, int>>{{x - 2, top},
                                                                                 {x + 2, top},
                                                                                 {x, top - 2},
                                                                                 {x, top + 2},
                                                                                 {x - 2, top - 2},
                                                                                 {x + 2, top + 2}})
                        EXPECT_EQ(canvas.pixel(px, py), clBlack) << "square at " << px << ", " << py;
                    // (The vertical axis runs through the column of n = 0.)
                    if (top == c.y0) {
                        // No bar: the square is hollow and nothing rises above it.
                        if (n > 0) {
                            EXPECT_NE(canvas.pixel(x, c.y0 - 1), clBlack);
                            EXPECT_NE(canvas.pixel(x, c.y0 + 1), clBlack);
                            EXPECT_NE(canvas.pixel(x, c.y0 - 3), clBlack);
                        }
                        continue;
                    }
                    const int up = top < c.y0 ? 1 : -1;
                    if (n > 0) {
                        EXPECT_NE(canvas.pixel(x, top - 3 * up), clBlack) << "bar ends at its square";
                    }
                    if (std::abs(top - c.y0) >= 8) {
                        const int mid = (top + c.y0) / 2;
                        for (int dx = -1; dx <= 1; ++dx)
                            EXPECT_EQ(canvas.pixel(x + dx, mid), clBlack) << "bar, dx " << dx;
                        EXPECT_NE(canvas.pixel(x - 2, mid), clBlack) << "bar is 3 wide";
                        EXPECT_NE(canvas.pixel(x + 2, mid), clBlack) << "bar is 3 wide";
                    }
                }
            }
        }
}

TEST(SpectrumCharts, ColumnFillsZeroLinesAndAxes) {
    for (const Form form : {Form::Real, Form::Complex}) {
        SCOPED_TRACE(form == Form::Real ? "real" : "complex");
        const TCanvas canvas = drawn(square_wave(), form);
        expect_pixels(canvas, {{205, 330, clBlack, "left column outline"},
                               {609, 711, clBlack, "left column outline"},
                               {610, 711, clWhite, "left column ends at 609"},
                               {205, 712, clWhite, "left column ends at 711"},
                               {206, 331, clYellow, "left column fill"},
                               {612, 500, clWhite, "strip between the columns"},
                               {615, 330, clBlack, "right column outline"},
                               {1014, 711, clBlack, "right column outline"},
                               {1015, 711, clWhite, "right column ends at 1014"},
                               {616, 331, clAqua, "right column fill"},
                               {1013, 710, clAqua, "right column fill"}});
        for (const Chart& c : charts()) {
            if (c.form != form) continue;
            SCOPED_TRACE(c.name);
            const int bottom = c.y0 + (c.kind == ChartKind::Magnitude ? 12 : c.H);
            expect_pixels(canvas, {{c.x0 - 3, c.y0, clBlack, "zero line start"},
                                   {c.x0 + c.L - 1, c.y0, clBlack, "zero line end"},
                                   {c.x0 + c.L, c.y0, c.background, "zero line leaves out x0 + L"},
                                   {c.x0, bottom, clBlack, "axis bottom"},
                                   {c.x0, bottom + 1, c.background, "below the axis"},
                                   {c.x0, c.y0 - c.H + 1, clBlack, "axis top"},
                                   {c.x0, c.y0 - c.H, c.background, "axis leaves out its end"}});
        }
    }
}

// Guide and grid lines: gray, every other pixel from their first point on. Checked right of the
// axis, away from the zero line, where nothing else is drawn when all values are zero.
TEST(SpectrumCharts, DottedGuideAndGridLines) {
    for (const Form form : {Form::Real, Form::Complex}) {
        const TCanvas canvas = drawn(Coefficients{}, form);
        for (const Chart& c : charts()) {
            if (c.form != form) continue;
            SCOPED_TRACE(c.name);
            std::vector<int> grid, guides;
            for (int k = 5; k <= 20; k += 5) grid.push_back(c.x0 + (*c.offsets)[k]);
            switch (c.kind) {
            case ChartKind::Signed: guides = {c.y0 + c.S, c.y0 - c.S}; break;
            case ChartKind::Magnitude: guides = {c.y0 - c.S}; break;
            case ChartKind::Angle: guides = {c.y0 + c.S / 2, c.y0 - c.S / 2, c.y0 + c.S, c.y0 - c.S}; break;
            }
            for (int y : guides)
                for (int x = c.x0 + 1; x < c.x0 + c.L; ++x) {
                    if (std::find(grid.begin(), grid.end(), x) != grid.end()) continue;
                    const TColor want = (x - (c.x0 - 3)) % 2 == 0 ? clGray : c.background;
                    ASSERT_EQ(canvas.pixel(x, y), want) << "guide line at " << x << ", " << y;
                }
            const int bottom = c.y0 + (c.kind == ChartKind::Magnitude ? 12 : c.H);
            for (int x : grid)
                for (int y = c.y0 - c.H; y < bottom; ++y) {
                    if (std::abs(y - c.y0) <= 2 || std::find(guides.begin(), guides.end(), y) != guides.end()) continue;
                    const TColor want = (y - (c.y0 - c.H)) % 2 == 0 ? clGray : c.background;
                    ASSERT_EQ(canvas.pixel(x, y), want) << "grid line at " << x << ", " << y;
                }
            EXPECT_EQ(canvas.pixel(grid[0], bottom), c.background) << "grid leaves out its end";
        }
    }
}

// Every text of a form at its place, with the numbers its titles should end in.
TEST(SpectrumCharts, RealTextsAtTheirPlaces) {
    const TCanvas canvas = drawn(square_wave(), Form::Real);
    expect_texts_at(canvas, placed(chart_texts(Form::Real, {"1.0000E-010", "1.2732E+000", "1.2732E+000"})));
}

TEST(SpectrumCharts, ComplexTextsAtTheirPlacesWithTheLocaleSeparator) {
    const TCanvas canvas = drawn(square_wave(), Form::Complex, ',');
    expect_texts_at(canvas, placed(chart_texts(Form::Complex, {"1,0000E-010", "6,3662E-001", "6,3662E-001"})));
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
            const std::vector<ChartText> texts = chart_texts(form, title_numbers(c.coefficients, form, c.sep));
            expect_texts_at(canvas, placed(texts));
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

// The same by the canvas's measure for every shape a title number can take: any digit in every
// place, either separator, either sign of a three-digit exponent.
TEST(SpectrumCharts, TitlesFitWithEveryNumber) {
    const TCanvas canvas(client_width, client_height);
    for (const Form form : {Form::Real, Form::Complex})
        for (const char sep : {'.', ','})
            for (const char sign : {'+', '-'})
                for (char d = '1'; d <= '9'; ++d) {
                    const std::string tail(4, d);
                    const std::string number = std::string(1, d) + sep + tail + 'E' + sign + '0' + d + d;
                    SCOPED_TRACE(number);
                    expect_boxes_apart(canvas, chart_texts(form, {number, number, number}));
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
