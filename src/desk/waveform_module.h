#pragma once
// The waveform window as the desk sees it. The window, its views, FFTW and libsndfile live in the
// module oberton-waveform.so, loaded at the window's first use (desk/waveform_loader.h), so that
// the calculator starts without them. The module's one entry makes the window.
#include <memory>
#include <string>

#include <QWidget>

namespace waveform {
struct Trace;
struct Series;
}  // namespace waveform

// What the desk calls on the window beyond QWidget (desk/waveform_window.h says what each does).
class AnalysisWindow : public QWidget {
public:
    AnalysisWindow() = default;
    AnalysisWindow(const AnalysisWindow&) = delete;
    AnalysisWindow& operator=(const AnalysisWindow&) = delete;

    virtual void open_file(const std::string& path) = 0;
    virtual void wait_for_work() = 0;
    virtual const std::string& file() const = 0;
    virtual const std::shared_ptr<const waveform::Trace>& trace() const = 0;
    virtual const std::shared_ptr<const waveform::Series>& series() const = 0;
};

// The module's entry: a new window, its numbers with decimal_separator, or nullptr when version is
// not the one the module was built for. The version changes with this class and with what the
// window hands over (waveform/waveform.h).
using WaveformWindowEntry = AnalysisWindow* (*)(int version, char decimal_separator);
inline constexpr const char* waveform_window_entry = "oberton_waveform_window";
inline constexpr int waveform_window_version = 1;
