#pragma once
// "Messkurve analysieren": a second window beside the main window, for a long measured or
// simulated waveform from a file (waveform/waveform.h). It shows the file's trace with the period
// window marked, the read options (columns, sample rate, channel), the period (the whole data, a
// window from t0 with period T or frequency f, or the last period T) and the order N, and of the
// exact series of the period: the amplitude spectrum (linear or in dB), the harmonic table, the
// figures, and the table's export.
//
// Reading and computing run on a thread of their own while a progress bar and "Abbrechen" show;
// the window stays usable, and stopped work shows nothing of itself: what was shown before stays.
// A fault of the file or of the period is one German box naming the file and the line.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desk/waveform_module.h"
#include "waveform/waveform.h"

class QButtonGroup;
class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class HarmonicTableModel;
class SpectrumView;
class TraceView;

class WaveformWindow : public AnalysisWindow {
public:
    // decimal_separator: the locale's, for every number shown and exported.
    explicit WaveformWindow(char decimal_separator);
    ~WaveformWindow() override;
    WaveformWindow(const WaveformWindow&) = delete;
    WaveformWindow& operator=(const WaveformWindow&) = delete;

    // Asks for a file in the open dialog, then opens it.
    void ask_and_open();
    // Reads path with the read options shown, then computes its series as the period controls
    // say. A fault is the box, and what was shown stays.
    void open_file(const std::string& path) override;
    // Computes the series of the trace read last, as the controls say ("Berechnen").
    void compute();
    // Stops the running work ("Abbrechen"): it ends showing nothing of itself.
    void stop();
    // Asks for a file and writes the harmonic table there ("Tabelle exportieren ...").
    void ask_and_export();
    // Writes the harmonic table to path (safely replaced); a failure is the box naming the file.
    void export_table(const std::string& path);

    bool busy() const { return worker_.joinable(); }
    // Returns once no work runs, the window's events handled meanwhile.
    void wait_for_work() override;

    // What is shown: the file read last, its trace and the series of its period (none before).
    const std::string& file() const override { return file_; }
    const std::shared_ptr<const waveform::Trace>& trace() const override { return trace_; }
    const std::shared_ptr<const waveform::Series>& series() const override { return series_; }
    HarmonicTableModel& table_model() { return *table_model_; }

    // Called on the work's own thread at each progress report, before the report asks whether to
    // go on: a test stops the work there at a known point.
    std::function<void(double done)> work_progress_hook;
    // Called when work has ended, completed (its result shown, or its fault's box) or stopped.
    std::function<void(bool completed)> work_ended;

private:
    struct Job;
    // Runs work on the work thread; its result (a step for the window's thread) is taken only when
    // the work was not stopped.
    void start_work(const QString& what, std::function<std::function<void()>(const waveform::Progress&)> work);
    void end_work(const std::shared_ptr<Job>& job, const std::function<void()>& result);
    // The period asked for; none after the box of a number that is not one.
    std::optional<waveform::PeriodChoice> period_choice();
    std::optional<waveform::ReadOptions> read_options();
    // Reads the file again with the read options now shown.
    void read_again();
    void show_series(std::shared_ptr<const waveform::Series> series);
    void show_trace(const std::string& file, std::shared_ptr<const waveform::Trace> trace);
    void set_controls_busy(bool busy);
    void update_period_controls();

    char separator_;
    std::string folder_;  // where the file dialogs start: the folder of the file used last
    std::string file_;
    std::shared_ptr<const waveform::Trace> trace_;
    std::shared_ptr<const waveform::Series> series_;

    std::thread worker_;
    std::shared_ptr<Job> job_;
    QEventLoop* waiting_ = nullptr;

    QPushButton* open_button_;
    QLabel* file_label_;
    QSpinBox *time_column_, *value_column_, *channel_;
    QLineEdit* rate_;
    QRadioButton *whole_, *window_, *last_;
    QComboBox* period_unit_;
    QLineEdit *period_value_, *start_;
    QSpinBox* harmonics_;
    QPushButton* compute_button_;
    QProgressBar* progress_;
    QPushButton* stop_button_;
    QLabel* status_;
    TraceView* trace_view_;
    SpectrumView* spectrum_view_;
    QRadioButton *linear_, *dB_;
    std::vector<QLabel*> figure_values_;  // in the order of figure_rows
    QLabel* result_label_;
    QTableView* table_;
    HarmonicTableModel* table_model_;
    QPushButton* export_button_;
};

inline constexpr const char* waveform_window_title = "Messkurve analysieren";
inline constexpr const char* waveform_file_filter = "Messkurven (*.csv *.tsv *.txt *.cir *.net *.sp *.pwl *.wav)";
