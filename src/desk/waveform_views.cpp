/*
 * Draws a measured trace and its amplitude spectrum with QPainter and hands the harmonic table to
 * a Qt view cell by cell. Each of the three keeps what its show function gave it, and painting or
 * formatting works from that stored state, so new data appears only after another show call. The
 * value range and the amplitudes are worked out once when data arrives, while pixel positions are
 * worked out at each paint from the widget's current size. The trace and the table share ownership
 * of their data; the spectrum keeps its own amplitudes instead.
 */
#include "desk/waveform_views.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "desk/levels_dialog.h"
#include "fourier/coefficient_table.h"
#include "fourier/derived.h"
#include "fourier/harmonic_levels.h"
#include "runtime/format.h"
#include "waveform/columns.h"

namespace {

// A child widget normally lets its parent's background show through, so the white needs
// autoFillBackground to appear; the paint functions below rely on it and clear nothing themselves.
void make_white(QWidget& widget) {
    widget.setAutoFillBackground(true);
    QPalette white = widget.palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    widget.setPalette(white);
}

const QColor trace_colour(0x00, 0x00, 0xFF);
const QColor grid_colour(0xC0, 0xC0, 0xC0);
const QColor period_colour(0xFF, 0xE8, 0xA0);
const QColor period_edge_colour(0xC0, 0x80, 0x00);

}  // namespace

// ---- the trace --------------------------------------------------------------------------------

TraceView::TraceView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(400, 160);
    make_white(*this);
    setObjectName(QStringLiteral("trace_view"));
}

// The old period is dropped with the old trace, so show_period has to be called after this
// function, not before. With no trace, or one without values, the range stays 0 to 0 and
// paintEvent returns before it uses it.
void TraceView::show_trace(std::shared_ptr<const waveform::Trace> trace, char decimal_separator) {
    trace_ = std::move(trace);
    separator_ = decimal_separator;
    period_.reset();
    low_ = high_ = 0;
    if (trace_ && trace_->size() > 0) {
        const auto [low, high] = std::minmax_element(trace_->u.begin(), trace_->u.end());
        low_ = *low;
        high_ = *high;
    }
    update();
}

void TraceView::show_period(std::optional<waveform::Period> period) {
    period_ = period;
    update();
}

// A widget of the minimum size 400 x 160 leaves a plot of 298 x 130 pixels: 90 + 12 go from the
// width and 8 + 22 from the height.
QRect TraceView::plot() const { return rect().adjusted(90, 8, -12, -22); }

// paintEvent picks these texts by index, so their order is fixed. Without a trace the list is
// empty and must not be indexed.
std::vector<std::string> TraceView::range_texts() const {
    if (!trace_ || trace_->size() == 0) return {};
    const waveform::TraceSpan span = waveform::trace_span(*trace_);
    const auto text = [this](double x) { return general_text(x, 6, separator_); };
    return {"t = " + text(span.begin) + " s", "t = " + text(span.end) + " s", text(low_), text(high_)};
}

void TraceView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect p = plot();
    painter.setPen(grid_colour);
    // A pen one pixel wide draws a rectangle one pixel larger than its size to the right and
    // below, so it is shrunk by one to stay inside the plot.
    painter.drawRect(p.adjusted(0, 0, -1, -1));
    if (!trace_ || trace_->size() == 0) {
        painter.setPen(Qt::black);
        painter.drawText(p, Qt::AlignCenter, QStringLiteral("Keine Messkurve geladen"));
        return;
    }
    const waveform::TraceSpan span = waveform::trace_span(*trace_);
    // A span of no length, such as a single point, is widened by 1 so that x_of does not divide by
    // zero.
    const double begin = span.begin, end = span.end > span.begin ? span.end : span.begin + 1;
    const auto x_of = [&](double t) { return p.left() + (t - begin) / (end - begin) * (p.width() - 1); };
    // A flat trace is drawn in the middle of a range around its value.
    const double low = high_ > low_ ? low_ : low_ - 1, high = high_ > low_ ? high_ : high_ + 1;
    // Rows count downwards, so the share of the range is taken off the bottom row: high lands on
    // the top row and low on the bottom one. A flat trace at 5 has the range 4 to 6 and lands
    // halfway.
    const auto y_of = [&](double u) {
        return static_cast<int>(std::lround(p.bottom() - (u - low) / (high - low) * (p.height() - 1)));
    };
    // The band is opaque and so has to be painted before the trace, which would vanish under it
    // otherwise.
    if (period_) {
        const QRectF band(QPointF(x_of(period_->start), p.top()),
                          QPointF(x_of(period_->start + period_->length), p.bottom()));
        painter.fillRect(band, period_colour);
        painter.setPen(QPen(period_edge_colour, 1));
        painter.drawLine(band.topLeft(), band.bottomLeft());
        painter.drawLine(band.topRight(), band.bottomRight());
    }
    painter.setPen(trace_colour);
    // Asking for one extent per pixel column ties the number of lines drawn to the plot's width
    // and not to the length of the trace.
    const std::vector<waveform::ColumnExtent> columns = waveform::column_extents(*trace_, begin, end, p.width());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].empty) continue;
        const int x = p.left() + static_cast<int>(c);
        painter.drawLine(x, y_of(columns[c].high), x, y_of(columns[c].low));
    }
    painter.setPen(Qt::black);
    const std::vector<std::string> texts = range_texts();
    const int text_height = fontMetrics().height();
    painter.drawText(QRect(p.left(), p.bottom() + 3, p.width() / 2, text_height), Qt::AlignLeft,
                     QString::fromStdString(texts[0]));
    painter.drawText(QRect(p.center().x(), p.bottom() + 3, p.width() / 2, text_height), Qt::AlignRight,
                     QString::fromStdString(texts[1]));
    painter.drawText(QRect(0, p.top(), p.left() - 6, text_height), Qt::AlignRight, QString::fromStdString(texts[3]));
    painter.drawText(QRect(0, p.bottom() - text_height, p.left() - 6, text_height), Qt::AlignRight,
                     QString::fromStdString(texts[2]));
}

// ---- the spectrum -----------------------------------------------------------------------------

SpectrumView::SpectrumView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(300, 160);
    make_white(*this);
    setObjectName(QStringLiteral("spectrum_view"));
}

// The pointer is used during this call only; the amplitudes are kept, so the series may go away
// afterwards. Term 0 is left out, and a null series empties the drawing.
void SpectrumView::show_series(const waveform::Series* series) {
    amplitudes_.clear();
    largest_ = 0;
    if (series != nullptr)
        for (int n = 1; n <= series->order(); ++n) {
            const auto k = static_cast<std::size_t>(n);
            amplitudes_.push_back(real_term(n, series->a[k], series->b[k]).A);
            largest_ = std::max(largest_, amplitudes_.back());
        }
    update();
}

void SpectrumView::show_dB(bool dB) {
    dB_ = dB;
    update();
}

// The result has one entry per harmonic in either scale, so index i stands for n = i + 1. In dB
// the level is divided by the floor: with a floor of -120, a level of -30 gives the share 0.25 and
// the height 0.75. A harmonic above the fundamental is clamped to the full height, and one below
// the floor gets the height 0, which is still an entry and not none.
std::vector<std::optional<double>> SpectrumView::bar_heights() const {
    std::vector<std::optional<double>> heights;
    heights.reserve(amplitudes_.size());
    const Extended A1 = amplitudes_.empty() ? 0 : amplitudes_.front();
    for (const Extended A : amplitudes_) {
        if (dB_) {
            const std::optional<Extended> level = level_dB(A, A1);
            if (!level) {
                heights.emplace_back();
                continue;
            }
            const Extended share = std::clamp(*level / spectrum_floor_dB, 0.0L, 1.0L);
            heights.emplace_back(static_cast<double>(1 - share));
        } else if (A > 0) {
            // A > 0 implies that largest_ is above 0 too, so the division is defined.
            heights.emplace_back(static_cast<double>(A / largest_));
        } else {
            heights.emplace_back();
        }
    }
    return heights;
}

void SpectrumView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect p = plot();
    const auto row_of = [&p](double share) { return p.bottom() - static_cast<int>(std::lround(share * p.height())); };
    painter.setPen(grid_colour);
    painter.drawRect(p.adjusted(0, 0, -1, -1));
    // Grid lines with their labels: every 20 dB, or the largest amplitude and its half.
    const auto label = [&](int y, const QString& text) {
        painter.setPen(grid_colour);
        painter.drawLine(p.left(), y, p.right(), y);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, y - 8, p.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter, text);
    };
    if (dB_)
        for (int dB = 0; dB >= spectrum_floor_dB; dB -= 20)
            label(row_of(1 - dB / double(spectrum_floor_dB)), QString::number(dB));
    else if (largest_ > 0)
        for (const double share : {1.0, 0.5}) label(row_of(share), QString::number(double(largest_ * share), 'g', 3));
    painter.setPen(Qt::black);
    const int count = static_cast<int>(amplitudes_.size());
    painter.drawText(QRect(p.left(), p.bottom() + 4, p.width(), 18), Qt::AlignCenter,
                     count > 0 ? QStringLiteral("n = 1 ... %1").arg(count) : QStringLiteral("keine Harmonischen"));
    if (count == 0) return;
    // Levels are relative to A_1, so without a fundamental a text replaces the bars. The grid is
    // already drawn by then.
    if (dB_ && !(amplitudes_.front() > 0)) {
        painter.drawText(p, Qt::AlignCenter, QString::fromUtf8(no_fundamental_text));
        return;
    }
    const std::vector<std::optional<double>> heights = bar_heights();
    // With no more harmonics than pixels each harmonic has a column of its own. Otherwise they are
    // split as evenly as whole numbers allow: 5 harmonics in 3 columns give groups of 1, 2 and 2.
    // The product is formed in long long because a million harmonics times 2200 columns exceeds an
    // int.
    const int columns = std::min(count, p.width());
    for (int column = 0; column < columns; ++column) {
        // The harmonics of this column; the highest bar among them.
        const int first = static_cast<int>(static_cast<long long>(column) * count / columns);
        const int last = static_cast<int>(static_cast<long long>(column + 1) * count / columns);
        std::optional<double> height;
        for (int i = first; i < last; ++i)
            if (const auto& h = heights[static_cast<std::size_t>(i)]; h && (!height || *h > *height)) height = h;
        if (!height) continue;
        // The right edge of one column is the left edge of the next, so the columns cover the plot
        // without holes. Bars get a gap of one pixel only where a column is wider than 3: a column
        // from 0 to 4 fills the pixels 0 to 2. The max keeps narrow bars at least one pixel wide.
        const int x1 = p.left() + column * p.width() / columns, x2 = p.left() + (column + 1) * p.width() / columns;
        const int gap = x2 - x1 > 3 ? 1 : 0;
        painter.fillRect(QRect(QPoint(x1, row_of(*height)), QPoint(std::max(x1, x2 - 1 - gap), p.bottom())),
                         trace_colour);
    }
}

// ---- the harmonic table -----------------------------------------------------------------------

HarmonicTableModel::HarmonicTableModel(QObject* parent) : QAbstractTableModel(parent) {
    // The header is split from the coefficient table's own, so both name their columns alike.
    // cell_text must follow the same order.
    const QString header = QString::fromStdString(coefficient_table_header(';'));
    for (const QString& column : header.split(';')) header_.push_back(column);
}

void HarmonicTableModel::show_series(std::shared_ptr<const waveform::Series> series, char decimal_separator) {
    // The reset brackets tell attached views to forget their rows; a change of series_ outside
    // them would leave the views with an outdated row count.
    beginResetModel();
    series_ = std::move(series);
    separator_ = decimal_separator;
    endResetModel();
}

int HarmonicTableModel::rowCount(const QModelIndex& parent) const {
    // Row 0 is the term n = 0, so N = 50 gives 51 rows. A valid parent has no rows, since cells of
    // a table have no children.
    return parent.isValid() || !series_ ? 0 : series_->order() + 1;
}

int HarmonicTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(header_.size());
}

std::string HarmonicTableModel::cell_text(int row, int column) const {
    if (!series_ || row < 0 || row > series_->order()) return {};
    if (column == 0) return std::to_string(row);
    const auto k = static_cast<std::size_t>(row);
    // Term 0 has no sine part, so b is set to 0 there without reading the series.
    const Extended a = series_->a[k], b = row == 0 ? 0.0L : series_->b[k];
    const RealTerm real = real_term(row, a, b);
    const ComplexTerm complex = complex_term(row, a, b);
    const Extended values[] = {a, b, real.A, real.phi, complex.re, complex.im, complex.abs, complex.phi};
    // Column 0 was answered above, so column 1 maps to values[0] and column 8 to values[7]. The
    // check has to stay before the array access.
    if (column < 1 || column > 8) return {};
    return exact_text(values[column - 1], separator_);
}

QVariant HarmonicTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    return QString::fromStdString(cell_text(index.row(), index.column()));
}

QVariant HarmonicTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(header_.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    return header_[static_cast<std::size_t>(section)];
}
