#include "desk/actions.h"

#include <memory>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

#include "desk/desk.h"
#include "drawing/partial_sum.h"
#include "fourier/coefficient_export.h"
#include "fourier/harmonic_levels.h"
#include "platform/dialogs.h"

const std::vector<Action>& action_table() {
    using A = ActionArgument;
    using R = KeyReach;
    // command, argument, menu text, group, keys, reach, needs results, handler, available
    static const std::vector<Action> table = {
        {"load", A::File, "Punkte laden ...", 0, {"Ctrl+O"}, R::Window, false, &Desk::load_action, nullptr},
        {"save", A::OptionalFile, "Punkte speichern", 0, {"Ctrl+S"}, R::Window, false, &Desk::save_action, nullptr},
        // Reached by the driver as "save FILE" (the row above, which takes a file the same way).
        {"save",
         A::File,
         "Punkte speichern unter ...",
         0,
         {"Ctrl+Shift+S"},
         R::Window,
         false,
         &Desk::save_as_action,
         nullptr},
        {nullptr,
         A::None,
         "Punkte einfügen",
         1,
         {"Ctrl+V", "Shift+Ins"},
         R::Field,
         false,
         &Desk::paste_action,
         nullptr},
        {nullptr, A::None, "Rückgängig", 1, {"Ctrl+Z"}, R::Window, false, &Desk::undo_action, &Desk::can_undo},
        {nullptr,
         A::None,
         "Wiederholen",
         1,
         {"Ctrl+Y", "Ctrl+Shift+Z"},
         R::Window,
         false,
         &Desk::redo_action,
         &Desk::can_redo},
        {nullptr,
         A::None,
         nullptr,
         1,
         {"Esc"},
         R::Field,
         false,
         &Desk::escape_action,
         nullptr,
         0,
         0,
         "Eingabe im Feld zurücknehmen (der zuletzt angenommene Text)"},
        // At the row of the focused field; Ctrl+= is Ctrl++ without Shift, and the keypad's plus is
        // taken as the plus.
        {nullptr,
         A::None,
         "Zeile einfügen",
         5,
         {"Ctrl++", "Ctrl+="},
         R::Window,
         false,
         &Desk::insert_row_action,
         nullptr},
        {nullptr, A::None, "Zeile löschen", 5, {"Ctrl+-"}, R::Window, false, &Desk::delete_row_action, nullptr},
        {"copy", A::None, "Koeffizienten kopieren", 2, {"Ctrl+Shift+C"}, R::Window, true, &Desk::copy_action, nullptr},
        {"export",
         A::FileAndOrder,
         "Koeffizienten exportieren ...",
         2,
         {"Ctrl+E"},
         R::Window,
         true,
         &Desk::export_action,
         nullptr,
         default_export_order,
         max_harmonics},
        // The driver's picture of the window is its own command "shot".
        {nullptr, A::None, "Bild speichern ...", 3, {}, R::Window, false, &Desk::picture_action, nullptr},
        {"print", A::File, "Drucken ...", 3, {"Ctrl+P"}, R::Window, false, &Desk::print_action, nullptr},
        {"overlay",
         A::Order,
         "Fourier-Teilsumme zeigen ...",
         4,
         {"F6"},
         R::Window,
         true,
         &Desk::partial_sum_action,
         nullptr,
         0,
         max_partial_sum_order},
        {"figures", A::None, "Kennwerte ...", 4, {"F7"}, R::Window, true, &Desk::figures_action, nullptr},
        {"spectrum",
         A::OptionalOrder,
         "Spektrum in dB ...",
         4,
         {"F8"},
         R::Window,
         true,
         &Desk::spectrum_action,
         nullptr,
         1,
         max_spectrum_order},
        {"sound", A::FileAndNumbers, "Anhören ...", 4, {"F9"}, R::Window, true, &Desk::sound_action, nullptr},
        // A waveform from a file in a window of its own; the driver names the file.
        {"analyze",
         A::File,
         "Messkurve analysieren ...",
         6,
         {"Ctrl+M"},
         R::Window,
         false,
         &Desk::analyze_action,
         nullptr},
        {"help", A::None, "Hilfe", 9, {"F1"}, R::Window, false, &Desk::help_action, nullptr},
        {nullptr, A::None, "Über OBERTON", 9, {}, R::Window, false, &Desk::about_action, nullptr},
    };
    return table;
}

const Action* action_of_command(std::string_view command) {
    for (const Action& a : action_table())
        if (a.command != nullptr && command == a.command) return &a;
    return nullptr;
}

const Action* action_of_key(const QKeySequence& key) {
    if (key.isEmpty()) return nullptr;
    for (const Action& a : action_table())
        for (const char* k : a.keys)
            if (QKeySequence::fromString(QString::fromLatin1(k), QKeySequence::PortableText) == key) return &a;
    return nullptr;
}

std::string needs_results_text() {
    return "Es sind noch keine Fourier-Koeffizienten berechnet.\r"
           "Bitte zuerst „Berechnung der F-Koeffizienten“ drücken.";
}

void run_action(Desk& desk, const Action& action, const ActionCall& call) {
    TForm1& form = desk.form();
    run_guarded([&] {
        if (call.source == ActionSource::Key && action.reach == KeyReach::Field &&
            dynamic_cast<TEdit*>(form.focus.current()) == nullptr)
            return;
        if (action.needs_results && !form.has_results()) {
            MessageDlg(needs_results_text(), TMsgDlgType::mtInformation);
            return;
        }
        (desk.*action.handler)(call);
    });
    form.update();
}

namespace {

// The files opened last, each item its path; greyed while there are none.
void add_recent_files_menu(Desk& desk, QMenu& menu) {
    QMenu* recent = menu.addMenu(QString::fromUtf8(recent_files_menu_text));
    const std::vector<std::string> files = desk.recent_files();
    recent->setEnabled(!files.empty());
    for (const std::string& file : files) {
        // An "&" in a name is shown as itself, not as the mark of a menu key.
        QAction* item = recent->addAction(QString::fromStdString(shown_name(file)).replace('&', "&&"));
        QObject::connect(item, &QAction::triggered, &desk.form(), [&desk, file] {
            // A file that no longer opens gives the load's own box.
            run_guarded([&] { desk.load_points(file); });
            desk.form().update();
        });
    }
}

}  // namespace

QMenu* make_action_menu(Desk& desk) {
    TForm1& form = desk.form();
    auto* menu = new QMenu(&form);
    int group = -1;
    for (const Action& a : action_table()) {
        if (a.menu_text == nullptr) continue;
        if (group >= 0 && a.group != group) menu->addSeparator();
        group = a.group;
        QAction* item = menu->addAction(QString::fromUtf8(a.menu_text));
        if (!a.keys.empty()) {
            item->setShortcut(
                QKeySequence::fromString(QString::fromLatin1(a.keys.front()), QKeySequence::PortableText));
            item->setShortcutContext(Qt::WidgetShortcut);  // shown only: the window's own shortcut acts
        }
        if (a.available != nullptr) item->setEnabled((desk.*a.available)());
        if (a.needs_results && !form.has_results()) item->setEnabled(false);
        const Action* row = &a;
        QObject::connect(item, &QAction::triggered, &form, [&desk, row] { run_action(desk, *row, {}); });
        if (a.handler == &Desk::load_action) add_recent_files_menu(desk, *menu);
    }
    return menu;
}

namespace {

// The first local file of a drag, as bytes of the file system; empty when there is none.
std::string dropped_file(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return QFile::encodeName(url.toLocalFile()).toStdString();
    return {};
}

void show_action_menu(Desk& desk, const QPoint& global_position) {
    std::unique_ptr<QMenu> menu(make_action_menu(desk));
    menu->exec(global_position);
}

// Where a menu asked for by a key opens: at the text cursor of the control with the focus, else
// in its middle; in the middle of the window when no control has it.
QPoint keyboard_menu_position(TForm1& form) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || (focused != &form && !form.isAncestorOf(focused)))
        return form.mapToGlobal(form.rect().center());
    const QRect cursor = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return focused->mapToGlobal(cursor.isValid() ? cursor.center() : focused->rect().center());
}

// The window's context menu and the files dropped on it, watched on the form for the desk (a
// child of the desk: it goes with it). The entry fields and the coefficient lists are watched for
// the menu the keyboard asks for (the Menu key), which is the window's wherever the focus is; a
// right click on them keeps their own menu. A right click on a hint box reaches the box's text
// area, watched too: the window's menu takes the place of the box's own.
class WindowEvents : public QObject {
public:
    explicit WindowEvents(Desk& desk) : QObject(&desk), desk_(desk) {
        TForm1& form = desk_.form();
        form.installEventFilter(this);
        for (TEdit* e : form.E_t) e->installEventFilter(this);
        for (TEdit* e : form.E_U) e->installEventFilter(this);
        for (TMemo* m : form.Mkoeff()) m->installEventFilter(this);
        for (TMemo* hint : {form.MPunkte, form.MSymm}) {
            hint->installEventFilter(this);
            hint->viewport()->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ContextMenu && watched != &desk_.form()) {
            auto* asked = static_cast<QContextMenuEvent*>(event);
            const TForm1& form = desk_.form();
            const bool on_hint = watched == form.MPunkte->viewport() || watched == form.MSymm->viewport();
            if (!on_hint && asked->reason() != QContextMenuEvent::Keyboard) return false;
            show_action_menu(desk_, asked->globalPos());
            return true;
        }
        if (watched != &desk_.form()) return false;
        switch (event->type()) {
        case QEvent::ContextMenu: {
            // A right click outside the fields and lists, or the Menu key where no field or list
            // has the focus.
            show_action_menu(desk_, static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        case QEvent::DragEnter: {
            auto* enter = static_cast<QDragEnterEvent*>(event);
            if (!dropped_file(enter->mimeData()).empty()) enter->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::string path = dropped_file(drop->mimeData());
            if (path.empty()) return true;
            drop->acceptProposedAction();
            // Opened once the drop is over: its boxes must not hold the program the file came from.
            QTimer::singleShot(0, this, [this, path] {
                run_guarded([&] { desk_.load_points(path); });
                desk_.form().update();
            });
            return true;
        }
        default: return false;
        }
    }

private:
    Desk& desk_;
};

}  // namespace

void install_actions(Desk& desk) {
    TForm1& form = desk.form();
    new WindowEvents(desk);
    form.setAcceptDrops(true);
    form.Bgraph->setToolTip(
        QStringLiteral("Prüft die eingegebenen Punkte und zeichnet das Signal U(t) über eine ganze Periode"));
    form.Bstart->setToolTip(
        QStringLiteral("Berechnet die Fourier-Koeffizienten bis n = 20 und zeigt sie als Listen und "
                       "Balkendiagramme"));
    form.Bende->setToolTip(QStringLiteral("Schließt OBERTON (wie Alt+F4)"));
    const QKeySequence menu_key =
        QKeySequence::fromString(QString::fromLatin1(menu_shortcut), QKeySequence::PortableText);
    auto* menu_shortcut_key = new QShortcut(menu_key, &form);
    menu_shortcut_key->setContext(Qt::WindowShortcut);
    QObject::connect(menu_shortcut_key, &QShortcut::activated, &desk,
                     [&desk] { show_action_menu(desk, keyboard_menu_position(desk.form())); });
    std::vector<QKeySequence> keys = {menu_key};
    for (const Action& a : action_table())
        for (const char* k : a.keys) {
            const QKeySequence key = QKeySequence::fromString(QString::fromLatin1(k), QKeySequence::PortableText);
            keys.push_back(key);
            auto* shortcut = new QShortcut(key, &form);
            shortcut->setContext(Qt::WindowShortcut);
            const Action* row = &a;
            QObject::connect(shortcut, &QShortcut::activated, &desk, [&desk, row] {
                ActionCall call;
                call.source = ActionSource::Key;
                run_action(desk, *row, call);
            });
        }
    for (TEdit* e : form.E_t) e->LeaveKeysToWindow(keys);
    for (TEdit* e : form.E_U) e->LeaveKeysToWindow(keys);
}
