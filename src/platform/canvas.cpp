#include "platform/canvas.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>

#include <algorithm>
#include <utility>

// Coordinates arrive as 64-bit integers and may lie anywhere (a zero line of a very flat scale
// sits far beyond the image). Differences of two such coordinates need 65 bits, and the
// Bresenham product of two differences 128 bits, so the line arithmetic works in __int128.
// Every routine first intersects its work with the visible box (image and clip rectangle), so the
// cost depends on the pixels that can show, never on the length of the line.
namespace {

__extension__ typedef __int128 Wide;
__extension__ typedef unsigned __int128 UWide;

QRgb to_qrgb(TColor color) { return 0xFF000000u | (color & 0xFFFFFFu); }

struct Box {
    std::int64_t left, top, right, bottom;  // right and bottom excluded
    bool empty() const { return left >= right || top >= bottom; }
};

Wide abs_wide(Wide v) { return v < 0 ? -v : v; }

}  // namespace

TCanvas::TCanvas(int width, int height)
    : width_(width), height_(height), font_(QStringLiteral("Liberation Sans Narrow")) {
    font_.setPixelSize(11);
}

QImage& TCanvas::memory() const {
    if (!made_) {
        image_ = QImage(width_, height_, QImage::Format_RGB32);
        row_made_.assign(static_cast<std::size_t>(height_), false);
        made_ = true;
    }
    return image_;
}

QRgb* TCanvas::row(int y) const {
    QRgb* line = reinterpret_cast<QRgb*>(memory().scanLine(y));
    if (!row_made_[static_cast<std::size_t>(y)]) {
        std::fill(line, line + width_, to_qrgb(blank_));
        row_made_[static_cast<std::size_t>(y)] = true;
    }
    return line;
}

void TCanvas::make_rows(int top, int bottom) const {
    for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) row(y);
}

namespace {

Box visible_box(int width, int height, const std::optional<TRect>& clip) {
    Box box{0, 0, width, height};
    if (clip) {
        box.left = std::max<std::int64_t>(box.left, clip->left);
        box.top = std::max<std::int64_t>(box.top, clip->top);
        box.right = std::min<std::int64_t>(box.right, clip->right);
        box.bottom = std::min<std::int64_t>(box.bottom, clip->bottom);
    }
    return box;
}

}  // namespace

void TCanvas::plot(std::int64_t x, std::int64_t y, TColor color) {
    const Box box = visible_box(width_, height_, clip_);
    if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return;
    row(static_cast<int>(y))[x] = to_qrgb(color);
}

void TCanvas::plot_pen(std::int64_t x, std::int64_t y) {
    const int w = std::max(1, Pen.Width);
    const int before = (w - 1) / 2;  // pixels left of / above the thin line's pixel
    for (int dy = 0; dy < w; ++dy)
        for (int dx = 0; dx < w; ++dx) plot(x - before + dx, y - before + dy, Pen.Color);
}

void TCanvas::MoveTo(std::int64_t x, std::int64_t y) {
    pen_x_ = x;
    pen_y_ = y;
}

// Bresenham from the pen position to (x, y), end point excluded. Step i (0 <= i < n, n the larger
// of |dx| and |dy|) paints the major coordinate start + i and the minor coordinate
// start + Round-half-up(i * |d_minor| / n), each as a pen square; with psDot only the even steps.
void TCanvas::LineTo(std::int64_t x, std::int64_t y) {
    const Wide x0 = pen_x_, y0 = pen_y_, x1 = x, y1 = y;
    pen_x_ = x;
    pen_y_ = y;

    const Box box = visible_box(width_, height_, clip_);
    if (box.empty()) return;
    const int w = std::max(1, Pen.Width);
    const int before = (w - 1) / 2, after = w - 1 - before;
    // Thin-line pixels whose pen square can touch the visible box.
    const Wide lo_x = Wide{box.left} - after, hi_x = Wide{box.right} - 1 + before;
    const Wide lo_y = Wide{box.top} - after, hi_y = Wide{box.bottom} - 1 + before;
    if (std::max(x0, x1) < lo_x || std::min(x0, x1) > hi_x) return;
    if (std::max(y0, y1) < lo_y || std::min(y0, y1) > hi_y) return;

    const Wide dx = x1 - x0, dy = y1 - y0;
    const bool x_major = abs_wide(dx) >= abs_wide(dy);
    const Wide n = x_major ? abs_wide(dx) : abs_wide(dy);
    if (n == 0) return;
    const Wide m_start = x_major ? x0 : y0, k_start = x_major ? y0 : x0;
    const Wide m_step = (x_major ? dx : dy) > 0 ? 1 : -1;
    const Wide k_delta = x_major ? dy : dx;
    const Wide k_step = k_delta >= 0 ? 1 : -1;
    const UWide k_abs = static_cast<UWide>(abs_wide(k_delta));
    const Wide m_lo = x_major ? lo_x : lo_y, m_hi = x_major ? hi_x : hi_y;

    // Steps whose major coordinate lies in [m_lo, m_hi]: a few hundred at most.
    Wide i_first = m_step > 0 ? m_lo - m_start : m_start - m_hi;
    Wide i_last = m_step > 0 ? m_hi - m_start : m_start - m_lo;
    i_first = std::max<Wide>(i_first, 0);
    i_last = std::min<Wide>(i_last, n - 1);

    const UWide un = static_cast<UWide>(n);
    for (Wide i = i_first; i <= i_last; ++i) {
        if (Pen.Style == TPenStyle::psDot && (i & 1) != 0) continue;
        // i * |d_minor| < 2^128 since both are below 2^64.
        const UWide product = static_cast<UWide>(i) * k_abs;
        const UWide q = product / un, r = product % un;
        const Wide k_off = static_cast<Wide>(q + (2 * r >= un ? 1 : 0));
        const Wide m = m_start + m_step * i;
        const Wide k = k_start + k_step * k_off;
        if (k < (x_major ? lo_y : lo_x) || k > (x_major ? hi_y : hi_x)) continue;
        const Wide px = x_major ? m : k, py = x_major ? k : m;
        plot_pen(static_cast<std::int64_t>(px), static_cast<std::int64_t>(py));
    }
}

void TCanvas::Rectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return;

    if (Brush.Style == TBrushStyle::bsSolid) {
        Box fill = visible_box(width_, height_, clip_);
        fill.left = std::max(fill.left, x1);
        fill.top = std::max(fill.top, y1);
        fill.right = std::min(fill.right, x2);
        fill.bottom = std::min(fill.bottom, y2);
        if (!fill.empty()) {
            const QRgb c = to_qrgb(Brush.Color);
            for (std::int64_t y = fill.top; y < fill.bottom; ++y) {
                QRgb* line = row(static_cast<int>(y));
                std::fill(line + fill.left, line + fill.right, c);
            }
        }
    }

    // The outline runs round the pixels x1 ... x2 - 1, y1 ... y2 - 1; the pen position stays.
    const std::int64_t r = x2 - 1, b = y2 - 1;
    const std::int64_t keep_x = pen_x_, keep_y = pen_y_;
    if (r == x1 && b == y1) {
        plot_pen(x1, y1);
    } else {
        MoveTo(x1, y1);
        LineTo(r, y1);
        LineTo(r, b);
        LineTo(x1, b);
        LineTo(x1, y1);
    }
    pen_x_ = keep_x;
    pen_y_ = keep_y;
}

void TCanvas::TextOut(std::int64_t x, std::int64_t y, const std::string& text) {
    if (text.empty()) return;
    const Box box = visible_box(width_, height_, clip_);
    if (box.empty()) return;

    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(font_, &memory());
    const int w = metrics.horizontalAdvance(s), h = metrics.height();
    const int slack = h;  // glyphs may overhang their advance box a little
    if (Wide{x} + w + slack <= box.left || Wide{x} - slack >= box.right) return;
    if (Wide{y} + h + slack <= box.top || Wide{y} - slack >= box.bottom) return;
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);  // now near the image

    // The text's rows with their slack are made first; nothing is painted outside them.
    const int top = static_cast<int>(std::max<Wide>(box.top, Wide{y} - slack));
    const int bottom = static_cast<int>(std::min<Wide>(box.bottom, Wide{y} + h + slack));
    make_rows(top, bottom);
    QPainter painter(&memory());
    painter.setClipRect(QRect(static_cast<int>(box.left), top, static_cast<int>(box.right - box.left), bottom - top));
    painter.setFont(font_);
    if (Brush.Style == TBrushStyle::bsSolid)
        painter.fillRect(QRect(ix, iy, w, h), QColor::fromRgb(to_qrgb(Brush.Color)));
    painter.setPen(QColor::fromRgb(to_qrgb(Font.Color)));
    painter.drawText(QPoint(ix, iy + metrics.ascent()), s);
}

TRect TCanvas::text_box(int x, int y, const std::string& text) const {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(font_, &memory());
    // The ink, relative to the start of the baseline.
    const QRect ink = metrics.tightBoundingRect(s);
    const int baseline = y + metrics.ascent();
    if (ink.isEmpty()) return {x, baseline, x, baseline};
    return {x + std::min(0, ink.left()), baseline + ink.top(),
            x + std::max(metrics.horizontalAdvance(s), ink.right() + 1), baseline + ink.bottom() + 1};
}

void TCanvas::clear(TColor color) {
    // No pixel is written: every row is made again in the new colour when it is next used.
    blank_ = color;
    row_made_.assign(row_made_.size(), false);
}

TColor TCanvas::pixel(int x, int y) const {
    if (!made_ || !row_made_[static_cast<std::size_t>(y)]) return blank_;
    return image_.pixel(x, y) & 0xFFFFFFu;
}

const QImage& TCanvas::image() const {
    make_rows(0, height_);
    return image_;
}

void TCanvas::paint(QPainter& painter) const {
    for (int y = 0; y < height_;) {
        const bool made = made_ && row_made_[static_cast<std::size_t>(y)];
        int end = y + 1;
        while (end < height_ && (made_ && row_made_[static_cast<std::size_t>(end)]) == made) ++end;
        const QRect rows(0, y, width_, end - y);
        if (made) {
            painter.drawImage(rows.topLeft(), image_, rows);
        } else {
            painter.fillRect(rows, QColor::fromRgb(to_qrgb(blank_)));
        }
        y = end;
    }
}

bool TCanvas::save_png(const std::string& path) const { return image().save(QString::fromStdString(path), "PNG"); }
