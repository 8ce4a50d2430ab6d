/*
 * Builds the waveform window and runs reading and computing on a worker thread, one job at a time.
 * A request is checked on the window's thread and its inputs are copied into a function that
 * start_work runs on the worker. That function returns a second one, which end_work runs back on
 * the window's thread, and there the trace, the series and the widgets change. Trace and series
 * are shared as const objects, so the worker can read a trace while the window draws it. Stopping
 * sets a flag that the work learns of through its progress reports.
 */
#include "desk/waveform_window.h"

#include <algorithm>
#include <cmath>

#include <QButtonGroup>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "desk/result_dialogs.h"
#include "desk/waveform_views.h"
#include "fourier/coefficient_export.h"
#include "model/file_access.h"
#include "platform/dialogs.h"
#include "runtime/format.h"

// Window and worker both hold the job through a shared_ptr, so it lasts as long as either needs
// it. stop is atomic because one thread sets it while the other reads it; shown belongs to the
// worker alone and needs no protection. Its start at -1 makes a first report of 0 count as a
// change.
struct WaveformWindow::Job {
    std::atomic<bool> stop{false};
    int shown = -1;  // the progress last reported to the window, in thousandths (the work's own)
};

namespace {

constexpr int progress_steps = 1000;

// A number typed into a field: C syntax with a point or the locale's comma; none for anything else.
std::optional<double> number_in(const QString& typed) {
    // "0,02" and "0.02" both give 0.02, while "1.234,5" turns into "1.234.5" and is refused, so
    // thousands separators are not accepted. The check for finite numbers turns away inf and nan,
    // which would otherwise pass as numbers.
    QString text = typed.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double x = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(x)) return std::nullopt;
    return x;
}

std::string number_text(double x, char separator) { return general_text(x, 6, separator); }

QLabel* label_for(const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setBuddy(buddy);
    return label;
}

}  // namespace

WaveformWindow::WaveformWindow(char decimal_separator) : separator_(decimal_separator) {
    setWindowTitle(QString::fromUtf8(waveform_window_title));
    setObjectName(QStringLiteral("waveform_window"));
    auto* layout = new QVBoxLayout(this);

    // The file and what it held.
    auto* file_row = new QHBoxLayout;
    open_button_ = new QPushButton(QStringLiteral("&Datei öffnen ..."));
    open_button_->setObjectName(QStringLiteral("open"));
    open_button_->setToolTip(QStringLiteral("Öffnet eine Messkurve: Punktliste, PWL-Quelle, CSV oder WAV"));
    file_label_ = new QLabel(QStringLiteral("Keine Datei geöffnet"));
    file_label_->setObjectName(QStringLiteral("file_label"));
    file_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    file_row->addWidget(open_button_);
    file_row->addWidget(file_label_, 1);
    layout->addLayout(file_row);

    // How to read it.
    auto* read_row = new QHBoxLayout;
    time_column_ = new QSpinBox;
    time_column_->setObjectName(QStringLiteral("time_column"));
    value_column_ = new QSpinBox;
    value_column_->setObjectName(QStringLiteral("value_column"));
    channel_ = new QSpinBox;
    channel_->setObjectName(QStringLiteral("channel"));
    // The range lifts the spin boxes from their initial 0 to 1, so time column and channel begin
    // at 1, and the value column is then moved to 2.
    for (QSpinBox* box : {time_column_, value_column_, channel_}) box->setRange(1, 999);
    value_column_->setValue(2);
    rate_ = new QLineEdit;
    rate_->setObjectName(QStringLiteral("rate"));
    rate_->setPlaceholderText(QStringLiteral("nur einspaltig"));
    rate_->setToolTip(QStringLiteral("Die Abtastrate einer Datei mit nur einer Spalte von Werten"));
    read_row->addWidget(label_for("Zeitspalte:", time_column_));
    read_row->addWidget(time_column_);
    read_row->addWidget(label_for("Wertspalte:", value_column_));
    read_row->addWidget(value_column_);
    read_row->addWidget(label_for("Abtastrate in Hz:", rate_));
    read_row->addWidget(rate_);
    read_row->addWidget(label_for("Kanal:", channel_));
    read_row->addWidget(channel_);
    read_row->addStretch();
    layout->addLayout(read_row);

    // The period and the order.
    auto* period_row = new QHBoxLayout;
    whole_ = new QRadioButton(QStringLiteral("Ganze Daten"));
    whole_->setObjectName(QStringLiteral("period_whole"));
    window_ = new QRadioButton(QStringLiteral("Fenster ab t0 mit Periode T"));
    window_->setObjectName(QStringLiteral("period_window"));
    last_ = new QRadioButton(QStringLiteral("Letzte Periode T"));
    last_->setObjectName(QStringLiteral("period_last"));
    // The group keeps exactly one of the three checked. period_choice relies on that: what is
    // neither the whole data nor a window is taken as the last period.
    auto* kinds = new QButtonGroup(this);
    for (QRadioButton* kind : {whole_, window_, last_}) {
        kinds->addButton(kind);
        period_row->addWidget(kind);
    }
    whole_->setChecked(true);
    period_unit_ = new QComboBox;
    period_unit_->setObjectName(QStringLiteral("period_unit"));
    period_unit_->addItems({QStringLiteral("T in s"), QStringLiteral("f in Hz")});
    period_value_ = new QLineEdit;
    period_value_->setObjectName(QStringLiteral("period_value"));
    start_ = new QLineEdit;
    start_->setObjectName(QStringLiteral("start"));
    start_->setPlaceholderText(QStringLiteral("Anfang der Daten"));
    period_row->addWidget(period_unit_);
    period_row->addWidget(period_value_);
    period_row->addWidget(label_for("t0 in s:", start_));
    period_row->addWidget(start_);
    harmonics_ = new QSpinBox;
    harmonics_->setObjectName(QStringLiteral("harmonics"));
    // N = 0 is allowed: the table then has the single row n = 0 and the spectrum has no bars.
    harmonics_->setRange(0, waveform::max_order);
    harmonics_->setValue(waveform::default_order);
    harmonics_->setGroupSeparatorShown(true);
    period_row->addWidget(label_for("Harmonische N:", harmonics_));
    period_row->addWidget(harmonics_);
    compute_button_ = new QPushButton(QStringLiteral("&Berechnen"));
    compute_button_->setObjectName(QStringLiteral("compute"));
    period_row->addWidget(compute_button_);
    period_row->addStretch();
    layout->addLayout(period_row);

    // The work's progress.
    auto* progress_row = new QHBoxLayout;
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("progress"));
    // The bar counts in the same thousandths that the worker sends in start_work.
    progress_->setRange(0, progress_steps);
    progress_->setValue(0);
    stop_button_ = new QPushButton(QStringLiteral("Abbrechen"));
    stop_button_->setObjectName(QStringLiteral("stop"));
    stop_button_->setEnabled(false);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    progress_row->addWidget(progress_, 1);
    progress_row->addWidget(stop_button_);
    progress_row->addWidget(status_, 1);
    layout->addLayout(progress_row);

    // The trace; the spectrum beside the figures; the table.
    auto* parts = new QSplitter(Qt::Vertical);
    trace_view_ = new TraceView(parts);
    parts->addWidget(trace_view_);
    auto* middle = new QWidget;
    auto* middle_layout = new QHBoxLayout(middle);
    middle_layout->setContentsMargins(0, 0, 0, 0);
    auto* spectrum_box = new QGroupBox(QStringLiteral("Amplitudenspektrum"));
    auto* spectrum_layout = new QVBoxLayout(spectrum_box);
    spectrum_view_ = new SpectrumView(spectrum_box);
    spectrum_layout->addWidget(spectrum_view_, 1);
    auto* scale_row = new QHBoxLayout;
    linear_ = new QRadioButton(QStringLiteral("linear"));
    linear_->setObjectName(QStringLiteral("spectrum_linear"));
    dB_ = new QRadioButton(QStringLiteral("dB"));
    dB_->setObjectName(QStringLiteral("spectrum_dB"));
    dB_->setToolTip(QStringLiteral("Pegel 20 · log10(A_n / A1), 0 dB oben bis -120 dB unten"));
    auto* scales = new QButtonGroup(this);
    scales->addButton(linear_);
    scales->addButton(dB_);
    // SpectrumView starts out linear as well, so button and drawing agree although the signal is
    // not connected yet.
    linear_->setChecked(true);
    scale_row->addWidget(linear_);
    scale_row->addWidget(dB_);
    scale_row->addStretch();
    spectrum_layout->addLayout(scale_row);
    middle_layout->addWidget(spectrum_box, 3);
    auto* figures_box = new QGroupBox(QStringLiteral("Kennwerte der Periode"));
    auto* figures_layout = new QFormLayout(figures_box);
    // Empty figures serve here only for their keys and labels. show_series later fills the labels
    // by index, so figure_rows has to give the same rows in the same order for any figures.
    for (const FigureRow& row : figure_rows(SignalFigures{})) {
        auto* value = new QLabel;
        value->setObjectName(QString::fromLatin1(row.key));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        figures_layout->addRow(QString::fromUtf8(row.label) + QStringLiteral(":"), value);
        figure_values_.push_back(value);
    }
    middle_layout->addWidget(figures_box, 2);
    parts->addWidget(middle);
    auto* table_part = new QWidget;
    auto* table_layout = new QVBoxLayout(table_part);
    table_layout->setContentsMargins(0, 0, 0, 0);
    auto* result_row = new QHBoxLayout;
    result_label_ = new QLabel;
    result_label_->setObjectName(QStringLiteral("result_label"));
    export_button_ = new QPushButton(QStringLiteral("Tabelle e&xportieren ..."));
    export_button_->setObjectName(QStringLiteral("export"));
    export_button_->setEnabled(false);
    result_row->addWidget(result_label_, 1);
    result_row->addWidget(export_button_);
    table_layout->addLayout(result_row);
    table_model_ = new HarmonicTableModel(this);
    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("table"));
    // A view does not take ownership of its model; the model has the window as its parent and is
    // deleted with it.
    table_->setModel(table_model_);
    // Rows of one height: the view places a million of them without asking each for its size.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Each column as wide as a number of the coefficient table with its 21 digits.
    table_->horizontalHeader()->setDefaultSectionSize(
        table_->fontMetrics().horizontalAdvance(QStringLiteral("-0,00000000000000000000e+000")) + 16);
    table_->setColumnWidth(0, table_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_layout->addWidget(table_, 1);
    parts->addWidget(table_part);
    parts->setStretchFactor(0, 2);
    parts->setStretchFactor(1, 2);
    parts->setStretchFactor(2, 3);
    layout->addWidget(parts, 1);
    resize(1000, 820);

    // The signals are connected last, when all controls exist and hold their starting values, so
    // setting those values above starts no reading.
    connect(open_button_, &QPushButton::clicked, this, [this] { run_guarded([this] { ask_and_open(); }); });
    connect(compute_button_, &QPushButton::clicked, this, [this] { run_guarded([this] { compute(); }); });
    connect(stop_button_, &QPushButton::clicked, this, [this] { stop(); });
    connect(export_button_, &QPushButton::clicked, this, [this] { run_guarded([this] { ask_and_export(); }); });
    // Another column or channel changes what the file means, so it is read again at once. Before a
    // first file is open, read_again does nothing.
    for (QSpinBox* box : {time_column_, value_column_, channel_})
        connect(box, &QSpinBox::valueChanged, this, [this] { run_guarded([this] { read_again(); }); });
    // editingFinished also comes when the field merely loses the focus, so the modified flag
    // decides whether a new reading is worth starting.
    connect(rate_, &QLineEdit::editingFinished, this, [this] {
        if (rate_->isModified()) run_guarded([this] { read_again(); });
        rate_->setModified(false);
    });
    // A switch between two kinds emits toggled for the one going off and the one going on.
    // update_period_controls reads the buttons afresh each time, so the repeated call does no
    // harm.
    for (QRadioButton* kind : {whole_, window_, last_})
        connect(kind, &QRadioButton::toggled, this, [this] { update_period_controls(); });
    // One connection is enough for both scales, since within the group checking dB unchecks
    // linear.
    connect(linear_, &QRadioButton::toggled, this, [this](bool linear) { spectrum_view_->show_dB(!linear); });
    update_period_controls();
}

// Destroying a std::thread that is still joinable ends the program, so the worker has to be joined
// here. Setting stop first shortens the wait to the work's next progress report. Calls the worker
// has queued for this window are dropped by Qt along with the object, so end_work does not run
// afterwards.
WaveformWindow::~WaveformWindow() {
    if (job_) job_->stop = true;
    if (worker_.joinable()) worker_.join();
}

// T or f matters for a window and for the last period, t0 for a window alone.
void WaveformWindow::update_period_controls() {
    const bool has_T = !whole_->isChecked();
    period_unit_->setEnabled(has_T);
    period_value_->setEnabled(has_T);
    start_->setEnabled(window_->isChecked());
}

// Some controls depend on more than the work. The export also needs a series, and the period
// fields follow the chosen kind, so at the end of a job they are left to update_period_controls;
// enabling them all would open T and t0 for the whole data too.
void WaveformWindow::set_controls_busy(bool busy) {
    for (QWidget* control : std::initializer_list<QWidget*>{open_button_, time_column_, value_column_, channel_, rate_,
                                                            whole_, window_, last_, harmonics_, compute_button_})
        control->setEnabled(!busy);
    export_button_->setEnabled(!busy && series_ != nullptr);
    stop_button_->setEnabled(busy);
    if (!busy)
        update_period_controls();
    else
        for (QWidget* control : std::initializer_list<QWidget*>{period_unit_, period_value_, start_})
            control->setEnabled(false);
}

// ---- the work ---------------------------------------------------------------------------------

void WaveformWindow::start_work(const QString& what,
                                std::function<std::function<void()>(const waveform::Progress&)> work) {
    // Assigning to worker_ while it still holds a thread would end the program. This check and the
    // join in end_work together make sure it is empty when the next job starts.
    if (busy()) return;
    auto job = std::make_shared<Job>();
    job_ = job;
    set_controls_busy(true);
    status_->setText(what);
    progress_->setValue(0);
    worker_ = std::thread([this, job, work = std::move(work)] {
        // The work calls this with its share done, 0 to 1, and has to give up when it returns
        // false. A stop therefore takes effect at the next report and not at once.
        const waveform::Progress progress = [this, job](double done) {
            // The hook runs on the worker's thread and sees each report, including those that do
            // not move the bar.
            if (work_progress_hook) work_progress_hook(done);
            const int step = static_cast<int>(std::lround(std::clamp(done, 0.0, 1.0) * progress_steps));
            // Shares of 0.12345 and 0.12349 both round to step 123, and the second is not sent.
            // Work that reports very often thus does not flood the window's event queue.
            if (step != job->shown) {
                job->shown = step;
                QMetaObject::invokeMethod(
                    this,
                    [this, job, step] {
                        // The comparison runs on the window's thread, where job_ is set and
                        // cleared, and drops a step whose job is no longer the current one.
                        if (job == job_) progress_->setValue(step);
                    },
                    Qt::QueuedConnection);
            }
            return !job->stop.load();
        };
        std::function<void()> result;
        // An exception leaving the thread's function would end the program, so whatever the work
        // throws is packed into the result. end_work then rethrows it inside run_guarded, unless
        // the job was stopped.
        try {
            result = work(progress);
        } catch (...) {
            // Shown as any handler's error, on the window's thread.
            result = [error = std::current_exception()] { std::rethrow_exception(error); };
        }
        // The call has to be queued to the window's thread: end_work joins the worker, and a
        // thread cannot join itself.
        QMetaObject::invokeMethod(
            this, [this, job, result] { end_work(job, result); }, Qt::QueuedConnection);
    });
}

void WaveformWindow::end_work(const std::shared_ptr<Job>& job, const std::function<void()>& result) {
    // Posting this call was the worker's last step, so the join hardly waits. It leaves worker_
    // empty for the next job.
    worker_.join();
    job_.reset();
    // A stop may arrive after the work has finished but before this call is handled. The finished
    // result is then discarded, because the flag alone decides and not how far the work came.
    const bool completed = !job->stop;
    progress_->setValue(0);
    status_->setText(completed ? QString() : QStringLiteral("Abgebrochen."));
    set_controls_busy(false);
    // The controls are already enabled when the result runs, since it may open a message box. An
    // empty result means that there is nothing to show, and the window keeps its former trace and
    // series.
    if (completed && result) run_guarded(result);
    // set_controls_busy judged by the series from before the result, which may have replaced or
    // removed it.
    export_button_->setEnabled(series_ != nullptr);
    if (work_ended) work_ended(completed);
    // The waiting loop is left last, so wait_for_work returns after the result has been shown and
    // work_ended has been called.
    if (waiting_ != nullptr) waiting_->quit();
}

// This only asks for the stop. The window stays busy until the worker notices the flag and
// end_work arrives, which then replaces the status text.
void WaveformWindow::stop() {
    if (!job_) return;
    job_->stop = true;
    status_->setText(QStringLiteral("Wird abgebrochen ..."));
    stop_button_->setEnabled(false);
}

// Waits in an event loop of its own and not by joining the thread, because end_work comes as a
// queued event of this thread and would not be handled while it blocks. The loop lives on this
// stack frame, so waiting_ must be put back before returning.
void WaveformWindow::wait_for_work() {
    if (!busy()) return;
    QEventLoop loop;
    QEventLoop* outer = waiting_;
    waiting_ = &loop;
    loop.exec();
    waiting_ = outer;
}

// ---- what is asked ----------------------------------------------------------------------------

std::optional<waveform::ReadOptions> WaveformWindow::read_options() {
    waveform::ReadOptions options;
    options.time_column = time_column_->value();
    options.value_column = value_column_->value();
    options.channel = channel_->value();
    if (!rate_->text().trimmed().isEmpty()) {
        const std::optional<double> rate = number_in(rate_->text());
        if (!rate || !(*rate > 0)) {
            MessageDlg("Die Abtastrate " + in_quotes(rate_->text().trimmed().toStdString()) + " ist keine Zahl über 0.",
                       TMsgDlgType::mtError);
            return std::nullopt;
        }
        options.rate = *rate;
    }
    return options;
}

// For the whole data the fields for T and t0 are not even looked at, so leftover text in them
// raises no error. As in read_options, no value means that the message has been shown.
std::optional<waveform::PeriodChoice> WaveformWindow::period_choice() {
    waveform::PeriodChoice choice;
    if (whole_->isChecked()) return choice;
    choice.kind = window_->isChecked() ? waveform::PeriodChoice::Kind::Window : waveform::PeriodChoice::Kind::Last;
    const bool frequency = period_unit_->currentIndex() == 1;
    const std::optional<double> value = number_in(period_value_->text());
    if (!value || !(*value > 0)) {
        MessageDlg(std::string(frequency ? "Die Frequenz f " : "Die Periode T ") +
                       in_quotes(period_value_->text().trimmed().toStdString()) + " ist keine Zahl über 0.",
                   TMsgDlgType::mtError);
        return std::nullopt;
    }
    // The rest of the program works with T alone, so a frequency is converted here: f = 50 Hz
    // becomes T = 0.02 s. The check above has ruled out a division by zero.
    choice.T = frequency ? 1 / *value : *value;
    // An empty field leaves choice.t0 at its default. A typed t0 may be zero or negative, unlike
    // T, and for the last period the field is ignored.
    if (choice.kind == waveform::PeriodChoice::Kind::Window && !start_->text().trimmed().isEmpty()) {
        const std::optional<double> t0 = number_in(start_->text());
        if (!t0) {
            MessageDlg("Der Anfang t0 " + in_quotes(start_->text().trimmed().toStdString()) + " ist keine Zahl.",
                       TMsgDlgType::mtError);
            return std::nullopt;
        }
        choice.t0 = *t0;
    }
    return choice;
}

// ---- reading and computing --------------------------------------------------------------------

void WaveformWindow::ask_and_open() {
    const std::optional<std::string> path =
        ask_file_name({FileDialogKind::Open, "Messkurve öffnen", waveform_file_filter, "", folder_, ""});
    if (path) open_file(*path);
}

void WaveformWindow::open_file(const std::string& path) {
    if (busy()) return;
    // The widgets are read here because the worker must not touch them. Both functions run before
    // the test, so a wrong rate and a wrong period are both reported in one attempt.
    const std::optional<waveform::ReadOptions> options = read_options();
    const std::optional<waveform::PeriodChoice> choice = period_choice();
    if (!options || !choice) return;
    // The folder is remembered before the reading, so the next dialog starts there even if this
    // file turns out to be unreadable. decodeName and encodeName convert between the bytes of the
    // path and Qt's strings.
    folder_ =
        QFile::encodeName(QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).absolutePath()).toStdString();
    const int N = harmonics_->value();
    start_work(QStringLiteral("Die Datei wird gelesen ..."), [this, path, options = *options, choice = *choice,
                                                              N](const waveform::Progress& progress) {
        // Reading is the first half of the bar, computing the second.
        const waveform::Progress reading = [&progress](double done) { return progress(done / 2); };
        // Half of the computing gives 0.5 + 0.25 = 0.75, step 750 of the bar. Both wrappers pass
        // the answer of progress back, so a stop reaches either half.
        const waveform::Progress computing = [&progress](double done) { return progress(0.5 + done / 2); };
        waveform::ReadResult read = waveform::read_file(path, options, reading);
        // A fault in reading leads to a message alone; the trace and the series shown before stay
        // in place.
        if (read.fault)
            return std::function<void()>([fault = *read.fault] { MessageDlg(fault.message(), TMsgDlgType::mtError); });
        if (!read.trace) return std::function<void()>();
        auto trace = std::make_shared<const waveform::Trace>(std::move(*read.trace));
        waveform::Period period;
        // A period that does not fit the data does not discard the file. The trace is still shown,
        // without a series, and the user can correct the period and compute without reading again.
        std::optional<waveform::Fault> fault = waveform::resolve_period(*trace, choice, path, period);
        std::shared_ptr<const waveform::Series> series;
        if (!fault) {
            std::optional<waveform::Series> computed = waveform::compute_series(*trace, period, N, computing);
            if (!computed) return std::function<void()>();
            series = std::make_shared<const waveform::Series>(std::move(*computed));
        }
        // The order matters: show_trace clears the period mark in the drawing, and show_series
        // sets it again. The message comes last, so the new trace is already in place when the box
        // opens.
        return std::function<void()>([this, path, trace, series, fault] {
            show_trace(path, trace);
            show_series(series);
            if (fault) MessageDlg(fault->message(), TMsgDlgType::mtError);
        });
    });
}

// file_ is set in show_trace, so this reads the file on show and not one whose reading failed.
void WaveformWindow::read_again() {
    if (file_.empty() || busy()) return;
    open_file(file_);
}

void WaveformWindow::compute() {
    if (busy()) return;
    if (!trace_) {
        MessageDlg("Es ist noch keine Messkurve geladen.\rBitte zuerst „Datei öffnen ...“ wählen.",
                   TMsgDlgType::mtInformation);
        return;
    }
    const std::optional<waveform::PeriodChoice> choice = period_choice();
    if (!choice) return;
    waveform::Period period;
    // The period is resolved before any thread starts, so a fault appears at once and the former
    // series stays on show.
    if (const std::optional<waveform::Fault> fault = waveform::resolve_period(*trace_, *choice, file_, period)) {
        MessageDlg(fault->message(), TMsgDlgType::mtError);
        return;
    }
    const int N = harmonics_->value();
    // The worker gets its own shared_ptr to the trace, which keeps the data alive independently of
    // trace_. The order N is likewise copied, since the spin box belongs to the window's thread.
    start_work(QStringLiteral("Die Reihe wird berechnet ..."),
               [this, trace = trace_, period, N](const waveform::Progress& progress) {
                   std::optional<waveform::Series> computed = waveform::compute_series(*trace, period, N, progress);
                   if (!computed) return std::function<void()>();
                   auto series = std::make_shared<const waveform::Series>(std::move(*computed));
                   return std::function<void()>([this, series] { show_series(series); });
               });
}

// ---- what is shown ----------------------------------------------------------------------------

void WaveformWindow::show_trace(const std::string& file, std::shared_ptr<const waveform::Trace> trace) {
    file_ = file;
    trace_ = std::move(trace);
    const std::string name =
        shown_name(QFile::encodeName(QFileInfo(QString::fromStdString(file)).fileName()).toStdString());
    std::string read;
    if (trace_->samples())
        read = std::to_string(trace_->size()) + " Abtastwerte mit " + number_text(trace_->rate, separator_) + " Hz";
    else
        read = std::to_string(trace_->size()) + " Punkte von t = " + number_text(trace_->t.front(), separator_) +
               " s bis " + number_text(trace_->t.back(), separator_) + " s";
    file_label_->setText(QString::fromStdString(in_quotes(name) + ": " + read));
    file_label_->setToolTip(QString::fromStdString(shown_name(file)));
    trace_view_->show_trace(trace_, separator_);
}

// Table, spectrum, period mark, figures and export button are all set from here, so they agree on
// one series. A null series is valid and clears them, as after a file whose period did not fit.
void WaveformWindow::show_series(std::shared_ptr<const waveform::Series> series) {
    series_ = std::move(series);
    table_model_->show_series(series_, separator_);
    spectrum_view_->show_series(series_.get());
    export_button_->setEnabled(series_ != nullptr);
    if (!series_) {
        trace_view_->show_period(std::nullopt);
        result_label_->clear();
        for (QLabel* value : figure_values_) value->clear();
        return;
    }
    trace_view_->show_period(series_->period);
    // Rows and labels are matched by position; the constructor made one label for each row of
    // figure_rows in this order.
    const std::vector<FigureRow> rows = figure_rows(series_->figures);
    for (std::size_t i = 0; i < rows.size(); ++i)
        figure_values_[i]->setText(QString::fromStdString(figure_text(rows[i].value, separator_, rows[i].ratio)));
    const waveform::Period& p = series_->period;
    // The frequency is derived from the length: T = 0.02 s is shown with f = 50 Hz.
    result_label_->setText(QString::fromStdString(
        "Periode ab t0 = " + number_text(p.start, separator_) + " s, T = " + number_text(p.length, separator_) +
        " s (f = " + number_text(1 / p.length, separator_) +
        " Hz), Harmonische bis N = " + std::to_string(series_->order()) +
        (series_->through_fft ? ", über die FFT der Abtastwerte" : ", Stück für Stück in geschlossener Form")));
}

// ---- the export -------------------------------------------------------------------------------

void WaveformWindow::ask_and_export() {
    if (!series_) return;
    const std::optional<std::string> path =
        ask_file_name({FileDialogKind::Save, "Tabelle exportieren", "Tabellen mit Semikolon (*.csv)", "csv", folder_,
                       "harmonische.csv"});
    if (!path) return;
    // Opening and exporting share folder_, so the next dialog of either kind starts where this one
    // ended.
    folder_ =
        QFile::encodeName(QFileInfo(QFile::decodeName(QByteArray::fromStdString(*path))).absolutePath()).toStdString();
    export_table(*path);
}

void WaveformWindow::export_table(const std::string& path) {
    if (!series_) return;
    // The local pointer keeps the coefficients alive until the file is written, even if series_ is
    // replaced meanwhile.
    const std::shared_ptr<const waveform::Series> series = series_;
    ExportOutcome outcome;
    // The lambda fills outcome by reference, so the result is read only after with_export_progress
    // has returned.
    with_export_progress(this, [&](const ExportProgress& progress) {
        outcome = write_coefficient_file(path, series->a, series->b, separator_, progress);
    });
    // A stopped export leaves everything as it was and says nothing: the user stopped it.
    if (outcome.end == ExportEnd::Failed) MessageDlg(message_text(outcome, shown_name(path)), TMsgDlgType::mtError);
}
