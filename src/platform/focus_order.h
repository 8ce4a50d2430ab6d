#pragma once
// The focus order of the window, which owns the focus.
//
// An entry field is "left" (its OnExit runs) only when the focus moves to another control of the
// window by Tab, Enter, a mouse click or a program focus move - never because a message box opens
// or another window is activated. The controls take no focus from Qt on a click: the window's
// event filter asks TFocusOrder to move the focus first, and the click goes on only when the focus
// arrived. While OnExit runs, a SetFocus on the field being left keeps the focus there (a rejected
// entry), and no other field is left on the way.
#include <utility>
#include <vector>

#include <QObject>
#include <QWidget>

#include "platform/controls.h"

class TFocusOrder : public QObject, public FocusKeeper {
public:
    // Watches the window's mouse presses and Tab keys (an application event filter).
    void install(QWidget* window);

    // The controls in focus order; a control that never takes the focus (a panel) is listed with
    // takes_focus false and always skipped, like a disabled one.
    void add(QWidget* control, bool takes_focus = true);

    QWidget* current() const { return current_; }
    // The registered control a widget belongs to (a radio button belongs to its group), or null.
    QWidget* control_of(QWidget* widget) const;
    bool can_focus(QWidget* control) const;

    // Moves the focus to target. The field being left runs its OnExit first; when that keeps the
    // focus (a rejected entry), the focus stays and the result is false.
    bool move_to(QWidget* target);
    // The focus move of a mouse click on control: true when the click itself may go on, that is
    // the focus arrived there and no message box interrupted the move.
    bool focus_for_click(QWidget* control);
    // Tab, shift+Tab, Enter: the next (previous) control that can take the focus, cyclically.
    bool move_next(bool forward);
    // During an OnExit: the field asks to keep the focus.
    void request_focus(TEdit* edit) override;
    // The first control that can take the focus, without leaving anything (start-up).
    void focus_first();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void give_widget_focus(QWidget* control);
    QWidget* window_ = nullptr;
    // Tab and shift+Tab show where the focus went (the style's focus frame); other moves do not.
    Qt::FocusReason reason_ = Qt::OtherFocusReason;
    bool eat_release_ = false;
    std::vector<std::pair<QWidget*, bool>> order_;
    QWidget* current_ = nullptr;
    TEdit* leaving_ = nullptr;
    bool keep_focus_ = false;
};
