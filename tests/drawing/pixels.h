#pragma once
// Pixel helpers of the drawing tests.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/canvas.h"

namespace drawing_test {

inline constexpr int client_width = 1017;
inline constexpr int client_height = 714;

inline int red(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }
inline int green(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int blue(TColor c) { return static_cast<int>(c & 0xFF); }

// Dark enough to be ink or a black line, whatever the background was.
inline bool is_dark(TColor c) { return std::max({red(c), green(c), blue(c)}) < 0x80; }

struct PlacedText {
    int x, y;
    std::string text;
    int right = client_width;  // ink from here on is not looked at (covered by later drawing)
};

// Each text, drawn alone at its place on a white canvas, covers some pixels with (nearly) full
// ink; all of them must be dark in `canvas` too. A text missing, misspelt or one pixel off fails.
inline void expect_texts_at(const TCanvas& canvas, const std::vector<PlacedText>& texts) {
    for (const PlacedText& t : texts) {
        SCOPED_TRACE("text \"" + t.text + "\" at " + std::to_string(t.x) + ", " + std::to_string(t.y));
        TCanvas alone(canvas.width(), canvas.height());
        alone.Brush.Style = TBrushStyle::bsClear;
        alone.TextOut(t.x, t.y, t.text);
        int inked = 0, missing = 0;
        for (int y = std::max(0, t.y - 3); y < std::min(canvas.height(), t.y + 20); ++y)
            for (int x = std::max(0, t.x - 3); x < std::min({canvas.width(), t.right, t.x + 600}); ++x) {
                if (std::max({red(alone.pixel(x, y)), green(alone.pixel(x, y)), blue(alone.pixel(x, y))}) >= 0x50)
                    continue;
                ++inked;
                if (!is_dark(canvas.pixel(x, y))) ++missing;
            }
        EXPECT_GT(inked, 0);
        EXPECT_EQ(missing, 0);
    }
}

// The pixels a text inks, drawn alone at its place on a white canvas without a clip.
inline std::vector<std::pair<int, int>> ink_of(const PlacedText& t) {
    TCanvas alone(client_width, client_height);
    alone.Brush.Style = TBrushStyle::bsClear;
    alone.TextOut(t.x, t.y, t.text);
    std::vector<std::pair<int, int>> ink;
    for (int y = std::max(0, t.y - 10); y < std::min(client_height, t.y + 30); ++y)
        for (int x = std::max(0, t.x - 10); x < std::min(client_width, t.x + 700); ++x)
            if (alone.pixel(x, y) != clWhite) ink.emplace_back(x, y);
    return ink;
}

// Whether two boxes (right and bottom excluded) share a pixel.
inline bool boxes_meet(const TRect& a, const TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

struct PixelCase {
    int x, y;
    TColor color;
    const char* what;
};

inline void expect_pixels(const TCanvas& canvas, const std::vector<PixelCase>& cases) {
    for (const PixelCase& p : cases)
        EXPECT_EQ(canvas.pixel(p.x, p.y), p.color) << p.what << " at (" << p.x << ", " << p.y << ")";
}

// Keeps a PNG of the drawing when OBERTON_TEST_PNG_DIR names a folder, for looking at it.
inline void keep_png(const TCanvas& canvas, const std::string& name) {
    if (const char* dir = std::getenv("OBERTON_TEST_PNG_DIR")) canvas.save_png(std::string(dir) + "/" + name + ".png");
}

}  // namespace drawing_test
