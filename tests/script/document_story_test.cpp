// The point table as a document: the file it was opened from or saved to named in the title and
// marked while the table differs, Ctrl+S to that file, "save FILE" as save-as, the question before
// closing over unsaved changes, the files opened last; and Ctrl+Z / Ctrl+Y with typing in a field.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "app/form.h"
#include "desk/actions.h"
#include "desk/desk.h"
#include "model/table_file.h"
#include "platform/dialogs.h"
#include "result_stories.h"
#include "testing/dialog_answers.h"
#include "testing/files.h"
#include "testing/script_session.h"

namespace {

const std::string example = std::string(OBERTON_EXAMPLES_DIR) + "/square_wave.obt";

// The square wave of the example (mode 6) copied to path, so that the test may write it.
void copy_example(const std::string& path) { write_bytes(path, read_bytes(example)); }

// The U values a table file holds.
std::vector<long double> saved_values(const std::string& path) {
    const TableFileReading reading = read_table_text(read_bytes(path));
    std::vector<long double> values;
    for (const auto& row : reading.table.rows) values.push_back(row.second);
    return values;
}

std::string title(TForm1& form) { return form.windowTitle().toStdString(); }

// The described caption, as a window without a file shows it.
std::string described_title() {
    std::ostringstream out;
    ScriptSession session(out);
    return title(session.form());
}

// What a file dialog showed: its title, the name it offered, its folder and its least size.
struct Asked {
    std::string title, name, folder;
    QSize minimum;
};
Asked asked_in(const QFileDialog& dialog) {
    return {dialog.windowTitle().toStdString(), QFileInfo(dialog.selectedFiles().value(0)).fileName().toStdString(),
            dialog.directory().absolutePath().toStdString() + "/", dialog.minimumSize()};
}

// ---- title, Ctrl+S and save-as --------------------------------------------------------------

// The title after each step: the described caption alone until the table has a file, then the
// file's name, and " *" exactly while the table differs from what the file holds.
TEST(DocumentStory, TitleNamesTheFileAndMarksUnsavedChanges) {
    const TempFolder folder;
    copy_example(folder / "rechteck.obt");
    const std::string caption = described_title();
    std::ostringstream out;
    ScriptSession session(out);
    TForm1& form = session.form();
    struct Step {
        std::string lines;
        std::string addition;  // after the described caption
    };
    const Step steps[] = {
        {"click E_U1\ntype 3\nkey tab\n", ""},  // a change without a file: the described caption
        {"load " + (folder / "rechteck.obt") + "\n", " – rechteck.obt"},
        {"click E_U1\ntype 0.25\n", " – rechteck.obt"},  // typed, not yet left: the table is the file's
        {"key tab\n", " – rechteck.obt *"},
        {"key ctrl+z\n", " – rechteck.obt"},  // undone to what the file holds
        {"key ctrl+y\n", " – rechteck.obt *"},
        {"save\n", " – rechteck.obt"},
        {"click RGSymm 0\n", " – rechteck.obt *"},
        {"save " + (folder / "leer.obt") + "\n", " – leer.obt"},
        {"load " + (folder / "fehlt.obt") + "\n", " – leer.obt"},  // a file that does not open: no change
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.lines);
        run_lines(session, step.lines);
        EXPECT_EQ(title(form), caption + step.addition);
    }
    // "save" wrote the file it was opened from; "save FILE" the other one, which is the table's now.
    EXPECT_EQ(saved_values(folder / "rechteck.obt")[1], 0.25L);
    EXPECT_EQ(read_table_text(read_bytes(folder / "leer.obt")).table.symm_mode, 0);
    EXPECT_EQ(session.desk().current_file(), folder / "leer.obt");
}

// Ctrl+S writes the table's file without a dialog once it has one, the text typed in the field
// included; before that it is a script error, as "save" without a name is.
TEST(DocumentStory, CtrlSWritesTheTablesFile) {
    const TempFolder folder;
    copy_example(folder / "a.obt");
    const ScriptRun before = play("key ctrl+s\n");
    EXPECT_EQ(before.status, 2);
    EXPECT_EQ(before.error,
              "oberton-script: line 1: key ctrl+s asks for a file in a dialog while the table has no file; a "
              "script uses save FILE\n");

    const DialogAnswers no_dialog([](QWidget*) { return false; });  // any dialog fails the test
    std::ostringstream out;
    ScriptSession session(out);
    run_lines(session, "load " + (folder / "a.obt") + "\nclick E_U1\ntype 7\nkey ctrl+s\n");
    EXPECT_EQ(saved_values(folder / "a.obt")[1], 7.0L);
    EXPECT_FALSE(session.desk().unsaved_changes());
    EXPECT_EQ(out.str().find("\"box\""), std::string::npos) << out.str();
    // Ctrl+Shift+S asks even now; the driver names the file with "save FILE".
    const ScriptRun save_as = play("load " + (folder / "a.obt") + "\nkey ctrl+shift+s\n");
    EXPECT_EQ(save_as.error,
              "oberton-script: line 2: key ctrl+shift+s asks for a file in a dialog; a script uses save FILE\n");
}

// Ctrl+S without a file and "Punkte speichern unter ..." ask in the save dialog, which offers the
// table's file name and starts in its folder; cancelled, nothing is saved and the table keeps its
// file.
TEST(DocumentStory, SaveAsAsksWithTheFilesName) {
    const TempFolder folder;
    copy_example(folder / "a.obt");
    std::vector<Asked> asked;
    std::optional<std::string> answer;
    const DialogAnswers dialogs([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (dialog == nullptr) return false;
        asked.push_back(asked_in(*dialog));
        choose_file(dialog, answer);
        return true;
    });
    std::ostringstream out;
    ScriptSession session(out);
    Desk& desk = session.desk();
    const auto key = [&desk](QKeySequence keys) {
        run_action(desk, *action_of_key(keys), ActionCall{ActionSource::Key, std::nullopt, std::nullopt});
    };
    answer = folder / "neu.obt";
    key(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(desk.current_file(), folder / "neu.obt");
    answer = std::nullopt;
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(desk.current_file(), folder / "neu.obt");
    answer = folder / "b.obt";
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(desk.current_file(), folder / "b.obt");
    EXPECT_EQ(names_in(folder.path).size(), 3u);  // a.obt, neu.obt, b.obt

    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].title, "Punkte speichern");
    EXPECT_EQ(asked[1].title, "Punkte speichern unter");
    EXPECT_EQ(asked[1].name, "neu.obt");
    EXPECT_EQ(asked[1].folder, folder.path + "/");
    for (const Asked& a : asked) {
        EXPECT_GE(a.minimum.width(), 800);
        EXPECT_GE(a.minimum.height(), 500);
    }
}

// The picture and the export ask where the last file was, the picture offering a name.
TEST(DocumentStory, PictureAndExportDialogsStartInTheFolderLastUsed) {
    const TempFolder folder;
    copy_example(folder / "a.obt");
    std::vector<Asked> asked;
    const DialogAnswers dialogs([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (dialog == nullptr) return false;
        asked.push_back(asked_in(*dialog));
        dialog->reject();
        return true;
    });
    std::ostringstream out;
    ScriptSession session(out);
    session.answers().result_dialogs = {};  // the export's real dialog
    run_lines(session, "load " + (folder / "a.obt") + "\nclick Bstart\n");
    for (const char* menu_text : {"Bild speichern ...", "Koeffizienten exportieren ..."})
        for (const Action& a : action_table())
            if (a.menu_text != nullptr && std::string(a.menu_text) == menu_text) run_action(session.desk(), a, {});
    ASSERT_EQ(asked.size(), 2u) << out.str();
    EXPECT_EQ(asked[0].title, "Bild speichern");
    EXPECT_EQ(asked[0].name, "oberton.png");
    EXPECT_EQ(asked[1].title, "Koeffizienten exportieren");
    for (const Asked& a : asked) {
        SCOPED_TRACE(a.title);
        EXPECT_EQ(a.folder, folder.path + "/");
        EXPECT_GE(a.minimum.width(), 800);
        EXPECT_GE(a.minimum.height(), 500);
    }
}

// ---- closing --------------------------------------------------------------------------------

// The question comes only for a table with a file and changes not saved; each answer does what
// it says. Asked by the end button and by a close of the window manager alike.
TEST(DocumentStory, ClosingOverUnsavedChangesAsks) {
    struct Case {
        const char* name;
        const char* before;                   // after the file was loaded
        std::optional<UnsavedAnswer> answer;  // nothing: no question may come
        bool closes;
        long double saved_U1;  // what the file holds afterwards
    };
    const Case cases[] = {
        {"unchanged", "", std::nullopt, true, 1},
        {"changed, Speichern", "click E_U1\ntype 0.5\nkey tab\n", UnsavedAnswer::Save, true, 0.5L},
        {"changed, Verwerfen", "click E_U1\ntype 0.5\nkey tab\n", UnsavedAnswer::Discard, true, 1},
        {"changed, Abbrechen", "click E_U1\ntype 0.5\nkey tab\n", UnsavedAnswer::Cancel, false, 1},
        {"typed, not left, Speichern", "click E_U1\ntype 0.5\n", UnsavedAnswer::Save, true, 0.5L},
        {"changed and undone", "click E_U1\ntype 0.5\nkey tab\nkey ctrl+z\n", std::nullopt, true, 1},
    };
    for (const bool by_button : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (by_button ? ", Bende" : ", window manager"));
            const TempFolder folder;
            copy_example(folder / "a.obt");
            std::ostringstream out;
            ScriptSession session(out);
            std::vector<std::string> questions;
            session.answers().unsaved_changes = [&](const std::string& caption, const std::string& text) {
                EXPECT_EQ(caption, "OBERTON");
                questions.push_back(text);
                return c.answer.value_or(UnsavedAnswer::Cancel);
            };
            run_lines(session, "load " + (folder / "a.obt") + "\n" + c.before);
            // The driver lets go of a window its button closed: the pointer turns null then.
            const QPointer<TForm1> form(&session.form());
            if (by_button)
                run_lines(session, "click Bende\n");
            else
                form->close();  // as the window manager's close (and Alt+F4) closes it
            EXPECT_EQ(questions.size(), c.answer ? 1u : 0u);
            if (!questions.empty()) {
                EXPECT_NE(questions[0].find("„a.obt“"), std::string::npos) << questions[0];
            }
            EXPECT_EQ(form.isNull() || form->closed, c.closes);
            if (!form.isNull()) {
                EXPECT_EQ(form->isVisible(), !c.closes);
            }
            EXPECT_EQ(saved_values(folder / "a.obt")[1], c.saved_U1);
        }
}

// Without a file the window closes as described, changed or not; a save that fails keeps it open.
TEST(DocumentStory, NoQuestionWithoutAFileAndAFailedSaveKeepsTheWindow) {
    {
        const ScriptRun run = play("click E_U1\ntype 3\nkey tab\nclick Bende\n");
        EXPECT_EQ(run.status, 0) << run.error;
        EXPECT_TRUE(run.lines.empty());
    }
    const TempFolder folder;
    std::filesystem::create_directory(folder / "weg");
    copy_example(folder / "weg/a.obt");
    std::ostringstream out;
    ScriptSession session(out);
    session.answers().unsaved_changes = [](const std::string&, const std::string&) { return UnsavedAnswer::Save; };
    run_lines(session, "load " + (folder / "weg/a.obt") + "\nclick E_U1\ntype 0.5\nkey tab\n");
    std::filesystem::remove_all(folder / "weg");  // the file's folder gone: the save cannot write
    run_lines(session, "click Bende\n");
    EXPECT_FALSE(session.form().closed);
    EXPECT_NE(out.str().find("\"caption\":\"Fehler\""), std::string::npos) << out.str();
}

// The driver reports the question and answers "Verwerfen": the script ends the window as it asked.
TEST(DocumentStory, DriverReportsTheQuestion) {
    const TempFolder folder;
    copy_example(folder / "a.obt");
    const ScriptRun run = play("load " + (folder / "a.obt") + "\nclick RGSymm 0\nclick Bende\ndump\n");
    EXPECT_EQ(run.error, "oberton-script: line 4: the window is closed\n");
    ASSERT_EQ(run.lines.size(), 1u);
    const QJsonObject question = run.lines[0]["question"].toObject();
    EXPECT_EQ(question["caption"].toString(), "OBERTON");
    EXPECT_EQ(question["answer"].toString(), "Verwerfen");
    EXPECT_TRUE(question["text"].toString().contains("„a.obt“"));
    EXPECT_EQ(read_table_text(read_bytes(folder / "a.obt")).table.symm_mode, 6);
}

// The real box: its three buttons, each answered as a user clicks it.
TEST(DocumentStory, TheRealQuestionBox) {
    struct Case {
        const char* button;
        bool closes;
    };
    for (const Case c : {Case{"Speichern", true}, Case{"Verwerfen", true}, Case{"Abbrechen", false}}) {
        SCOPED_TRACE(c.button);
        const TempFolder folder;
        copy_example(folder / "a.obt");
        std::vector<std::string> buttons;
        std::string text, caption;
        const DialogAnswers answers([&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box == nullptr) return false;
            caption = box->windowTitle().toStdString();
            text = box->text().toStdString();
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                buttons.push_back(b->text().toStdString());
                if (b->text() == c.button) chosen = b;
            }
            if (chosen == nullptr) return false;
            chosen->click();
            return true;
        });
        std::ostringstream out;
        ScriptSession session(out);
        session.answers().unsaved_changes = {};  // the real box
        run_lines(session, "load " + (folder / "a.obt") + "\nclick RGSymm 0\n");
        TForm1& form = session.form();
        form.close();
        std::sort(buttons.begin(), buttons.end());
        EXPECT_EQ(buttons, (std::vector<std::string>{"Abbrechen", "Speichern", "Verwerfen"}));
        EXPECT_EQ(caption, "OBERTON");
        EXPECT_NE(text.find("„a.obt“"), std::string::npos) << text;
        EXPECT_EQ(form.closed, c.closes);
        EXPECT_EQ(read_table_text(read_bytes(folder / "a.obt")).table.symm_mode,
                  std::string(c.button) == "Speichern" ? 0 : 6);
    }
}

// ---- the files opened last ------------------------------------------------------------------

// The settings of each test in a folder of its own.
class RecentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settings_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    }
    QTemporaryDir settings_;
};

// The submenu "Zuletzt geöffnet" of the window's menu: its item texts; choose names one to choose.
std::vector<std::string> recent_menu(TForm1& form, const std::string& choose = "") {
    std::vector<std::string> items;
    const DialogAnswers answers([&](QWidget* window) {
        auto* menu = qobject_cast<QMenu*>(window);
        if (menu == nullptr) return false;
        for (QAction* a : menu->actions()) {
            if (a->menu() == nullptr || a->text() != recent_files_menu_text) continue;
            for (QAction* file : a->menu()->actions()) {
                const std::string text = file->text().replace("&&", "&").toStdString();
                items.push_back(text);
                if (text == choose) file->trigger();
            }
        }
        menu->close();
        return true;
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(600, 500), form.mapToGlobal(QPoint(600, 500)));
    QApplication::sendEvent(&form, &event);
    QApplication::processEvents();
    return items;
}

TEST_F(RecentFiles, TheLastFiveNewestFirstKeptForTheNextStart) {
    const TempFolder folder;
    for (const char* name : {"1.obt", "2.obt", "3.obt", "4.obt", "5.obt", "6.obt"}) copy_example(folder / name);
    {
        std::ostringstream out;
        ScriptSession session(out);
        session.desk().keep_recent_files();
        EXPECT_TRUE(recent_menu(session.form()).empty());
        run_lines(session, "load " + (folder / "1.obt") + "\nload " + (folder / "2.obt") + "\nload " +
                               (folder / "3.obt") + "\nsave " + (folder / "4.obt") + "\nload " + (folder / "5.obt") +
                               "\nload " + (folder / "6.obt") + "\nload " + (folder / "3.obt") + "\n");
        EXPECT_EQ(recent_menu(session.form()),
                  (std::vector<std::string>{folder / "3.obt", folder / "6.obt", folder / "5.obt", folder / "4.obt",
                                            folder / "2.obt"}));
    }
    // The next start: the same list, the file dialogs in the newest one's folder, and a file of it
    // opened from the menu.
    std::ostringstream out;
    ScriptSession session(out);
    session.desk().keep_recent_files();
    TForm1& form = session.form();
    EXPECT_EQ(session.desk().recent_files().front(), folder / "3.obt");
    std::string dialog_folder;
    {
        const DialogAnswers dialogs([&](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (dialog == nullptr) return false;
            dialog_folder = dialog->directory().absolutePath().toStdString();
            dialog->reject();
            return true;
        });
        run_action(session.desk(), *action_of_command("load"), {});
    }
    EXPECT_EQ(dialog_folder, folder.path);
    recent_menu(form, folder / "5.obt");
    EXPECT_EQ(form.state.symm_mode, 6);
    EXPECT_EQ(session.desk().current_file(), folder / "5.obt");
    EXPECT_EQ(session.desk().recent_files().front(), folder / "5.obt");
}

// A file of the list that no longer opens gives the load's own box and changes nothing.
TEST_F(RecentFiles, AFileGoneGivesTheLoadBox) {
    const TempFolder folder;
    copy_example(folder / "a.obt");
    std::ostringstream out;
    ScriptSession session(out);
    session.desk().keep_recent_files();
    run_lines(session, "load " + (folder / "a.obt") + "\nclick RGSymm 2\n");
    std::filesystem::remove(folder / "a.obt");
    out.str("");
    recent_menu(session.form(), folder / "a.obt");
    const std::vector<QJsonObject> shown = parse_json_lines(out.str());
    const ScriptRun direct = play("load " + (folder / "a.obt") + "\n");
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(direct.boxes().size(), 1u);
    EXPECT_EQ(shown[0]["box"].toObject(), direct.boxes()[0]);
    EXPECT_EQ(session.form().state.symm_mode, 2);
}

// The driver keeps no list: a script never changes the user's files opened last.
TEST_F(RecentFiles, TheDriverKeepsNone) {
    const TempFolder folder;
    copy_example(folder / "a.obt");
    std::ostringstream out;
    ScriptSession session(out);
    run_lines(session, "load " + (folder / "a.obt") + "\nsave " + (folder / "b.obt") + "\n");
    EXPECT_TRUE(session.desk().recent_files().empty());
    EXPECT_TRUE(QSettings().allKeys().isEmpty());
}

// ---- Ctrl+Z and Ctrl+Y with typing in a field -----------------------------------------------

// Ctrl+Z first gives the field its last accepted text back, as Esc does, and only the next one
// undoes a step; Ctrl+Y leaves the typing alone.
TEST(DocumentStory, UndoInAFieldTakesTheTypingFirst) {
    std::ostringstream out;
    ScriptSession session(out);
    TForm1& form = session.form();
    run_lines(session, "click E_U1\ntype 5\nkey tab\n");  // focus on E_t2, U(1) = 5 a step
    struct Step {
        const char* lines;
        const char* field;  // the focused field's text afterwards
        long double U1;     // the table's U(1) afterwards
    };
    const Step steps[] = {
        {"click E_U2\ntype 8\n", "8", 5},
        {"key ctrl+y\n", "8", 5},      // nothing to redo, and the typing stays
        {"key ctrl+z\n", "  0.0", 5},  // the typing goes, the step stays
        {"key ctrl+z\n", "  0.0", 0},  // now the step
        {"type 9\n", "9", 0},
        {"key ctrl+y\n", "9", 0},                  // a step to redo, but the typing stays
        {"key escape\nkey ctrl+y\n", "  0.0", 5},  // given back: the redo
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.lines);
        run_lines(session, step.lines);
        EXPECT_EQ(form.focus.current(), form.E_U[2]);
        EXPECT_EQ(form.E_U[2]->Text(), step.field);
        EXPECT_EQ(form.state.U_t[1], step.U1);
    }
    EXPECT_EQ(out.str(), "");  // no box on the way
}

// With typing and nothing else, "Rückgängig" can be chosen: it gives the typing back.
TEST(DocumentStory, TypingAloneCanBeUndone) {
    std::ostringstream out;
    ScriptSession session(out);
    TForm1& form = session.form();
    run_lines(session, "click E_U1\n");
    EXPECT_FALSE(session.desk().can_undo());
    run_lines(session, "type 4\n");
    EXPECT_TRUE(session.desk().can_undo());
    run_lines(session, "key ctrl+z\n");
    EXPECT_EQ(form.E_U[1]->Text(), form.E_U[1]->AcceptedText());
    EXPECT_FALSE(session.desk().can_undo());
}

}  // namespace
