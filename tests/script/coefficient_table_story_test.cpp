// The coefficient table out of the window: on the clipboard with tabs, in a file with ';', to any
// order; the numbers read back as the very coefficients the window computed, in either locale.
// A stopped export leaves no file, a failed one the old file whole and a box that says so.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QSpinBox>

#include "app/form.h"
#include "desk/actions.h"
#include "desk/desk.h"
#include "desk/result_dialogs.h"
#include "fourier/coefficient_export.h"
#include "fourier/coefficient_table.h"
#include "fourier/derived.h"
#include "result_stories.h"
#include "testing/dialog_answers.h"
#include "testing/extended_match.h"
#include "testing/files.h"
#include "testing/script_session.h"

namespace {

// The clipboard text that "copy" printed.
std::string copied_text(const ScriptRun& run) {
    for (const QJsonObject& line : run.lines)
        if (line.contains("clipboard")) return line["clipboard"].toString().toStdString();
    return "";
}

// Every row of a table read back against the coefficients of a dump: n, a_n and b_n exactly, and
// the derived forms exactly as they are made from them.
void expect_rows_of_dump(const std::vector<std::vector<long double>>& rows, const QJsonObject& dump) {
    ASSERT_EQ(rows.size(), 21u);
    for (int n = 0; n <= 20; ++n) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const std::vector<long double>& row = rows[static_cast<std::size_t>(n)];
        ASSERT_EQ(row.size(), 9u);
        const long double a = dump_value(dump, "store", "a_cos", n);
        const long double b = n == 0 ? 0.0L : dump_value(dump, "store", "b_sin", n - 1);
        const RealTerm real = real_term(n, a, b);
        const ComplexTerm complex = complex_term(n, a, b);
        const long double expected[9] = {
            static_cast<long double>(n), a, b, real.A, real.phi, complex.re, complex.im, complex.abs, complex.phi};
        for (std::size_t k = 0; k < 9; ++k) EXPECT_TRUE(extended_identical(row[k], expected[k])) << "column " << k;
    }
}

TEST(CoefficientTableStory, CopyAndExportGiveTheComputedCoefficients) {
    TempFolder folder;
    const ScriptRun run = play(square_wave_computed + "copy\nexport " + (folder / "twenty.csv") + "\ndump\n");
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_TRUE(run.boxes().empty());
    const std::string copied = copied_text(run);
    EXPECT_EQ(copied, QGuiApplication::clipboard()->text().toStdString());

    const std::vector<std::string> lines = text_lines(copied);
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0], "n\ta_n\tb_n\tA_n\tphi_n\tRe c_n\tIm c_n\t|c_n|\targ c_n");
    expect_rows_of_dump(table_rows(copied, '\t', '.'), run.dump());
    // The square wave's own numbers: b1 = 4/pi, phi_1 = 0 against the sine, arg c1 = -90 degrees.
    const auto rows = table_rows(copied, '\t', '.');
    EXPECT_TRUE(extended_near(rows[1][2], 4 / pi_ext, 1e-18L));
    EXPECT_EQ(rows[1][8], -90.0L);

    // The file: the same table with ';' between the fields.
    std::string expected = copied;
    for (char& c : expected)
        if (c == '\t') c = ';';
    EXPECT_EQ(read_bytes(folder / "twenty.csv"), expected);
}

TEST(CoefficientTableStory, ExportToAHigherOrderStartsWithTheShownRows) {
    TempFolder folder;
    const ScriptRun run = play(square_wave_computed + "export " + (folder / "20.csv") + "\nexport " +
                               (folder / "1000.csv") + " 1000\nexport " + (folder / "to 20.csv") + " 20\n");
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_TRUE(run.boxes().empty());
    const std::vector<std::string> twenty = text_lines(read_bytes(folder / "20.csv"));
    const std::vector<std::string> thousand = text_lines(read_bytes(folder / "1000.csv"));
    ASSERT_EQ(twenty.size(), 22u);
    ASSERT_EQ(thousand.size(), 1002u);
    EXPECT_EQ(std::vector<std::string>(thousand.begin(), thousand.begin() + 22), twenty);
    // A file name with a blank, N given as the default.
    EXPECT_EQ(read_bytes(folder / "to 20.csv"), read_bytes(folder / "20.csv"));
    // Beyond 20 the rows of the same closed form: b_n = 4 / (n pi) for odd n, 0 for even n.
    const auto rows = table_rows(read_bytes(folder / "1000.csv"), ';', '.');
    for (const int n : {21, 999, 1000}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(rows[static_cast<std::size_t>(n)][0], n);
        EXPECT_EQ(rows[static_cast<std::size_t>(n)][1], 0.0L);
        if (n % 2 == 1) {
            EXPECT_TRUE(extended_near(rows[static_cast<std::size_t>(n)][2], 4 / (n * pi_ext), 1e-15L));
        } else {
            EXPECT_EQ(rows[static_cast<std::size_t>(n)][2], 0.0L);
        }
    }
}

// The real locale of a German user, in a process of its own: commas in both tables, which read
// back (comma for point) as the coefficients of the dump.
TEST(CoefficientTableStory, GermanLocaleWritesCommas) {
    TempFolder folder;
    QProcess p;
    start_in_german_locale(p, OBERTON_SCRIPT_BINARY);
    ASSERT_TRUE(p.waitForStarted());
    p.write(QByteArray::fromStdString(square_wave_computed + "copy\nexport " + (folder / "de.csv") + "\ndump\n"));
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    const auto lines = parse_json_lines(p.readAllStandardOutput().toStdString());
    ASSERT_EQ(lines.size(), 2u);
    const std::string copied = lines[0]["clipboard"].toString().toStdString();
    const QJsonObject dump = lines[1]["dump"].toObject();
    EXPECT_NE(copied.find("1,27323954473516268615e+00"), std::string::npos) << copied;
    expect_rows_of_dump(table_rows(copied, '\t', ','), dump);
    const std::string exported = read_bytes(folder / "de.csv");
    EXPECT_EQ(text_lines(exported).size(), 22u);
    expect_rows_of_dump(table_rows(exported, ';', ','), dump);
}

// The window's save dialog: the order beside the name, 20 at first; the export runs with its
// progress box, and a cancelled dialog writes nothing.
TEST(CoefficientTableStory, TheSaveDialogTakesTheOrder) {
    TempFolder folder;
    std::ostringstream out;
    ScriptSession session(out);
    run_lines(session, square_wave_computed);
    session.answers().result_dialogs = {};  // the real dialogs, answered below like a user
    int offered = -1;
    bool accept = true;
    const DialogAnswers answers([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (dialog == nullptr) return false;
        auto* order = dialog->findChild<QSpinBox*>();
        EXPECT_NE(order, nullptr);
        if (order == nullptr) return false;
        offered = order->value();
        EXPECT_EQ(order->minimum(), 20);
        EXPECT_EQ(order->maximum(), 1000000);
        order->setValue(1000);
        dialog->selectFile(QString::fromStdString(folder / "dialog.csv"));
        // As its Save button does (QFileDialog::accept is not public).
        if (accept)
            QMetaObject::invokeMethod(dialog, "accept");
        else
            dialog->reject();
        return true;
    });
    run_action(session.desk(), *action_of_command("export"), ActionCall{ActionSource::Key, std::nullopt, std::nullopt});
    EXPECT_EQ(offered, 20);
    EXPECT_EQ(text_lines(read_bytes(folder / "dialog.csv")).size(), 1002u);

    accept = false;
    std::filesystem::remove(folder / "dialog.csv");
    run_action(session.desk(), *action_of_command("export"),
               ActionCall{ActionSource::Menu, std::nullopt, std::nullopt});
    EXPECT_TRUE(names_in(folder.path).empty());
    EXPECT_EQ(out.str().find("\"box\""), std::string::npos) << out.str();
}

// A million harmonics take long enough for the progress box; "Abbrechen" there stops the export,
// and nothing is left.
TEST(CoefficientTableStory, TheProgressBoxStopsALongExport) {
    TempFolder folder;
    write_bytes(folder / "old.csv", "old\n");
    std::ostringstream out;
    ScriptSession session(out);
    run_lines(session, square_wave_computed);
    session.answers().result_dialogs = {};
    bool progress_shown = false;
    bool replace_asked = false;
    const DialogAnswers answers([&](QWidget* window) {
        if (auto* dialog = qobject_cast<QFileDialog*>(window)) {
            dialog->findChild<QSpinBox*>()->setValue(1000000);
            dialog->selectFile(QString::fromStdString(folder / "old.csv"));
            QMetaObject::invokeMethod(dialog, "accept");
        } else if (auto* question = qobject_cast<QMessageBox*>(window)) {
            // The file dialog asks before it replaces a file; yes, the export may replace it.
            replace_asked = true;
            EXPECT_NE(question->text().indexOf("old.csv"), -1) << question->text().toStdString();
            question->button(QMessageBox::Yes)->click();
        } else if (auto* progress = qobject_cast<QProgressDialog*>(window)) {
            progress_shown = true;
            EXPECT_EQ(progress->labelText(), "Die Koeffizienten werden exportiert ...");
            progress->cancel();
        } else {
            return false;
        }
        return true;
    });
    run_action(session.desk(), *action_of_command("export"), ActionCall{ActionSource::Key, std::nullopt, std::nullopt});
    EXPECT_TRUE(replace_asked);
    EXPECT_TRUE(progress_shown);
    EXPECT_EQ(read_bytes(folder / "old.csv"), "old\n");
    EXPECT_EQ(names_in(folder.path), std::vector<std::string>{"old.csv"});
}

// ---- a stopped or failed export ---------------------------------------------------------------

CalcState square_wave_state() {
    CalcState s;
    s.symm_mode = 0;
    s.last_point = 4;
    const Extended t[] = {0, 0.5L, 0.5L, 1, 1}, U[] = {1, 1, -1, -1, 1};
    for (int i = 0; i < 5; ++i) {
        s.t_T[i] = t[i];
        s.U_t[i] = U[i];
    }
    return s;
}

// Stopped at the first report, in the computation, or half-way through the writing: nothing is
// left but what was there before, and the progress never ran backwards.
TEST(CoefficientTableStory, AStoppedExportLeavesNoFile) {
    const CalcState state = square_wave_state();
    CoefficientStore store;
    compute_coefficients(state, store);
    struct Case {
        const char* name;
        int N;
        double stop_at;  // the first report at or beyond this stops the export
        bool old_file;
    };
    const Case cases[] = {
        {"at once, order 20", 20, 0.0, false},
        {"in the computation", 100000, 0.01, true},
        {"half-way through the writing", 100000, 0.5, false},
        {"at the last report", 100000, 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string old_text = "old;file\n";
        if (c.old_file) write_bytes(folder / "table.csv", old_text);
        const std::set<std::string> before = [&] {
            const auto v = names_in(folder.path);
            return std::set<std::string>(v.begin(), v.end());
        }();
        double last = -1;
        bool backwards = false;
        const ExportOutcome outcome =
            export_coefficient_table(folder / "table.csv", state, store, c.N, '.', [&](double done) {
                backwards = backwards || done < last;
                last = done;
                return done < c.stop_at;
            });
        EXPECT_EQ(outcome.end, ExportEnd::Stopped);
        EXPECT_FALSE(backwards);
        EXPECT_GE(last, c.stop_at);
        const auto after = names_in(folder.path);
        EXPECT_EQ(std::set<std::string>(after.begin(), after.end()), before);
        if (c.old_file) {
            EXPECT_EQ(read_bytes(folder / "table.csv"), old_text);
        }
    }
}

// An export the system refuses: one box in the window's words, the old file whole, nothing new
// left beside it; the script goes on (a file is the user's matter, not the script's).
TEST(CoefficientTableStory, AFailedExportLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string old_text = "n;a_n\n0;1\n";
    write_bytes(folder / "old.csv", old_text);
    write_bytes(folder / "plain", "x");
    std::filesystem::create_directory(folder / "folder.csv");
    write_bytes(folder / "protected.csv", old_text);
    ASSERT_EQ(::chmod((folder / "protected.csv").c_str(), 0444), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe.csv").c_str(), 0644), 0);
    struct Case {
        const char* name;
        std::string command;
        std::string shown_name;
        const char* reason;
        long size_limit;  // bytes a file may have during the export, 0: no limit
    };
    const Case cases[] = {
        {"the file outgrows the disk", "export " + (folder / "old.csv") + " 1000", folder / "old.csv",
         "Die Datei wird zu groß", 4096},
        {"under a file, not a folder", "export " + (folder / "plain") + "/x.csv", folder / "plain/x.csv",
         "Ein Teil des Pfades ist kein Ordner", 0},
        {"in a missing folder", "export " + (folder / "none") + "/x.csv 50", folder / "none/x.csv",
         "Der Ordner oder die Datei existiert nicht", 0},
        {"a folder's name", "export " + (folder / "folder.csv"), folder / "folder.csv",
         "Der Name gehört einem Ordner oder einem Gerät, keiner Datei", 0},
        {"a pipe's name", "export " + (folder / "pipe.csv") + " 1000", folder / "pipe.csv",
         "Der Name gehört einem Ordner oder einem Gerät, keiner Datei", 0},
        {"a write-protected file", "export " + (folder / "protected.csv"), folder / "protected.csv",
         "Die Datei ist schreibgeschützt", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        ScriptSession session(out);
        run_lines(session, square_wave_computed);
        {
            std::optional<FileSizeLimit> limit;
            if (c.size_limit > 0) limit.emplace(static_cast<rlim_t>(c.size_limit));
            run_lines(session, c.command + "\ndump\n");
        }
        const std::vector<QJsonObject> lines = parse_json_lines(out.str());
        ASSERT_EQ(lines.size(), 2u) << out.str();
        const QJsonObject box = lines[0]["box"].toObject();
        EXPECT_EQ(box["type"].toString(), "error");
        EXPECT_EQ(box["text"].toString().toStdString(), "Die Koeffizienten konnten nicht in „" + c.shown_name +
                                                            "“ exportiert werden:\r" + c.reason +
                                                            ".\rEine schon vorhandene Datei ist unverändert.");
        EXPECT_EQ(read_bytes(folder / "old.csv"), old_text);
        const auto names = names_in(folder.path);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
                  (std::set<std::string>{"old.csv", "plain", "folder.csv", "protected.csv", "pipe.csv"}));
        EXPECT_EQ(read_bytes(folder / "protected.csv"), old_text);
        EXPECT_TRUE(lines[1]["dump"].toObject()["radios"].toObject()["RGAnzeige"].toObject()["enabled"].toBool());
    }
}

// What the script writes wrong is the script's error, and nothing is written.
TEST(CoefficientTableStory, AWrongOrderIsAnErrorOfTheScript) {
    TempFolder folder;
    const std::string file = folder / "x.csv";
    const auto line_of_next = std::count(square_wave_computed.begin(), square_wave_computed.end(), '\n') + 1;
    struct Case {
        const char* name;
        std::string line;
        std::string error;
    };
    const Case cases[] = {
        {"below 20", "export " + file + " 19", "export: '19' is not a whole number from 20 to 1000000"},
        {"above a million", "export " + file + " 1000001",
         "export: '1000001' is not a whole number from 20 to 1000000"},
        {"not whole", "export " + file + " 1e3", "export: '1e3' is not a whole number from 20 to 1000000"},
        {"negative", "export " + file + " -40", "export: '-40' is not a whole number from 20 to 1000000"},
        {"no file", "export", "export needs a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptRun run = play(square_wave_computed + c.line + "\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.error, "oberton-script: line " + std::to_string(line_of_next) + ": " + c.error + "\n");
        EXPECT_TRUE(names_in(folder.path).empty());
    }
}

}  // namespace
