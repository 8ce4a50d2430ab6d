// Copy, export, the partial sum, the figures, the spectrum and the sound need computed coefficients: before a computation,
// or after a change of the table discarded them, each way to ask for them shows the information
// box and does nothing else (no output, no file, the clipboard and the canvas as they were).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "app/form.h"
#include "desk/actions.h"
#include "result_stories.h"
#include "testing/files.h"

namespace {

TEST(ResultsNeeded, EachActionShowsTheBoxAndNothingElse) {
    TempFolder folder;
    const char* const actions[] = {"copy",      "export EXPORT", "export EXPORT 1000", "overlay 5",
                                   "overlay 0", "figures",       "key ctrl+shift+c",   "key f6",
                                   "key f7",    "spectrum",      "spectrum 1000",      "key f8",
                                   "sound EXPORT",  "sound EXPORT 5 440", "key f9"};
    const std::string square = type_rows({{"", "1"}, {"0.5", "1"}, {"0.5", "-1"}, {"1", "-1"}, {"1", "1"}});
    struct Situation {
        const char* name;
        std::string script;
    };
    const Situation situations[] = {
        {"at start", ""},
        {"graph drawn, nothing computed", square + "click Bgraph\n"},
        {"computed, then a field left", square + "click Bgraph\nclick Bstart\nclick E_U1\nkey tab\n"},
        {"computed, then another mode", square + "click Bgraph\nclick Bstart\nclick RGSymm 4\n"},
        {"computed, then drawn again", square + "click Bgraph\nclick Bstart\nclick Bgraph\n"},
    };
    for (const Situation& situation : situations)
        for (std::string action : actions) {
            SCOPED_TRACE(std::string(situation.name) + ": " + action);
            if (const auto at = action.find("EXPORT"); at != std::string::npos)
                action.replace(at, 6, folder / "table.csv");
            std::ostringstream out;
            ScriptSession session(out);
            run_lines(session, situation.script + "dump\n");
            const QImage canvas = session.form().Canvas.image().copy();
            QGuiApplication::clipboard()->setText("vorher");
            out.str("");
            run_lines(session, action + "\n");
            const std::vector<QJsonObject> lines = parse_json_lines(out.str());
            ASSERT_EQ(lines.size(), 1u) << out.str();
            const QJsonObject box = lines[0]["box"].toObject();
            EXPECT_EQ(box["type"].toString(), "information");
            EXPECT_EQ(box["text"].toString().toStdString(), needs_results_text());
            EXPECT_TRUE(session.form().Canvas.image() == canvas);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), "vorher");
            EXPECT_TRUE(names_in(folder.path).empty());
        }
}

}  // namespace
