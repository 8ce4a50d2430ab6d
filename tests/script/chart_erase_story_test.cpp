// The charts go with the results: after a computation, whatever discards the results (leaving a
// field, changing the symmetry) leaves the whole chart area white, through the window's last
// column and row, in whichever form the charts were shown.
#include <gtest/gtest.h>

#include <string>

#include "app/form.h"
#include "charts/chart_geometry.h"
#include "testing/script_session.h"

namespace {

const std::string square_wave =
    type_rows({{"", "1"}, {"0.5", "1"}, {"0.5", "-1"}, {"1", "-1"}, {"1", "1"}}) + "click Bgraph\nclick Bstart\n";

// The pixels of the box that are not `color`, with the first of them for the message.
struct Stray {
    int count = 0;
    int x = -1, y = -1;
};

Stray pixels_not(const TCanvas& canvas, const TRect& box, TColor color) {
    Stray s;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (canvas.pixel(x, y) != color && s.count++ == 0) {
                s.x = x;
                s.y = y;
            }
    return s;
}

struct EraseCase {
    const char* name;
    const char* action;
};

const EraseCase erase_cases[] = {
    {"leaving a field", "click E_U3\nkey tab\n"},
    {"changing the symmetry", "click RGSymm 1\n"},
};

TEST(ChartEraseStory, NothingOfTheChartsStays) {
    // The chart area as the erase paints it: x 204 ... 1016 and y 329 ... 713.
    const TRect area{204, 329, 1017, 714};
    for (const int item : {0, 1})
        for (const EraseCase& c : erase_cases) {
            SCOPED_TRACE(std::string(c.name) + (item == 0 ? ", real charts" : ", complex charts"));
            std::ostringstream out;
            ScriptSession s(out);
            run_lines(s, square_wave + "click RGAnzeige " + std::to_string(item) + "\n");
            const TCanvas& canvas = s.form().Canvas;
            ASSERT_EQ(canvas.pixel(206, 331), clYellow) << "the charts are drawn";
            run_lines(s, c.action);
            const Stray stray = pixels_not(canvas, area, clWhite);
            EXPECT_EQ(stray.count, 0) << "first at " << stray.x << ", " << stray.y;
        }
}

// The erase reaches every pixel a chart could leave, to the window's right and bottom edges, and
// nothing left of or above the chart area.
TEST(ChartEraseStory, EraseCoversTheAreaToTheWindowsEdges) {
    for (const EraseCase& c : erase_cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        ScriptSession s(out);
        run_lines(s, square_wave);
        TCanvas& canvas = s.form().Canvas;
        canvas.Pen.Color = clBlack;
        canvas.Brush.Color = clBlack;
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.Rectangle(200, 325, canvas.width(), canvas.height());
        run_lines(s, c.action);
        const Stray inside = pixels_not(canvas, {204, 329, canvas.width(), canvas.height()}, clWhite);
        EXPECT_EQ(inside.count, 0) << "first at " << inside.x << ", " << inside.y;
        EXPECT_EQ(pixels_not(canvas, {200, 325, 204, canvas.height()}, clBlack).count, 0) << "left of it";
        EXPECT_EQ(pixels_not(canvas, {204, 325, canvas.width(), 329}, clBlack).count, 0) << "above it";
    }
}

}  // namespace
