/*
 * Draws the harmonics of a signal as bars and lists them in a table, both under one spin box for
 * the order. The spectrum is computed once, up to the largest order; a change of the spin box cuts
 * the first lines out of it and gives the same cut to the bars and the table. Whether there is a
 * fundamental is asked once and handed on, since it decides if bars are drawn and what the level
 * column says. Where an answer for the spectrum is set, it gets the spectrum and no dialog is
 * built.
 */
#include "desk/levels_dialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "desk/result_dialogs.h"
#include "platform/answers.h"
#include "runtime/format.h"

namespace {

// The bars: one column per harmonic across the width, the level from 0 dB at the top of the plot
// to spectrum_floor_dB at its bottom, a grid line every 20 dB with its level on the left.
class SpectrumBars : public QWidget {
public:
    explicit SpectrumBars(QWidget* parent) : QWidget(parent) {
        // At this least size plot() is 462 x 226 pixels, beginning at column 48 and row 10.
        setMinimumSize(520, 260);
        // paintEvent does not clear the widget itself: the white ground comes from this fill with
        // the palette's Window colour.
        setAutoFillBackground(true);
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
        setObjectName(QStringLiteral("spectrum_bars"));
    }

    void show_lines(std::vector<SpectrumLine> lines, bool has_fundamental) {
        lines_ = std::move(lines);
        has_fundamental_ = has_fundamental;
        update();
    }

    // The plot inside the widget: the left margin holds the level labels.
    QRect plot() const { return rect().adjusted(48, 10, -10, -24); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect p = plot();
        // Both values are negative, so their quotient is the share of the height: with a floor of
        // -120 and a plot 226 high from row 10, -60 dB gives 0.5 and row 123. The clamp puts a
        // harmonic stronger than the fundamental at the top row and one under the floor at the row
        // just below the plot, where its bar has height 0.
        const auto row_of = [&p](Extended dB) {
            const Extended share = std::clamp(dB / spectrum_floor_dB, 0.0L, 1.0L);
            return p.top() + static_cast<int>(std::lround(share * p.height()));
        };
        painter.setPen(QColor(0xC0, 0xC0, 0xC0));
        for (int dB = 0; dB >= spectrum_floor_dB; dB -= 20) {
            const int y = row_of(dB);
            painter.drawLine(p.left(), y, p.right(), y);
            // Lines and labels share the painter's one pen, so it goes to black for the number and
            // back to grey for the next line.
            painter.setPen(Qt::black);
            painter.drawText(QRect(0, y - 8, p.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(dB));
            painter.setPen(QColor(0xC0, 0xC0, 0xC0));
        }
        painter.setPen(Qt::black);
        painter.drawText(QRect(p.left(), p.bottom() + 4, p.width(), 18), Qt::AlignCenter,
                         QStringLiteral("n = 1 ... %1").arg(lines_.size()));
        // Grid and caption are drawn by now, so without a fundamental the plot stays visible but
        // has no bars.
        if (!has_fundamental_ || lines_.empty()) return;
        const QColor bar_colour(0x00, 0x00, 0xFF);
        const int count = static_cast<int>(lines_.size());
        for (int i = 0; i < count; ++i) {
            const SpectrumLine& line = lines_[static_cast<std::size_t>(i)];
            if (!line.dB) continue;  // exactly 0: no bar
            // Multiplying before dividing makes the end of one bar the start of the next, with no
            // rounding adding up. With 20 lines on 462 pixels the first bar runs from 48 to 71,
            // less the gap: columns 48 to 69 are filled and 70 stays blank.
            const int x1 = p.left() + i * p.width() / count, x2 = p.left() + (i + 1) * p.width() / count;
            const int gap = x2 - x1 > 3 ? 1 : 0;
            const int top = row_of(*line.dB);
            // With more lines than pixels x2 can equal x1; the max then still leaves a bar one
            // pixel wide.
            painter.fillRect(QRect(QPoint(x1, top), QPoint(std::max(x1, x2 - 1 - gap), p.bottom())), bar_colour);
        }
    }

private:
    std::vector<SpectrumLine> lines_;
    bool has_fundamental_ = false;
};

}  // namespace

std::string level_text(const SpectrumLine& line, bool has_fundamental, char decimal_separator) {
    // Asked before the level: without a fundamental even a harmonic that is 0 reads as undefined,
    // not as "-inf".
    if (!has_fundamental) return undefined_figure_text;
    if (!line.dB) return "-inf";
    // A negative zero compares equal to 0 as well and is replaced by the positive one, so no sign
    // can reach the text.
    return general_text(*line.dB == 0 ? 0.0L : *line.dB, 6, decimal_separator);
}

void show_spectrum_dialog(QWidget* parent, const CalcState& state, int N, char decimal_separator) {
    // The answer gets the spectrum for N as it was passed; the clamp to the spin box's range
    // applies to the dialog alone.
    if (const UserAnswers* answers = user_answers(); answers != nullptr && answers->spectrum) {
        answers->spectrum(amplitude_spectrum(state, N));
        return;
    }
    // Every order the dialog offers at once: a smaller N shows the first lines.
    const AmplitudeSpectrum all = amplitude_spectrum(state, max_spectrum_order);
    const bool has_fundamental = all.has_fundamental();

    QDialog dialog(parent);
    dialog.setWindowTitle(QString::fromUtf8(spectrum_dialog_title));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        new QLabel(QStringLiteral("Amplituden A_n der Harmonischen als Pegel 20 · log10(A_n / A1) in "
                                  "dB, bezogen auf die Grundschwingung:")));
    if (!has_fundamental) {
        auto* note = new QLabel(QString::fromUtf8(no_fundamental_text));
        note->setObjectName(QStringLiteral("no_fundamental"));
        layout->addWidget(note);
    }
    auto* order_row = new QHBoxLayout;
    auto* order = new QSpinBox(&dialog);
    order->setRange(1, max_spectrum_order);
    order->setValue(std::clamp(N, 1, max_spectrum_order));
    auto* order_label = new QLabel(QStringLiteral("Harmonische bis N ="), &dialog);
    order_label->setBuddy(order);
    order_row->addWidget(order_label);
    order_row->addWidget(order);
    order_row->addStretch();
    layout->addLayout(order_row);

    auto* bars = new SpectrumBars(&dialog);
    layout->addWidget(bars, 1);
    auto* list = new QTableWidget(0, 3, &dialog);
    list->setHorizontalHeaderLabels(
        {QStringLiteral("n"), QStringLiteral("Amplitude A_n"), QStringLiteral("Pegel in dB (bezogen auf A1)")});
    list->verticalHeader()->setVisible(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    list->setMinimumHeight(160);
    layout->addWidget(list, 1);

    // The spin box's range keeps shown within 1 ... max_spectrum_order, the order all was computed
    // for, so the cut stays inside its lines. The spectrum is captured by reference: it is
    // declared before the dialog and outlives it and the connection.
    const auto show_order = [&, list, bars](int shown) {
        const std::vector<SpectrumLine> lines(all.lines.begin(), all.lines.begin() + shown);
        bars->show_lines(lines, has_fundamental);
        list->setRowCount(shown);
        for (int row = 0; row < shown; ++row) {
            const SpectrumLine& line = lines[static_cast<std::size_t>(row)];
            const std::string texts[] = {std::to_string(line.n), general_text(line.A, 6, decimal_separator),
                                         level_text(line, has_fundamental, decimal_separator)};
            for (int column = 0; column < 3; ++column) {
                auto* item = new QTableWidgetItem(QString::fromStdString(texts[column]));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // The table owns its items: setItem deletes the one it replaces, and a smaller row
                // count deletes the rows cut off.
                list->setItem(row, column, item);
            }
        }
    };
    // The spin box got its value before the connection below exists, so the first filling has to
    // be called here.
    show_order(order->value());
    QObject::connect(order, &QSpinBox::valueChanged, &dialog, show_order);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (parent != nullptr) place_beside_graph(dialog, *parent);
    const KeepFocus keep;
    dialog.exec();
}
