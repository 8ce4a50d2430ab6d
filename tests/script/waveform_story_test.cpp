// A waveform from a file in the second window, "Messkurve analysieren ..." (Ctrl+M): the driver's
// "analyze FILE" and its JSON line, the harmonic table as a model of N + 1 rows, the spectrum
// linear and in dB, the period window, the export of the table, a file's fault as a box naming
// file and line, "Abbrechen" during the work, one window however often it is asked for, and the
// window going with the main window.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <future>
#include <numbers>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "app/form.h"
#include "desk/actions.h"
#include "desk/desk.h"
#include "desk/waveform_loader.h"
#include "desk/waveform_views.h"
#include "desk/waveform_window.h"
#include "result_stories.h"
#include "runtime/format.h"
#include "testing/dialog_answers.h"
#include "testing/files.h"

namespace {

// The window built into this test in place of the module's.
AnalysisWindow* built_in_window(int version, char decimal_separator) {
    return version == waveform_window_version ? new WaveformWindow(decimal_separator) : nullptr;
}

// A sawtooth, u = 2t rising over the period [0, 1] with its jump from 1 to -1 at t = 1/2: its
// series has a0 = 0 and b_n = 2 (-1)^(n+1) / (pi n), so A_n = 2 / (pi n).
const std::string sawtooth = "# t u\n0 0\n0.5 1\n0.5 -1\n1 0\n";

std::vector<QJsonObject> lines_with(const std::string& output, const char* key) {
    std::vector<QJsonObject> found;
    for (const QJsonObject& line : parse_json_lines(output))
        if (line.contains(key)) found.push_back(line[key].toObject());
    return found;
}

class WaveformStory : public ::testing::Test {
protected:
    void SetUp() override {
        use_built_in_waveform_window(built_in_window);
        session.form().sep = ',';
        window = dynamic_cast<WaveformWindow*>(session.desk().waveform_window());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { use_built_in_waveform_window(nullptr); }

    std::string file(const std::string& name, const std::string& text) {
        const std::string path = folder / name;
        write_bytes(path, text);
        return path;
    }
    void open(const std::string& path) {
        window->open_file(path);
        window->wait_for_work();
    }
    template <class Widget>
    Widget& child(const char* name) {
        auto* found = window->findChild<Widget*>(QString::fromLatin1(name));
        if (found == nullptr) throw std::runtime_error(std::string("no control ") + name);
        return *found;
    }
    void compute() {
        child<QPushButton>("compute").click();
        window->wait_for_work();
    }

    std::ostringstream out;
    ScriptSession session{out};
    TempFolder folder;
    WaveformWindow* window = nullptr;
};

TEST_F(WaveformStory, TheDriverAnalysesAFileAndReportsIt) {
    struct Case {
        const char* what;
        std::string text;
        int points;
        double start, length;
        double a0, b1;
        bool fft;  // points on a uniform grid go through the FFT too
    };
    const Case cases[] = {
        {"a sawtooth with its jump", sawtooth, 4, 0, 1, 0, 2 / std::numbers::pi, false},
        {"a ramp that starts later", "1 0\n3 2\n", 2, 1, 2, 1, -2 / std::numbers::pi, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = file("kurve.txt", c.text);
        out.str("");
        session.run_line("analyze " + path);
        const std::vector<QJsonObject> analysed = lines_with(out.str(), "analyze");
        ASSERT_EQ(analysed.size(), 1u) << out.str();
        const QJsonObject& a = analysed.front();
        EXPECT_EQ(a["file"].toString().toStdString(), path);
        EXPECT_EQ(a["points"].toInt(), c.points);
        EXPECT_TRUE(a["rate"].isNull());
        EXPECT_EQ(a["period"].toArray()[0].toDouble(), c.start);
        EXPECT_EQ(a["period"].toArray()[1].toDouble(), c.length);
        EXPECT_EQ(a["harmonics"].toInt(), waveform::default_order);
        EXPECT_EQ(a["fft"].toBool(), c.fft);
        EXPECT_NEAR(std::stod(a["a0"].toString().toStdString()), c.a0, 1e-15);
        EXPECT_NEAR(std::stod(a["b1"].toString().toStdString()), c.b1, 1e-15);
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(WaveformStory, AFaultOfTheFileIsABoxNamingFileAndLineAndWhatWasShownStays) {
    open(file("gut.txt", sawtooth));
    const auto shown = window->series();
    ASSERT_NE(shown, nullptr);
    struct Case {
        const char* what;
        std::string text;
        std::string line;  // as the box names it after the file
    };
    const Case cases[] = {
        {"a word where a number belongs", "0 1\nabc 2\n1 3\n", ":2: "},
        {"a time before the time of the line above", "0 0\n0.7 1\n0.5 2\n", ":3: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = file("schlecht.txt", c.text);
        out.str("");
        open(path);
        const std::vector<QJsonObject> boxes = lines_with(out.str(), "box");
        ASSERT_EQ(boxes.size(), 1u) << out.str();
        EXPECT_EQ(boxes[0]["type"].toString(), "error");
        EXPECT_EQ(boxes[0]["text"].toString().toStdString().rfind(path + c.line, 0), 0u) << out.str();
        EXPECT_EQ(window->series(), shown);
        EXPECT_NE(window->file(), path);
    }
    // The driver's "analyze" of such a file reports the box and nothing analysed.
    out.str("");
    session.run_line("analyze " + folder / "schlecht.txt");
    EXPECT_EQ(lines_with(out.str(), "box").size(), 1u);
    EXPECT_TRUE(lines_with(out.str(), "analyze").empty());
}

TEST_F(WaveformStory, TheTableHoldsNPlusOneRowsOfTheSeriesFormattedAsTheCoefficientTable) {
    for (const int N : {0, 7, waveform::max_order}) {
        SCOPED_TRACE(N);
        child<QSpinBox>("harmonics").setValue(N);
        open(file("saege.txt", sawtooth));
        const HarmonicTableModel& model = window->table_model();
        ASSERT_EQ(model.rowCount(), N + 1);
        ASSERT_EQ(model.columnCount(), 9);
        EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "A_n");
        const auto& series = *window->series();
        for (int n = 0; n <= std::min(N, 3); ++n) {
            const auto k = static_cast<std::size_t>(n);
            EXPECT_EQ(model.data(model.index(n, 0), Qt::DisplayRole).toString().toStdString(), std::to_string(n));
            EXPECT_EQ(model.data(model.index(n, 1), Qt::DisplayRole).toString().toStdString(),
                      exact_text(series.a[k], ','));
            const std::string b = model.data(model.index(n, 2), Qt::DisplayRole).toString().toStdString();
            EXPECT_EQ(b, exact_text(n == 0 ? 0.0L : series.b[k], ','));
            if (n > 0) {
                EXPECT_NEAR(static_cast<double>(table_value(b, ',')), 2 * (n % 2 ? 1 : -1) / (std::numbers::pi * n),
                            1e-15);
            }
        }
        EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);  // a table, no tree
    }
}

TEST_F(WaveformStory, TheReadOptionsReadTheFileAgain) {
    // Three columns: the time, a ramp from 0 to 2 and a constant 5.
    open(file("spalten.txt", "0 0 5\n1 2 5\n"));
    ASSERT_NE(window->series(), nullptr);
    EXPECT_NEAR(static_cast<double>(window->series()->a[0]), 1, 1e-15);
    child<QSpinBox>("value_column").setValue(3);
    window->wait_for_work();
    ASSERT_NE(window->series(), nullptr);
    EXPECT_NEAR(static_cast<double>(window->series()->a[0]), 5, 1e-15);
    // One column of samples takes the rate typed: a period of M / rate through the FFT.
    const std::string samples = file("proben.txt", "1\n3\n1\n-1\n");
    child<QLineEdit>("rate").setText(QStringLiteral("4000"));
    open(samples);
    ASSERT_NE(window->trace(), nullptr);
    EXPECT_TRUE(window->trace()->samples());
    EXPECT_EQ(window->trace()->rate, 4000);
    ASSERT_NE(window->series(), nullptr);
    EXPECT_TRUE(window->series()->through_fft);
    EXPECT_DOUBLE_EQ(window->series()->period.length, 1e-3);
    EXPECT_NEAR(static_cast<double>(window->series()->a[0]), 1, 1e-15);
    EXPECT_NE(child<QLabel>("file_label").text().indexOf(QStringLiteral("4 Abtastwerte mit 4000 Hz")), -1);
    // Another rate, once typed and left, reads the file again.
    QLineEdit& rate = child<QLineEdit>("rate");
    rate.setText(QStringLiteral("2000"));
    rate.setModified(true);
    emit rate.editingFinished();
    window->wait_for_work();
    EXPECT_DOUBLE_EQ(window->series()->period.length, 2e-3);
}

TEST_F(WaveformStory, TheSpectrumSwitchesBetweenLinearAndDecibels) {
    open(file("saege.txt", sawtooth));
    SpectrumView& spectrum = child<SpectrumView>("spectrum_view");
    ASSERT_EQ(spectrum.bar_heights().size(), std::size_t{waveform::default_order});
    struct Case {
        const char* button;
        bool dB;
        double third;  // the bar of n = 3 as a share of the plot
    };
    const Case cases[] = {
        {"spectrum_dB", true, 1 - 20 * std::log10(3.0) / 120},
        {"spectrum_linear", false, 1.0 / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        child<QRadioButton>(c.button).click();
        EXPECT_EQ(spectrum.shows_dB(), c.dB);
        const auto heights = spectrum.bar_heights();
        ASSERT_TRUE(heights[0] && heights[2]);
        EXPECT_NEAR(*heights[0], 1, 1e-12);
        EXPECT_NEAR(*heights[2], c.third, 1e-12);
    }
}

TEST_F(WaveformStory, WithoutAFundamentalTheSpectrumHasNoBars) {
    open(file("gleich.txt", "0 1\n1 1\n"));
    ASSERT_NE(window->series(), nullptr);
    SpectrumView& spectrum = child<SpectrumView>("spectrum_view");
    for (const char* button : {"spectrum_dB", "spectrum_linear"}) {
        SCOPED_TRACE(button);
        child<QRadioButton>(button).click();
        const auto heights = spectrum.bar_heights();
        EXPECT_EQ(std::count(heights.begin(), heights.end(), std::nullopt), waveform::default_order);
    }
}

TEST_F(WaveformStory, APeriodWindowIsComputedAgain) {
    open(file("saege.txt", sawtooth));
    struct Case {
        const char* kind;
        int unit;  // 0: T in s, 1: f in Hz
        const char* value;
        const char* start;
        double period_start, length, a0;
    };
    const Case cases[] = {
        {"period_window", 0, "0,5", "", 0, 0.5, 0.5},
        {"period_window", 1, "2", "0.5", 0.5, 0.5, -0.5},
        {"period_last", 0, "0.5", "", 0.5, 0.5, -0.5},
        {"period_whole", 0, "", "", 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.value);
        child<QRadioButton>(c.kind).click();
        child<QComboBox>("period_unit").setCurrentIndex(c.unit);
        child<QLineEdit>("period_value").setText(QString::fromUtf8(c.value));
        child<QLineEdit>("start").setText(QString::fromUtf8(c.start));
        const auto before = window->series();
        compute();
        ASSERT_NE(window->series(), before);
        EXPECT_DOUBLE_EQ(window->series()->period.start, c.period_start);
        EXPECT_DOUBLE_EQ(window->series()->period.length, c.length);
        EXPECT_NEAR(static_cast<double>(window->series()->a[0]), c.a0, 1e-15);
        EXPECT_EQ(window->table_model().rowCount(), waveform::default_order + 1);
    }
    // A period that is no number is a box, and nothing is computed.
    child<QRadioButton>("period_window").click();
    child<QLineEdit>("period_value").setText(QStringLiteral("kurz"));
    const auto before = window->series();
    out.str("");
    compute();
    const std::vector<QJsonObject> boxes = lines_with(out.str(), "box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0]["text"].toString().indexOf(QStringLiteral("„kurz“")), -1);
    EXPECT_EQ(window->series(), before);
}

TEST_F(WaveformStory, TheExportWritesTheTableThatReadsBack) {
    child<QSpinBox>("harmonics").setValue(12);
    open(file("saege.txt", sawtooth));
    const std::string path = folder / "harmonische.csv";
    {
        const DialogAnswers answers([&](QWidget* shown) {
            if (auto* dialog = qobject_cast<QFileDialog*>(shown)) {
                choose_file(dialog, path);
                return true;
            }
            return qobject_cast<QProgressDialog*>(shown) != nullptr;  // the export's progress
        });
        child<QPushButton>("export").click();
    }
    const auto rows = table_rows(read_bytes(path), ';', ',');
    ASSERT_EQ(rows.size(), 13u);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        ASSERT_EQ(rows[n].size(), 9u);
        EXPECT_EQ(rows[n][0], n);
        EXPECT_EQ(rows[n][1], window->series()->a[n]);
        EXPECT_EQ(rows[n][2], n == 0 ? 0.0L : window->series()->b[n]);
    }
    // A file that cannot be written is the box naming it.
    out.str("");
    window->export_table(folder / "fehlt/harmonische.csv");
    const std::vector<QJsonObject> boxes = lines_with(out.str(), "box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0]["text"].toString().indexOf(QStringLiteral("harmonische.csv")), -1);
}

TEST_F(WaveformStory, AbbrechenStopsTheWorkAndShowsNothingOfIt) {
    const std::string path = file("saege.txt", sawtooth);
    // At the work's first progress report the user presses "Abbrechen"; the work goes on only after.
    std::promise<void> pressed;
    bool asked = false;
    window->work_progress_hook = [&](double) {
        if (std::exchange(asked, true)) return;
        QMetaObject::invokeMethod(
            window,
            [&] {
                child<QPushButton>("stop").click();
                pressed.set_value();
            },
            Qt::QueuedConnection);
        pressed.get_future().wait();
    };
    std::vector<bool> ended;
    window->work_ended = [&](bool completed) { ended.push_back(completed); };
    window->open_file(path);
    EXPECT_TRUE(window->busy());
    EXPECT_FALSE(child<QPushButton>("compute").isEnabled());
    window->wait_for_work();
    EXPECT_EQ(ended, std::vector<bool>{false});
    EXPECT_EQ(window->series(), nullptr);
    EXPECT_EQ(window->trace(), nullptr);
    EXPECT_EQ(window->table_model().rowCount(), 0);
    EXPECT_EQ(child<QLabel>("status").text(), "Abgebrochen.");
    // The window is usable again: the same file opens whole.
    window->work_progress_hook = {};
    EXPECT_TRUE(child<QPushButton>("open").isEnabled());
    open(path);
    EXPECT_EQ(ended, (std::vector<bool>{false, true}));
    ASSERT_NE(window->series(), nullptr);
    EXPECT_EQ(window->table_model().rowCount(), waveform::default_order + 1);
}

TEST_F(WaveformStory, TheKeyAndTheMenuGiveOneWindowThatGoesWithTheMainWindow) {
    Desk& desk = session.desk();
    const Action* action = action_of_key(QKeySequence(QStringLiteral("Ctrl+M")));
    ASSERT_NE(action, nullptr);
    EXPECT_STREQ(action->menu_text, "Messkurve analysieren ...");
    ActionCall key;
    key.source = ActionSource::Key;
    run_action(desk, *action, key);
    run_action(desk, *action, key);
    std::unique_ptr<QMenu> menu(make_action_menu(desk));
    for (QAction* item : menu->actions())
        if (item->text() == QStringLiteral("Messkurve analysieren ...")) item->trigger();
    menu.reset();
    int windows = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (dynamic_cast<WaveformWindow*>(top) != nullptr) ++windows;
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(desk.waveform_window(), window);
    EXPECT_TRUE(window->isVisible());
    // Closed as the window manager closes it.
    EXPECT_TRUE(session.form().close());
    EXPECT_FALSE(window->isVisible());
}

// Without its module (none at the place, or a file there that is no library) the window cannot be
// made: the driver's analyze gets one box that says so, and the desk stays without a window.
TEST(WaveformModule, WithoutTheModuleAnalyzeIsABox) {
    TempFolder folder;
    write_bytes(folder / "oberton-waveform.so", "no library");
    write_bytes(folder / "saw.txt", sawtooth);
    for (const std::string& module : {folder / "missing.so", folder / "oberton-waveform.so"}) {
        SCOPED_TRACE(module);
        std::ostringstream out;
        ScriptSession session(out);
        use_waveform_module_paths({module});
        run_lines(session, "analyze " + folder / "saw.txt" + "\n");
        const bool no_window = session.desk().waveform_window() == nullptr;
        use_waveform_module_paths({});
        EXPECT_TRUE(no_window);
        const std::vector<QJsonObject> boxes = lines_with(out.str(), "box");
        ASSERT_EQ(boxes.size(), 2u) << out.str();  // the driver's analyze and the call above
        EXPECT_TRUE(boxes[0]["text"].toString().startsWith("Die Analyse von Messkurven konnte nicht geladen werden."))
            << out.str();
        EXPECT_TRUE(lines_with(out.str(), "analyze").empty());
    }
}

// oberton-script as built loads the module from beside itself: a file is analysed and reported, and
// a file's fault is the driver's box line, not a box that opens (the module answers through the
// program's own answers).
TEST(WaveformModule, TheBuiltDriverAnalysesThroughTheModule) {
    struct Case {
        const char* what;
        std::string text;
        const char* key;  // of the one line the driver writes
    };
    const Case cases[] = {
        {"a sawtooth", sawtooth, "analyze"},
        {"a word where a number belongs", "0 1\nabc 2\n1 3\n", "box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder folder;
        write_bytes(folder / "kurve.txt", c.text);
        write_bytes(folder / "script.txt", "analyze kurve.txt\n");
        const std::string command =
            "cd '" + folder.path + "' && env -u XDG_RUNTIME_DIR " + OBERTON_SCRIPT_BINARY + " script.txt > out 2> err";
        const int result = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(result));
        EXPECT_EQ(WEXITSTATUS(result), 0) << read_bytes(folder / "err");
        const std::vector<QJsonObject> lines = parse_json_lines(read_bytes(folder / "out"));
        ASSERT_EQ(lines.size(), 1u) << read_bytes(folder / "out");
        EXPECT_TRUE(lines[0].contains(c.key)) << read_bytes(folder / "out");
    }
}

}  // namespace
