#pragma once
// The drawings and the table of the waveform window (desk/waveform_window.h): the trace with its
// period marked, the amplitude spectrum of the series as bars, linear or in dB, and the harmonic
// table as a model that formats a row only when a view asks for it, so a million rows need no
// memory of their own.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QWidget>

#include "waveform/waveform.h"

// The trace drawn from the extent of its interpolant in each pixel column (waveform/columns.h),
// the period window as a shaded band between two lines, and the time and value range as texts.
class TraceView : public QWidget {
public:
    explicit TraceView(QWidget* parent);
    // The trace to draw (none: an empty plot), with its period window when one is known.
    void show_trace(std::shared_ptr<const waveform::Trace> trace, char decimal_separator);
    void show_period(std::optional<waveform::Period> period);
    // The plot inside the widget: the margins hold the range texts.
    QRect plot() const;
    // The texts of the ranges as drawn: time from, time to, lowest value, highest value.
    std::vector<std::string> range_texts() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const waveform::Trace> trace_;
    std::optional<waveform::Period> period_;
    double low_ = 0, high_ = 0;  // the values' range
    char separator_ = '.';
};

// The amplitudes A_n of the harmonics n = 1 ... N as bars: linear (the largest at the top) or as
// levels in dB against the fundamental, 0 dB at the top down to spectrum_floor_dB at the bottom,
// as the point table's spectrum dialog draws them. More harmonics than pixel columns share a
// column, which shows the highest of them.
class SpectrumView : public QWidget {
public:
    explicit SpectrumView(QWidget* parent);
    void show_series(const waveform::Series* series);
    void show_dB(bool dB);
    bool shows_dB() const { return dB_; }
    // The height of each harmonic's bar as a share of the plot's height (0 ... 1), n = 1 ... N;
    // none where it has no bar (an amplitude of 0, or no fundamental in dB).
    std::vector<std::optional<double>> bar_heights() const;
    QRect plot() const { return rect().adjusted(48, 10, -10, -24); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Extended> amplitudes_;  // A_1 ... A_N
    Extended largest_ = 0;
    bool dB_ = false;
};

// The harmonic table n, a_n, b_n, A_n, phi_n, Re c_n, Im c_n, |c_n|, arg c_n (angles in degrees),
// every number as the coefficient table writes it (21 significant digits, the locale's separator).
class HarmonicTableModel : public QAbstractTableModel {
public:
    explicit HarmonicTableModel(QObject* parent);
    void show_series(std::shared_ptr<const waveform::Series> series, char decimal_separator);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The text of a cell.
    std::string cell_text(int row, int column) const;

private:
    std::shared_ptr<const waveform::Series> series_;
    std::vector<QString> header_;
    char separator_ = '.';
};
