// The canvas rasteriser: which pixels a line, a rectangle and a text paint.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QPainter>

#include "pixels.h"
#include "platform/canvas.h"

namespace {

using namespace drawing_test;
using Pixels = std::set<std::pair<int, int>>;

constexpr std::int64_t far = 1'000'000'000'000'000;  // 1e15
constexpr std::int64_t i64_min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t i64_max = std::numeric_limits<std::int64_t>::max();

Pixels pixels_not(const TCanvas& canvas, TColor background = clWhite) {
    Pixels p;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) != background) p.insert({x, y});
    return p;
}

Pixels block(int left, int top, int right, int bottom) {  // right and bottom excluded
    Pixels p;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) p.insert({x, y});
    return p;
}

struct LineCase {
    const char* name;
    std::int64_t x1, y1, x2, y2;
    int width;
    TPenStyle style;
    Pixels expected;
};

const std::vector<LineCase>& line_cases() {
    using enum TPenStyle;
    static const std::vector<LineCase> cases{
        {"right, end left out", 5, 5, 10, 5, 1, psSolid, block(5, 5, 10, 6)},
        {"left, end left out", 10, 5, 5, 5, 1, psSolid, block(6, 5, 11, 6)},
        {"down, end left out", 5, 5, 5, 9, 1, psSolid, block(5, 5, 6, 9)},
        {"up, end left out", 5, 9, 5, 5, 1, psSolid, block(5, 6, 6, 10)},
        {"diagonal", 2, 2, 6, 6, 1, psSolid, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {"shallow", 0, 0, 6, 2, 1, psSolid, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
        {"steep upwards", 3, 6, 1, 0, 1, psSolid, {{3, 6}, {3, 5}, {2, 4}, {2, 3}, {2, 2}, {1, 1}}},
        {"zero length", 5, 5, 5, 5, 3, psSolid, {}},
        // Width w: a w x w square per pixel, (w - 1) / 2 left of and above it.
        {"width 2", 10, 10, 20, 10, 2, psSolid, block(10, 10, 21, 12)},
        {"width 3", 10, 10, 20, 10, 3, psSolid, block(9, 9, 21, 12)},
        {"width 3 vertical", 10, 20, 10, 10, 3, psSolid, block(9, 10, 12, 22)},
        {"dotted right", 0, 0, 10, 0, 1, psDot, {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}}},
        {"dotted left", 10, 0, 1, 0, 1, psDot, {{10, 0}, {8, 0}, {6, 0}, {4, 0}, {2, 0}}},
        // Far ends: only the part inside the image shows, exactly where the whole line runs.
        {"horizontal through", -far, 5, far, 5, 1, psSolid, block(0, 5, 40, 6)},
        {"vertical, int64 ends", 7, i64_min, 7, i64_max, 1, psSolid, block(7, 0, 8, 40)},
        {"diagonal through", -far, -far, far, far, 1, psSolid,
         [] {
             Pixels p;
             for (int i = 0; i < 40; ++i) p.insert({i, i});
             return p;
         }()},
        // Over 2e15 columns the row rises by 2; the image sits in the middle, on the step to 21.
        {"almost flat through", -far, 20, far, 22, 1, psSolid, block(0, 21, 40, 22)},
        {"far away", far, far, far + 5, far + 5, 3, psSolid, {}},
        {"int64 corners", i64_min, i64_min, i64_max, i64_max, 1, psSolid,
         [] {
             Pixels p;
             for (int i = 0; i < 40; ++i) p.insert({i, i});
             return p;
         }()},
    };
    return cases;
}

TEST(CanvasLineTo, PaintsExactlyTheRuledPixels) {
    for (const LineCase& c : line_cases()) {
        SCOPED_TRACE(c.name);
        TCanvas canvas(40, 40);
        canvas.Pen.Width = c.width;
        canvas.Pen.Style = c.style;
        canvas.MoveTo(c.x1, c.y1);
        canvas.LineTo(c.x2, c.y2);
        EXPECT_EQ(pixels_not(canvas), c.expected);
    }
}

// Every thin line has one pixel per step of its longer side, starts on its first point, never
// paints its end point and has no gaps; the pen then stands on the end point.
TEST(CanvasLineTo, IsConnectedAndLeavesOutItsEnd) {
    const std::vector<std::pair<int, int>> ends{{0, 0},  {13, 0}, {13, 5}, {13, 13}, {5, 13},
                                                {0, 13}, {3, 11}, {11, 3}, {1, 2},   {7, 8}};
    for (const auto& [ax, ay] : ends)
        for (const auto& [bx, by] : ends) {
            SCOPED_TRACE(testing::Message() << "(" << ax << "," << ay << ") to (" << bx << "," << by << ")");
            TCanvas canvas(20, 20);
            canvas.MoveTo(ax, ay);
            canvas.LineTo(bx, by);
            const Pixels p = pixels_not(canvas);
            const int steps = std::max(std::abs(bx - ax), std::abs(by - ay));
            EXPECT_EQ(static_cast<int>(p.size()), steps);
            if (steps == 0) continue;
            EXPECT_TRUE(p.contains({ax, ay}));
            EXPECT_FALSE(p.contains({bx, by}));
            // Continuing to the start closes the figure without painting the start twice.
            canvas.LineTo(ax, ay);
            EXPECT_TRUE(pixels_not(canvas).contains({bx, by}));
        }
}

TEST(CanvasRectangle, LeavesOutRightAndBottomEdgeAndFillsUnlessClear) {
    struct Case {
        const char* name;
        TBrushStyle brush;
        int pen_width;
        Pixels black, red;
    };
    const Pixels outline = [] {
        Pixels p = block(5, 5, 10, 9);
        for (const auto& q : block(6, 6, 9, 8)) p.erase(q);
        return p;
    }();
    const std::vector<Case> cases{
        {"solid brush", TBrushStyle::bsSolid, 1, outline, block(6, 6, 9, 8)},
        {"clear brush", TBrushStyle::bsClear, 1, outline, {}},
        // The markers of the graph: pen width 2 makes the outline two pixels thick towards the
        // right and bottom.
        {"width 2, clear",
         TBrushStyle::bsClear,
         2,
         [] {
             Pixels p = block(5, 5, 11, 10);
             for (const auto& q : block(7, 7, 9, 8)) p.erase(q);
             return p;
         }(),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCanvas canvas(20, 20);
        canvas.Pen.Width = c.pen_width;
        canvas.Brush.Color = clRed;
        canvas.Brush.Style = c.brush;
        canvas.MoveTo(1, 1);
        canvas.Rectangle(5, 5, 10, 9);
        Pixels red_part = pixels_not(canvas);
        Pixels black_part;
        for (auto it = red_part.begin(); it != red_part.end();) {
            if (canvas.pixel(it->first, it->second) == clBlack) {
                black_part.insert(*it);
                it = red_part.erase(it);
            } else {
                EXPECT_EQ(canvas.pixel(it->first, it->second), clRed);
                ++it;
            }
        }
        EXPECT_EQ(black_part, c.black);
        EXPECT_EQ(red_part, c.red);
        // The pen position is not moved by a rectangle.
        canvas.LineTo(2, 1);
        EXPECT_EQ(canvas.pixel(1, 1), clBlack);
    }
}

TEST(CanvasRectangle, HugeRectangleFillsTheImageOnly) {
    TCanvas canvas(30, 20);
    canvas.Brush.Color = clYellow;
    canvas.Rectangle(i64_min, -far, i64_max, far);
    EXPECT_EQ(pixels_not(canvas, clYellow), Pixels{});
}

// The canvas is white until cleared; a clear before anything was drawn gives the colour that the
// first drawing then draws on, and a later clear takes every drawn pixel away; painted on a window
// it shows the same pixels as its image.
TEST(CanvasClear, TheColourOfTheLastClearUnderTheDrawing) {
    struct Case {
        const char* name;
        std::vector<TColor> clears_before;  // in order, before the line
        TColor clear_after;                 // 0: none
        TColor background;
        Pixels line;
    };
    const Pixels line = block(5, 5, 10, 6);
    const std::vector<Case> cases{
        {"never cleared", {}, 0, clWhite, line},
        {"cleared before the first drawing", {clYellow}, 0, clYellow, line},
        {"cleared twice before it", {clYellow, clAqua}, 0, clAqua, line},
        {"cleared after it", {clYellow}, clSilver, clSilver, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCanvas canvas(40, 20);
        EXPECT_EQ(canvas.width(), 40);
        EXPECT_EQ(canvas.height(), 20);
        for (TColor color : c.clears_before) canvas.clear(color);
        canvas.Pen.Color = clRed;
        canvas.MoveTo(5, 5);
        canvas.LineTo(10, 5);
        if (c.clear_after != 0) canvas.clear(c.clear_after);
        EXPECT_EQ(pixels_not(canvas, c.background), c.line);
        // Painted on a window as the image shows it, before and after the whole image was made.
        for (int round = 0; round < 2; ++round) {
            QImage painted(40, 20, QImage::Format_RGB32);
            painted.fill(Qt::black);
            {
                QPainter painter(&painted);
                canvas.paint(painter);
            }
            EXPECT_TRUE(painted == canvas.image()) << "round " << round;
        }
    }
}

TEST(CanvasClip, KeepsLinesRectanglesAndTextInside) {
    TCanvas canvas(60, 40);
    canvas.set_clip(TRect{10, 10, 30, 25});
    canvas.Pen.Width = 3;
    canvas.MoveTo(0, 15);
    canvas.LineTo(60, 15);
    canvas.MoveTo(-far, -far);
    canvas.LineTo(far, far);
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = clRed;
    canvas.Rectangle(25, 0, 60, 40);
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TextOut(0, 12, "WWWWWWWWWW");
    canvas.TextOut(-far, 12, "W");
    canvas.TextOut(i64_max, i64_min, "W");

    for (const auto& [x, y] : pixels_not(canvas)) {
        EXPECT_TRUE(x >= 10 && x < 30 && y >= 10 && y < 25) << x << ", " << y;
    }
    EXPECT_EQ(canvas.pixel(10, 15), clBlack);
    EXPECT_EQ(canvas.pixel(28, 11), clRed);
    EXPECT_EQ(canvas.pixel(24, 24), clBlack);  // the diagonal, width 3

    canvas.set_clip(std::nullopt);
    canvas.MoveTo(0, 35);
    canvas.LineTo(60, 35);
    EXPECT_EQ(canvas.pixel(0, 35), clBlack);
}

TEST(CanvasTextOut, TopLeftCornerFontColourAndBackground) {
    TCanvas canvas(80, 40);
    canvas.Font.Color = clRed;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TextOut(10, 10, "Umax");
    const Pixels ink = pixels_not(canvas);
    ASSERT_FALSE(ink.empty());
    int top = 99, left = 99, bottom = 0;
    for (const auto& [x, y] : ink) {
        top = std::min(top, y);
        left = std::min(left, x);
        bottom = std::max(bottom, y);
        const TColor c = canvas.pixel(x, y);
        EXPECT_EQ(red(c), 0xFF);  // red ink, blended with white only
        EXPECT_EQ(green(c), blue(c));
    }
    // An 11-pixel font: the capital starts a little below the top and fits in the line.
    EXPECT_GE(top, 10);
    EXPECT_LE(top, 13);
    EXPECT_GE(left, 10);
    EXPECT_LE(left, 12);
    EXPECT_LE(bottom, 10 + 11);

    // With a solid brush the text box is filled first.
    TCanvas boxed(80, 40);
    boxed.Brush.Color = clYellow;
    boxed.TextOut(10, 10, "Umax");
    EXPECT_EQ(boxed.pixel(10, 10), clYellow);
    EXPECT_EQ(boxed.pixel(9, 10), clWhite);
}

TEST(CanvasTextOut, Utf8Texts) {
    TCanvas with_umlaut(80, 30), plain(80, 30);
    with_umlaut.TextOut(5, 5, "Ä°·");
    plain.TextOut(5, 5, "A");
    // The umlaut dots stand above the capital, which alone leaves the top rows white.
    int dots = 0;
    for (int y = 3; y < 7; ++y)
        for (int x = 5; x < 13; ++x) {
            if (is_dark(with_umlaut.pixel(x, y))) ++dots;
            EXPECT_FALSE(is_dark(plain.pixel(x, y)));
        }
    EXPECT_GT(dots, 0);
}

// The box text_box reports holds every pixel the text inks, and its top and bottom rows are inked:
// the box is the letters' own, not a line's. Across it reaches the end of the advance, so a
// trailing or leading blank counts.
TEST(CanvasTextOut, TextBoxHoldsTheInk) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases{
        {"capitals and lower case", "Umax"},
        {"descenders and brackets", "phi [ n ]   :   Winkel gegen Sinusfunktion"},
        {"bars", "| C | max = 9.9999E+099"},
        {"umlaut and degree", "IMAGINÄRTEILE -180°"},
        {"leading blank, middle dot", " -- > n = f·T"},
        {"one digit", "1"},
        {"wide capitals", "WWWWW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCanvas canvas(400, 40);
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.TextOut(20, 10, c.text);
        const TRect box = canvas.text_box(20, 10, c.text);
        int top = 99, bottom = -1, right = -1;
        for (const auto& [x, y] : pixels_not(canvas)) {
            EXPECT_TRUE(x >= box.left && x < box.right && y >= box.top && y < box.bottom)
                << "ink at " << x << ", " << y;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            right = std::max(right, x);
        }
        EXPECT_EQ(top, box.top);
        EXPECT_EQ(bottom, box.bottom - 1);
        EXPECT_LE(box.right - right, 5) << "the box ends near the last letter";
        EXPECT_GE(box.left, 19);
    }
    TCanvas canvas(40, 40);
    const TRect blank = canvas.text_box(5, 5, "   ");
    EXPECT_EQ(blank.right - blank.left, 0);
    EXPECT_EQ(blank.bottom - blank.top, 0);
    const TRect spaced = canvas.text_box(5, 5, " 1"), bare = canvas.text_box(5, 5, "1");
    EXPECT_EQ(spaced.left, bare.left) << "the box starts at the text's place";
    EXPECT_GT(spaced.right, bare.right) << "a leading blank counts across";
}

}  // namespace
