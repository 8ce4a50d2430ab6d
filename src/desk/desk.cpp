#include "desk/desk.h"

#include "desk/actions.h"
#include "desk/waveform_window.h"
#include "platform/answers.h"

Desk::Desk(TForm1& form) : form_(form) { form_.set_desk(this); }

Desk::~Desk() { form_.set_desk(nullptr); }

void Desk::table_changed() {
    const Snapshot now = snapshot_of(form_.state, form_.field_texts());
    // last_point is what the last check found: a check that set nothing else changed no table and
    // is no step of its own (and undo discards the check with the results anyway).
    Snapshot before = recorded_;
    before.last_point = now.last_point;
    if (history_.size() == 0 || before != now) {
        history_.record(now);
        recorded_ = now;
    }
    show_document_title();
}

// ---- the waveform window ----------------------------------------------------------------------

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
