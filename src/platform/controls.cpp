#include "platform/controls.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>

#include "platform/dialogs.h"

std::string to_std(const QString& s) { return s.toStdString(); }
QString to_q(const std::string& s) { return QString::fromStdString(s); }

void place(QWidget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
}

QFont pixel_font(const char* family, int pixel_height) {
    QFont font(family);
    font.setPixelSize(pixel_height);
    return font;
}

namespace {
QColor qcolor(TColor c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
}  // namespace

// ---- TEdit ----------------------------------------------------------------------------------

TEdit::TEdit(QWidget* parent, FocusKeeper& focus) : QLineEdit(parent), focus_(focus) {
    setFocusPolicy(Qt::TabFocus);  // a click focuses through TFocusOrder, not through Qt
}

void TEdit::SetText(const std::string& s) {
    accepted_text_ = s;
    setText(to_q(s));
}

void TEdit::SetFocus() { focus_.request_focus(this); }

bool TEdit::is_window_key(const QKeyEvent* event) const {
    const QKeySequence pressed(event->keyCombination());
    for (const QKeySequence& key : window_keys_)
        if (key == pressed) return true;
    return false;
}

bool TEdit::event(QEvent* event) {
    // Qt asks the focused widget first whether it takes a key that is also a shortcut; QLineEdit
    // says yes to its undo, redo and paste. For the window's keys the field says no, and the
    // window's shortcut acts.
    if (event->type() == QEvent::ShortcutOverride && is_window_key(static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void TEdit::press_key(char key) {
    if (!OnKeyPress) return;
    run_guarded([&] { OnKeyPress(*this, key); });
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (is_window_key(event)) {
        event->ignore();  // the window's key, even where no shortcut took it
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (OnKeyPress && (enter || event->text().size() == 1)) {
        char key = enter ? '\r' : static_cast<char>(event->text().at(0).toLatin1());
        const bool ascii = enter || event->text().at(0).unicode() < 128;
        if (ascii) {
            run_guarded([&] { OnKeyPress(*this, key); });
            if (key == 0) return;  // the handler discarded the key
        }
    }
    if (enter) return;  // a single-line field has no use for Enter
    QLineEdit::keyPressEvent(event);
}

void TEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData() != nullptr && event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        run_guarded([&] { OnClick(*this); });
}

// ---- TMemo ----------------------------------------------------------------------------------

TMemo::TMemo(QWidget* parent, bool word_wrap, bool read_only) : QPlainTextEdit(parent) {
    setFocusPolicy(Qt::TabFocus);
    setTabChangesFocus(true);
    setReadOnly(read_only);
    setLineWrapMode(word_wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(1);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (updating_) return;
        // The lists are not read-only: what the user types there becomes the memo's lines.
        const QString text = toPlainText();
        lines_.clear();
        if (!text.isEmpty())
            for (const QString& line : text.split(QChar('\n'))) lines_.push_back(to_std(line));
    });
}

void TMemo::render() {
    updating_ = true;
    QString text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += QChar('\n');
        text += to_q(lines_[i]);
    }
    setPlainText(text);
    verticalScrollBar()->setValue(0);
    updating_ = false;
}

void TMemo::Clear() {
    lines_.clear();
    render();
}

void TMemo::SetLine0(const std::string& line) {
    if (lines_.empty())
        lines_.push_back(line);
    else
        lines_[0] = line;
    render();
}

void TMemo::AddLine(const std::string& line) {
    lines_.push_back(line);
    render();
}

void TMemo::SetLines(const std::vector<std::string>& lines) {
    lines_ = lines;
    render();
}

std::vector<std::string> TMemo::Lines() const { return lines_; }

void TMemo::SetColor(TColor color) {
    color_ = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, qcolor(color));
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
}

// ---- TRadioGroup ----------------------------------------------------------------------------

namespace {

// The style of the items: the application's, with the classic circle of 13 pixels, so that the
// circle stays whole in a row of 13 pixels (the nine items of the symmetry choice).
class TRadioItemStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight) return 13;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// One style for every item, made with the first and gone with the application.
QStyle* radio_item_style() {
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = new TRadioItemStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}

// An item of a radio group: its whole row is the place to click, not only the circle and text.
class TRadioItem : public QRadioButton {
public:
    TRadioItem(const QString& text, QWidget* parent) : QRadioButton(text, parent) { setStyle(radio_item_style()); }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

TRadioGroup::TRadioGroup(QWidget* parent, const std::string& caption, const std::vector<std::string>& items,
                         const QFont& font)
    : QGroupBox(to_q(caption), parent) {
    setFont(font);
    setFocusPolicy(Qt::NoFocus);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* button = new TRadioItem(to_q(items[i]), this);
        button->setFocusPolicy(Qt::TabFocus);
        button->setFont(font);
        const int index = static_cast<int>(i);
        connect(button, &QRadioButton::clicked, this, [this, index] { click_item(index); });
        button->installEventFilter(this);
        buttons_.push_back(button);
    }
    SetItemIndex(0);
    layout_items();
}

void TRadioGroup::SetItemIndex(int index) {
    if (index < 0 || index >= count()) return;
    index_ = index;
    const QSignalBlocker block(this);
    buttons_[static_cast<std::size_t>(index)]->setChecked(true);
}

void TRadioGroup::click_item(int index) {
    if (index < 0 || index >= count() || !isEnabled()) return;
    QRadioButton* button = buttons_[static_cast<std::size_t>(index)];
    button->setChecked(true);
    // While the group has the focus, the focus goes with the chosen item.
    for (QRadioButton* b : buttons_)
        if (b != button && b->hasFocus()) button->setFocus(Qt::OtherFocusReason);
    if (index == index_) return;  // choosing the chosen item changes nothing
    index_ = index;
    if (OnClick) run_guarded(OnClick);
}

bool TRadioGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int step = (key == Qt::Key_Down || key == Qt::Key_Right) ? 1
                         : (key == Qt::Key_Up || key == Qt::Key_Left)  ? -1
                                                                       : 0;
        if (step != 0) {
            const int next = ((index_ + step) % count() + count()) % count();
            buttons_[static_cast<std::size_t>(next)]->setFocus(Qt::TabFocusReason);
            click_item(next);
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    layout_items();
}

int TRadioGroup::caption_height() const { return fontMetrics().height(); }

QRect TRadioGroup::item_rect(int index) const {
    // The classic arrangement: the caption's height at the top; of the rest, less five pixels for
    // the bottom frame, every item gets the same whole share, and what the division leaves over
    // goes half above the first item. The items stand 8 pixels in from the left frame.
    const int n = count();
    if (n == 0 || index < 0 || index >= n) return {};
    const int rest = std::max(0, height() - caption_height() - 5);
    const int step = rest / n;
    const int top = caption_height() + 1 + (rest % n) / 2;
    return {8, top + index * step, std::max(0, width() - 10), step};
}

int TRadioGroup::item_at(QPoint pos) const {
    if (pos.x() < 0 || pos.x() >= width()) return -1;
    for (int i = 0; i < count(); ++i) {
        const QRect row = item_rect(i);
        if (pos.y() >= row.top() && pos.y() <= row.bottom()) return i;
    }
    return -1;
}

void TRadioGroup::layout_items() {
    for (int i = 0; i < count(); ++i) buttons_[static_cast<std::size_t>(i)]->setGeometry(item_rect(i));
}

void TRadioGroup::paintEvent(QPaintEvent*) {
    // An etched frame whose top line runs through the middle of the caption; the caption is
    // written on the frame with the window's colour behind it, its blanks included.
    QPainter painter(this);
    const int h = caption_height();
    const QRect frame(0, h / 2, width(), height() - h / 2);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -2, -2));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
    if (title().isEmpty()) return;
    const QRect caption(8, 0, fontMetrics().horizontalAdvance(title()), h);
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}

void TRadioGroup::mousePressEvent(QMouseEvent* event) {
    pressed_item_ = event->button() == Qt::LeftButton ? item_at(event->position().toPoint()) : -1;
    QGroupBox::mousePressEvent(event);
}

void TRadioGroup::mouseReleaseEvent(QMouseEvent* event) {
    QGroupBox::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const int item = std::exchange(pressed_item_, -1);
    if (item >= 0 && item == item_at(event->position().toPoint())) click_item(item);
}

// ---- TButton, TLabel, TPanel ----------------------------------------------------------------

TButton::TButton(QWidget* parent, const std::string& caption) : QPushButton(to_q(caption), parent) {
    setFocusPolicy(Qt::TabFocus);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { click_now(); });
}

void TButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click_now();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TButton::click_now() {
    if (!isEnabled()) return;
    if (OnClick) run_guarded(OnClick);
}

TLabel::TLabel(QWidget* parent, const std::string& caption) : QLabel(to_q(caption), parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

TPanel::TPanel(QWidget* parent, TColor color) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qcolor(color));
    setPalette(pal);
    setFocusPolicy(Qt::NoFocus);
}
