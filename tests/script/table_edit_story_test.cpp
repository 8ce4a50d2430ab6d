// Editing the point table beyond typing: rows pasted from a spreadsheet, undo and redo of every
// change, Esc in a field, and the window's context menu; through the driver and through real key
// and menu events on the window, which reach the same rows of the action table.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include "app/form.h"
#include "desk/actions.h"
#include "desk/desk.h"
#include "model/paste.h"
#include "platform/dialogs.h"
#include "testing/dialog_answers.h"
#include "testing/script_session.h"
#include "testing/typed_entries.h"
#include "testing/window_menu.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

const std::string example = std::string(OBERTON_EXAMPLES_DIR) + "/square_wave.obt";

std::string box_text(const QJsonObject& box) { return box["text"].toString().toStdString(); }
std::vector<std::string> box_texts(const ScriptRun& run) {
    std::vector<std::string> r;
    for (const QJsonObject& b : run.boxes()) r.push_back(box_text(b));
    return r;
}

// What undo and redo give back: mode, table, the 24 texts and what the window shows of the mode.
// (last_point is the last check's, and undo discards the check.)
QJsonObject table_part(const QJsonObject& dump) {
    QJsonObject state = dump["state"].toObject();
    state.remove("last_point");
    return QJsonObject{{"state", state},
                       {"fields", dump["fields"]},
                       {"RGSymm", dump["radios"].toObject()["RGSymm"]},
                       {"MSymm", dump["memos"].toObject()["MSymm"].toObject()["lines"]}};
}

// The row of the action table with a menu text.
const Action& row_named(const char* menu_text) {
    for (const Action& a : action_table())
        if (a.menu_text != nullptr && std::string(a.menu_text) == menu_text) return a;
    throw std::logic_error(std::string("no row ") + menu_text);
}

// Results gone: lists empty, nothing to compute or to switch.
void expect_no_results(const QJsonObject& d) {
    for (const char* list : {"Mkoeff1", "Mkoeff2", "Mkoeff3", "Mkoeff4"}) EXPECT_TRUE(memo_lines(d, list).empty());
    EXPECT_FALSE(button_enabled(d, "Bstart"));
    EXPECT_FALSE(radio(d, "RGAnzeige")["enabled"].toBool());
}

// ---- paste ----------------------------------------------------------------------------------

// Twelve rows as a spreadsheet in the German locale copies them: commas, a tab between the cells,
// CR LF after each row.
TEST(PasteStory, TwelveRowsFromASpreadsheetInTheGermanLocale) {
    const Rows rows = {{"0", "1,5"},      {"0,0625", "2"},   {"0,125", "-2,25e-3"}, {"0,25", "1/3"},
                       {"0,25", "-1"},    {"0,3", "4,75"},   {"0,4375", "1e-10"},   {"0,5", "0"},
                       {"0,625", "-7,5"}, {"0,75", "2,125"}, {"0,875", "1E+3"},     {"1", "1,5"}};
    std::string block;
    for (const auto& [t, U] : rows) block += t + "\\t" + U + "\r\\n";
    QProcess p;
    start_in_german_locale(p, OBERTON_SCRIPT_BINARY);
    ASSERT_TRUE(p.waitForStarted());
    p.write(QByteArray::fromStdString("clipboard " + block +
                                      "\nclick E_U0\nkey ctrl+v\ndump\nclick Bgraph\ndump\n"
                                      "key ctrl+z\ndump\nkey ctrl+y\ndump\n"));
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const auto lines = parse_json_lines(p.readAllStandardOutput().toStdString());
    ASSERT_EQ(lines.size(), 4u);  // no box: every row taken, the check accepts the table
    const QJsonObject pasted = lines[0]["dump"].toObject();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].first + " " + rows[i].second);
        const auto value = [](std::string text) {
            for (char& c : text)
                if (c == ',') c = '.';
            const auto slash = text.find('/');
            if (slash != std::string::npos)
                return std::strtold(text.substr(0, slash).c_str(), nullptr) /
                       std::strtold(text.substr(slash + 1).c_str(), nullptr);
            return std::strtold(text.c_str(), nullptr);
        };
        EXPECT_EQ(dump_value(pasted, "state", "t_T", static_cast<int>(i)), value(rows[i].first));
        EXPECT_EQ(dump_value(pasted, "state", "U_t", static_cast<int>(i)), value(rows[i].second));
    }
    EXPECT_EQ(field_text(pasted, "E_t1"), "0,06250");
    EXPECT_EQ(field_text(pasted, "E_U2"), "-2,2500E-003");
    EXPECT_EQ(field_text(pasted, "E_t11"), "1,00000");
    EXPECT_EQ(focus_of(pasted), "E_U0");
    EXPECT_TRUE(button_enabled(lines[1]["dump"].toObject(), "Bstart"));
    // The whole paste is one step.
    const QJsonObject undone = lines[2]["dump"].toObject();
    EXPECT_EQ(field_text(undone, "E_t11"), "  0.0");
    EXPECT_EQ(dump_value(undone, "state", "U_t", 0), 0.0L);
    EXPECT_EQ(table_part(lines[3]["dump"].toObject()), table_part(pasted));
}

// Where a block goes and where it stops: from the focused field's row on, each number by the entry
// rules, a header line skipped; a refused number ends it with the paste's box naming its line and
// column, its row not taken, the rows before it kept, and its field takes the focus; a block that
// does not fit or is no block changes nothing.
TEST(PasteStory, WhereABlockGoesAndWhereItStops) {
    using enum EntryPart;
    struct Row {
        int row;
        Extended t, U;
    };
    struct Case {
        const char* name;
        std::string before;  // script lines before the paste (the focus ends where it goes)
        std::string clipboard;
        std::vector<std::string> boxes;
        std::vector<Row> rows;        // rows of the table afterwards
        bool unchanged;               // the window exactly as before the paste
        const char* focus = nullptr;  // the focused field afterwards; nullptr: where it was
    };
    const auto at = [](const char* where, const EntryRejection& rejection) {
        return std::string(where) + message_text(rejection, '.');
    };
    const std::string rows_0_to_2 = "0\\t1\\n0.25\\t2\\n0.5\\t1\\n";
    const Case cases[] = {
        {"block from the first row", "click E_U0\n", rows_0_to_2, {}, {{0, 0, 1}, {1, 0.25L, 2}, {2, 0.5L, 1}}, false},
        {"block from the row of a time field",
         "click E_t5\n",
         "0.5;1\\n0.75;2",
         {},
         {{4, 0, 0}, {5, 0.5L, 1}, {6, 0.75L, 2}, {7, 0, 0}},
         false},
        {"blanks between the numbers",
         "click E_U3\n",
         "0.5  3\\n0.75 -4\\n",
         {},
         {{3, 0.5L, 3}, {4, 0.75L, -4}},
         false},
        {"a refused number stops at its row",
         "click E_U0\n",
         "0\\t1\\n0.25\\t2\\n0.5\\tabc\\n1\\t1",
         {at("Zeile 3 der Zwischenablage, Spalte U(t):\r", bad_characters(Whole, "abc"))},
         {{1, 0.25L, 2}, {2, 0, 0}, {3, 0, 0}},
         false,
         "E_U2"},
        {"a time beyond the mode's end",
         "click RGSymm 2\nclick E_U0\n",
         "0\\t1\\n0.3\\t1",
         {at("Zeile 2 der Zwischenablage, Spalte t/T:\r", time_out_of_range("0.3", 0.25L))},
         {{0, 0, 1}, {1, 0, 0}},
         false,
         "E_t1"},
        {"a zero denominator",
         "click E_U0\n",
         "0\\t1\\n0.5\\t1/0",
         {"Zeile 2 der Zwischenablage, Spalte U(t):\rIm Bruch „1/0“ ist der Nenner Null."},
         {{0, 0, 1}, {1, 1, 0}},  // row 1 as the table had it
         false,
         "E_U1"},
        {"a header line is skipped",
         "click E_U0\n",
         "t/T\\tU(t)\\n" + rows_0_to_2,
         {},
         {{0, 0, 1}, {1, 0.25L, 2}, {2, 0.5L, 1}},
         false},
        {"a refused number after a header names its line of the clipboard",
         "click E_U1\n",
         "Zeit;Spannung\\n0.25;1\\n0.5;x",
         {at("Zeile 3 der Zwischenablage, Spalte U(t):\r", bad_characters(Whole, "x"))},
         {{1, 0.25L, 1}, {2, 0, 0}},
         false,
         "E_U2"},

        {"no room below the field",
         "click E_U10\n",
         rows_0_to_2,
         {message_text(PasteOutcome{PasteStop::NoRoom, 0, 10, false, {}, {}, 3}, '.')},
         {},
         true},
        {"not a block", "click E_U0\n", "0\\t1\\nzwei\\n", {message_text(parse_paste("0\t1\nzwei\n"))}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A computed table first: the paste discards its results like any change of the table.
        const std::string computed = "click E_t1\ntype 1\nkey tab\nclick Bgraph\nclick Bstart\n";
        const ScriptRun run =
            play(computed + c.before + "clipboard " + c.clipboard + "\ndump\nkey ctrl+v\ndump\nkey ctrl+z\ndump\n");
        ASSERT_EQ(run.status, 0) << run.error;
        EXPECT_EQ(box_texts(run), c.boxes);
        const auto d = run.dumps();
        ASSERT_EQ(d.size(), 3u);
        if (c.unchanged) {
            EXPECT_EQ(d[1], d[0]);
            continue;
        }
        for (const Row& r : c.rows) {
            SCOPED_TRACE("row " + std::to_string(r.row));
            EXPECT_EQ(dump_value(d[1], "state", "t_T", r.row), r.t);
            EXPECT_EQ(dump_value(d[1], "state", "U_t", r.row), r.U);
        }
        expect_no_results(d[1]);
        EXPECT_EQ(focus_of(d[1]), c.focus != nullptr ? c.focus : focus_of(d[0]));
        // The fields show the table.
        for (int i = 1; i < point_count; ++i) {
            const long double t = dump_value(d[1], "state", "t_T", i);
            EXPECT_EQ(field_text(d[1], "E_t" + std::to_string(i)) == "  0.0", t == 0) << i;
        }
        // One step back: the table before the paste.
        EXPECT_EQ(d[2]["state"].toObject()["t_T"], d[0]["state"].toObject()["t_T"]);
        EXPECT_EQ(d[2]["state"].toObject()["U_t"], d[0]["state"].toObject()["U_t"]);
        EXPECT_EQ(d[2]["fields"], d[0]["fields"]);
    }
}

// Row 0's time field takes no focus: a time refused there gives it to the row's value.
TEST(PasteStory, ARefusedTimeOfRowZeroGivesTheFocusToItsValue) {
    const ScriptRun run = play("clipboard x;5\nclick E_U0\nkey ctrl+v\ndump\n");
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(box_texts(run), std::vector<std::string>{"Zeile 1 der Zwischenablage, Spalte t/T:\r" +
                                                       message_text(bad_characters(EntryPart::Whole, "x"), '.')});
    EXPECT_EQ(focus_of(run.dump()), "E_U0");
    EXPECT_EQ(dump_value(run.dump(), "state", "U_t", 0), 0.0L);
}

TEST(PasteStory, OneNumberGoesIntoTheFieldAsTyped) {
    const ScriptRun run = play("click E_U2\nclipboard 2,5\nkey ctrl+v\ndump\nkey tab\ndump\n");
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_TRUE(run.boxes().empty());
    const auto d = run.dumps();
    EXPECT_EQ(field_text(d[0], "E_U2"), "2,5");  // the field's own paste over its selected text
    EXPECT_EQ(dump_value(d[0], "state", "U_t", 2), 0.0L);
    EXPECT_EQ(dump_value(d[1], "state", "U_t", 2), 2.5L);  // read when the field is left
}

// The menu's "Punkte einfügen" pastes into the focused field's row, or from the first row when no
// field has the focus; the key only acts in a field.
TEST(PasteStory, MenuItemAndKeyWithAndWithoutAField) {
    struct Case {
        const char* name;
        const char* focus;
        ActionSource source;
        int first_row;  // -1: nothing pasted
    };
    const Case cases[] = {
        {"menu with a field", "E_t4", ActionSource::Menu, 4},
        {"menu without a field", "Bende", ActionSource::Menu, 0},
        {"key in a field", "E_U7", ActionSource::Key, 7},
        {"key without a field", "RGSymm", ActionSource::Key, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        ScriptSession session(out);
        TForm1& form = session.form();
        run_lines(session, "click E_t1\ntype 1\nkey tab\nclick Bgraph\nclick Bstart\n");
        ASSERT_TRUE(form.has_results());
        form.focus.move_to(form.control(c.focus));  // from the button: no field is left
        QGuiApplication::clipboard()->setText("0.25\t3\n0.5\t4\n");
        ActionCall call;
        call.source = c.source;
        run_action(session.desk(), row_named("Punkte einfügen"), call);
        EXPECT_EQ(out.str(), "");
        for (int row = 0; row < point_count; ++row) {
            const bool pasted = c.first_row >= 0 && (row == c.first_row || row == c.first_row + 1);
            EXPECT_EQ(form.state.U_t[static_cast<std::size_t>(row)], pasted ? 3 + row - c.first_row : 0) << row;
        }
        // Pasted rows discard the results like any change of the table.
        EXPECT_EQ(form.has_results(), c.first_row < 0);
    }
    // One number has no field to go into: the menu says so.
    std::ostringstream out;
    ScriptSession session(out);
    QGuiApplication::clipboard()->setText("1,5");
    session.form().focus.move_to(session.form().Bende);
    run_action(session.desk(), row_named("Punkte einfügen"), {});
    const auto lines = parse_json_lines(out.str());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["box"].toObject()["type"].toString(), "information");
}

// ---- undo and redo --------------------------------------------------------------------------

// Twelve rows under no symmetry, computed; a mode change empties the table; undo brings back the
// rows and the mode, with the results gone; redo the change again.
TEST(UndoStory, BackThroughAModeChangeThatEmptiedTheTable) {
    Rows rows = {{"", "1"}};
    for (int i = 1; i < 11; ++i) rows.push_back({std::to_string(i) + "/11", std::to_string(i % 3) + "/7"});
    rows.push_back({"1", "1"});
    std::ostringstream out;
    ScriptSession session(out);
    run_lines(session, type_rows(rows) +
                           "click Bgraph\nclick Bstart\ndump\nclick RGSymm 3\ndump\nkey ctrl+z\ndump\n"
                           "key ctrl+y\ndump\nkey ctrl+z\ndump\n");
    const std::vector<QJsonObject> lines = parse_json_lines(out.str());
    ASSERT_EQ(lines.size(), 5u) << out.str();  // no box
    std::vector<QJsonObject> d;
    for (const auto& l : lines) d.push_back(l["dump"].toObject());
    ASSERT_EQ(memo_lines(d[0], "Mkoeff1").size(), 22u);
    EXPECT_EQ(dump_value(d[1], "state", "t_T", 11), 0.0L);  // emptied

    EXPECT_EQ(table_part(d[2]), table_part(d[0]));
    EXPECT_EQ(dump_value(d[2], "state", "t_T", 5), 5.0L / 11.0L);
    EXPECT_EQ(dump_value(d[2], "state", "t_limit", 0), 1.0L);
    EXPECT_EQ(radio(d[2], "RGSymm")["index"].toInt(), 0);
    expect_no_results(d[2]);
    EXPECT_EQ(memo_color(d[2], "MPunkte"), "FF0000");  // not checked yet
    EXPECT_EQ(table_part(d[3]), table_part(d[1]));
    EXPECT_EQ(table_part(d[4]), table_part(d[0]));
    // The graph and the charts are gone, the time grid of the whole period is there.
    const TCanvas& canvas = session.form().Canvas;
    EXPECT_EQ(canvas.pixel(450, 9), clSilver);
    EXPECT_EQ(canvas.pixel(300, 470), clWhite);
    for (int x = 202; x < 530; ++x)
        for (int y = 1; y < 320; ++y) ASSERT_NE(canvas.pixel(x, y), clRed) << x << "," << y;
}

// Each kind of change is one step: an entry, a mode change, an opened file, a paste, and the
// check's removal of duplicates; undo walks back through all of them and redo forth again, and
// neither goes past the ends.
TEST(UndoStory, EveryKindOfChangeIsOneStepBackAndForth) {
    const std::vector<std::string> changes = {
        "click E_U0\ntype 1\nkey tab\n",
        "type 0,5\nkey tab\n",
        "click RGSymm 1\n",
        "load " + example + "\n",
        "clipboard 0\\t1\\n0.1\\t2\\n0.1\\t2\\n0.25\\t1\nclick E_U0\nkey ctrl+v\n",
        "click Bgraph\n",  // rows 1 and 2 are the same: row 2 goes
    };
    std::ostringstream out;
    ScriptSession session(out);
    const auto current = [&] {
        out.str("");
        session.run_line("dump");
        return table_part(parse_json_lines(out.str()).back()["dump"].toObject());
    };
    std::vector<QJsonObject> states = {current()};
    for (const std::string& change : changes) {
        run_lines(session, change);
        states.push_back(current());
        ASSERT_NE(states.back(), states[states.size() - 2]) << change;
    }
    const auto n = states.size();
    for (std::size_t i = n - 1; i-- > 0;) {
        session.run_line("key ctrl+z");
        EXPECT_EQ(current(), states[i]) << "undo to " << i;
    }
    session.run_line("key ctrl+z");
    EXPECT_EQ(current(), states[0]) << "undo at the oldest";
    for (std::size_t i = 1; i < n; ++i) {
        session.run_line("key ctrl+y");
        EXPECT_EQ(current(), states[i]) << "redo to " << i;
    }
    session.run_line("key ctrl+shift+z");
    EXPECT_EQ(current(), states[n - 1]) << "redo at the newest";
    // A change after undo: what was undone is gone.
    run_lines(session, "key ctrl+z\nkey ctrl+z\nclick E_U3\ntype 9\nkey tab\n");
    const QJsonObject changed = current();
    session.run_line("key ctrl+y");
    EXPECT_EQ(current(), changed);
}

// ---- Esc ------------------------------------------------------------------------------------

// A bad value typed, then Esc: the field shows its last accepted text again, no box, the focus
// stays; the field can then be left without a box, and the end button reached.
TEST(EscapeStory, AfterABadValueTheFieldHasItsOldTextAndNoBox) {
    struct Case {
        const char* name;
        std::string before;  // ends with the focus in field
        const char* field;
        const char* bad;
        const char* old_text;
    };
    const Case cases[] = {
        {"a value field", "click E_U1\ntype 5\nkey tab\nclick E_U1\n", "E_U1", "abc", "+5.0000E+000"},
        {"a time field keeps its third", "click E_t1\ntype 1/3\nkey tab\nclick E_t1\n", "E_t1", "2", "0.33333"},
        {"a field the mode change cleared", "click RGSymm 2\nclick E_t2\n", "E_t2", "1/0", "  0.0"},
        {"a field of an opened file", "load " + example + "\nclick E_U1\n", "E_U1", "1e5000", "+1.0000E+000"},
        {"a field of pasted rows", "clipboard 0;2\\n0,5;3\nclick E_U0\nkey ctrl+v\nclick E_U1\n", "E_U1", "x",
         "+3.0000E+000"},
        {"nothing typed", "click E_U4\n", "E_U4", "", "  0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string& before = c.before;
        const std::string typed = *c.bad ? std::string("type ") + c.bad + "\n" : "";
        const ScriptRun run = play(before + "dump\n" + typed + "key escape\ndump\nkey tab\ndump\nclick Bende\n");
        ASSERT_EQ(run.status, 0) << run.error;
        EXPECT_TRUE(run.boxes().empty()) << box_text(run.boxes().front());
        const auto d = run.dumps();
        ASSERT_EQ(d.size(), 3u);
        EXPECT_EQ(field_text(d[1], c.field), c.old_text);
        EXPECT_EQ(focus_of(d[1]), c.field);
        EXPECT_NE(focus_of(d[2]), c.field);       // left, without a box
        EXPECT_EQ(d[2]["state"], d[0]["state"]);  // the stored value unchanged, 1/3 to the last bit
    }
    // Esc outside a field does nothing.
    const ScriptRun elsewhere = play("click E_U1\ntype 5\nkey tab\nclick Bgraph\ndump\nkey escape\ndump\n");
    ASSERT_EQ(elsewhere.dumps().size(), 2u);
    EXPECT_EQ(elsewhere.dumps()[1], elsewhere.dumps()[0]);
}

// ---- real keys and the menu on the window -----------------------------------------------------

// The keys pressed in a field reach the window's actions, not the field's own: Ctrl+Z gives the
// typing back as Esc does, then undoes the table; Ctrl+Y redoes; Esc gives the accepted text back; Ctrl+V pastes rows.
TEST(KeysOnTheWindow, InAFieldTheWindowsActionsNotTheFieldsOwn) {
    std::ostringstream out;
    ScriptSession session(out);
    TForm1& form = session.form();
    QApplication::setActiveWindow(&form);
    TEdit* field = form.E_U[1];
    run_lines(session, "click E_U1\n");
    QTest::keyClicks(field, "5");
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(form.state.U_t[1], 5);
    run_lines(session, "click E_U1\n");
    QTest::keyClicks(field, "7");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);  // the typing first
    EXPECT_EQ(form.state.U_t[1], 5);
    EXPECT_EQ(field->Text(), "+5.0000E+000");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);  // then the table's step
    EXPECT_EQ(form.state.U_t[1], 0);
    EXPECT_EQ(field->Text(), "  0.0");
    QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form.state.U_t[1], 5);
    EXPECT_EQ(field->Text(), "+5.0000E+000");

    QTest::keyClicks(field, "abc");
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->Text(), "+5.0000E+000");

    QGuiApplication::clipboard()->setText("0.5\t2\n1\t3\n");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form.state.t_T[2], 1);
    EXPECT_EQ(form.state.U_t[2], 3);
    EXPECT_EQ(out.str(), "");  // no box on the way
    // Ctrl+Z with the focus on a button: the window's undo too.
    run_lines(session, "click Bgraph\n");
    QTest::keyClick(form.Bgraph, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.state.t_T[2], 0);
}

TEST(ContextMenu, ItemsFromTheActionTableInItsOrder) {
    std::ostringstream out;
    ScriptSession session(out);
    TForm1& form = session.form();
    const ShownMenu m = right_click(form, {600, 500});  // on the chart area
    ASSERT_TRUE(m.shown);
    // Every row with a menu text, in the table's order, a separator between groups.
    std::vector<std::string> rows;
    int group = -1;
    for (const Action& a : action_table()) {
        if (a.menu_text == nullptr) continue;
        if (group >= 0 && a.group != group) rows.push_back("-");
        group = a.group;
        rows.push_back(a.menu_text);
        if (a.handler == &Desk::load_action) rows.push_back(recent_files_menu_text);  // its submenu
    }
    EXPECT_EQ(m.items, rows);
    // The point table's items, with the keys they show, in this order.
    struct Item {
        const char* text;
        const char* key;
    };
    const Item expected[] = {
        {"Punkte laden ...", "Ctrl+O"}, {"Punkte speichern", "Ctrl+S"}, {"Punkte speichern unter ...", "Ctrl+Shift+S"},
        {"Punkte einfügen", "Ctrl+V"},  {"Rückgängig", "Ctrl+Z"},       {"Wiederholen", "Ctrl+Y"},
        {"Zeile einfügen", "Ctrl++"},   {"Zeile löschen", "Ctrl+-"}};
    std::size_t at = 0;
    for (const Item& item : expected) {
        SCOPED_TRACE(item.text);
        const auto it = std::find(m.items.begin() + static_cast<std::ptrdiff_t>(at), m.items.end(), item.text);
        ASSERT_NE(it, m.items.end());
        at = static_cast<std::size_t>(it - m.items.begin());
        EXPECT_EQ(m.keys[at], item.key);
    }
    // Nothing to undo or redo at the start.
    const auto index_of = [&m](const char* text) {
        return static_cast<std::size_t>(std::find(m.items.begin(), m.items.end(), text) - m.items.begin());
    };
    EXPECT_FALSE(m.enabled[index_of("Rückgängig")]);
    EXPECT_FALSE(m.enabled[index_of("Wiederholen")]);
    EXPECT_TRUE(m.enabled[index_of("Punkte laden ...")]);
}

TEST(ContextMenu, ChoosingAnItemRunsItsRow) {
    std::ostringstream out;
    ScriptSession session(out);
    TForm1& form = session.form();
    run_lines(session, "click E_U1\ntype 5\nkey tab\n");
    const ShownMenu undo = right_click(form, {600, 500}, "Rückgängig");
    EXPECT_TRUE(undo.enabled[static_cast<std::size_t>(std::find(undo.items.begin(), undo.items.end(), "Rückgängig") -
                                                      undo.items.begin())]);
    EXPECT_EQ(form.state.U_t[1], 0);
    right_click(form, {600, 500}, "Wiederholen");
    EXPECT_EQ(form.state.U_t[1], 5);
}

// A right click on a field or a coefficient list shows its own menu in German (Qt's); anywhere
// else on the window, on the buttons, labels, radio groups and hint boxes too, the window's.
TEST(ContextMenu, FieldsAndListsHaveTheirOwn) {
    std::ostringstream out;
    ScriptSession session(out);
    TForm1& form = session.form();
    struct Case {
        const char* control;  // "" the window itself
        bool windows_menu;
    };
    for (const Case c : {Case{"", true}, Case{"Bgraph", true}, Case{"Label5", true}, Case{"RGSymm", true},
                         Case{"Panel1", true}, Case{"MPunkte", true}, Case{"MSymm", true}, Case{"E_U3", false},
                         Case{"E_t3", false}, Case{"Mkoeff1", false}, Case{"Mkoeff4", false}}) {
        SCOPED_TRACE(*c.control ? c.control : "the window");
        QWidget* control = *c.control ? form.control(c.control) : static_cast<QWidget*>(&form);
        ASSERT_NE(control, nullptr);
        const QPoint at = *c.control ? control->geometry().center() : QPoint(600, 500);
        const ShownMenu m = right_click(form, at);
        ASSERT_TRUE(m.shown);
        const bool windows = std::find(m.items.begin(), m.items.end(), "Punkte laden ...") != m.items.end();
        EXPECT_EQ(windows, c.windows_menu);
        if (!c.windows_menu) {
            EXPECT_NE(std::find(m.items.begin(), m.items.end(), "Kopieren"), m.items.end());
        }
    }
    EXPECT_EQ(out.str(), "");
}

}  // namespace
