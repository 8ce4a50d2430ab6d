// The signal graph: where the curve, the markers, the frame, the grid and the texts land.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "testing/tables.h"

#include "drawing/signal_graph.h"
#include "pixels.h"
#include "runtime/format.h"
#include "signal/graph_geometry.h"
#include "signal/scale.h"

namespace {

using namespace drawing_test;
// Twelve rows at equal steps up to t_end, all with the value u.
CalcState twelve(int mode, Extended t_end, Extended u) {
    Rows rows;
    for (int i = 0; i < point_count; ++i) rows.push_back({t_end * i / 11, u});
    return table(mode, rows);
}

// The canvas as the graph button leaves it before the graph: white graph area, silver pen of
// width 1, clear brush.
TCanvas graph_of(const CalcState& state, char sep = '.', TColor font = clBlack) {
    TCanvas canvas(client_width, client_height);
    canvas.Pen.Color = clSilver;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font.Color = font;
    draw_signal_graph(canvas, state, compute_scale(state), sep);
    return canvas;
}

// A straight piece of the curve in pixels; in columns between its ends the red pixels of that
// column lie around the piece's exact row there: within the rows the 3-pixel pen covers while
// the piece crosses three columns, plus rounding.
struct Piece {
    int x1, y1, x2, y2;
};

void expect_curve_along(const TCanvas& canvas, const Piece& p) {
    SCOPED_TRACE(testing::Message() << "piece (" << p.x1 << "," << p.y1 << ")-(" << p.x2 << "," << p.y2 << ")");
    for (const double f : {0.2, 0.4, 0.6, 0.8}) {
        const int x = static_cast<int>(std::lround(p.x1 + f * (p.x2 - p.x1)));
        const double slope = double(p.y2 - p.y1) / (p.x2 - p.x1);
        const double y = p.y1 + (x - p.x1) * slope;
        const double reach = 1.5 * std::abs(slope) + 2.5;
        int found = 0;
        for (int row = graph_area.top; row < graph_area.bottom; ++row) {
            if (canvas.pixel(x, row) != clRed) continue;
            ++found;
            EXPECT_LE(std::abs(row - y), reach) << "column " << x << " row " << row;
        }
        EXPECT_GT(found, 0) << "column " << x;
    }
}

// One hollow marker square (pen width 2) around (x, y): rows and columns x - 3 ... x + 4.
std::vector<PixelCase> marker_at(int x, int y) {
    return {{x - 3, y + 2, clBlack, "marker, left side"},
            {x + 4, y - 2, clBlack, "marker, right side"},
            {x + 1, y - 3, clBlack, "marker, top"},
            {x - 1, y + 4, clBlack, "marker, bottom"}};
}

bool marker_left_side_at(const TCanvas& canvas, int x, int y) {
    return canvas.pixel(x - 3, y + 2) == clBlack && canvas.pixel(x - 2, y + 2) == clBlack;
}

struct GraphCase {
    const char* name;
    CalcState state;
    std::vector<Piece> curve;
    std::vector<std::pair<int, int>> markers, no_markers;
    std::vector<PixelCase> pixels;
};

std::vector<GraphCase> graph_cases() {
    return {
        {"mode 2 triangle",
         table(2, {{0, 0}, {0.25L, 1}}),
         {{240, 285, 311, 9}, {383, 285, 311, 9}, {382, 285, 454, 9}, {525, 285, 454, 9}},
         {{240, 285}, {311, 9}},
         {{454, 9}, {525, 285}},
         {{346, 250, clWhite, "nothing below the falling flank"},
          {311, 9, clRed, "the peak, drawn after the grid"},
          {454, 9, clRed, "the second peak"}}},
        {"mode 4 square wave",
         table(4, {{0, 1}, {0.5L, 1}}),
         {},
         {{240, 9}, {382, 9}},
         {{525, 285}, {383, 285}},
         {{300, 9, clRed, "upper half-wave"},
          {300, 10, clRed, "pen width 3"},
          {300, 11, clWhite, "pen width 3 ends"},
          {450, 285, clRed, "lower half-wave"},
          {240, 80, clRed, "jump at t/T = 0"},
          {382, 200, clRed, "jump at t/T = 1/2"},
          {525, 200, clRed, "jump at t/T = 1"},
          {300, 200, clWhite, "nothing under the upper half-wave"},
          {300, 147, clBlack, "zero line of the symmetric scale"},
          {238, 147, clBlack, "zero line starts at 238"},
          {527, 147, clWhite, "zero line leaves out 527"},
          {237, 147, clWhite, "zero line starts at 238"}}},
        {"mode 4 odd triangle",
         table(4, {{0, 0}, {0.25L, 2}, {0.5L, 0}}),
         {{240, 147, 311, 9}, {311, 9, 382, 147}, {525, 147, 454, 285}, {454, 285, 383, 147}},
         {{240, 147}, {311, 9}, {382, 147}},
         {{454, 285}, {525, 147}},
         {{454, 285, clRed, "the negated reflection reaches the lower line"}, {300, 147, clBlack, "zero line"}}},
        {"mode 1 even, markers on the entered half only",
         table(1, {{0, 0}, {0.25L, 1}, {0.5L, 0}}),
         {{240, 285, 311, 9}, {311, 9, 382, 285}, {525, 285, 454, 9}, {454, 9, 383, 285}},
         {{240, 285}, {311, 9}, {382, 285}},
         {{454, 9}, {525, 285}},
         {}},
        {"mode 0, frame and grid",
         table(0, {{0, 1}, {0.5L, 3}, {1, 1}}),
         {{240, 193, 382, 9}, {382, 9, 525, 193}},
         {{240, 193}, {382, 9}, {525, 193}},
         {},
         {{238, 9, clBlack, "upper line"},
          {526, 9, clBlack, "upper line"},
          {527, 9, clWhite, "upper line end"},
          {237, 285, clWhite, "lower line start"},
          {238, 285, clBlack, "lower line"},
          {526, 285, clBlack, "lower line"},
          {527, 285, clWhite, "lower line end"},
          {240, 250, clBlack, "grid 0 black"},
          {276, 250, clSilver, "grid 1"},
          {311, 250, clSilver, "grid 2"},
          {347, 250, clSilver, "grid 3"},
          {382, 250, clSilver, "grid 4"},
          {418, 250, clSilver, "grid 5"},
          {454, 250, clSilver, "grid 6"},
          {489, 250, clSilver, "grid 7"},
          {525, 250, clSilver, "grid 8"},
          {277, 250, clWhite, "between grid lines"},
          {276, 7, clSilver, "grid from row 7"},
          {276, 6, clWhite, "grid from row 7"},
          {276, 287, clSilver, "grid to row 287"},
          {276, 288, clWhite, "grid leaves out 288"},
          {276, 285, clSilver, "grid drawn over the lower line"}}},
    };
}

TEST(SignalGraph, CurveMarkersFrameAndGrid) {
    for (const GraphCase& c : graph_cases()) {
        SCOPED_TRACE(c.name);
        const TCanvas canvas = graph_of(c.state);
        keep_png(canvas, std::string("graph ") + c.name);
        for (const Piece& p : c.curve) expect_curve_along(canvas, p);
        for (const auto& [x, y] : c.markers) {
            SCOPED_TRACE(testing::Message() << "marker at " << x << ", " << y);
            expect_pixels(canvas, marker_at(x, y));
            EXPECT_NE(canvas.pixel(x - 1, y + 2), clBlack) << "the marker is hollow";
        }
        for (const auto& [x, y] : c.no_markers)
            EXPECT_FALSE(marker_left_side_at(canvas, x, y)) << "no marker at " << x << ", " << y;
        expect_pixels(canvas, c.pixels);
    }
}

// The texts of the graph of a symmetric scale (zero line on row 147), the range line left out.
std::vector<PlacedText> graph_texts() {
    return {{210, 1, "Umax"},  {210, 277, "Umin"}, {220, 139, "0"},      {238, 290, "0"},
            {271, 290, "1/8"}, {306, 290, "1/4"},  {341, 290, "3/8"},    {376, 290, "1/2"},
            {411, 290, "5/8"}, {446, 290, "3/4"},  {477, 290, " t / T"}, {520, 290, "1"}};
}

TEST(SignalGraph, TextsAtTheirPlaces) {
    const TCanvas canvas = graph_of(table(4, {{0, 0}, {0.25L, 2}, {0.5L, 0}}));
    expect_texts_at(canvas, graph_texts());
}

// Every text of the graph fits the graph area, where the clip would otherwise cut it, and stays
// clear of the others, with the widest range lines: negative values, both signs of the exponent,
// any digit in every place, either separator. By the canvas's measure of each text, and by the
// pixels of each text drawn alone without the clip.
TEST(SignalGraph, TextsFitTheGraphAreaAndStayApart) {
    const auto range_line = [](const std::string& U_min, const std::string& U_max) {
        return PlacedText{252, 305, "Umin = " + U_min + "          Umax = " + U_max};
    };
    std::vector<PlacedText> lines;
    // As the graph writes them ...
    for (const CalcState& state :
         {table(0, {{0, -1e10L}, {0.5L, -8.8888e9L}, {1, -1e10L}}), table(4, {{0, 0}, {0.25L, -9.9999e9L}, {0.5L, 0}}),
          table(0, {{0, -8.8888e-5L}, {0.5L, -1e-9L}, {1, -8.8888e-5L}})}) {
        const GraphScale scale = compute_scale(state);
        lines.push_back(range_line(Format("%.5e", scale.U_min, ','), Format("%.5e", scale.U_max, ',')));
    }
    // ... and in every shape a number can take.
    for (const char sep : {'.', ','})
        for (const char sign : {'+', '-'})
            for (char d = '1'; d <= '9'; ++d) {
                const std::string number = std::string("-") + d + sep + std::string(4, d) + 'E' + sign + '0' + d + d;
                lines.push_back(range_line(number, number));
            }
    const auto in_area = [](int x, int y) {
        return x >= graph_area.left && x < graph_area.right && y >= graph_area.top && y < graph_area.bottom;
    };
    const TCanvas canvas(client_width, client_height);
    for (const PlacedText& line : lines) {
        SCOPED_TRACE(line.text);
        std::vector<PlacedText> texts = graph_texts();
        texts.push_back(line);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const TRect box = canvas.text_box(texts[i].x, texts[i].y, texts[i].text);
            EXPECT_TRUE(in_area(box.left, box.top) && in_area(box.right - 1, box.bottom - 1)) << texts[i].text;
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(boxes_meet(box, canvas.text_box(texts[j].x, texts[j].y, texts[j].text)))
                    << texts[i].text << " meets " << texts[j].text;
        }
    }
    // The pixels of the fixed texts, and of the range lines as the graph writes them.
    std::vector<PlacedText> drawn = graph_texts();
    drawn.insert(drawn.end(), lines.begin(), lines.begin() + 3);
    for (const PlacedText& t : drawn) {
        int outside = 0;
        for (const auto& [x, y] : ink_of(t))
            if (!in_area(x, y)) ++outside;
        EXPECT_EQ(outside, 0) << t.text;
    }
}

// The range line is written first, in the font colour the canvas had, with the locale's
// separator; nothing else reaches its rows.
TEST(SignalGraph, RangeLine) {
    struct Case {
        const char* name;
        CalcState state;
        char sep;
        TColor font;
        std::string text;
    };
    const std::vector<Case> cases{
        {"rising table", table(0, {{0, 1}, {0.5L, 3}, {1, 1}}), '.', clBlack,
         "Umin = 0.0000E+000          Umax = 3.0000E+000"},
        {"all zero, widened", table(0, {{0, 0}}), ',', clFuchsia, "Umin = -1,0000E-010          Umax = 1,0000E-010"},
        {"odd mode, symmetric", table(4, {{0, 0}, {0.25L, 2}, {0.5L, 0}}), '.', clBlack,
         "Umin = -2.0000E+000          Umax = 2.0000E+000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TCanvas canvas = graph_of(c.state, c.sep, c.font);
        TCanvas expected(client_width, client_height);
        expected.Brush.Style = TBrushStyle::bsClear;
        expected.Font.Color = c.font;
        expected.TextOut(252, 305, c.text);
        int differ = 0;
        for (int y = 305; y < graph_area.bottom; ++y)
            for (int x = graph_area.left; x < graph_area.right; ++x)
                if (canvas.pixel(x, y) != expected.pixel(x, y)) ++differ;
        EXPECT_EQ(differ, 0);
    }
}

TEST(SignalGraph, LeavesBlackPenOfWidthTwoClearBrushBlackFont) {
    TCanvas canvas(client_width, client_height);
    canvas.Pen.Color = clSilver;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font.Color = clRed;
    const CalcState state = table(0, {{0, 1}, {1, 1}});
    draw_signal_graph(canvas, state, compute_scale(state), '.');
    EXPECT_EQ(canvas.Pen.Color, clBlack);
    EXPECT_EQ(canvas.Pen.Width, 2);
    EXPECT_EQ(canvas.Pen.Style, TPenStyle::psSolid);
    EXPECT_EQ(canvas.Brush.Style, TBrushStyle::bsClear);
    EXPECT_EQ(canvas.Font.Color, clBlack);
    // The clip ends with the graph: later drawing reaches the whole canvas again.
    canvas.MoveTo(600, 600);
    canvas.LineTo(610, 600);
    EXPECT_EQ(canvas.pixel(600, 600), clBlack);
}

// Values that put the zero line (or anything else) far outside the frame: the drawing stays in
// the graph area and never fails.
TEST(SignalGraph, NothingOutsideTheGraphArea) {
    struct Case {
        const char* name;
        CalcState state;
        int level_row;  // the row of the twelve equal values, or -1
    };
    const std::vector<Case> cases{
        {"twelve times 5e9", twelve(0, 1, 5e9L), 147},
        {"twelve times -5e9", twelve(0, 1, -5e9L), 147},
        {"twelve times 1e-5", twelve(0, 1, 1e-5L), 147},
        {"twelve times 1e10", twelve(0, 1, 1e10L), 147},
        {"all negative, odd mode", twelve(4, 0.5L, -3), 285},
        {"all negative, odd half-period mode", twelve(8, 0.5L, -1e-5L), 285},
        {"all positive, zero line below the frame", twelve(0, 1, 7), 147},
        {"between 1 and 2, zero line at row 561",
         [] {
             CalcState s = twelve(0, 1, 1);
             for (int i = 1; i < point_count; i += 2) s.U_t[i] = 2;
             return s;
         }(),
         -1},
        {"extreme mixed", table(0, {{0, -1e10L}, {0.5L, 1e10L}, {1, -1e10L}}), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCanvas canvas(client_width, client_height);
        ASSERT_NO_THROW(canvas = graph_of(c.state));
        keep_png(canvas, std::string("graph ") + c.name);
        int outside = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if ((x < graph_area.left || x >= graph_area.right || y < graph_area.top || y >= graph_area.bottom) &&
                    canvas.pixel(x, y) != clWhite)
                    ++outside;
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(canvas.pixel(238, 9), clBlack) << "the frame is drawn";
        if (c.level_row >= 0) {
            EXPECT_EQ(canvas.pixel(300, c.level_row), clRed) << "the curve";
        }
    }
}

TEST(TimeGrid, ModeTwoDrawsTheFirstQuarter) {
    TCanvas canvas(client_width, client_height);
    draw_time_grid(canvas, 2);
    keep_png(canvas, "time grid mode 2");
    expect_pixels(canvas, {{238, 9, clSilver, "upper line"},
                           {313, 9, clSilver, "upper line to e + 3"},
                           {314, 9, clWhite, "upper line end"},
                           {238, 285, clSilver, "lower line"},
                           {313, 285, clSilver, "lower line to e + 3"},
                           {314, 285, clWhite, "lower line end"},
                           {240, 100, clBlack, "column 0"},
                           {276, 100, clSilver, "column 1"},
                           {311, 100, clSilver, "column 2"},
                           {311, 7, clSilver, "from row 7"},
                           {311, 287, clSilver, "to row 287"},
                           {311, 288, clWhite, "row 288 left out"},
                           {347, 100, clWhite, "no column 3"}});
    expect_texts_at(canvas, {{238, 290, "0"}, {271, 290, "1/8"}, {306, 290, "1/4"}, {477, 290, " t / T"}});
    EXPECT_EQ(canvas.Pen.Style, TPenStyle::psSolid);
    EXPECT_EQ(canvas.Pen.Width, 1);
}

TEST(TimeGrid, ColumnsPerMode) {
    struct Case {
        int mode;
        int last_column;  // of the grid
        int line_end;     // last pixel of the frame lines
    };
    const std::vector<Case> cases{{0, 525, 527}, {1, 382, 384}, {4, 382, 384}, {7, 382, 384},
                                  {8, 382, 384}, {3, 311, 313}, {5, 311, 313}, {6, 311, 313}};
    const std::vector<int> columns{240, 276, 311, 347, 382, 418, 454, 489, 525};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        TCanvas canvas(client_width, client_height);
        draw_time_grid(canvas, c.mode);
        for (int x : columns) EXPECT_EQ(canvas.pixel(x, 100) != clWhite, x <= c.last_column) << "column " << x;
        EXPECT_EQ(canvas.pixel(c.line_end, 9), clSilver);
        EXPECT_EQ(canvas.pixel(c.line_end + 1, 9), clWhite);
    }
}

}  // namespace
