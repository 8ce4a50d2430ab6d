#include "desk/desk.h"

#include "desk/waveform_module.h"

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
