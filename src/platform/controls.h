#pragma once
// The desktop components the window is built from, over Qt Widgets: TEdit, TMemo, TRadioGroup,
// TButton, TLabel, TPanel, and TFocusOrder, which owns the focus.
//
// Focus. An entry field is "left" (its OnExit runs) only when the focus moves to another control
// of the window by Tab, Enter, a mouse click or a program focus move - never because a message box
// opens or another window is activated. The controls take no focus from Qt on a click: the
// window's event filter asks TFocusOrder to move the focus first, and the click goes on only when
// the focus arrived. While OnExit runs, a SetFocus on the field being left keeps the focus there
// (a rejected entry), and no other field is left on the way.
#include <functional>
#include <string>
#include <vector>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/canvas.h"

class TFocusOrder;

// Places a widget at its client pixels and gives it its object name.
void place(QWidget* widget, const char* name, int left, int top, int width, int height);
// A font of a face and character height in pixels.
QFont pixel_font(const char* family, int pixel_height);
std::string to_std(const QString& s);
QString to_q(const std::string& s);

class TEdit : public QLineEdit {
public:
    TEdit(QWidget* parent, TFocusOrder& focus);

    std::string Text() const { return to_std(text()); }
    void SetText(const std::string& s) { setText(to_q(s)); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    // A program focus move to this field (during its own OnExit: keep the focus here).
    void SetFocus();

    std::function<void(TEdit&)> OnClick;
    std::function<void(TEdit&)> OnExit;
    std::function<void(TEdit&, char& key)> OnKeyPress;  // key 13 for Enter; set 0 to discard

    // The key handling of a typed character, as a key press would run it (used by the driver).
    void press_key(char key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TFocusOrder& focus_;
};

class TMemo : public QPlainTextEdit {
public:
    TMemo(QWidget* parent, bool word_wrap, bool read_only);

    void Clear();
    void SetLine0(const std::string& line);  // Lines[0] := line (appends when empty)
    void AddLine(const std::string& line);
    void SetLines(const std::vector<std::string>& lines);
    std::vector<std::string> Lines() const;
    void SetColor(TColor color);
    TColor Color() const { return color_; }

private:
    void render();
    std::vector<std::string> lines_;
    TColor color_ = clWhite;
    bool updating_ = false;
};

class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(QWidget* parent, const std::string& caption, const std::vector<std::string>& items,
                const QFont& font);

    int ItemIndex() const { return index_; }
    void SetItemIndex(int index);  // no OnClick
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    int count() const { return static_cast<int>(buttons_.size()); }
    // A click on item i: the index changes and OnClick runs (nothing when i is already chosen).
    void click_item(int index);

    std::function<void()> OnClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The arrow keys choose the next or previous item, as in a classic radio group.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layout_items();
    std::vector<QRadioButton*> buttons_;
    int index_ = 0;
};

class TButton : public QPushButton {
public:
    TButton(QWidget* parent, const std::string& caption);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    void click_now();  // runs OnClick guarded
    std::function<void()> OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;  // Enter presses a focused button
};

class TLabel : public QLabel {
public:
    TLabel(QWidget* parent, const std::string& caption);
};

class TPanel : public QWidget {
public:
    TPanel(QWidget* parent, TColor color);
};

class TFocusOrder : public QObject {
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
    void request_focus(TEdit* edit);
    // Gives the real widget the focus again (after a message box took it).
    void sync_widget_focus();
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
