// The waveform window as an action of the desk: made at its first use from its module and kept,
// raised by every later one; a file the driver names is read and computed before the driver goes
// on, and reported.
#include "desk/actions.h"
#include "desk/desk.h"
#include "desk/waveform_loader.h"
#include "platform/answers.h"
#include "platform/dialogs.h"

AnalysisWindow* Desk::waveform_window() {
    if (waveform_window_) return waveform_window_.get();
    LoadedWaveformWindow loaded = load_waveform_window(form_.sep);
    if (!loaded.window) {
        MessageDlg("Die Analyse von Messkurven konnte nicht geladen werden.\r" + loaded.failure, TMsgDlgType::mtError);
        return nullptr;
    }
    waveform_window_ = std::move(loaded.window);
    return waveform_window_.get();
}

void Desk::analyze_action(const ActionCall& call) {
    AnalysisWindow* window = waveform_window();
    if (window == nullptr) return;
    window->show();
    window->raise();
    window->activateWindow();
    if (!call.argument) return;
    const std::shared_ptr<const waveform::Series> before = window->series();
    window->open_file(*call.argument);
    if (call.source != ActionSource::Script) return;
    window->wait_for_work();
    const UserAnswers* answers = user_answers();
    if (answers != nullptr && answers->analyzed && window->series() && window->series() != before)
        answers->analyzed(window->file(), *window->trace(), *window->series());
}
