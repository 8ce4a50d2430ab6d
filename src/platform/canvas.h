#pragma once
// TCanvas: the drawing surface of the main window, an image of the client size that the form
// paints under its controls. Lines and rectangles are rasterised here pixel by pixel so that every
// pixel is known:
//   - LineTo draws from the pen position to (x, y) and leaves out the end point;
//   - Rectangle(x1, y1, x2, y2) outlines with the pen and, unless the brush is clear, fills with
//     the brush; the right and bottom edges (x2, y2) are excluded;
//   - pen widths 1, 2 and 3: a square of width x width pixels at every point of the thin line,
//     (width - 1) / 2 pixels left of / above it (width 2: the point and its right/lower neighbour);
//   - psDot: the thin line's pixels alternate on and off, starting with on at the first point;
//   - TextOut(x, y, text) puts the text's top-left corner at (x, y) with QPainter in the canvas
//     font; while the brush is solid the text's line box is filled first. The canvas font is
//     Liberation Sans Narrow (Arial Narrow's metric twin) at 11 pixels: the height of the
//     window's Arial, narrow enough that every chart title with its number fits its column;
//   - text_box tells where a TextOut's letters stand, so that a layout can be checked for texts
//     that leave their place or touch each other.
// A clip rectangle, when set, keeps every pixel (and text) inside it; coordinates far outside the
// image are allowed and cost nothing. The image's rows are made at their first use, white or in the
// colour of the last clear: a clear writes no pixel, and rows that nothing was drawn on are never
// written (nor is their memory taken) until the whole image is asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/rect.h"

#include <QFont>
#include <QImage>

class QPainter;

using TColor = std::uint32_t;  // 0xRRGGBB
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clRed = 0xFF0000;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0xFFFF00;
inline constexpr TColor clAqua = 0x00FFFF;
inline constexpr TColor clFuchsia = 0xFF00FF;

enum class TPenStyle { psSolid, psDot };
enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
};
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};
struct TFont {
    TColor Color = clBlack;
};

class TCanvas {
public:
    TCanvas(int width, int height);

    TPen Pen;
    TBrush Brush;
    TFont Font;

    void MoveTo(std::int64_t x, std::int64_t y);
    void LineTo(std::int64_t x, std::int64_t y);
    void Rectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    void TextOut(std::int64_t x, std::int64_t y, const std::string& text);  // UTF-8

    // The box of TextOut(x, y, text), right and bottom excluded: across, from x to the end of the
    // text's advance (leading and trailing blanks count) or of a glyph that overhangs it; down,
    // from the top of its highest glyph to the bottom of its lowest. Empty for a blank text.
    TRect text_box(int x, int y, const std::string& text) const;

    void set_clip(std::optional<TRect> clip) { clip_ = clip; }

    // Every pixel white again (the form's Refresh).
    void clear(TColor color = clWhite);

    int width() const { return width_; }
    int height() const { return height_; }
    TColor pixel(int x, int y) const;  // 0xRRGGBB
    // The whole image (every row made).
    const QImage& image() const;
    // Paints the canvas at (0, 0) of painter's device as image() would, without making rows.
    void paint(QPainter& painter) const;
    bool save_png(const std::string& path) const;

private:
    void plot(std::int64_t x, std::int64_t y, TColor color);  // one pixel, clipped
    void plot_pen(std::int64_t x, std::int64_t y);            // a pen-width square
    // The image's memory, taken at the first call, its rows not yet made.
    QImage& memory() const;
    // Row y of the image, made in the blank colour at its first use since the last clear.
    QRgb* row(int y) const;
    void make_rows(int top, int bottom) const;  // bottom excluded, clipped to the image

    int width_, height_;
    TColor blank_ = clWhite;     // the colour of the rows not yet made
    mutable bool made_ = false;  // the memory is taken
    mutable QImage image_;
    mutable std::vector<bool> row_made_;
    QFont font_;
    std::int64_t pen_x_ = 0, pen_y_ = 0;
    std::optional<TRect> clip_;
};
