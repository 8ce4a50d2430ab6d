#pragma once
// A test's user at the window's dialogs and menus, answering each one when it is shown: no timer
// that polls for a dialog, so an answer never depends on how fast the machine is.
//
// While the object lives, every window of the application that is shown (a dialog, a message box,
// a progress box, a popup menu) is handed to answer once its own event loop runs: the answer is
// queued at the show, and the dialog's exec(), the menu's exec() or a progress box's event
// processing delivers it. answer returns true when it has dealt with the window; a window it does
// not know is a failure of the test and is closed, so that a dialog nobody expected cannot hold
// the test forever.
#include <functional>
#include <optional>
#include <string>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

class DialogAnswers : public QObject {
public:
    using Answer = std::function<bool(QWidget* window)>;

    explicit DialogAnswers(Answer answer) : answer_(std::move(answer)) { qApp->installEventFilter(this); }
    ~DialogAnswers() override { qApp->removeEventFilter(this); }
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    // How many windows were shown, answered or not.
    int shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (window == nullptr || !window->isWindow()) return false;
        if (qobject_cast<QDialog*>(window) == nullptr && qobject_cast<QMenu*>(window) == nullptr) return false;
        ++shown_;
        QPointer<QWidget> shown_window(window);
        QMetaObject::invokeMethod(
            this,
            [this, shown_window] {
                if (shown_window.isNull() || !shown_window->isVisible()) return;
                if (answer_(shown_window)) return;
                ADD_FAILURE() << "a window nobody expected: " << shown_window->metaObject()->className() << " \""
                              << shown_window->windowTitle().toStdString() << "\"";
                if (auto* dialog = qobject_cast<QDialog*>(shown_window.data()))
                    dialog->reject();
                else
                    shown_window->close();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    Answer answer_;
    int shown_ = 0;
};

// A file dialog answered as a user answers it: the file named and the dialog's Open or Save button
// (QFileDialog::accept, which is not public), or Abbrechen when there is no name.
inline void choose_file(QFileDialog* dialog, const std::optional<std::string>& name) {
    if (!name) {
        dialog->reject();
        return;
    }
    dialog->selectFile(QString::fromStdString(*name));
    QMetaObject::invokeMethod(dialog, "accept");
}
