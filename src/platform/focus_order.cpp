/*
 * Moves the keyboard focus among the registered controls and decides whether a mouse click may
 * reach its target. Clicks and Tab keys come in through the application event filter, program
 * moves through request_focus or move_to; apart from focus_first they all end in move_to, which
 * runs the OnExit of the field being left before current_ changes. While that handler runs,
 * leaving_ marks the field and blocks other moves, and keep_focus_ carries its wish to stay.
 * Controls must be added in tab order, and the window installed, before events can be handled.
 */
#include "platform/focus_order.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/controls.h"
#include "platform/dialogs.h"

void TFocusOrder::add(QWidget* control, bool takes_focus) { order_.emplace_back(control, takes_focus); }

void TFocusOrder::install(QWidget* window) {
    window_ = window;
    // Installed on the application, the filter sees the events of child widgets too, such as a
    // radio button inside its group; eventFilter then drops those of other windows.
    qApp->installEventFilter(this);
}

QWidget* TFocusOrder::control_of(QWidget* widget) const {
    for (QWidget* w = widget; w != nullptr && w != window_; w = w->parentWidget())
        for (const auto& [control, takes_focus] : order_)
            if (control == w) return control;
    return nullptr;
}

// An unregistered control gives false. isVisibleTo asks whether the control would show once the
// window does, so the answer is already right before the window is on screen.
bool TFocusOrder::can_focus(QWidget* control) const {
    for (const auto& [c, takes_focus] : order_)
        if (c == control) return takes_focus && control->isEnabled() && control->isVisibleTo(window_);
    return false;
}

void TFocusOrder::give_widget_focus(QWidget* control) {
    if (control == nullptr) return;
    QWidget* target = control;
    // A group hands the focus to its checked button, where the arrow keys work; with none checked
    // the group itself is the target.
    if (auto* group = dynamic_cast<TRadioGroup*>(control)) {
        const auto buttons = group->findChildren<QRadioButton*>();
        for (QRadioButton* b : buttons)
            if (b->isChecked()) target = b;
    }
    target->setFocus(reason_);
    // A field reached by keyboard or program shows its whole text selected, so typing replaces it.
    if (auto* edit = dynamic_cast<TEdit*>(control)) edit->selectAll();
}

void TFocusOrder::request_focus(TEdit* edit) {
    // Only a flag is set here, since move_to is still waiting for OnExit and reads it afterwards.
    // A request for a different field during a leave goes on to move_to and is refused there.
    if (edit != nullptr && edit == leaving_) {
        keep_focus_ = true;  // a rejected entry keeps the focus; nothing else is left
        return;
    }
    move_to(edit);
}

bool TFocusOrder::move_to(QWidget* target) {
    if (target == nullptr) return false;
    // Moving to the current control refreshes its focus without running OnExit.
    if (target == current_) {
        give_widget_focus(target);
        return true;
    }
    if (leaving_ != nullptr) return false;  // no focus move may start inside a leave
    if (auto* edit = dynamic_cast<TEdit*>(current_); edit != nullptr && edit->OnExit) {
        leaving_ = edit;
        keep_focus_ = false;
        // The guard lets no exception out, so leaving_ is always cleared; left set, it would block
        // every later move.
        run_guarded([edit] { edit->OnExit(*edit); });
        leaving_ = nullptr;
        if (keep_focus_) {
            give_widget_focus(edit);
            return false;
        }
    }
    // Asked only after OnExit, which may have enabled or disabled the target. Take the order A, B,
    // C with B a button: leaving A disables B, move_next starts from B and reaches C, and the
    // result is false because the focus is not on B.
    if (!can_focus(target)) {
        // The leave disabled the target (a field left for the computation button): the focus
        // goes on to the next control that can take it.
        current_ = target;
        const bool moved = move_next(true);
        return moved && current_ == target;
    }
    current_ = target;
    give_widget_focus(target);
    return true;
}

bool TFocusOrder::focus_for_click(QWidget* control) {
    if (control == nullptr || !control->isEnabled()) return false;
    if (!can_focus(control)) return true;  // a label or panel takes no focus
    // A box shown during the leave stops the click even when the focus did arrive, so a button is
    // not pressed behind a message.
    const unsigned long boxes = message_boxes_shown();
    const bool moved = move_to(control);
    return moved && current_ == control && message_boxes_shown() == boxes;
}

bool TFocusOrder::move_next(bool forward) {
    const int n = static_cast<int>(order_.size());
    if (n == 0) return false;
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (order_[static_cast<std::size_t>(i)].first == current_) start = i;
    // With no current control the start is chosen so that the first step lands on the first
    // control going forward, or on the last going backward.
    if (start < 0) start = forward ? n - 1 : 0;
    for (int step = 1; step <= n; ++step) {
        // Adding n keeps the index from going negative: with n = 3, start 0 and one step back, -1
        // % 3 is -1, plus 3 gives 2. The last step, n, comes back to the start itself.
        const int i = ((start + (forward ? step : -step)) % n + n) % n;
        QWidget* candidate = order_[static_cast<std::size_t>(i)].first;
        if (can_focus(candidate)) {
            // give_widget_focus reads reason_, so it must stay set throughout move_to, also when a
            // rejected entry takes the focus back. It is reset afterwards so that later clicks and
            // program moves do not count as keyboard moves.
            reason_ = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
            if (window_ != nullptr) window_->setAttribute(Qt::WA_KeyboardFocusChange);
            const bool moved = move_to(candidate);
            reason_ = Qt::OtherFocusReason;
            return moved;
        }
    }
    return false;
}

void TFocusOrder::focus_first() {
    for (const auto& [control, takes_focus] : order_)
        if (can_focus(control)) {
            current_ = control;
            give_widget_focus(control);
            return;
        }
}

bool TFocusOrder::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || window_ == nullptr || widget->window() != window_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        QWidget* control = control_of(widget);
        // A click inside the current control passes straight through; moving the focus again would
        // select the field's whole text.
        if (control == nullptr || !control->isEnabled() || !can_focus(control) || control == current_) break;
        if (!focus_for_click(control)) {
            // The leave kept the focus or showed a box: the click ends here, release included.
            eat_release_ = true;
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (eat_release_) {
            eat_release_ = false;
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Shift+Tab can arrive as Backtab or as Tab with Shift held; both go backward.
            const bool backward = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            move_next(!backward);
            // Swallowed even when nothing moved, because Qt's own tab handling would change the
            // focus without running OnExit.
            return true;
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
