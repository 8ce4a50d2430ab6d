// The figures of the signal: the driver's line against the exact values of textbook signals, each
// entered over the whole period and under its symmetry; "nicht definiert" (null) where a figure
// has no value; the window's dialog with its German labels; and Parseval's theorem on random
// tables of every mode, the closed-form AC power against the power of the harmonics.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <random>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/form.h"
#include "desk/actions.h"
#include "desk/desk.h"
#include "desk/result_dialogs.h"
#include "result_stories.h"
#include "runtime/screen_fit.h"
#include "signal/check.h"
#include "signal/graph_geometry.h"
#include "testing/dialog_answers.h"
#include "testing/extended_match.h"
#include "testing/random_tables.h"
#include "testing/tables.h"

namespace {

constexpr Extended pi = pi_ext;
const std::optional<Extended> undefined;

// The figures line the driver printed, by key; a null is an empty value.
std::map<std::string, std::optional<Extended>> figures_line(const ScriptRun& run) {
    std::map<std::string, std::optional<Extended>> figures;
    for (const QJsonObject& line : run.lines) {
        if (!line.contains("figures")) continue;
        const QJsonObject f = line["figures"].toObject();
        for (const QString& key : f.keys()) {
            std::optional<Extended> value;
            if (!f[key].isNull()) value = std::strtold(f[key].toString().toStdString().c_str(), nullptr);
            figures[key.toStdString()] = value;
        }
    }
    return figures;
}

TEST(FiguresStory, TextbookSignalsWholeAndUnderTheirSymmetry) {
    const Extended third = 1 / std::sqrt(3.0L);
    const Extended square_thd = std::sqrt(pi * pi / 8 - 1);               // 0.48343...
    const Extended triangle_thd = std::sqrt(pi * pi * pi * pi / 96 - 1);  // 0.12115...
    const Extended sawtooth_thd = std::sqrt(pi * pi / 6 - 1);             // 0.80290...
    // The German Klirrfaktor refers the same harmonics to the whole AC value: k^2 = THD^2 / (1 + THD^2).
    const Extended square_k = std::sqrt(1 - 8 / (pi * pi));               // 0.43524...
    const Extended triangle_k = std::sqrt(1 - 96 / (pi * pi * pi * pi));  // 0.12027...
    const Extended sawtooth_k = std::sqrt(1 - 6 / (pi * pi));             // 0.62615...
    struct Case {
        const char* name;
        int mode;
        std::vector<std::pair<std::string, std::string>> rows;
        std::map<std::string, std::optional<Extended>> expected;
    };
    const std::map<std::string, std::optional<Extended>> square = {
        {"mean", 0}, {"rms", 1},     {"ac_rms", 1},       {"peak", 1},        {"crest", 1},
        {"form", 1}, {"a1", 4 / pi}, {"thd", square_thd}, {"klirr", square_k}};
    const std::map<std::string, std::optional<Extended>> triangle = {{"mean", 0.5L},
                                                                     {"rms", third},
                                                                     {"ac_rms", 1 / std::sqrt(12.0L)},
                                                                     {"peak", 1},
                                                                     {"crest", std::sqrt(3.0L)},
                                                                     {"form", 2 * third},
                                                                     {"a1", 4 / (pi * pi)},
                                                                     {"thd", triangle_thd},
                                                                     {"klirr", triangle_k}};
    const std::map<std::string, std::optional<Extended>> sawtooth = {
        {"mean", 0},         {"rms", third}, {"ac_rms", third},     {"peak", 1},          {"crest", std::sqrt(3.0L)},
        {"form", 2 * third}, {"a1", 2 / pi}, {"thd", sawtooth_thd}, {"klirr", sawtooth_k}};
    // Without AC power no ratio has a value.
    const auto without_ratios = [](std::map<std::string, std::optional<Extended>> figures) {
        for (const char* key : {"thd", "thd20", "thd40", "klirr", "klirr40", "above20"}) figures[key] = undefined;
        return figures;
    };
    const auto constant =
        without_ratios({{"mean", 2}, {"rms", 2}, {"ac_rms", 0}, {"peak", 2}, {"crest", 1}, {"form", 1}, {"a1", 0}});
    const Case cases[] = {
        {"square wave", 0, {{"", "1"}, {"0.5", "1"}, {"0.5", "-1"}, {"1", "-1"}, {"1", "1"}}, square},
        {"square wave from its quarter", 3, {{"", "1"}, {"0.25", "1"}}, square},
        {"triangle", 0, {{"", "0"}, {"0.5", "1"}, {"1", "0"}}, triangle},
        {"triangle from its even half", 1, {{"", "0"}, {"0.5", "1"}}, triangle},
        {"sawtooth", 0, {{"", "-1"}, {"1", "1"}, {"1", "-1"}}, sawtooth},
        {"sawtooth from its odd half", 4, {{"", "0"}, {"0.5", "1"}}, sawtooth},
        {"constant", 0, {{"", "2"}, {"1", "2"}}, constant},
        {"zero",
         0,
         {{"", "0"}, {"1", "0"}},
         without_ratios({{"mean", 0},
                         {"rms", 0},
                         {"ac_rms", 0},
                         {"peak", 0},
                         {"crest", undefined},
                         {"form", undefined},
                         {"a1", 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptRun run = play("click RGSymm " + std::to_string(c.mode) + "\n" + type_rows(c.rows) +
                                   "click Bgraph\nclick Bstart\nfigures\n");
        ASSERT_EQ(run.status, 0) << run.error;
        EXPECT_TRUE(run.boxes().empty());
        const auto figures = figures_line(run);
        ASSERT_EQ(figures.size(), 13u);
        for (const auto& [key, want] : c.expected) {
            SCOPED_TRACE(key);
            ASSERT_EQ(figures.count(key), 1u);
            const std::optional<Extended>& got = figures.at(key);
            ASSERT_EQ(got.has_value(), want.has_value());
            if (want) {
                EXPECT_TRUE(extended_near(*got, *want, 1e-15L, 1e-300L));
            }
        }
        // Where there is distortion, part of it lies above n = 20, and above n = 40; up to 40 is
        // more than up to 20.
        if (c.expected.at("thd")) {
            ASSERT_TRUE(figures.at("thd20") && figures.at("above20") && figures.at("thd40") && figures.at("klirr40"));
            EXPECT_LT(*figures.at("thd20"), *figures.at("thd40"));
            EXPECT_LT(*figures.at("thd40"), *figures.at("thd"));
            EXPECT_LT(*figures.at("klirr40"), *figures.at("klirr"));
            EXPECT_GT(*figures.at("above20"), 0);
        }
    }
}

// The window's dialog: each label with its figure in the locale's separator, 6 significant digits,
// the ratios in per cent, "nicht definiert" where the figure has none. A triangle repeated every
// half period has no fundamental: no THD can be given, while all of its AC value is harmonics
// (k = 100 %) and the power above n = 20 can be given.
TEST(FiguresStory, TheDialogShowsTheFiguresInGerman) {
    std::ostringstream out;
    ScriptSession session(out);
    run_lines(session, "click RGSymm 7\n" + type_rows({{"", "0"}, {"0.25", "1"}, {"0.5", "0"}}) +
                           "click Bgraph\nclick Bstart\n");
    TForm1& form = session.form();
    form.sep = ',';
    session.answers().result_dialogs = {};  // the real dialog, read and closed below like a user
    std::vector<std::pair<std::string, std::string>> shown;
    const DialogAnswers answers([&](QWidget* window) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog == nullptr) return false;
        auto* form_layout = dialog->findChild<QFormLayout*>();
        for (int row = 0; form_layout != nullptr && row < form_layout->rowCount(); ++row) {
            auto* label = qobject_cast<QLabel*>(form_layout->itemAt(row, QFormLayout::LabelRole)->widget());
            auto* value = qobject_cast<QLabel*>(form_layout->itemAt(row, QFormLayout::FieldRole)->widget());
            shown.emplace_back(label->text().toStdString(), value->text().toStdString());
        }
        dialog->accept();
        return true;
    });
    run_action(session.desk(), *action_of_command("figures"),
               ActionCall{ActionSource::Menu, std::nullopt, std::nullopt});

    const SignalFigures f = signal_figures(form.state, form.store);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Mittelwert:", "0,5"},
        {"Effektivwert:", figure_text(f.rms, ',')},
        {"Effektivwert des Wechselanteils:", figure_text(f.ac_rms, ',')},
        {"Scheitelwert:", "1"},
        {"Scheitelfaktor:", figure_text(f.crest, ',')},
        {"Formfaktor:", figure_text(f.form, ',')},
        {"Amplitude der Grundschwingung A1:", "0"},
        {"Klirrfaktor k:", "100 %"},
        {"Klirrfaktor k (2. bis 40. Harmonische):", "100 %"},
        {"THD (auf die Grundschwingung bezogen):", "nicht definiert"},
        {"THD (2. bis 20. Harmonische):", "nicht definiert"},
        {"THD (2. bis 40. Harmonische):", "nicht definiert"},
        {"Leistungsanteil oberhalb n = 20:", figure_text(f.above20, ',', true)},
    };
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(figure_text(f.rms, ','), "0,57735");
    ASSERT_TRUE(f.above20.has_value());
    EXPECT_TRUE(figure_text(f.above20, ',', true).ends_with(" %"));
}

// "Kopieren" puts every figure on the clipboard as a line of its label, a tab and its text as
// shown; the dialog stands where place_beside puts it beside the window, not where Qt would
// (over the middle of the window and its graph).
TEST(FiguresStory, TheDialogCopiesItsFiguresAndStandsBesideTheGraph) {
    std::ostringstream out;
    ScriptSession session(out);
    run_lines(session, square_wave_computed);
    TForm1& form = session.form();
    form.sep = ',';
    session.answers().result_dialogs = {};
    QGuiApplication::clipboard()->setText("vorher");
    QPoint placed, wanted;
    const DialogAnswers answers([&](QWidget* window) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog == nullptr) return false;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "Kopieren") button->click();
        placed = dialog->frameGeometry().topLeft();
        const QRect frame = form.frameGeometry(),
                    graph(form.mapToGlobal(QPoint(graph_area.left, graph_area.top)),
                          QPoint(form.mapToGlobal(QPoint(graph_area.right - 1, graph_area.bottom - 1))));
        const QRect screen = form.screen()->availableGeometry();
        const auto area = [](const QRect& r) { return ScreenArea{r.x(), r.y(), r.width(), r.height()}; };
        const WindowPlace place = place_beside(area(frame), dialog->frameGeometry().width(),
                                               dialog->frameGeometry().height(), area(graph), area(screen));
        wanted = QPoint(place.x, place.y);
        dialog->accept();
        return true;
    });
    run_action(session.desk(), *action_of_command("figures"),
               ActionCall{ActionSource::Key, std::nullopt, std::nullopt});

    const std::vector<std::string> lines = text_lines(QGuiApplication::clipboard()->text().toStdString());
    const SignalFigures f = signal_figures(form.state, form.store);
    const std::vector<FigureRow> rows = figure_rows(f);
    ASSERT_EQ(lines.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(lines[i], std::string(rows[i].label) + "\t" + figure_text(rows[i].value, ',', rows[i].ratio));
    EXPECT_EQ(lines[7], "Klirrfaktor k\t43,5236 %");
    EXPECT_EQ(lines[9], "THD (auf die Grundschwingung bezogen)\t48,3426 %");
    EXPECT_EQ(placed, wanted);
}

TEST(FiguresStory, FigureTexts) {
    struct Case {
        const char* name;
        std::optional<Extended> value;
        char separator;
        const char* text;
    };
    const Case cases[] = {
        {"no value", undefined, ',', "nicht definiert"},
        {"a comma", 0.25L, ',', "0,25"},
        {"a point", 0.25L, '.', "0.25"},
        {"6 digits", 1 / 3.0L, ',', "0,333333"},
        {"6 digits, rounded up", 2 / 3.0L, ',', "0,666667"},
        {"a whole number", 123456, ',', "123456"},
        {"a large number", 1.5e10L, ',', "1,5e+10"},
        {"tiny", -1.25e-20L, ',', "-1,25e-20"},
        {"negative zero", -0.0L, ',', "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(figure_text(c.value, c.separator), c.text) << c.name;
    // A ratio in per cent: the square wave's k and THD.
    const Case ratios[] = {
        {"no value", undefined, ',', "nicht definiert"},
        {"k of the square wave", std::sqrt(1 - 8 / (pi * pi)), ',', "43,5236 %"},
        {"THD of the square wave", std::sqrt(pi * pi / 8 - 1), '.', "48.3426 %"},
        {"all of it", 1, ',', "100 %"},
        {"none", 0, ',', "0 %"},
        {"a small share", 1.23456789e-7L, ',', "1,23457e-05 %"},
    };
    for (const Case& c : ratios) EXPECT_EQ(figure_text(c.value, c.separator, true), c.text) << c.name;
}

// ---- Parseval ---------------------------------------------------------------------------------

// Random tables whose completed period is continuous (no jump, also not where the symmetry joins
// its copies), the rows at least 1/40 of the entered part apart (testing/random_tables.h): the
// harmonics then fall off as 1/n^2 with a small constant, and their power beyond n = 200000 is
// below 1e-13 of the whole.
TEST(FiguresStory, ParsevalOnRandomTablesOfEveryMode) {
    constexpr int N = 200000;
    std::mt19937_64 rng(1807);
    for (int mode = 0; mode < mode_count; ++mode)
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", table " + std::to_string(round));
            const CalcState state =
                table(mode, random_tables::random_table(mode, rng, random_tables::continuous_on_grid(40)));
            CalcState checked = state;
            ASSERT_TRUE(check_point_set(checked).accepted());
            CoefficientStore store;
            compute_coefficients(state, store);
            const SignalFigures f = signal_figures(state, store);
            const auto series = compute_harmonics(state, N);
            ASSERT_TRUE(series);
            long double up_to_20 = 0, above_20 = 0;  // the power of the harmonics, A_n^2 / 2
            for (int n = 1; n <= N; ++n) {
                const Extended a = series->a[static_cast<std::size_t>(n)], b = series->b[static_cast<std::size_t>(n)];
                (n <= 20 ? up_to_20 : above_20) += (a * a + b * b) / 2;
            }
            const Extended ac_power = f.ac_rms * f.ac_rms;
            EXPECT_TRUE(extended_near(up_to_20 + above_20, ac_power, 1e-12L));
            ASSERT_TRUE(f.above20.has_value());
            EXPECT_TRUE(extended_near(*f.above20 * ac_power, above_20, 1e-12L, ac_power));
        }
}

}  // namespace
