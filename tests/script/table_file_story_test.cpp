// Point-table files on the window: a saved table loads back bit for bit, a bad file changes
// nothing and says why in one box, a failed save leaves the old file whole, and every way in (the
// driver's command, the menu with its file dialog, a file dropped on the window) opens the same.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "app/form.h"
#include "desk/actions.h"
#include "desk/desk.h"
#include "model/file_access.h"
#include "model/table_file.h"
#include "platform/dialogs.h"
#include "signal/check.h"
#include "testing/dialog_answers.h"
#include "testing/files.h"
#include "testing/script_session.h"
#include "testing/typed_entries.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

const std::string example = std::string(OBERTON_EXAMPLES_DIR) + "/square_wave.obt";

std::string box_text(const QJsonObject& box) { return box["text"].toString().toStdString(); }

// The same as a dump, with the canvas: everything the user sees of the window's state.
struct Seen {
    QJsonObject dump;
    QImage canvas;
};

Seen seen(ScriptSession& session, std::ostringstream& out) {
    out.str("");
    session.run_line("dump");
    return {parse_json_lines(out.str()).back()["dump"].toObject(), session.form().Canvas.image()};
}

// Every mode with a table typed into it, values that only 21 digits give back exactly: thirds and
// sevenths, 1e-10, the range's end and a subnormal number; a jump in each.
struct ModeTable {
    int mode;
    Rows rows;
};

std::vector<ModeTable> tables_of_every_mode() {
    std::vector<ModeTable> tables;
    for (int mode = 0; mode < mode_count; ++mode) {
        // The thirds of the entered part (1, 1/2 or 1/4 of the period) and its end.
        const Extended limit = t_limit_of(mode);
        const std::string third = limit == 1 ? "1/3" : limit == 0.5L ? "1/6" : "1/12";
        const std::string two_thirds = limit == 1 ? "2/3" : limit == 0.5L ? "1/3" : "1/6";
        const std::string end = limit == 1 ? "1" : limit == 0.5L ? "0.5" : "0.25";
        // Without a symmetry the period ends on the value it starts with.
        const std::string last = mode == 0 ? "1/3" : "-1e-4940";
        tables.push_back({mode, {{"", "1/3"}, {third, "-2/7"}, {third, "1e-10"}, {two_thirds, "-1e10"}, {end, last}}});
    }
    return tables;
}

TEST(TableFileStory, SavedTableOfEveryModeLoadsBackBitForBit) {
    const TempFolder folder;
    for (const ModeTable& t : tables_of_every_mode()) {
        SCOPED_TRACE("mode " + std::to_string(t.mode));
        const std::string file = folder / ("mode" + std::to_string(t.mode) + ".obt");
        std::ostringstream out;
        ScriptSession typed(out);
        run_lines(typed, "click RGSymm " + std::to_string(t.mode) + "\n" + type_rows(t.rows) + "click Bgraph\n");
        ASSERT_EQ(out.str().find("\"box\""), std::string::npos) << out.str();
        out.str("");
        typed.run_line("save " + file);
        EXPECT_EQ(out.str(), "");  // no box
        // Both windows show the file's name in the title now.
        const Seen before = seen(typed, out);

        std::ostringstream loaded_out;
        ScriptSession loaded(loaded_out);
        loaded.run_line("load " + file);
        const Seen after = seen(loaded, loaded_out);
        EXPECT_EQ(loaded_out.str().find("\"box\""), std::string::npos) << loaded_out.str();
        EXPECT_EQ(after.dump, before.dump);  // the focus too: on the graph button
        EXPECT_TRUE(after.canvas == before.canvas) << "the loaded table is drawn otherwise";
        // The values themselves, not only their 21 digits.
        EXPECT_EQ(loaded.form().state.U_t[0], 1.0L / 3.0L);
        EXPECT_EQ(loaded.form().state.U_t[1], -2.0L / 7.0L);
        EXPECT_EQ(loaded.form().state.U_t[2], 1e-10L);
        if (t.mode > 0) {
            EXPECT_EQ(loaded.form().state.U_t[4], -1e-4940L);
        }
    }
}

// The example of the README: the square wave under its symmetry, entered as its first quarter.
TEST(TableFileStory, ExampleFileOpensDrawnAndComputes) {
    const ScriptRun run = play("load " + example + "\ndump\nclick Bstart\ndump\n");
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_TRUE(run.boxes().empty());
    const QJsonObject d = run.dumps()[0];
    EXPECT_EQ(radio(d, "RGSymm")["index"].toInt(), 6);
    EXPECT_EQ(field_text(d, "E_t1"), "0.25000");
    EXPECT_EQ(field_text(d, "E_U1"), "+1.0000E+000");
    EXPECT_TRUE(button_enabled(d, "Bstart"));  // the check accepted it
    EXPECT_EQ(memo_color(d, "MPunkte"), "FFFFFF");
    // b_n = 4 / (pi n) for odd n, nothing else.
    const QJsonObject c = run.dumps()[1];
    for (int n = 1; n <= 20; ++n) {
        const long double b = dump_value(c, "store", "b_sin", n - 1);
        const long double expected = n % 2 ? 4.0L / (pi_ext * n) : 0.0L;
        EXPECT_NEAR(static_cast<double>(b), static_cast<double>(expected), 1e-15) << n;
        EXPECT_EQ(dump_value(c, "store", "a_cos", n), 0.0L) << n;
    }
}

// A bad file: one box with the words of its fault, and the window exactly as it was, the shown
// results included.
TEST(TableFileStory, EachBadFileGivesItsMessageAndChangesNothing) {
    const TempFolder folder;
    struct Case {
        const char* name;
        std::string file;      // the name in the folder, or a whole path
        std::string contents;  // written first unless the name is a whole path or empty contents
        std::string message;
        bool in_table = false;  // a fault in the table's text: the box names the file first
    };
    const auto at = [](FileFault fault, int line, const char* text, bool is_time = false,
                       const EntryRejection& rejection = {}) {
        return message_text(TableFileFault{fault, line, text, is_time, rejection}, '.');
    };
    std::string thirteen;
    for (int i = 0; i < 13; ++i) thirteen += std::to_string(i) + "/13;1\n";
    const std::string missing = folder / "fehlt.obt";
    const Case cases[] = {
        {"not UTF-8", "latin1.obt", "# Maß\n0;1\n0,5;\xB2\n", at(FileFault::NotUtf8, 3, ""), true},
        {"mode line malformed", "m.obt", "Symmetrie: 2\n0;1\n", at(FileFault::ModeLineMalformed, 1, "Symmetrie: 2"), true},
        {"mode out of range", "m.obt", "# t/T;U\nSymmetrie;9\n0;1\n", at(FileFault::ModeOutOfRange, 2, "Symmetrie;9"), true},
        {"mode line after a row", "m.obt", "0;1\nSymmetrie;1\n", at(FileFault::ModeLineMisplaced, 2, "Symmetrie;1"), true},
        {"a row of one number", "r.obt", "0;1\n\n0.5\n", at(FileFault::NotTwoNumbers, 3, "0.5"), true},
        {"a row of three numbers", "r.obt", "0;1\n0.5;1;2\n", at(FileFault::NotTwoNumbers, 2, "0.5;1;2"), true},
        {"a time beyond the mode's end", "t.obt", "Symmetrie;2\n0;1\n0.3;1\n",
         at(FileFault::NumberRejected, 3, "0.3", true, time_out_of_range("0.3", 0.25L)), true},
        {"a value beyond the range", "u.obt", "0;2e10\n",
         at(FileFault::NumberRejected, 1, "2e10", false, value_out_of_range("2e10")), true},
        {"letters", "u.obt", "0;1\n0.5;eins\n",
         at(FileFault::NumberRejected, 2, "eins", false, bad_characters(EntryPart::Whole, "eins")), true},
        {"zero denominator", "z.obt", "0;1\n0.5;1/0\n", at(FileFault::ZeroDenominator, 2, "1/0"), true},
        {"first time not zero", "f.obt", "0.5;1\n", at(FileFault::FirstTimeNotZero, 1, "0.5", true), true},
        {"thirteen rows", "13.obt", thirteen, at(FileFault::TooManyRows, 13, "12/13;1"), true},
        {"no rows", "leer.obt", "# nichts\n\n", at(FileFault::NoRows, 0, ""), true},
        {"missing", missing, "", message_text(FileReading{"", ReadFault::Missing, ENOENT}, missing)},
        {"a folder", folder.path, "", message_text(FileReading{"", ReadFault::IsFolder, 0}, folder.path)},
        {"a device", "/dev/null", "", message_text(FileReading{"", ReadFault::NotAFile, 0}, "/dev/null")},
        {"too large", "gross.obt", "0;1\n" + std::string(max_read_size, '#'),
         message_text(FileReading{"", ReadFault::TooLarge, 0}, folder / "gross.obt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.file.starts_with('/') ? c.file : folder / c.file;
        if (!c.contents.empty()) write_bytes(path, c.contents);
        std::ostringstream out;
        ScriptSession session(out);
        run_lines(session, "load " + example + "\nclick Bstart\nclick RGAnzeige 1\n");
        const Seen before = seen(session, out);
        out.str("");
        session.run_line("load " + path);
        const std::vector<QJsonObject> lines = parse_json_lines(out.str());
        ASSERT_EQ(lines.size(), 1u) << out.str();
        const QJsonObject box = lines[0]["box"].toObject();
        EXPECT_EQ(box["type"].toString(), "error");
        EXPECT_EQ(box_text(box), c.in_table ? "Die Punkttabelle „" + path + "“ wurde nicht geöffnet.\r" + c.message
                                            : c.message);
        const Seen after = seen(session, out);
        EXPECT_EQ(after.dump, before.dump);
        EXPECT_TRUE(after.canvas == before.canvas) << "the drawings changed";
    }
}

// A file whose points break the check's rules opens as written, with the boxes the graph button
// would show; removed duplicates are a step of their own, before the file's table.
TEST(TableFileStory, OpenedTableIsCheckedAsTheGraphButtonChecksIt) {
    const TempFolder folder;
    write_bytes(folder / "dup.obt", "0;1\n0.5;2\n0.5;2\n1;1\n");
    write_bytes(folder / "order.obt", "0;1\n0.6;2\n0.4;3\n1;1\n");
    const ScriptRun run =
        play("load " + folder / "dup.obt" + "\ndump\nkey ctrl+z\ndump\nload " + folder / "order.obt" + "\ndump\n");
    ASSERT_EQ(run.status, 0) << run.error;
    const auto boxes = run.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(box_text(boxes[0]), message_text(duplicate_rows(1, 2)));
    EXPECT_EQ(box_text(boxes[1]), message_text(out_of_order(1)));
    const auto d = run.dumps();
    EXPECT_EQ(field_text(d[0], "E_t2"), "1.00000");  // row 2 removed, the rest moved up
    EXPECT_TRUE(button_enabled(d[0], "Bstart"));
    EXPECT_EQ(field_text(d[1], "E_t2"), "0.50000");  // undo: the table as the file holds it
    EXPECT_EQ(field_text(d[1], "E_t3"), "1.00000");
    EXPECT_FALSE(button_enabled(d[1], "Bstart"));
    EXPECT_EQ(field_text(d[2], "E_t2"), "0.40000");  // out of order: opened, not accepted
    EXPECT_FALSE(button_enabled(d[2], "Bstart"));
    EXPECT_EQ(memo_color(d[2], "MPunkte"), "FF0000");
}

// A load acts as the choice of the file's symmetry and the typing of its rows: when the check then
// refuses the table, the canvas is as after that typing and the graph button (the graph area blank,
// since leaving a field erases it), whatever was drawn before.
TEST(TableFileStory, ARefusedOpenedTableLeavesTheCanvasAsTyping) {
    const TempFolder folder;
    // Without a symmetry the period must end on the value it starts with: U(1) = 0 is refused.
    write_bytes(folder / "offen.obt", "Symmetrie;0\n0;1\n0.5;-1\n1;0\n");
    const std::string typed = "click RGSymm 0\n" + type_rows({{"", "1"}, {"0.5", "-1"}, {"1", "0"}}) + "click Bgraph\n";
    const std::string square_wave = "load " + example + "\nclick Bstart\n";
    for (const std::string& before : {std::string(), square_wave, square_wave + "overlay 5\n", std::string("click RGSymm 4\n")}) {
        SCOPED_TRACE(before);
        std::ostringstream loaded_out;
        ScriptSession loaded(loaded_out);
        run_lines(loaded, before);
        loaded_out.str("");
        run_lines(loaded, "load " + folder / "offen.obt" + "\n");
        std::ostringstream typed_out;
        ScriptSession typing(typed_out);
        run_lines(typing, before);
        typed_out.str("");
        run_lines(typing, typed);
        const auto boxes_of = [](const std::string& out) {
            std::vector<std::string> texts;
            for (const QJsonObject& line : parse_json_lines(out))
                if (line.contains("box")) texts.push_back(box_text(line["box"].toObject()));
            return texts;
        };
        const std::vector<std::string> boxes = boxes_of(loaded_out.str());
        ASSERT_EQ(boxes.size(), 1u) << loaded_out.str();
        EXPECT_EQ(boxes, boxes_of(typed_out.str()));
        EXPECT_TRUE(loaded.form().Canvas.image() == typing.form().Canvas.image()) << "the canvas differs from typing";
    }
}

// Where nothing can be written: a box says so, the window is unchanged, and an old file stays
// whole. A file size limit makes the write itself fail, even for root.
TEST(TableFileStory, FailedSaveLeavesTheOldFileWholeAndSaysSo) {
    const TempFolder folder;
    const std::string old_file = folder / "alt.obt";
    const std::string old_text = "# alt\n0;7\n";
    // A write-protected file (left as it is, root's save too) and a pipe (refused before it is
    // opened, so nothing waits for a reader).
    const std::string protected_file = folder / "geschützt.obt";
    write_bytes(protected_file, "# geschützt\n");
    ASSERT_EQ(::chmod(protected_file.c_str(), 0444), 0);
    const std::string pipe = folder / "rohr.obt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    struct Case {
        const char* name;
        std::string path;
        FileSaving failure;
        rlim_t size_limit;  // RLIM_INFINITY: none
    };
    const Case cases[] = {
        {"over a write-protected file", protected_file, {.read_only = true}, RLIM_INFINITY},
        {"onto a pipe", pipe, {.not_a_file = true}, RLIM_INFINITY},
        {"below a device", "/dev/null/x.obt", {false, false, ENOTDIR}, RLIM_INFINITY},
        {"in a missing folder", folder / "fehlt/x.obt", {false, false, ENOENT}, RLIM_INFINITY},
        {"onto a folder", folder.path, {false, true, 0}, RLIM_INFINITY},
        {"over an old file, the new one too large", old_file, {false, false, EFBIG}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(old_file, old_text);
        std::ostringstream out;
        ScriptSession session(out);
        run_lines(session, "load " + example + "\n");
        const Seen before = seen(session, out);
        out.str("");
        {
            const FileSizeLimit limit(c.size_limit);
            session.run_line("save " + c.path);
        }

        const std::vector<QJsonObject> lines = parse_json_lines(out.str());
        ASSERT_EQ(lines.size(), 1u) << out.str();
        EXPECT_EQ(box_text(lines[0]["box"].toObject()), message_text(c.failure, c.path));
        EXPECT_EQ(read_bytes(old_file), old_text);
        EXPECT_EQ(read_bytes(protected_file), "# geschützt\n");
        // No new file left behind.
        EXPECT_EQ(names_in(folder.path), (std::vector<std::string>{"alt.obt", "geschützt.obt", "rohr.obt"}));
        EXPECT_EQ(seen(session, out).dump, before.dump);
    }
}

// A field still being edited is read before the table is saved, as leaving it would read it: the
// file holds what the fields show. A text the rules refuse keeps its box and field, and nothing is
// written.
TEST(TableFileStory, SaveReadsTheFieldBeingEdited) {
    const TempFolder folder;
    const ScriptRun run = play("click E_t1\ntype 1/3\nkey tab\ntype 5\nsave " + folder / "a.obt" +
                               "\ndump\nclick E_U2\ntype abc\nsave " + folder / "b.obt" + "\ndump\n");
    ASSERT_EQ(run.status, 0) << run.error;
    const TableFileReading saved = read_table_text(read_bytes(folder / "a.obt"));
    ASSERT_TRUE(saved.accepted());
    ASSERT_EQ(saved.table.rows.size(), 2u);
    EXPECT_EQ(saved.table.rows[1].first, 1.0L / 3.0L);
    EXPECT_EQ(saved.table.rows[1].second, 5.0L);
    EXPECT_EQ(field_text(run.dumps()[0], "E_U1"), "+5.0000E+000");
    EXPECT_EQ(focus_of(run.dumps()[0]), "E_U1");  // read, not left

    ASSERT_EQ(run.boxes().size(), 1u);
    EXPECT_EQ(box_text(run.boxes()[0]), message_text(bad_characters(EntryPart::Whole, "abc"), '.'));
    EXPECT_EQ(focus_of(run.dumps()[1]), "E_U2");
    EXPECT_EQ(names_in(folder.path), std::vector<std::string>{"a.obt"});
}

// The file named in the window's file dialogs, from the menu and from the shortcut's key: the
// same handler as the driver's command.
TEST(TableFileStory, MenuAndKeyAskForTheFileInADialog) {
    const TempFolder folder;
    // What each dialog showed, and the file the user names in it (none: Abbrechen).
    struct Asked {
        QFileDialog::AcceptMode mode;
        QString title, filter, suffix, folder;
    };
    std::vector<Asked> asked;
    std::optional<std::string> answer;
    const DialogAnswers dialogs([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (dialog == nullptr) return false;
        asked.push_back({dialog->acceptMode(), dialog->windowTitle(), dialog->nameFilters().value(0),
                         dialog->defaultSuffix(), dialog->directory().absolutePath() + "/"});
        choose_file(dialog, answer);
        return true;
    });

    std::ostringstream out;
    ScriptSession session(out);
    TForm1& form = session.form();
    const auto run = [&session](const char* command, ActionSource source) {
        ActionCall call;
        call.source = source;
        run_action(session.desk(), *action_of_command(command), call);
    };
    answer = example;
    run("load", ActionSource::Menu);
    EXPECT_EQ(form.state.symm_mode, 6);
    EXPECT_TRUE(form.Bstart->Enabled());

    answer = folder / "kopie.obt";
    // The table is the example's now, which Ctrl+S would write again without asking: the key of
    // "Punkte speichern unter ..." asks.
    run_action(session.desk(), *action_of_key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
               ActionCall{ActionSource::Key, std::nullopt, std::nullopt});
    EXPECT_EQ(read_table_text(read_bytes(folder / "kopie.obt")).table.symm_mode, 6);

    answer = std::nullopt;  // cancelled: nothing happens
    run_lines(session, "click RGSymm 0\n");
    run("load", ActionSource::Menu);
    EXPECT_EQ(form.state.symm_mode, 0);
    EXPECT_TRUE(out.str().find("\"box\"") == std::string::npos) << out.str();

    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(asked[0].title, "Punkte laden");
    EXPECT_EQ(asked[0].filter, "Punkttabellen (*.obt)");
    EXPECT_EQ(asked[1].mode, QFileDialog::AcceptSave);
    EXPECT_EQ(asked[1].title, "Punkte speichern unter");
    EXPECT_EQ(asked[1].suffix, "obt");
    EXPECT_EQ(asked[1].folder.toStdString() + "square_wave.obt", example);  // where the last file came from
    EXPECT_EQ(asked[2].folder.toStdString(), folder.path + "/");
}

// A file dropped anywhere on the window opens, on an entry field too (which takes no file name as
// its text).
TEST(TableFileStory, DroppedFileOpens) {
    for (const char* target : {"", "E_U3"}) {
        SCOPED_TRACE(target);
        std::ostringstream out;
        ScriptSession session(out);
        TForm1& form = session.form();
        QWidget* widget = *target ? form.control(target) : static_cast<QWidget*>(&form);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(example))});
        const QPoint at = widget->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(form.mapFromGlobal(widget->mapToGlobal(at))), Qt::CopyAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);
        QApplication::processEvents();
        EXPECT_EQ(form.state.symm_mode, 6);
        EXPECT_EQ(form.E_U[3]->Text(), "  0.0");
        EXPECT_TRUE(form.Bstart->Enabled());
    }
}

}  // namespace
