// Start-up through the driver: the window as the user first sees it, and the display warnings.
#include <memory>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPalette>

#include <gtest/gtest.h>

#include "app/form.h"
#include "desk/desk.h"
#include "testing/script_session.h"

namespace {

// The three texts stand for the failed requirement: resolution alone, both, or system font alone.
// The test compares whole strings, so doubled blanks, the \r line ends, singular or plural wording
// and the longer settings path of the two font texts all count.
const std::string warning_1 =
    "Für einen optimalen Betrieb des Programms  OBERTON\r"
    "ist die folgende Einstellung für die Anzeige erforderlich:\r\r"
    "  +  Minimalauflösung   1024 pixel * 768 pixel \r\r"
    "Einstellung unter   Systemsteuerung / Anzeige / Einstellungen";
const std::string warning_2 =
    "Für einen optimalen Betrieb des Programms  OBERTON\r"
    "sind die folgenden Einstellungen für die Anzeige erforderlich:\r\r"
    "  +  Minimalauflösung   1024 pixel * 768 pixel \r"
    "  +  Systemschrift   k l e i n   ( 96 dpi )\r\r"
    "Einstellung unter   Systemsteuerung / Anzeige / Einstellungen / Weitere Optionen";
const std::string warning_3 =
    "Für einen optimalen Betrieb des Programms  OBERTON\r"
    "ist die folgende Einstellung für die Anzeige erforderlich:\r\r"
    "  +  Systemschrift   k l e i n   ( 96 dpi )\r\r"
    "Einstellung unter   Systemsteuerung / Anzeige / Einstellungen / Weitere Optionen";

// The script is a single dump with no input before it, so each value below is a start value and
// not the effect of an action.
TEST(Startup, WindowAsFirstShown) {
    const ScriptRun run = play("dump\n");
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_TRUE(run.boxes().empty());
    const QJsonObject d = run.dump();

    const std::string caption = d["caption"].toString().toStdString();
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // "starts with"; a missing prefix gives npos.
    EXPECT_EQ(caption.rfind("    PROGRAMM    OBERTON     ", 0), 0u) << caption;
    EXPECT_TRUE(caption.ends_with("    Version 08.01    Stand 06.09.15")) << caption;

    // Row 0 is apart from the others: its time is fixed at zero and its field disabled, and both
    // its texts are formatted differently from the "  0.0" of rows 1 to 11.
    EXPECT_EQ(field_text(d, "E_t0"), "0.00000");
    EXPECT_FALSE(field_enabled(d, "E_t0"));
    EXPECT_EQ(field_text(d, "E_U0"), "  0.0000E+000");
    for (int i = 1; i < 12; ++i) {
        EXPECT_EQ(field_text(d, "E_t" + std::to_string(i)), "  0.0");
        EXPECT_EQ(field_text(d, "E_U" + std::to_string(i)), "  0.0");
        EXPECT_TRUE(field_enabled(d, "E_t" + std::to_string(i)));
    }
    // MPunkte keeps this colour as long as the table has not been checked.
    EXPECT_EQ(memo_color(d, "MPunkte"), "FF0000");
    EXPECT_EQ(memo_color(d, "MSymm"), "00FF00");
    EXPECT_EQ(memo_lines(d, "MSymm"),
              (std::vector<std::string>{"Ohne Symmetrie(n):", "  ", "Verteilen Sie die Punkte im Bereich",
                                        "      0.00000 <= t / T <= 1.00000", "  "}));
    EXPECT_EQ(memo_lines(d, "MPunkte").size(), 7u);
    for (const char* list : {"Mkoeff1", "Mkoeff2", "Mkoeff3", "Mkoeff4"})
        EXPECT_TRUE(memo_lines(d, list).empty()) << list;
    EXPECT_EQ(memo_color(d, "Mkoeff1"), "FFFF00");
    EXPECT_EQ(memo_color(d, "Mkoeff4"), "00FFFF");
    EXPECT_TRUE(button_enabled(d, "Bgraph"));
    // Bstart stays disabled until a click on Bgraph has checked and accepted the table.
    EXPECT_FALSE(button_enabled(d, "Bstart"));
    EXPECT_TRUE(button_enabled(d, "Bende"));
    EXPECT_EQ(radio(d, "RGSymm")["index"].toInt(), 0);
    EXPECT_TRUE(radio(d, "RGSymm")["enabled"].toBool());
    EXPECT_EQ(radio(d, "RGAnzeige")["index"].toInt(), 0);
    // Choice 0 is already set, but the group is locked because there are no results yet to switch
    // between.
    EXPECT_FALSE(radio(d, "RGAnzeige")["enabled"].toBool());
    EXPECT_EQ(focus_of(d), "E_U0");  // E_t0 takes no focus
    EXPECT_EQ(d["state"].toObject()["last_point"].toInt(), 0);
    EXPECT_EQ(d["state"].toObject()["symm_mode"].toInt(), 0);
    // The limit is the upper end of the range that MSymm states for mode 0, compared exactly as a
    // long double.
    EXPECT_EQ(dump_value(d, "state", "t_limit", 0), 1.0L);
}

TEST(Startup, DisplayWarnings) {
    struct Case {
        const char* name;
        const char* screen;
        std::string warning;  // empty: none
    };
    // The cases go right up to the limit: exactly 1024x768 gives no warning, one pixel less in
    // width does. The last two cases separate a wrong font together with a low resolution from a
    // wrong font alone.
    const Case cases[] = {
        {"1024x768 at 96 dpi", "screen 1024 768 96", ""},
        {"1280x1024 at 96 dpi", "screen 1280 1024 96", ""},
        {"800x600 at 96 dpi", "screen 800 600 96", warning_1},
        {"1023x768 at 96 dpi", "screen 1023 768 96", warning_1},
        {"800x600 at 120 dpi", "screen 800 600 120", warning_2},
        {"1280x1024 at 120 dpi", "screen 1280 1024 120", warning_3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen line has to come first, since the warning is expected ahead of the first
        // dump.
        const ScriptRun run = play(std::string(c.screen) + "\ndump\n");
        ASSERT_EQ(run.status, 0) << run.error;
        const auto boxes = run.boxes();
        if (c.warning.empty()) {
            EXPECT_TRUE(boxes.empty());
        } else {
            // ASSERT ends the test here if the count is wrong, because boxes[0] below needs an
            // element.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0]["type"].toString(), "information");
            EXPECT_EQ(boxes[0]["text"].toString().toStdString(), c.warning);
            // The warning comes before the window's first dump.
            EXPECT_TRUE(run.lines.front().contains("box"));
        }
    }
}

// Centred by the outer size 1024 x 740 with 28 rows left for a task bar, then held on the screen:
// where the window does not fit, its top-left corner stays on the screen.
TEST(Startup, WindowPositionFromScreenSize) {
    struct Case {
        int width, height, x, y;
    };
    // For 1280x1024, x = (1280 - 1024) / 2 = 128 and y = (1024 - 28 - 740) / 2 = 128. For
    // 1100x700, x = 38, while y would be (700 - 768) / 2 = -34 and is held at 0.
    for (const Case c : {Case{1280, 1024, 128, 128}, Case{1920, 1080, 448, 156}, Case{1024, 768, 0, 0},
                         Case{1100, 700, 38, 0}, Case{800, 600, 0, 0}}) {
        std::ostringstream out;
        ScriptSession session(out);
        // The position is read only after this line because it depends on the screen size given
        // here. At 800x600 the resolution warning goes to out, which this test does not look at.
        session.run_line("screen " + std::to_string(c.width) + " " + std::to_string(c.height) + " 96");
        const QPoint pos = session.form().pos();
        EXPECT_EQ(pos, QPoint(c.x, c.y)) << c.width << "x" << c.height;
    }
}

}  // namespace

// Qt's own texts are German whatever the locale (the tests run under LANG=C.UTF-8): the context
// menu of an entry field and of a coefficient list.
TEST(Startup, QtTextsAreGerman) {
    std::ostringstream out;
    ScriptSession s(out);
    TForm1& f = s.form();
    // The casts give the list one element type, as the two controls are of different classes.
    for (QWidget* w : {static_cast<QWidget*>(f.E_U[0]), static_cast<QWidget*>(f.Mkoeff1)}) {
        // createStandardContextMenu hands the menu to its caller, so the unique_ptr deletes it.
        // The menu is built but never opened, and a control that matches neither cast leaves the
        // pointer null for the ASSERT to catch.
        std::unique_ptr<QMenu> menu;
        if (auto* edit = qobject_cast<QLineEdit*>(w)) menu.reset(edit->createStandardContextMenu());
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) menu.reset(memo->createStandardContextMenu());
        ASSERT_TRUE(menu);
        // Menu texts carry a mnemonic mark and, after a tab, the shortcut: "&Kopieren\tCtrl+C"
        // becomes "Kopieren".
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) texts << a->text().remove('&').section('\t', 0, 0);  // without the shortcut
        SCOPED_TRACE(texts.join(", ").toStdString());
        EXPECT_TRUE(texts.contains("Kopieren"));
        EXPECT_TRUE(texts.contains("Alles auswählen"));
        EXPECT_FALSE(texts.contains("Copy"));
    }
}

// A dark desktop scheme leaves the window as it is: white, with black texts, every pixel the same,
// with a table drawn, a field focused and a choice made, so that every kind of control shows.
TEST(Startup, ADarkDesktopChangesNothing) {
    // The first time is left blank because row 0's time field takes no entry. Bgraph then draws
    // the table, and the last click leaves the focus in a field.
    const std::string lines = type_rows({{"", "1"}, {"0.5", "1"}, {"1", "-1"}}) + "click Bgraph\nclick E_t1\n";
    auto window_with = [&](const QPalette& desktop) {
        // The palette belongs to the whole application, so it is put back for the tests that
        // follow in the same process.
        const QPalette before = QApplication::palette();
        QApplication::setPalette(desktop);
        std::ostringstream out;
        QImage picture;
        {
            // The session is created after the palette is set, so the window is built under it,
            // and is gone before the old palette returns. The picture is declared outside the
            // block to outlive it.
            ScriptSession session(out);
            run_lines(session, lines);
            picture = session.desk().window_picture();
        }
        QApplication::setPalette(before);
        return picture;
    };
    // The constructor takes the button and window colours and derives the rest; the roles set
    // below replace derived colours with fixed ones.
    QPalette dark(QColor(49, 54, 59), QColor(35, 38, 41));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(239, 240, 241));
    dark.setColor(QPalette::Base, QColor(35, 38, 41));
    dark.setColor(QPalette::Highlight, QColor(61, 174, 233));
    // The reference picture goes through the same steps with the current palette, so the palette
    // is the only difference between the two.
    const QImage light_window = window_with(QApplication::palette());
    const QImage dark_window = window_with(dark);
    ASSERT_EQ(light_window.size(), dark_window.size());
    EXPECT_TRUE(light_window == dark_window);
}
