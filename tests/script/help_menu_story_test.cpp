// The window's menu from anywhere (a right click on the hint boxes, the Menu key and Shift+F10
// wherever the focus is), its items that need results greyed until a computation, the buttons'
// tooltips, the help page made from the action table and the mode table (in its dialog and through
// the driver), and "Über OBERTON".
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTextBrowser>

#include "app/form.h"
#include "desk/actions.h"
#include "desk/help.h"
#include "model/modes.h"
#include "result_stories.h"
#include "testing/script_session.h"
#include "testing/window_menu.h"

namespace {

// The line of the help page that starts with start; "" when there is none.
std::string line_starting(const std::string& page, const std::string& start) {
    for (const std::string& line : text_lines(page))
        if (line.starts_with(start)) return line;
    return "";
}

// ---- the help page ------------------------------------------------------------------------------

// Every row of the action table has its line: its name (the menu text, or for a row reached only
// by its key the help text), each of its keys in German, and how oberton-script asks for it. A row
// added to the table without a name for the help fails here.
TEST(HelpPage, EveryActionWithItsKeysAndItsCommand) {
    const std::string page = help_page_text();
    for (const Action& a : action_table()) {
        const char* name = a.menu_text != nullptr ? a.menu_text : a.help_text;
        SCOPED_TRACE(name != nullptr ? name : a.command != nullptr ? a.command : "a row without a name");
        ASSERT_NE(name, nullptr) << "a row with neither a menu text nor a help text";
        const std::string line = line_starting(page, "  " + std::string(name) + " – ");
        ASSERT_NE(line, "") << "no line of the help page for the row";
        for (const char* key : a.keys) EXPECT_NE(line.find(german_key_text(key)), std::string::npos) << key;
        if (a.keys.empty()) {
            EXPECT_NE(line.find("Taste: keine"), std::string::npos) << line;
        }
        const auto script = line.find("Skript: ");
        ASSERT_NE(script, std::string::npos) << line;
        const std::string asked = line.substr(script + 8, line.find(" –", script) - script - 8);
        if (a.command != nullptr) {
            EXPECT_TRUE(asked.starts_with(a.command)) << asked;
        } else if (!a.keys.empty()) {
            // A row without a command of its own is asked for by its key, as the page says.
            std::ostringstream out;
            ScriptSession session(out);
            EXPECT_TRUE(asked.starts_with("key ")) << asked;
            EXPECT_NO_THROW(session.run_line(asked)) << asked;
        }
    }
}

// The nine symmetries by their items, each with the part of the period entered under it and the
// terms it keeps, and the rule for the end of the period the check applies.
TEST(HelpPage, TheNineSymmetriesAndTheEndOfThePeriod) {
    const std::string page = help_page_text();
    const char* const entered[mode_count] = {"1", "0.5", "0.25", "0.25", "0.5", "0.25", "0.25", "0.5", "0.5"};
    for (int m = 0; m < mode_count; ++m) {
        SCOPED_TRACE(m);
        const std::string line = line_starting(page, "  " + std::to_string(m) + "  " + mode_info(m).item + " – ");
        ASSERT_NE(line, "");
        EXPECT_NE(line.find("0 <= t/T <= " + std::string(entered[m]) + " "), std::string::npos) << line;
    }
    EXPECT_NE(
        line_starting(page, "  3  ger. Fkt. und ung. HP-Symm. – ").find("a_n: nur ungerade n, Sinusglieder b_n: keine"),
        std::string::npos);
    EXPECT_NE(page.find("U(t/T = 1) = U(t/T = 0)"), std::string::npos);
    EXPECT_NE(page.find("mit zwei Punkten bei t/T = 1"), std::string::npos);
}

TEST(HelpPage, KeysByTheirGermanNames) {
    struct Case {
        const char* portable;
        const char* german;
    };
    for (const Case c : {Case{"Ctrl+O", "Strg+O"}, Case{"Ctrl+Shift+C", "Strg+Umschalt+C"},
                         Case{"Shift+Ins", "Umschalt+Einfg"}, Case{"Ctrl++", "Strg++"}, Case{"Ctrl+-", "Strg+-"},
                         Case{"F1", "F1"}, Case{"Esc", "Esc"}, Case{"Shift+F10", "Umschalt+F10"}}) {
        SCOPED_TRACE(c.portable);
        EXPECT_EQ(german_key_text(c.portable), c.german);
    }
}

// "help" and F1 in the driver print the page as one JSON string; "help" takes no argument.
TEST(HelpPage, TheDriverPrintsThePlainText) {
    const ScriptRun run = play("help\nkey f1\n");
    ASSERT_EQ(run.status, 0) << run.error;
    ASSERT_EQ(run.lines.size(), 2u);
    for (const QJsonObject& line : run.lines) EXPECT_EQ(line["help"].toString().toStdString(), help_page_text());
    const ScriptRun wrong = play("help me\n");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.error, "oberton-script: line 1: help takes no argument\n");
}

// F1 in a field opens the page in its dialog "Hilfe"; Esc closes it, and the field has the focus
// again.
TEST(HelpPage, F1ShowsTheDialogAndEscClosesIt) {
    std::ostringstream out;
    ScriptSession session(out);
    session.answers().help = nullptr;  // the dialog itself, as for a user
    TForm1& form = session.form();
    QApplication::setActiveWindow(&form);
    run_lines(session, "click E_U2\n");
    ASSERT_EQ(QApplication::focusWidget(), form.E_U[2]);
    bool shown = false, closed_by_esc = false;
    std::string title, text;
    const DialogAnswers answers([&](QWidget* window) {
        const auto* page = window->findChild<QTextBrowser*>();
        if (page == nullptr) return false;
        shown = true;
        title = window->windowTitle().toStdString();
        text = page->toPlainText().toStdString();
        QTest::keyClick(window->focusWidget() != nullptr ? window->focusWidget() : window, Qt::Key_Escape);
        closed_by_esc = !window->isVisible();
        if (!closed_by_esc) window->close();
        return true;
    });
    QTest::keyClick(form.E_U[2], Qt::Key_F1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(title, "Hilfe");
    EXPECT_EQ(text, help_page_text());
    EXPECT_TRUE(closed_by_esc);
    EXPECT_EQ(form.focusWidget(), form.E_U[2]);
    EXPECT_EQ(form.focus.current(), form.E_U[2]);
    EXPECT_EQ(out.str(), "");
}

// ---- about --------------------------------------------------------------------------------------

TEST(AboutBox, TheVersionOfTheBuildTheLicenceAndTheLibraries) {
    const std::string text = about_page_text();
    for (const std::string& part :
         {std::string("Version: oberton ") + OBERTON_PROJECT_VERSION + "\n", std::string("GPL-3.0-or-later"),
          std::string("GNU General Public License, Version 3 oder später"), "Qt " + std::string(qVersion()),
          std::string("C++-Bibliothek: "), std::string("Compiler: ")}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(text.find("http"), std::string::npos);  // no web address

    // The menu's "Über OBERTON" shows it in its dialog.
    std::ostringstream out;
    ScriptSession session(out);
    std::string title, shown;
    const ShownMenu m = right_click(session.form(), {600, 500}, "Über OBERTON", [&](QWidget* window) {
        const auto* label = window->findChild<QLabel*>();
        if (label == nullptr) return false;
        title = window->windowTitle().toStdString();
        shown = label->text().toStdString();
        window->close();
        return true;
    });
    ASSERT_TRUE(m.has("Über OBERTON"));
    EXPECT_EQ(title, "Über OBERTON");
    EXPECT_EQ(shown, text);
}

// ---- the menu from anywhere -----------------------------------------------------------------------

// A window driven by a session whose output must stay empty: no box on the way.
class WindowMenu : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(out.str(), ""); }
    std::ostringstream out;
    ScriptSession session{out};
    TForm1& form = session.form();
};

// Shift+F10 and the Menu key open the window's menu wherever the focus is, in a field or a
// coefficient list too (whose right click keeps their own menu); nothing is typed, left or shown
// on the way.
// Where the desktop's icon theme has no icon of ours (a run from the build tree), the program
// still has its icon: the copy built in, the very image of the installed one.
TEST(ApplicationIcon, BuiltInWhereTheThemeHasNone) {
    const QStringList paths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths({});
    const QIcon icon = application_icon();
    QIcon::setThemeSearchPaths(paths);
    ASSERT_FALSE(icon.isNull());
    const QImage installed(QStringLiteral(OBERTON_DATA_DIR "/icons/48x48/" OBERTON_APP_ID ".png"));
    ASSERT_FALSE(installed.isNull());
    EXPECT_EQ(icon.pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32),
              installed.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(WindowMenu, ByShiftF10AndTheMenuKeyWhereverTheFocusIs) {
    QApplication::setActiveWindow(&form);
    run_lines(session, square_wave_computed);
    struct Case {
        const char* focus;
        const char* script;  // the driver's lines that put the focus there
    };
    const Case cases[] = {{"a field while typing", "click E_U2\ntype 7\n"},
                          {"a time field", "click E_t3\n"},
                          {"a button", "click Bgraph\nclick Bstart\n"},
                          {"the display choice", "click RGAnzeige 1\n"},
                          {"a coefficient list", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        QApplication::setActiveWindow(&form);  // as the window is again once a menu closed
        run_lines(session, c.script);
        if (std::string(c.focus) == "a coefficient list") form.Mkoeff2->setFocus(Qt::OtherFocusReason);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_EQ(focused->window(), &form);
        const std::string dump_before = session.dump_json();
        const ShownMenu by_shift_f10 =
            menu_opened_by([focused] { QTest::keyClick(focused, Qt::Key_F10, Qt::ShiftModifier); });
        EXPECT_TRUE(by_shift_f10.is_windows());
        // The Menu key reaches the control with the focus as a context menu asked for by the
        // keyboard, at its text cursor.
        const ShownMenu by_menu_key = menu_opened_by([focused] {
            const QPoint at = focused->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at));
            QApplication::sendEvent(focused, &event);
        });
        EXPECT_TRUE(by_menu_key.is_windows());
        EXPECT_EQ(form.focusWidget(), focused);
        EXPECT_EQ(session.dump_json(), dump_before);
    }
}

// The items that need computed coefficients are grey until a computation and again after a change
// of the table; the others stay as they are.
TEST_F(WindowMenu, ResultItemsGreyUntilAComputation) {
    struct Stage {
        const char* name;
        std::string script;
        bool results;
    };
    const Stage stages[] = {
        {"at start", "", false},
        {"graph drawn", type_rows({{"", "1"}, {"0.5", "1"}, {"0.5", "-1"}, {"1", "-1"}, {"1", "1"}}) + "click Bgraph\n",
         false},
        {"computed", "click Bstart\n", true},
        {"a field changed", "click E_U1\ntype 3\nkey tab\n", false},
        {"computed again", "click Bgraph\nclick Bstart\n", true},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        run_lines(session, stage.script);
        const ShownMenu m = right_click(form, {600, 500});
        ASSERT_TRUE(m.is_windows());
        for (const Action& a : action_table()) {
            if (a.menu_text == nullptr || a.available != nullptr) continue;
            SCOPED_TRACE(a.menu_text);
            ASSERT_TRUE(m.has(a.menu_text));
            EXPECT_EQ(m.enabled[m.index_of(a.menu_text)], !a.needs_results || stage.results);
        }
    }
}

// Each button says in German what it does.
TEST_F(WindowMenu, TheButtonsHaveGermanTooltips) {
    struct Case {
        TButton* button;
        const char* says;
    };
    for (const Case c : {Case{form.Bgraph, "zeichnet"}, Case{form.Bstart, "Berechnet"}, Case{form.Bende, "Schließt"}}) {
        SCOPED_TRACE(c.says);
        EXPECT_NE(c.button->toolTip().toStdString().find(c.says), std::string::npos)
            << c.button->toolTip().toStdString();
    }
}

}  // namespace
