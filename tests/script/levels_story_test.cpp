// The amplitude spectrum in dB: the driver's line of levels against the square wave's known
// series (odd harmonics at 20 log10(1/n), even ones exactly 0 and so without a level), the orders
// "spectrum" takes, and the window's dialog with its bars and its German list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>

#include "app/form.h"
#include "desk/actions.h"
#include "desk/levels_dialog.h"
#include "result_stories.h"
#include "testing/dialog_answers.h"

namespace {

// The levels of the spectrum line the driver printed, n = 1 ... N; NAN for a null.
std::vector<double> spectrum_levels(const QJsonObject& line) {
    std::vector<double> levels;
    for (const QJsonValue& entry : line["spectrum"].toArray()) {
        const QJsonArray pair = entry.toArray();
        EXPECT_EQ(pair.size(), 2);
        EXPECT_EQ(pair[0].toInt(), static_cast<int>(levels.size()) + 1);
        levels.push_back(pair[1].isNull() ? NAN : pair[1].toDouble());
    }
    return levels;
}

// "spectrum" alone and "key f8" give 40 harmonics, "spectrum N" N of them; the square wave's odd
// harmonics stand at 20 log10(1/n) dB and its even ones, exactly 0, are null.
TEST(SpectrumStory, TheSquareWaveInTheDriversLine) {
    struct Case {
        const char* command;
        int N;
    };
    const Case cases[] = {
        {"spectrum", 40}, {"key f8", 40}, {"spectrum 1", 1}, {"spectrum 7", 7}, {"spectrum 1000", 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const ScriptRun run = play(square_wave_computed + c.command + "\n");
        ASSERT_EQ(run.status, 0) << run.error;
        ASSERT_EQ(run.lines.size(), 1u);
        const std::vector<double> levels = spectrum_levels(run.lines[0]);
        ASSERT_EQ(levels.size(), static_cast<std::size_t>(c.N));
        EXPECT_EQ(levels[0], 0);
        for (int n = 1; n <= c.N; ++n) {
            const double level = levels[static_cast<std::size_t>(n - 1)];
            if (n % 2 == 0) {
                EXPECT_TRUE(std::isnan(level)) << n;
            } else {
                EXPECT_NEAR(level, 20 * std::log10(1.0 / n), 1e-9) << n;
            }
        }
    }
}

// Without a fundamental no harmonic has a level: all null, though the harmonics are there.
TEST(SpectrumStory, NoFundamentalGivesNoLevels) {
    const ScriptRun run = play("click RGSymm 7\n" + type_rows({{"", "0"}, {"0.25", "1"}, {"0.5", "0"}}) +
                               "click Bgraph\nclick Bstart\nspectrum 10\n");
    ASSERT_EQ(run.status, 0) << run.error;
    ASSERT_EQ(run.lines.size(), 1u);
    const std::vector<double> levels = spectrum_levels(run.lines[0]);
    ASSERT_EQ(levels.size(), 10u);
    for (const double level : levels) EXPECT_TRUE(std::isnan(level));
}

TEST(SpectrumStory, OrdersOutsideOneToAThousandAreScriptErrors) {
    for (const char* order : {"0", "1001", "-3", "x", "5 6", "2.5"}) {
        SCOPED_TRACE(order);
        const ScriptRun run = play(square_wave_computed + "spectrum " + order + "\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.error.find("spectrum: '" + std::string(order) + "' is not a whole number from 1 to 1000"),
                  std::string::npos)
            << run.error;
        EXPECT_TRUE(run.lines.empty());
    }
}

// The dialog as a user sees it: N = 40 offered, the list with German headers, the locale's
// separator and "-inf" for the even harmonics; another N changes list and bars.
struct ShownSpectrum {
    std::string title, headers;
    int offered = 0;
    std::vector<std::vector<std::string>> rows;  // after N = 5 was chosen
    std::vector<int> bar_heights;                // of the blue runs along the bars' bottom, after N = 5
    bool no_fundamental_note = false;
};

ShownSpectrum open_spectrum(const std::string& table) {
    std::ostringstream out;
    ScriptSession session(out);
    run_lines(session, table);
    session.form().sep = ',';
    session.answers().spectrum = {};  // the real dialog
    ShownSpectrum shown;
    const DialogAnswers answers([&](QWidget* window) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog == nullptr) return false;
        shown.title = dialog->windowTitle().toStdString();
        auto* order = dialog->findChild<QSpinBox*>();
        auto* list = dialog->findChild<QTableWidget*>();
        auto* bars = dialog->findChild<QWidget*>("spectrum_bars");
        if (order == nullptr || list == nullptr || bars == nullptr) {
            dialog->reject();
            return true;
        }
        shown.no_fundamental_note = dialog->findChild<QLabel*>("no_fundamental") != nullptr;
        shown.offered = order->value();
        for (int column = 0; column < list->columnCount(); ++column)
            shown.headers += (column > 0 ? "|" : "") + list->horizontalHeaderItem(column)->text().toStdString();
        order->setValue(5);
        for (int row = 0; row < list->rowCount(); ++row) {
            std::vector<std::string> texts;
            for (int column = 0; column < list->columnCount(); ++column)
                texts.push_back(list->item(row, column)->text().toStdString());
            shown.rows.push_back(texts);
        }
        // The bars: each blue run along the lowest row that has blue, and how tall its column is.
        const QImage image = bars->grab().toImage();
        const auto blue = [&image](int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 255); };
        int bottom = -1;
        for (int y = image.height() - 1; y >= 0 && bottom < 0; --y)
            for (int x = 0; x < image.width(); ++x)
                if (blue(x, y)) bottom = y;
        for (int x = 0; bottom >= 0 && x < image.width(); ++x) {
            if (!blue(x, bottom) || (x > 0 && blue(x - 1, bottom))) continue;
            int height = 0;
            while (bottom - height >= 0 && blue(x, bottom - height)) ++height;
            shown.bar_heights.push_back(height);
        }
        dialog->reject();
        return true;
    });
    run_action(session.desk(), *action_of_command("spectrum"),
               ActionCall{ActionSource::Key, std::nullopt, std::nullopt});
    return shown;
}

TEST(SpectrumStory, TheDialogWithBarsAndTheList) {
    const ShownSpectrum shown = open_spectrum(square_wave_computed);
    EXPECT_EQ(shown.title, "Spektrum in dB");
    EXPECT_EQ(shown.offered, 40);
    EXPECT_EQ(shown.headers, "n|Amplitude A_n|Pegel in dB (bezogen auf A1)");
    EXPECT_FALSE(shown.no_fundamental_note);
    const std::vector<std::vector<std::string>> rows = {{"1", "1,27324", "0"},
                                                        {"2", "0", "-inf"},
                                                        {"3", "0,424413", "-9,54243"},
                                                        {"4", "0", "-inf"},
                                                        {"5", "0,254648", "-13,9794"}};
    EXPECT_EQ(shown.rows, rows);
    // Bars for n = 1, 3 and 5 only, each lower than the one before: 0, -9.5 and -14 dB of 120.
    ASSERT_EQ(shown.bar_heights.size(), 3u);
    EXPECT_GT(shown.bar_heights[0], shown.bar_heights[1]);
    EXPECT_GT(shown.bar_heights[1], shown.bar_heights[2]);
    EXPECT_NEAR(shown.bar_heights[1], shown.bar_heights[0] * (1 - 9.54 / 120), 2);
}

TEST(SpectrumStory, TheDialogSaysWhenThereIsNoFundamental) {
    const ShownSpectrum shown = open_spectrum("click RGSymm 7\n" + type_rows({{"", "0"}, {"0.25", "1"}, {"0.5", "0"}}) +
                                              "click Bgraph\nclick Bstart\n");
    EXPECT_TRUE(shown.no_fundamental_note);
    ASSERT_EQ(shown.rows.size(), 5u);
    for (const auto& row : shown.rows) EXPECT_EQ(row[2], "nicht definiert");
    EXPECT_EQ(shown.rows[0][1], "0");
    EXPECT_NE(shown.rows[1][1], "0");  // the second harmonic is there
    EXPECT_TRUE(shown.bar_heights.empty());
}

}  // namespace
