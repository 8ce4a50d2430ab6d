#include "drawing/bar_charts.h"

#include <array>
#include <string>
#include <vector>

#include "charts/chart_rules.h"
#include "runtime/format.h"

// Both routines draw the same two columns of two charts each; everything that differs between
// the eight charts (place, scale, values, titles, labels) stands in the tables below, and what
// differs between the three chart kinds in kind_rules.
namespace {

struct Label {
    int x, y;
    const char* text;
};

struct ChartSpec {
    ChartLayout layout;
    int max_first;  // first n of the scale maximum (signed and magnitude charts)
    int first_n;    // first n drawn
    int title_x, title_y;
    const char* title;          // signed and magnitude charts: followed by the scale maximum
    std::vector<Label> labels;  // in drawing order: -max, +max, 0 / +max, 0 / -90, 90, -180, 180, 0
};

struct ColumnSpec {
    TRect area;
    TColor fill;
    ChartSpec upper;  // with the grid numbers
    ChartSpec lower;
    int arrow_x;  // the " -- > n = f·T" text at (arrow_x, grid_number_row)
};

using FormSpec = std::array<ColumnSpec, 2>;

// What the two charts of a column show.
struct ColumnValues {
    const HarmonicValues& upper;
    const HarmonicValues& lower;
};

using FormValues = std::array<ColumnValues, 2>;

// Guide lines of a kind, in groups: the rows y0 + half_S * S / 2 of a group, then the next
// `labels` axis labels of the chart.
struct GuideGroup {
    std::vector<int> half_S;
    int labels;
};

struct KindRules {
    bool axis_to_12_below;  // vertical axis and grid lines end 12 pixels below the zero line
    std::vector<GuideGroup> guides;
};

const KindRules& kind_rules(ChartKind kind) {
    static const KindRules signed_rules{false, {{{2, -2}, 3}}};
    static const KindRules magnitude_rules{true, {{{-2}, 2}}};
    static const KindRules angle_rules{false, {{{1, -1}, 2}, {{2, -2}, 3}}};
    switch (kind) {
    case ChartKind::Signed: return signed_rules;
    case ChartKind::Magnitude: return magnitude_rules;
    case ChartKind::Angle: break;
    }
    return angle_rules;
}

constexpr const char* n_axis_text = " -- > n = f·T";

// Titles stand 10 pixels right of their column's left edge, on row 333 above the upper chart and
// row 694 below the lower one.
const FormSpec& real_charts() {
    static const FormSpec form{{
        {left_column,
         clYellow,
         {a_chart,
          0,
          0,
          215,
          333,
          "REELLE  FOURIER - KOEFFIZIENTEN    a [ n ] ;      a max = ",
          {{212, 501, "-a max"}, {215, 347, "a max"}, {230, 425, "0"}}},
         {b_chart,
          1,
          1,
          215,
          694,
          "REELLE  FOURIER - KOEFFIZIENTEN    b [ n ] ;      b max = ",
          {{212, 681, "-b max"}, {215, 527, "b max"}, {230, 605, "0"}}},
         424},
        {right_column,
         clAqua,
         {A_chart,
          0,
          0,
          625,
          333,
          "REELLE  FOURIER - KOEFFIZIENTEN    A [ n ] ;      A max = ",
          {{630, 350, "A max"}, {660, 495, "0"}}},
         {phi_chart,
          0,
          0,
          625,
          694,
          "REELLE  FOURIER - KOEFFIZIENTEN    phi [ n ]   :   Winkel gegen Sinusfunktion",
          {{637, 640, "-90°"}, {640, 570, "90°"}, {635, 675, "-180°"}, {638, 535, "180°"}, {650, 605, "0°"}}},
         // Three pixels right of 825: the amplitude chart's grid number 10 at 817 reaches 827.
         828},
    }};
    return form;
}

const FormSpec& complex_charts() {
    static const FormSpec form{{
        {left_column,
         clYellow,
         {c_re_chart,
          0,
          0,
          215,
          333,
          "KOMPL. FOURIER - KOEFFIZIENTEN  : REALTEILE ;    RE max = ",
          {{212, 500, "-RE max"}, {215, 344, "RE max"}, {250, 425, "0"}}},
         // c_im[0] (always 0) counts for the maximum but gets no bar.
         {c_im_chart,
          0,
          1,
          215,
          694,
          "KOMPL. FOURIER - KOEFFIZIENTEN  : IMAGINÄRTEILE ;    IM max = ",
          {{212, 680, "-IM max"}, {215, 524, "IM max"}, {250, 605, "0"}}},
         429},
        {right_column,
         clAqua,
         {c_abs_chart,
          0,
          0,
          625,
          333,
          "KOMPLEXE  FOURIER - KOEFFIZIENTEN     :   | C n | ;    | C | max = ",
          {{622, 350, "|C| max"}, {650, 495, "0"}}},
         {c_phi_chart,
          0,
          0,
          625,
          694,
          "KOMPLEXE  FOURIER - KOEFFIZIENTEN    PHI   :   WINKEL",
          {{632, 640, "-90°"}, {635, 570, "90°"}, {630, 675, "-180°"}, {633, 535, "180°"}, {645, 605, "0°"}}},
         830},
    }};
    return form;
}

void draw_chart(TCanvas& canvas, const HarmonicValues& v, const ChartSpec& chart, bool grid_numbers, char sep) {
    const ChartLayout& c = chart.layout;
    const KindRules& rules = kind_rules(c.kind);

    // An angle chart has the fixed scale of S pixels per 180 degrees and no number in its title.
    std::string title = chart.title;
    Extended M = 180;
    if (c.kind != ChartKind::Angle) {
        M = chart_max(v, chart.max_first);
        title += Format("%.5e", M, sep);
    }
    canvas.TextOut(chart.title_x, chart.title_y, title);

    const int bottom = c.y0 + (rules.axis_to_12_below ? 12 : c.H);
    canvas.MoveTo(c.x0 - 3, c.y0);
    canvas.LineTo(c.x0 + c.L, c.y0);
    canvas.MoveTo(c.x0, bottom);
    canvas.LineTo(c.x0, c.y0 - c.H);

    canvas.Pen.Color = clGray;
    canvas.Pen.Style = TPenStyle::psDot;
    std::size_t next_label = 0;
    for (const GuideGroup& group : rules.guides) {
        for (int half : group.half_S) {
            const int y = c.y0 + half * c.S / 2;
            canvas.MoveTo(c.x0 - 3, y);
            canvas.LineTo(c.x0 + c.L, y);
        }
        for (int k = 0; k < group.labels && next_label < chart.labels.size(); ++k, ++next_label) {
            const Label& label = chart.labels[next_label];
            canvas.TextOut(label.x, label.y, label.text);
        }
    }

    for (int k = 5; k <= 20; k += 5) {
        const int x = chart_x(c, k);
        canvas.MoveTo(x, c.y0 - c.H);
        canvas.LineTo(x, bottom);
        if (grid_numbers) canvas.TextOut(x - 5, grid_number_row, IntToStr(k));
    }

    // Bars from the zero line, each with a hollow 5 x 5 square on its top (also for a zero).
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = TPenStyle::psSolid;
    for (int n = chart.first_n; n <= harmonic_count; ++n) {
        const int x = chart_x(c, n);
        const int y = chart_y(c, v[n], M);
        canvas.Pen.Width = 3;
        canvas.MoveTo(x, c.y0);
        canvas.LineTo(x, y);
        canvas.Pen.Width = 1;
        canvas.Rectangle(x - 2, y - 2, x + 3, y + 3);
    }
}

// Every text stands inside its column, so filling both columns wipes the whole earlier chart; the
// strip between them stays as it was.
void draw_form(TCanvas& canvas, const FormSpec& charts, const FormValues& values, char sep) {
    for (std::size_t k = 0; k < charts.size(); ++k) {
        const ColumnSpec& column = charts[k];
        canvas.Pen.Color = clBlack;
        canvas.Pen.Style = TPenStyle::psSolid;
        canvas.Pen.Width = 1;
        canvas.Brush.Color = column.fill;
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.Rectangle(column.area.left, column.area.top, column.area.right, column.area.bottom);
        canvas.Brush.Style = TBrushStyle::bsClear;

        draw_chart(canvas, values[k].upper, column.upper, true, sep);
        draw_chart(canvas, values[k].lower, column.lower, false, sep);
        canvas.TextOut(column.arrow_x, grid_number_row, n_axis_text);
    }
}

}  // namespace

void draw_real_spectra(TCanvas& canvas, const CoefficientStore& store, const RealForm& form, char sep) {
    draw_form(canvas, real_charts(), {{{store.a_cos, store.b_sin}, {form.A_amp, form.phi_sin}}}, sep);
}

void draw_complex_spectra(TCanvas& canvas, const ComplexForm& form, char sep) {
    draw_form(canvas, complex_charts(), {{{form.c_re, form.c_im}, {form.c_abs, form.c_phi}}}, sep);
}
