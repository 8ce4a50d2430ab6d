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

// Where a text stands on the canvas, found by its ink: each place (x, y) within area at which
// TextOut(x, y, text), drawn alone on white, inks dark exactly the pixels that are dark in the
// canvas, looking at those it inks dark and those it leaves white within its ink's box (pixels
// it only tints are left out), with that box there (right and bottom excluded). Darkness is the
// brightest channel, which the text's edges blend alike on white, yellow and aqua.
struct FoundText {
    int x, y;
    TRect ink;
};

inline std::vector<FoundText> find_text(const TCanvas& canvas, const std::string& text, const TRect& area) {
    constexpr int origin = 20;
    TCanvas alone(client_width, client_height);
    alone.Brush.Style = TBrushStyle::bsClear;
    alone.TextOut(origin, origin, text);
    TRect box{client_width, client_height, -client_width, -client_height};
    for (int y = 0; y < origin + 40; ++y)
        for (int x = 0; x < client_width; ++x)
            if (is_dark(alone.pixel(x, y)))
                box = {std::min(box.left, x - origin), std::min(box.top, y - origin),
                       std::max(box.right, x - origin + 1), std::max(box.bottom, y - origin + 1)};
    std::vector<FoundText> found;
    if (box.right <= box.left) return found;
    std::vector<std::pair<int, int>> dark, clear;  // offsets from the origin
    for (int dy = box.top; dy < box.bottom; ++dy)
        for (int dx = box.left; dx < box.right; ++dx) {
            const TColor c = alone.pixel(origin + dx, origin + dy);
            if (is_dark(c)) dark.emplace_back(dx, dy);
            if (c == clWhite) clear.emplace_back(dx, dy);
        }
    const auto all = [&canvas](const std::vector<std::pair<int, int>>& offsets, int x, int y, bool want_dark) {
        return std::all_of(offsets.begin(), offsets.end(), [&](const std::pair<int, int>& d) {
            return is_dark(canvas.pixel(x + d.first, y + d.second)) == want_dark;
        });
    };
    for (int y = area.top - box.top; y + box.bottom <= area.bottom; ++y)
        for (int x = area.left - box.left; x + box.right <= area.right; ++x)
            if (all(dark, x, y, true) && all(clear, x, y, false))
                found.push_back({x, y, {x + box.left, y + box.top, x + box.right, y + box.bottom}});
    return found;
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
