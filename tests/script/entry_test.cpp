// The entry fields on the real window: typed text, the boxes it raises, the rewritten fields, and
// where the focus goes.
#include <gtest/gtest.h>

#include <QProcess>

#include <variant>

#include "signal/check.h"
#include "testing/script_session.h"
#include "testing/typed_entries.h"

namespace {

// The shared table of typed texts, each typed into row 1 of a fresh window after the mode is chosen
// and left with Tab: a stored value rewrites the fields and the focus moves on; a rejection shows
// its words in one error box and keeps the field, its text and the focus; a zero denominator shows
// the general error box and stores nothing.
TEST(EntryOnWindow, EveryTypedTextGivesItsOutcome) {
    for (const TypedEntry& c : typed_entries()) {
        SCOPED_TRACE(c.name);
        const bool is_time = c.field == EntryField::Time;
        const std::string field = is_time ? "E_t1" : "E_U1";
        const std::string mode = c.mode == 0 ? "" : "click RGSymm " + std::to_string(c.mode) + "\n";
        const ScriptRun run = play(mode + "click " + field + "\ntype " + c.text + "\nkey tab\ndump\n");
        ASSERT_EQ(run.status, 0) << run.error;
        const auto boxes = run.boxes();
        const QJsonObject d = run.dump();
        const long double stored = dump_value(d, "state", is_time ? "t_T" : "U_t", 1);
        if (const auto* value = std::get_if<Stored>(&c.expected)) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(stored, value->value);
            EXPECT_EQ(field_text(d, field), value->shown);
            EXPECT_NE(focus_of(d), field);  // Tab moved on
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);  // a rejection shows one box and never leaves twice
        EXPECT_EQ(stored, 0.0L);      // nothing stored
        EXPECT_EQ(field_text(d, field), c.text);
        if (const auto* rejection = std::get_if<EntryRejection>(&c.expected)) {
            EXPECT_EQ(boxes[0]["type"].toString(), "error");
            EXPECT_EQ(boxes[0]["caption"].toString(), "Fehler");
            EXPECT_EQ(boxes[0]["text"].toString().toStdString(), message_text(*rejection, '.'));
            EXPECT_EQ(focus_of(d), field);  // the field keeps the focus
        } else {
            EXPECT_EQ(boxes[0]["type"].toString(), "general");
            EXPECT_EQ(boxes[0]["text"].toString().toStdString(),
                      float_error_text(std::get<FloatErrorKind>(c.expected)));
            EXPECT_NE(focus_of(d), field);  // the program goes on
        }
    }
}

TEST(EntryOnWindow, StoredValueAndRewrittenFields) {
    const ScriptRun run = play(
        "click E_t1\ntype 1/3\nkey enter\ntype 2,5\nkey enter\ndump\n"
        "click E_t1\nkey tab\ndump\n");
    ASSERT_EQ(run.status, 0) << run.error;
    const std::vector<QJsonObject> dumps = run.dumps();
    ASSERT_EQ(dumps.size(), 2u);
    // One third is kept at full precision while the field shows five decimals.
    EXPECT_EQ(dump_value(dumps[0], "state", "t_T", 1), 1.0L / 3.0L);
    EXPECT_EQ(dump_value(dumps[0], "state", "U_t", 1), 2.5L);
    EXPECT_EQ(field_text(dumps[0], "E_t1"), "0.33333");
    EXPECT_EQ(field_text(dumps[0], "E_U1"), "+2.5000E+000");
    EXPECT_EQ(field_text(dumps[0], "E_U0"), "  0.0000E+000");
    EXPECT_EQ(field_text(dumps[0], "E_t2"), "  0.0");
    EXPECT_EQ(focus_of(dumps[0]), "E_t2");  // Enter moves on like Tab
    // Passing through the field keeps the stored third: the shown text is not read again.
    EXPECT_EQ(dump_value(dumps[1], "state", "t_T", 1), 1.0L / 3.0L);
}

// A pulse of duty 1/3 has exact zeros at n = 3, 6, 9, ...: they stay zeros after a click into the
// field of 1/3 and out again; a text the user changes is read anew, even to the shown digits.
TEST(EntryOnWindow, PassingThroughAFieldLosesNoPrecision) {
    const std::string pulse = type_rows({{"", "1"}, {"1/3", "1"}, {"1/3", "0"}, {"1", "0"}, {"1", "1"}});
    const ScriptRun kept = play(pulse + "click E_t1\nkey tab\nclick Bgraph\nclick Bstart\ndump\n");
    ASSERT_EQ(kept.status, 0) << kept.error;
    EXPECT_EQ(dump_value(kept.dump(), "state", "t_T", 1), 1.0L / 3.0L);
    for (const int n : {3, 6, 9}) EXPECT_EQ(dump_value(kept.dump(), "store", "a_cos", n), 0.0L) << n;
    EXPECT_EQ(memo_lines(kept.dump(), "Mkoeff1").at(4), "  a03 =    0.0000");

    const ScriptRun retyped = play(pulse + "click E_t1\ntype 0.333330\nkey tab\ndump\n");
    EXPECT_EQ(dump_value(retyped.dump(), "state", "t_T", 1), 0.33333L);
}

TEST(EntryOnWindow, ZeroDenominatorGoesToTheGeneralErrorBox) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case c : {Case{"1/0", "Division durch Null"}, Case{"0/0", "Ungültige Gleitkommaoperation"}}) {
        SCOPED_TRACE(c.text);
        const ScriptRun run =
            play("click E_U1\ntype 5\nkey tab\nclick E_U1\ntype " + std::string(c.text) + "\nkey tab\ndump\n");
        ASSERT_EQ(run.status, 0) << run.error;
        const auto boxes = run.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]["type"].toString(), "general");
        EXPECT_EQ(boxes[0]["text"].toString().toStdString(), c.message);
        const QJsonObject d = run.dump();
        EXPECT_EQ(dump_value(d, "state", "U_t", 1), 5.0L);  // nothing stored
        EXPECT_EQ(field_text(d, "E_U1"), c.text);           // nothing rewritten
        EXPECT_EQ(focus_of(d), "E_t2");                     // the program goes on
    }
}

TEST(EntryOnWindow, FocusOrderOfEnterAndTab) {
    struct Case {
        const char* name;
        const char* script;
        const char* focus;
    };
    const Case cases[] = {
        {"Enter in a time field", "click E_t3\nkey enter\n", "E_U3"},
        {"Enter in a value field", "click E_U3\nkey enter\n", "E_t4"},
        {"Enter in the last field", "click E_U11\nkey enter\n", "Bgraph"},
        {"Tab skips the panel", "click E_U11\nkey tab\nkey tab\n", "RGSymm"},
        {"Tab skips disabled controls", "click MSymm\nkey tab\n", "Bende"},
        {"Tab wraps past E_t0", "click Mkoeff4\nkey tab\n", "E_U0"},
        {"shift+Tab goes back", "click E_t1\nkey shift+tab\n", "E_U0"},
        {"shift+Tab from the first field wraps", "click E_U0\nkey shift+tab\n", "Mkoeff4"},
        {"clicking a field keeps the focus there", "click E_U5\n", "E_U5"},
        {"E_t0 takes no focus", "click E_t0\n", "E_U0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptRun run = play(std::string(c.script) + "dump\n");
        ASSERT_EQ(run.status, 0) << run.error;
        EXPECT_TRUE(run.boxes().empty());
        EXPECT_EQ(focus_of(run.dump()), c.focus);
    }
}

TEST(EntryOnWindow, RejectionByClickElsewhereKeepsTheFieldAndSkipsTheClick) {
    // A rejected entry keeps the focus: the graph button is not pressed, one box only.
    const ScriptRun run = play("click E_U1\ntype abc\nclick Bgraph\ndump\n");
    ASSERT_EQ(run.status, 0) << run.error;
    ASSERT_EQ(run.boxes().size(), 1u);
    EXPECT_EQ(run.boxes()[0]["text"].toString().toStdString(),
              message_text(bad_characters(EntryPart::Whole, "abc"), '.'));
    EXPECT_EQ(focus_of(run.dump()), "E_U1");
    EXPECT_EQ(field_text(run.dump(), "E_U1"), "abc");
    // Clicking into the rejected field itself checks it again: one more box, focus stays.
    const ScriptRun again = play("click E_U1\ntype abc\nkey tab\nclick E_U1\ndump\n");
    EXPECT_EQ(again.boxes().size(), 2u);
    EXPECT_EQ(focus_of(again.dump()), "E_U1");
}

TEST(EntryOnWindow, LeavingAFieldDiscardsResults) {
    const std::string table = "click E_t1\ntype 1\nkey enter\nclick Bgraph\nclick Bstart\n";
    const ScriptRun run = play(table + "dump\nclick E_U1\nkey tab\ndump\n");
    ASSERT_EQ(run.status, 0) << run.error;
    const std::vector<QJsonObject> dumps = run.dumps();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(memo_lines(dumps[0], "Mkoeff1").size(), 22u);
    EXPECT_TRUE(radio(dumps[0], "RGAnzeige")["enabled"].toBool());
    // Leaving a field unchanged still discards the lists and disables both.
    EXPECT_TRUE(memo_lines(dumps[1], "Mkoeff1").empty());
    EXPECT_FALSE(button_enabled(dumps[1], "Bstart"));
    EXPECT_FALSE(radio(dumps[1], "RGAnzeige")["enabled"].toBool());
}

TEST(EntryOnWindow, GermanLocaleShowsCommas) {
    QProcess p;
    start_in_german_locale(p, OBERTON_SCRIPT_BINARY);
    ASSERT_TRUE(p.waitForStarted());
    p.write("click E_t1\ntype 0,25\nkey enter\ntype 1.5\nkey enter\nclick E_t2\ntype 2\nkey tab\ndump\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    const auto lines = parse_json_lines(p.readAllStandardOutput().toStdString());
    ASSERT_EQ(lines.size(), 2u);
    const QJsonObject box = lines[0]["box"].toObject();
    EXPECT_EQ(box["text"].toString().toStdString(), message_text(time_out_of_range("2", 1.0L), ','));
    const QJsonObject d = lines[1]["dump"].toObject();
    EXPECT_EQ(field_text(d, "E_t0"), "0,00000");
    EXPECT_EQ(field_text(d, "E_U0"), "  0,0000E+000");
    EXPECT_EQ(field_text(d, "E_t1"), "0,25000");
    EXPECT_EQ(field_text(d, "E_U1"), "+1,5000E+000");
    EXPECT_EQ(field_text(d, "E_t3"), "  0.0");  // the fixed text keeps its point
    // The dump's numbers always carry a point.
    EXPECT_EQ(dump_value(d, "state", "t_T", 1), 0.25L);
}

}  // namespace

namespace {

TEST(EntryOnWindow, EnterOnAFocusedButtonPressesIt) {
    // Enter in the last field moves to the graph button; Enter there presses it.
    const ScriptRun run = play("click E_U11\nkey enter\nkey enter\ndump\n");
    ASSERT_EQ(run.status, 0) << run.error;
    ASSERT_EQ(run.boxes().size(), 1u);
    EXPECT_EQ(run.boxes()[0]["text"].toString().toStdString(), message_text(end_point_missing(1.0L)));
    EXPECT_EQ(focus_of(run.dump()), "Bgraph");
}

}  // namespace
