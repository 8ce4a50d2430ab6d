#pragma once
// The desktop components the window is built from, over Qt Widgets: TEdit, TMemo, TRadioGroup,
// TButton, TLabel, TPanel. The controls take no focus from Qt on a click: the focus order
// (platform/focus_order.h) moves it first.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/canvas.h"

class TEdit;

// The owner of the window's focus (TFocusOrder, platform/focus_order.h) as a field sees it: while
// the field's OnExit runs, the field may ask to keep the focus.
class FocusKeeper {
public:
    virtual void request_focus(TEdit* edit) = 0;

protected:
    ~FocusKeeper() = default;
};

// Places a widget at its client pixels and gives it its object name.
void place(QWidget* widget, const char* name, int left, int top, int width, int height);
// A font of a face and character height in pixels.
QFont pixel_font(const char* family, int pixel_height);
std::string to_std(const QString& s);
QString to_q(const std::string& s);

class TEdit : public QLineEdit {
public:
    TEdit(QWidget* parent, FocusKeeper& focus);

    std::string Text() const { return to_std(text()); }
    // The program writes the field: the text of a stored value, or of the cleared table. What the
    // user types goes through QLineEdit's own editing and is no such text until it is accepted.
    void SetText(const std::string& s);
    // The text the program last wrote into the field: the last accepted text, which Esc gives back.
    const std::string& AcceptedText() const { return accepted_text_; }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    // A program focus move to this field (during its own OnExit: keep the focus here).
    void SetFocus();

    std::function<void(TEdit&)> OnClick;
    std::function<void(TEdit&)> OnExit;
    std::function<void(TEdit&, char& key)> OnKeyPress;  // key 13 for Enter; set 0 to discard

    // The key handling of a typed character, as a key press would run it (used by the driver).
    void press_key(char key);

    // Keys the window acts on while the field has the focus (its shortcuts: undo, redo, paste of
    // rows, Esc): the field's own handling of them (QLineEdit's undo, redo, paste) never runs.
    void LeaveKeysToWindow(std::vector<QKeySequence> keys) { window_keys_ = std::move(keys); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Files dragged over a field are the window's to open; the field takes only text.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool is_window_key(const QKeyEvent* event) const;
    FocusKeeper& focus_;
    std::string accepted_text_;
    std::vector<QKeySequence> window_keys_;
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

// A radio group drawn like the classic control: the caption sits on the frame line, and the items
// share the height below the caption evenly. A click anywhere on an item's row, across the
// group's width, chooses that item.
class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(QWidget* parent, const std::string& caption, const std::vector<std::string>& items, const QFont& font);

    int ItemIndex() const { return index_; }
    void SetItemIndex(int index);  // no OnClick
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    int count() const { return static_cast<int>(buttons_.size()); }
    // A click on item i: the index changes and OnClick runs (nothing when i is already chosen).
    void click_item(int index);

    // The height of the caption line (the frame line runs through its middle) and the row of
    // item i in the group's pixels.
    int caption_height() const;
    QRect item_rect(int index) const;
    // The item whose row holds a point of the group, or -1 (caption, bottom margin, outside).
    int item_at(QPoint pos) const;

    std::function<void()> OnClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A click in the group's margin beside an item chooses it too.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The arrow keys choose the next or previous item, as in a classic radio group.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layout_items();
    std::vector<QRadioButton*> buttons_;
    int index_ = 0;
    int pressed_item_ = -1;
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
