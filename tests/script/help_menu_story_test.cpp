// The window's menu from anywhere (a right click on the hint boxes, the Menu key and Shift+F10
// wherever the focus is), its items that need results greyed until a computation, and the buttons'
// tooltips.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <QTest>

#include "app/form.h"
#include "desk/actions.h"
#include "result_stories.h"
#include "testing/script_session.h"
#include "testing/window_menu.h"

namespace {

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
