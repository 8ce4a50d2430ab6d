// The waveform window as an action of the desk: made at its first use and kept, raised by every
// later one; a file the driver names is read and computed before the driver goes on, and reported.
#include "desk/actions.h"
#include "desk/desk.h"
#include "desk/waveform_window.h"
#include "platform/answers.h"

WaveformWindow& Desk::waveform_window() {
    if (!waveform_window_) waveform_window_ = std::make_unique<WaveformWindow>(form_.sep);
    return *waveform_window_;
}

void Desk::analyze_action(const ActionCall& call) {
    WaveformWindow& window = waveform_window();
    window.show();
    window.raise();
    window.activateWindow();
    if (!call.argument) return;
    const std::shared_ptr<const waveform::Series> before = window.series();
    window.open_file(*call.argument);
    if (call.source != ActionSource::Script) return;
    window.wait_for_work();
    const UserAnswers* answers = user_answers();
    if (answers != nullptr && answers->analyzed && window.series() && window.series() != before)
        answers->analyzed(window.file(), *window.trace(), *window.series());
}
