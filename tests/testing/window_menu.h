#pragma once
// The window's context menu as a test sees it: the menu a right click, a key or the Menu key opens,
// read item by item and answered (an item chosen, or none) by a DialogAnswers, so the test never
// waits for the menu to come.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

#include "app/form.h"
#include "testing/dialog_answers.h"

// A menu that was shown: its items as the user reads them.
struct ShownMenu {
    bool shown = false;
    std::vector<std::string> items;  // "-" for a separator
    std::vector<std::string> keys;   // the shortcut shown beside each item
    std::vector<bool> enabled;

    bool is_windows() const { return has("Punkte laden ..."); }
    bool has(const std::string& item) const { return index_of(item) < items.size(); }
    std::size_t index_of(const std::string& item) const {
        return static_cast<std::size_t>(std::find(items.begin(), items.end(), item) - items.begin());
    }
};

// Runs deliver, which makes the window open a menu, and reads that menu; choose names an item to
// choose (after the menu closed, as a click on it does). A window other than a menu goes to
// other, when given (the dialog of a chosen item).
inline ShownMenu menu_opened_by(const std::function<void()>& deliver, const std::string& choose = "",
                                const DialogAnswers::Answer& other = {}) {
    ShownMenu m;
    const DialogAnswers answers([&m, &choose, &other](QWidget* window) {
        auto* menu = qobject_cast<QMenu*>(window);
        if (menu == nullptr) return other && other(window);
        m.shown = true;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            const std::string text = a->isSeparator() ? "-" : a->text().remove('&').section('\t', 0, 0).toStdString();
            m.items.push_back(text);
            m.keys.push_back(a->shortcut().toString(QKeySequence::PortableText).toStdString());
            m.enabled.push_back(a->isEnabled());
            if (text == choose) chosen = a;
        }
        menu->close();
        if (chosen != nullptr) chosen->trigger();
        return true;
    });
    deliver();
    QApplication::processEvents();
    return m;
}

// A right click at a point of the window, delivered to the widget there as the window system
// would (a list's text area, a radio group's item).
inline ShownMenu right_click(TForm1& form, QPoint at, const std::string& choose = "",
                             const DialogAnswers::Answer& other = {}) {
    return menu_opened_by(
        [&form, at] {
            QWidget* target = form.childAt(at);
            if (target == nullptr) target = &form;
            const QPoint local = target->mapFrom(&form, at);
            QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
            QApplication::sendEvent(target, &event);
        },
        choose, other);
}
