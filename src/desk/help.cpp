/*
 * Builds the German help and about pages as text and shows each in a modal dialog. The help page
 * is a fixed text around two generated parts, the symmetries read from the mode table and the
 * actions read from action_table(), so a new row in either appears without an edit here. Building
 * the text is kept apart from showing it: the page functions return strings, the dialog functions
 * wrap them in a widget, and show_page runs the dialog. The help text goes to the function in
 * user_answers() instead when one is set. The two Desk handlers at the end start all this, with
 * the form as parent.
 */
#include "desk/help.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QSize>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtGlobal>

#include "app/command_line.h"
#include "desk/actions.h"
#include "desk/desk.h"
#include "desk/result_dialogs.h"
#include "model/modes.h"
#include "platform/answers.h"
#include "runtime/format.h"

namespace {

// The German names of the modifiers and keys the action table uses that the German keyboard
// names otherwise; any other key keeps its portable name (F1, Esc, O).
std::string german_key_name(const std::string& portable) {
    struct Name {
        const char* portable;
        const char* german;
    };
    // The left names must be spelled exactly as QKeySequence's portable text gives them ("PgDown",
    // "Del"), since the lookup compares whole strings; another spelling would silently leave the
    // key untranslated.
    static constexpr Name names[] = {{"Ctrl", "Strg"},      {"Shift", "Umschalt"}, {"Ins", "Einfg"},
                                     {"Del", "Entf"},       {"Menu", "Menü"},      {"PgUp", "Bild auf"},
                                     {"PgDown", "Bild ab"}, {"Space", "Leertaste"}};
    for (const Name& n : names)
        if (portable == n.portable) return n.german;
    return portable;
}

// "Strg+O", or "Strg+Y oder Strg+Umschalt+Z"; "" for none.
std::string keys_text(const Action& action) {
    std::string text;
    // The separator goes in only once text holds something, so one key stands alone and two become
    // "A oder B".
    for (const char* key : action.keys) text += (text.empty() ? "" : " oder ") + german_key_text(key);
    return text;
}

// How oberton-script asks for a row: its command with what it takes, or its first key.
std::string script_text(const Action& action) {
    if (action.command != nullptr) {
        std::string text = action.command;
        // There is no default, so a compiler that warns about unhandled enumerators points here
        // when ActionArgument grows; until it has a case, a new kind shows as the bare command
        // word. An OptionalFile row with the command "save" gives "save [DATEI]".
        switch (action.argument) {
        case ActionArgument::None: break;
        case ActionArgument::File: text += " DATEI"; break;
        case ActionArgument::OptionalFile: text += " [DATEI]"; break;
        case ActionArgument::Order: text += " N"; break;
        case ActionArgument::OptionalOrder: text += " [N]"; break;
        case ActionArgument::FileAndOrder: text += " DATEI [N]"; break;
        case ActionArgument::FileAndNumbers: text += " DATEI.wav [N] [F0] [SEKUNDEN]"; break;
        }
        return text;
    }
    if (action.keys.empty()) return "";
    // Only the first key is named, in lower case as the driver's key command is written in
    // desk/actions.h: "Ctrl+Z" becomes "key ctrl+z".
    return "key " + QString::fromLatin1(action.keys.front()).toLower().toStdString();
}

// The part of the period a mode has the user enter: "0 <= t/T <= 0.5".
std::string entered_part(const ModeInfo& mode) {
    // Five decimals ensure there is a point, so cutting trailing zeros can't reach into the whole
    // number. 0.5 goes from "0.50000" to "0.5"; 1 goes from "1.00000" to "1." and loses the point
    // in the next step.
    std::string limit = Format("%.5f", mode.t_limit, '.');
    limit.erase(limit.find_last_not_of('0') + 1);
    if (limit.back() == '.') limit.pop_back();
    return "0 <= t/T <= " + limit;
}

// The final return is reached only by a value outside the enumerators and leaves the place in the
// line empty.
const char* kept_text(Keep keep) {
    switch (keep) {
    case Keep::All: return "alle";
    case Keep::Even: return "nur gerade n";
    case Keep::Odd: return "nur ungerade n";
    case Keep::None: return "keine";
    }
    return "";
}

std::string actions_part() {
    std::string text =
        "Was das Menü, die Tasten und oberton-script tun\n"
        "Jede Zeile: der Eintrag im Menü, seine Taste, der Befehl von oberton-script.\n";
    for (const Action& a : action_table()) {
        // Rows outside the menu fall back to help_text. Both may be null, and the line then has an
        // empty name, because a std::string must not be made from a null pointer.
        const char* name = a.menu_text != nullptr ? a.menu_text : a.help_text;
        std::string line = "  " + std::string(name != nullptr ? name : "") + " – Taste: ";
        const std::string keys = keys_text(a);
        line += keys.empty() ? "keine" : keys;
        // The remark about the entry field belongs to the key, so a field-only row without keys
        // doesn't get it.
        if (!keys.empty() && a.reach == KeyReach::Field) line += " (in einem Eingabefeld)";
        const std::string script = script_text(a);
        line += " – Skript: " + (script.empty() ? std::string("kein Befehl") : script);
        if (a.needs_results) line += " – braucht berechnete Koeffizienten";
        text += line + "\n";
    }
    return text;
}

std::string symmetries_part() {
    std::string text =
        "Die neun Symmetrien (Erzwungene Symmetrie(n))\n"
        "Mit einer Symmetrie gibt man nur einen Teil der Periode ein; das Programm ergänzt den Rest.\n"
        "Die Wahl einer Symmetrie leert die Tabelle.\n";
    // The index is both the number printed and the one given to mode_info. The loop follows
    // mode_count, but "neun" in the heading is fixed text and has to be changed along with it.
    for (int m = 0; m < mode_count; ++m) {
        const ModeInfo& mode = mode_info(m);
        text += "  " + std::to_string(m) + "  " + mode.item + " – Eingabe " + entered_part(mode) +
                " – Kosinusglieder a_n: " + kept_text(mode.a_kept) + ", Sinusglieder b_n: " + kept_text(mode.b_kept) +
                "\n";
    }
    return text;
}

// A page of text in a modal dialog with its title and a button "Schließen" (Esc closes it too),
// of the size given or the one the page asks for; the focus stays where it was.
void show_page(const char* title, QWidget* page, QSize size, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QString::fromUtf8(title));
    // A default QSize is invalid, so a caller passing {} gets the size the layout works out from
    // the page.
    if (size.isValid()) dialog.resize(size);
    auto* layout = new QVBoxLayout(&dialog);
    // The layout hands the page to the dialog as its child. It is deleted with the dialog when
    // this function returns, so callers create it with new, without a parent, and must not use it
    // afterwards.
    layout->addWidget(page);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // A Close button has the reject role, so clicking it emits rejected and never accepted.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    const KeepFocus keep;
    dialog.exec();
}

}  // namespace

// Turns portable text into German key text with the modifiers in a fixed order, whatever order the
// input had: "Ctrl+Shift+Z" gives "Strg+Umschalt+Z". Text that yields an empty sequence comes back
// unchanged, and of a sequence with several key presses only the first is shown.
std::string german_key_text(const char* portable) {
    const QKeySequence sequence = QKeySequence::fromString(QString::fromLatin1(portable), QKeySequence::PortableText);
    if (sequence.isEmpty()) return portable;
    const QKeyCombination key = sequence[0];
    std::string text;
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    if (modifiers & Qt::ControlModifier) text += german_key_name("Ctrl") + "+";
    if (modifiers & Qt::AltModifier) text += "Alt+";
    if (modifiers & Qt::ShiftModifier) text += german_key_name("Shift") + "+";
    if (modifiers & Qt::MetaModifier) text += "Meta+";
    // The key is converted without its modifiers, which are already in text; otherwise they would
    // appear twice and the name lookup would find no match.
    return text + german_key_name(QKeySequence(key.key()).toString(QKeySequence::PortableText).toStdString());
}

// Limits and keys in the fixed text, such as 12 points, n = 20 and Umschalt+F10, are written out
// by hand. A change to menu_shortcut, for one, has to be repeated here.
std::string help_page_text() {
    std::string text =
        "OBERTON – Hilfe\n"
        "\n"
        "OBERTON berechnet die Fourier-Reihe eines periodischen Signals U(t), das durch bis zu 12 Punkte\n"
        "(t/T, U(t)) gegeben ist, und zeigt die Koeffizienten als Listen und Balkendiagramme.\n"
        "\n"
        "So geht es\n"
        "  1. Eine Symmetrie wählen (sie leert die Tabelle).\n"
        "  2. Die Wertepaare t/T und U(t) nach steigenden Zeiten und ohne Leerzeilen eingeben; der erste\n"
        "     Punkt liegt bei t/T = 0. Tab oder Enter geht zum nächsten Feld, Esc holt den zuletzt\n"
        "     angenommenen Text des Feldes zurück.\n"
        "  3. „Graph von U ( t ) zeichnen“ prüft die Punkte und zeichnet das Signal über die ganze Periode.\n"
        "  4. „Berechnung der F-Koeffizienten“ berechnet die Koeffizienten bis n = 20 und zeigt sie\n"
        "     als Listen und Balkendiagramme, reell oder komplex, wie „Gewünschte Anzeige“ es wählt.\n"
        "\n"
        "Sprünge und das Ende der Periode\n"
        "  Zwei Punkte mit derselben Zeit ergeben einen Sprung: zuerst der Wert links vom Sprung, dann der\n"
        "  Wert rechts davon. Zwei gleiche Wertepaare (gleiche Zeit, gleicher Wert) zählen als eines, das\n"
        "  spätere wird gelöscht.\n"
        "  Die Tabelle braucht einen Punkt am Ende des eingegebenen Teils der Periode (t/T = 1, 0.5 oder\n"
        "  0.25, je nach Symmetrie). Ohne Symmetrie muss der letzte Punkt bei t/T = 1 den Wert des ersten\n"
        "  Punktes haben, U(t/T = 1) = U(t/T = 0), denn das Signal ist periodisch. Ein Sprung am Ende der\n"
        "  Periode wird darum mit zwei Punkten bei t/T = 1 eingegeben: zuerst der Wert vor dem Sprung, zuletzt\n"
        "  der Wert bei t/T = 0. Mit Symmetrie ist der Wert am Ende des Teils frei; die Sprünge, die sich\n"
        "  beim Ergänzen ergeben, zeichnet das Programm selbst.\n"
        "\n" +
        symmetries_part() +
        "\n"
        "Das Menü\n"
        "  Das Menü des Fensters öffnet ein Rechtsklick auf das Fenster (auch auf die Hinweise; die\n"
        "  Eingabefelder und die Koeffizientenlisten haben ihr eigenes Menü), die Menütaste oder\n"
        "  Umschalt+F10, wo auch immer der Fokus steht. Einträge, die berechnete Koeffizienten brauchen,\n"
        "  sind bis zu einer Berechnung grau; ihre Tasten sagen dann, dass noch nichts berechnet ist.\n"
        "\n" +
        actions_part() +
        "\n"
        "Wohin die Punkte und die Ergebnisse gehen\n"
        "  Die Punkttabelle wird als Textdatei (.obt, UTF-8) gespeichert: eine Zeile „Symmetrie;N“, dann\n"
        "  je Punkt eine Zeile „t/T;U(t)“. Geöffnet wird sie mit „Punkte laden ...“, beim Start mit\n"
        "  „oberton DATEI“ oder indem man die Datei auf das Fenster zieht.\n"
        "  Die Ergebnisse stehen im Fenster, bis sich die Tabelle ändert. Die Koeffizienten gehen in die\n"
        "  Zwischenablage (mit Tabulatoren, für eine Tabellenkalkulation) oder in eine Datei mit „;“\n"
        "  zwischen den Feldern; das Fenster geht als PNG-Bild in eine Datei (in oberton-script: shot\n"
        "  DATEI) oder auf einen Drucker bzw. in ein PDF-Dokument.\n";
    return text;
}

QIcon application_icon() {
    // The desktop theme's icon comes first, the built-in resource second. OBERTON_APP_ID must be a
    // string literal, because it is joined into the resource path at compile time.
    return QIcon::fromTheme(QStringLiteral(OBERTON_APP_ID),
                            QIcon(QStringLiteral(":/icons/" OBERTON_APP_ID ".png")));
}

std::string about_page_text() {
    std::string version = version_text(Program::window);
    // The page adds its own line end after the version. A text of nothing but line ends becomes
    // empty, since npos + 1 is 0.
    version.erase(version.find_last_not_of('\n') + 1);
    // Clang is tested first because it defines __GNUC__ as well and would otherwise be reported as
    // GCC.
    std::string compiler =
#if defined(__clang__)
        "Clang " __clang_version__;
#elif defined(__GNUC__)
        "GCC " __VERSION__;
#else
        "unbekannt";
#endif
    std::string library =
#if defined(_LIBCPP_VERSION)
        "libc++ " + std::to_string(_LIBCPP_VERSION);
#elif defined(__GLIBCXX__)
        "libstdc++ " + std::to_string(_GLIBCXX_RELEASE) + " (" + std::to_string(__GLIBCXX__) + ")";
#else
        "unbekannt";
#endif
    // qVersion() is the Qt library running now, QT_VERSION_STR the one compiled against; the two
    // differ when the shared library has been replaced.
    return "OBERTON – Fourier-Reihen periodischer Signale\n"
           "Version: " +
           version +
           "\n"
           "\n"
           "OBERTON ist freie Software unter der GNU General Public License, Version 3 oder später\n"
           "(GPL-3.0-or-later). Es wird ohne jede Gewährleistung weitergegeben, soweit das Gesetz es zulässt.\n"
           "\n"
           "Bibliotheken:\n"
           "  Qt " +
           std::string(qVersion()) + " (gebaut mit Qt " QT_VERSION_STR ")\n" + "  C++-Bibliothek: " + library + "\n" +
           "  Compiler: " + compiler + "\n";
}

void show_help_dialog(QWidget* parent) {
    const std::string text = help_page_text();
    // Returning here keeps the modal dialog from opening, so the caller isn't held until someone
    // closes it.
    if (const UserAnswers* answers = user_answers(); answers != nullptr && answers->help) {
        answers->help(text);
        return;
    }
    auto* page = new QTextBrowser;
    // Plain text keeps the line breaks and the indentation of the page, and "<=" isn't taken for
    // markup.
    page->setPlainText(QString::fromStdString(text));
    show_page("Hilfe", page, {920, 600}, parent);
}

void show_about_dialog(QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(about_page_text()));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    show_page("Über OBERTON", label, {}, parent);
}

void Desk::help_action(const ActionCall&) { show_help_dialog(&form_); }

void Desk::about_action(const ActionCall&) { show_about_dialog(&form_); }
