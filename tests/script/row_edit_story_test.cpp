// Rows inserted and deleted at the focused field's row: by the driver's keys, by real key events
// in a field (the plus of the keypad and Ctrl+= too) and by the window's menu; each one step of
// undo, the results discarded, and every refusal a box that changes nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "app/form.h"
#include "model/row_edit.h"
#include "testing/dialog_answers.h"
#include "testing/script_session.h"

namespace {

// Mode, table and field texts: what a row edit changes and undo gives back.
QJsonObject table_part(const QJsonObject& dump) {
    QJsonObject state = dump["state"].toObject();
    state.remove("last_point");
    return QJsonObject{{"state", state}, {"fields", dump["fields"]}};
}

std::vector<std::string> box_texts(const ScriptRun& run) {
    std::vector<std::string> r;
    for (const QJsonObject& b : run.boxes()) r.push_back(b["text"].toString().toStdString());
    return r;
}

// Four points typed and computed, so an edit has results to discard.
const std::string four_points =
    type_rows({{"", "1"}, {"0.25", "2"}, {"0.5", "3"}, {"1", "1"}}) + "click Bgraph\nclick Bstart\n";

// Twelve points: row 11 in use.
std::string twelve_points() {
    std::vector<std::pair<std::string, std::string>> rows{{"", "1"}};
    for (int i = 1; i < point_count; ++i) rows.push_back({std::to_string(i) + "/12", std::to_string(i)});
    return type_rows(rows);
}

struct Point {
    long double t, U;
    const char* t_text;  // the fields' texts
    const char* U_text;
};

TEST(RowStory, InsertAndDeleteAtTheFocusedRow) {
    const Point p0{0, 1, "0.00000", "+1.0000E+000"};
    const Point p1{0.25L, 2, "0.25000", "+2.0000E+000"};
    const Point p2{0.5L, 3, "0.50000", "+3.0000E+000"};
    const Point p3{1, 1, "1.00000", "+1.0000E+000"};
    const Point empty{0, 0, "  0.0", "  0.0"};
    struct Case {
        const char* name;
        std::string before;  // after the four points: where the focus goes, what is typed
        const char* key;
        std::vector<Point> rows;  // rows 0 ... 5 afterwards; empty: the table as before
        std::vector<std::string> boxes;
        const char* focus;  // the focused field afterwards
    };
    const Case cases[] = {
        {"insert at a value's row", "click E_U2\n", "ctrl+plus", {p0, p1, empty, p2, p3, empty}, {}, "E_U2"},
        {"insert at a time's row", "click E_t1\n", "ctrl+plus", {p0, empty, p1, p2, p3, empty}, {}, "E_t1"},
        {"insert at row 0 goes in after it", "click E_U0\n", "ctrl+plus", {p0, empty, p1, p2, p3, empty}, {}, "E_U0"},
        {"insert with Ctrl+=", "click E_U3\n", "ctrl+=", {p0, p1, p2, empty, p3, empty}, {}, "E_U3"},
        {"insert as Qt writes it", "click E_U3\n", "Ctrl++", {p0, p1, p2, empty, p3, empty}, {}, "E_U3"},
        {"insert below the last point", "click E_U4\n", "ctrl+plus", {p0, p1, p2, p3, empty, empty}, {}, "E_U4"},
        {"delete at a value's row", "click E_U1\n", "ctrl+minus", {p0, p2, p3, empty, empty, empty}, {}, "E_U1"},
        {"delete the last point", "click E_t3\n", "ctrl+-", {p0, p1, p2, empty, empty, empty}, {}, "E_t3"},
        {"delete takes what was typed first",
         "click E_U2\ntype 9\n",
         "ctrl+minus",
         {p0, p1, p3, empty, empty, empty},
         {},
         "E_U2"},
        {"insert keeps what was typed in its row",
         "click E_U2\ntype 9\n",
         "ctrl+plus",
         {p0, p1, empty, {0.5L, 9, "0.50000", "+9.0000E+000"}, p3, empty},
         {},
         "E_U2"},
        {"row 0 stays", "click E_U0\n", "ctrl+minus", {}, {message_text(RowEditRefusal::FirstRow)}, "E_U0"},
        {"no field in focus",
         "click Bgraph\n",
         "ctrl+plus",
         {},
         {"Bitte zuerst ein Eingabefeld der Zeile wählen."},
         "Bgraph"},
        {"no field in focus to delete",
         "click Bgraph\n",
         "ctrl+minus",
         {},
         {"Bitte zuerst ein Eingabefeld der Zeile wählen."},
         "Bgraph"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptRun run =
            play(four_points + c.before + "dump\nkey " + c.key + "\ndump\nkey ctrl+z\ndump\nkey ctrl+y\ndump\n");
        ASSERT_EQ(run.status, 0) << run.error;
        EXPECT_EQ(box_texts(run), c.boxes);
        const auto d = run.dumps();
        ASSERT_EQ(d.size(), 4u);
        EXPECT_EQ(focus_of(d[1]), c.focus);
        if (c.rows.empty()) {
            EXPECT_EQ(d[1], d[0]);
            continue;
        }
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            const int row = static_cast<int>(i);
            EXPECT_EQ(dump_value(d[1], "state", "t_T", row), c.rows[i].t);
            EXPECT_EQ(dump_value(d[1], "state", "U_t", row), c.rows[i].U);
            if (i > 0) {
                EXPECT_EQ(field_text(d[1], "E_t" + std::to_string(i)), c.rows[i].t_text);
            }
            EXPECT_EQ(field_text(d[1], "E_U" + std::to_string(i)), c.rows[i].U_text);
        }
        // A change of the table: the results go, nothing to compute before the next check.
        for (const char* list : {"Mkoeff1", "Mkoeff2", "Mkoeff3", "Mkoeff4"})
            EXPECT_TRUE(memo_lines(d[1], list).empty());
        EXPECT_FALSE(button_enabled(d[1], "Bstart"));
        // One step back and forth (a typed text is a step of its own before it; an edit among the
        // empty rows changes no table and is no step).
        if (c.before.find("type") == std::string::npos && table_part(d[1]) != table_part(d[0])) {
            EXPECT_EQ(table_part(d[2]), table_part(d[0]));
        }
        EXPECT_EQ(table_part(d[3]), table_part(d[1]));
    }
}

// A full table takes no row, a rejected typed text neither: each a box, nothing changed.
TEST(RowStory, RefusedInsertsChangeNothing) {
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"twelve points", twelve_points() + "click E_U5\n", {message_text(RowEditRefusal::TableFull)}},
        {"a value in row 11 alone",
         "click E_U11\ntype 3\nkey tab\nclick E_U2\n",
         {message_text(RowEditRefusal::TableFull)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptRun run = play(c.script + "dump\nkey ctrl+plus\ndump\n");
        ASSERT_EQ(run.status, 0) << run.error;
        EXPECT_EQ(box_texts(run), c.boxes);
        const auto d = run.dumps();
        ASSERT_EQ(d.size(), 2u);
        EXPECT_EQ(d[1], d[0]);
    }
    // A text the entry rules reject keeps its field and its box; the rows stay.
    const ScriptRun run = play(four_points + "click E_U1\ntype abc\nkey ctrl+plus\ndump\n");
    ASSERT_EQ(run.status, 0) << run.error;
    ASSERT_EQ(run.boxes().size(), 1u);
    EXPECT_EQ(run.boxes()[0]["type"].toString(), "error");
    EXPECT_EQ(dump_value(run.dump(), "state", "t_T", 2), 0.5L);
    EXPECT_EQ(dump_value(run.dump(), "state", "U_t", 1), 2.0L);
    EXPECT_EQ(focus_of(run.dump()), "E_U1");
}

// Real key events in a field: Ctrl++, the keypad's plus with Ctrl, Ctrl+= and Ctrl+- reach the
// window's rows, not the field's typing.
TEST(RowStory, RealKeysInAField) {
    std::ostringstream out;
    ScriptSession session(out);
    TForm1& form = session.form();
    QApplication::setActiveWindow(&form);
    run_lines(session, type_rows({{"", "1"}, {"0.25", "2"}, {"0.5", "3"}}) + "click E_U1\n");
    TEdit* field = form.E_U[1];
    struct Step {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        long double t1, t2, t3, t4;  // rows 1 ... 4's times afterwards
    };
    const Step steps[] = {
        {"Ctrl++", Qt::Key_Plus, Qt::ControlModifier, 0, 0.25L, 0.5L, 0},
        {"Ctrl+-", Qt::Key_Minus, Qt::ControlModifier, 0.25L, 0.5L, 0, 0},
        {"the keypad's plus", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 0, 0.25L, 0.5L, 0},
        {"the keypad's minus", Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 0.25L, 0.5L, 0, 0},
        {"Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, 0, 0.25L, 0.5L, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        QTest::keyClick(field, s.key, s.modifiers);
        EXPECT_EQ(form.state.t_T[1], s.t1);
        EXPECT_EQ(form.state.t_T[2], s.t2);
        EXPECT_EQ(form.state.t_T[3], s.t3);
        EXPECT_EQ(form.state.t_T[4], s.t4);
        EXPECT_EQ(field->Text(), s.t1 == 0 ? "  0.0" : "+2.0000E+000");
    }
    EXPECT_EQ(out.str(), "");  // no box on the way
}

// The window's menu acts on the row of the field that has the focus.
TEST(RowStory, MenuItemsActOnTheFocusedRow) {
    std::ostringstream out;
    ScriptSession session(out);
    TForm1& form = session.form();
    run_lines(session, type_rows({{"", "1"}, {"0.25", "2"}, {"0.5", "3"}}) + "click E_t2\n");
    const auto choose = [&form](const char* item) {
        const DialogAnswers answers([item](QWidget* window) {
            auto* menu = qobject_cast<QMenu*>(window);
            if (menu == nullptr) return false;
            for (QAction* a : menu->actions())
                if (a->text().remove('&').section('\t', 0, 0) == QString::fromUtf8(item)) a->trigger();
            menu->close();
            return true;
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, {600, 500}, form.mapToGlobal(QPoint(600, 500)));
        QApplication::sendEvent(&form, &event);
        QApplication::processEvents();
    };
    choose("Zeile einfügen");
    EXPECT_EQ(form.state.t_T[2], 0);
    EXPECT_EQ(form.state.t_T[3], 0.5L);
    choose("Zeile löschen");
    choose("Zeile löschen");
    EXPECT_EQ(form.state.t_T[1], 0.25L);
    EXPECT_EQ(form.state.t_T[2], 0);
    EXPECT_EQ(form.state.U_t[2], 0);
    EXPECT_EQ(out.str(), "");
}

}  // namespace
