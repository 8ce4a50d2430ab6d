// Whole user stories through the driver: from typed points to the check's boxes, the graph's
// enabling and colours, and the real lists under each family of symmetries.
#include <gtest/gtest.h>

#include <cmath>

#include "app/form.h"
#include "model/entry_rules.h"
#include "signal/check.h"
#include "testing/script_session.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// The trailing newline lets script pieces be joined with +. In a script this line goes before the
// typed rows, because choosing another symmetry empties the table.
std::string mode(int m) { return "click RGSymm " + std::to_string(m) + "\n"; }

TEST(GraphStory, CheckMessagesOnTheWindow) {
    // Each pair in rows is the time and the value typed into one row, counted from 0; the time of
    // row 0 is left empty. boxes holds the expected texts in the order they appear, and an empty
    // list means that no box may come up.
    struct Case {
        const char* name;
        int symm;
        Rows rows;
        std::vector<std::string> boxes;
    };
    // The words of each box are pinned in the check's own tests; here the window shows them.
    const auto text = [](const CheckFinding& f) { return message_text(f); };
    const std::string m6 = text(end_point_missing(0.5L));
    // The arguments of the expected messages are row indices. With times 0.6 and 0.4 in rows 1 and
    // 2, out_of_order names row 1, the one before the drop. A row of time 0 still counts as filled
    // when its value is not zero, so "0", "3" is out of order, while "0", "0" is an empty row. Two
    // points at 1 are a jump there, and only the last one has to match U(0).
    const Case cases[] = {
        {"duplicate rows 2 and 3, then accepted",
         0,
         {{"", "1"}, {"0.3", "2"}, {"0.3", "1.5"}, {"0.3", "1.5"}, {"1", "1"}},
         {text(duplicate_rows(2, 3))}},
        {"out of order", 0, {{"", "1"}, {"0.6", "2"}, {"0.4", "3"}, {"1", "1"}}, {text(out_of_order(1))}},
        {"time 0 after a positive time", 0, {{"", "1"}, {"0.5", "2"}, {"0", "3"}, {"1", "1"}}, {text(out_of_order(1))}},
        {"empty row", 0, {{"", "1"}, {"0.5", "2"}, {"0", "0"}, {"1", "1"}}, {text(empty_row_before_filled(2))}},
        {"end value differs", 0, {{"", "1"}, {"0.5", "2"}, {"1", "3"}}, {text(end_value_differs())}},
        {"no point at 1", 0, {{"", "1"}}, {text(end_point_missing(1))}},
        {"no point at 0.5 in mode 1", 1, {{"", "1"}, {"0.45", "2"}}, {m6}},
        {"no point at 0.5 in mode 7", 7, {{"", "1"}, {"0.3", "2"}}, {m6}},
        {"nothing but row 0 in mode 8", 8, {{"", "1"}}, {m6}},
        {"no point at 0.25 in mode 5", 5, {{"", "1"}, {"0.2", "2"}}, {text(end_point_missing(0.25L))}},
        {"jump at 1 accepted", 0, {{"", "1"}, {"1", "5"}, {"1", "1"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptRun run = play(mode(c.symm) + type_rows(c.rows) + "click Bgraph\ndump\n");
        // A rejected table is still a successful script run: the box is part of the output and the
        // status stays 0. ASSERT leaves the whole test, so the cases after a failing one do not
        // run.
        ASSERT_EQ(run.status, 0) << run.error;
        std::vector<std::string> texts;
        for (const auto& b : run.boxes()) {
            EXPECT_EQ(b["type"].toString(), "error");
            EXPECT_EQ(b["caption"].toString(), "Fehler");
            texts.push_back(b["text"].toString().toStdString());
        }
        EXPECT_EQ(texts, c.boxes);
        const QJsonObject d = run.dump();
        // Removing a duplicate brings up a box but does not reject the table, so the last box
        // decides: acceptance means no box, or the duplicate message with nothing after it. The
        // comparison knows rows 2 and 3 only; a new case with another duplicate pair needs this
        // line extended.
        const bool accepted = c.boxes.empty() || c.boxes.back() == text(duplicate_rows(2, 3));
        EXPECT_EQ(button_enabled(d, "Bstart"), accepted);
        EXPECT_EQ(memo_color(d, "MPunkte"), accepted ? "FFFFFF" : "FF0000");
        EXPECT_EQ(memo_color(d, "MSymm"), accepted ? "FFFFFF" : "00FF00");
        // The display choice stays disabled even for an accepted table, since this script draws
        // the graph but never starts the computation.
        EXPECT_FALSE(radio(d, "RGAnzeige")["enabled"].toBool());
    }
}

TEST(GraphStory, DuplicateRemovalCompactsTheTable) {
    // Rows 2 and 5 equal: row 5 goes, rows 6 ... move up; the fields show the compacted table
    // once the check has passed, and still the old rows after a failed check.
    const Rows rows = {{"", "0"},    {"0.1", "1"},   {"0.3", "1.5"}, {"0.3", "2"},
                       {"0.3", "3"}, {"0.3", "1.5"}, {"0.7", "4"},   {"1", "0"}};
    // The equal rows 2 and 5 are not neighbours: rows 3 and 4 share the time 0.3 but have other
    // values, and they stay. The single box is the notice of the removal.
    const ScriptRun ok = play(type_rows(rows) + "click Bgraph\ndump\n");
    ASSERT_EQ(ok.boxes().size(), 1u);
    const QJsonObject d = ok.dump();
    EXPECT_EQ(field_text(d, "E_t5"), "0.70000");
    EXPECT_EQ(field_text(d, "E_U5"), "+4.0000E+000");
    EXPECT_EQ(field_text(d, "E_t6"), "1.00000");
    EXPECT_EQ(field_text(d, "E_U6"), "  0.0000E+000");
    // An unused row shows the short "  0.0", unlike the value 0 entered for the end point, which
    // row 6 shows in the full format.
    EXPECT_EQ(field_text(d, "E_t7"), "  0.0");
    EXPECT_EQ(field_text(d, "E_U7"), "  0.0");
    // last_point is an index, not a count: of the eight typed rows seven remain, 0 to 6.
    EXPECT_EQ(d["state"].toObject()["last_point"].toInt(), 6);

    Rows failing = rows;
    failing.back() = {"1", "2"};  // U(1) differs from U(0): rejected after the removal
    const ScriptRun bad = play(type_rows(failing) + "click Bgraph\ndump\n");
    ASSERT_EQ(bad.boxes().size(), 2u);
    const QJsonObject b = bad.dump();
    EXPECT_EQ(field_text(b, "E_t7"), "1.00000");        // the fields are not rewritten
    EXPECT_EQ(dump_value(b, "state", "t_T", 7), 0.0L);  // but the row is gone from the table
    EXPECT_EQ(dump_value(b, "state", "t_T", 6), 1.0L);
}

TEST(GraphStory, ModeChangeStartsOver) {
    // The three dumps are taken after a computation, right after the change to mode 2, and after
    // an entry the new mode refuses. The first one proves that there were results and enabled
    // controls to lose.
    const ScriptRun run = play(type_rows({{"", "1"}, {"1", "1"}}) +
                               "click Bgraph\nclick Bstart\ndump\nclick RGSymm 2\ndump\n"
                               "click E_t1\ntype 0.3\nkey tab\nclick Bstart\ndump\n");
    ASSERT_EQ(run.status, 0) << run.error;
    const auto d = run.dumps();
    ASSERT_EQ(d.size(), 3u);
    // One heading and the terms 0 to 20 make 22 lines.
    EXPECT_EQ(memo_lines(d[0], "Mkoeff1").size(), 22u);
    EXPECT_TRUE(radio(d[0], "RGAnzeige")["enabled"].toBool());

    const QJsonObject m = d[1];
    EXPECT_EQ(m["state"].toObject()["symm_mode"].toInt(), 2);
    // 0.25 is exact in binary, so the limit can be compared with EXPECT_EQ. The zeros that follow
    // replace the value 1 of row 0 and the time 1 of row 1.
    EXPECT_EQ(dump_value(m, "state", "t_limit", 0), 0.25L);
    EXPECT_EQ(dump_value(m, "state", "U_t", 0), 0.0L);
    EXPECT_EQ(dump_value(m, "state", "t_T", 1), 0.0L);
    EXPECT_EQ(m["state"].toObject()["last_point"].toInt(), 0);
    EXPECT_FALSE(button_enabled(m, "Bstart"));  // no computation on an unchecked table
    EXPECT_FALSE(radio(m, "RGAnzeige")["enabled"].toBool());
    EXPECT_EQ(memo_color(m, "MPunkte"), "FF0000");
    EXPECT_EQ(memo_color(m, "MSymm"), "00FF00");
    EXPECT_EQ(
        memo_lines(m, "MSymm"),
        (std::vector<std::string>{"Gerade und gerade HP-Symmetrie:", "  ", "Verteilen Sie die Punkte nur innerhalb",
                                  "      0.00000 <= t / T <= 0.25000", "Das Programm ergänzt den Rest."}));
    for (const char* list : {"Mkoeff1", "Mkoeff2", "Mkoeff3", "Mkoeff4"}) EXPECT_TRUE(memo_lines(m, list).empty());
    EXPECT_EQ(field_text(m, "E_t0"), "0.00000");
    EXPECT_EQ(field_text(m, "E_U0"), "  0.0");
    EXPECT_EQ(field_text(m, "E_U1"), "  0.0");
    // The new limit rejects 0.3; the computation stays disabled.
    const auto boxes = run.boxes();
    // The only box comes from the entry 0.3, above the limit 0.25; clicking the disabled Bstart
    // adds none.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["text"].toString().toStdString(),
              message_text(EntryRejection{EntryFault::TimeOutOfRange, EntryPart::Whole, "0.3", 0.25L}, '.'));
    EXPECT_FALSE(button_enabled(d[2], "Bstart"));
    EXPECT_TRUE(memo_lines(d[2], "Mkoeff1").empty());
}

// The store after typing rows under a mode, pressing the graph and the computation button.
CoefficientStore compute_through_window(int symm, const Rows& rows, std::vector<std::string>* lists = nullptr) {
    std::ostringstream out;
    ScriptSession s(out);
    run_lines(s, mode(symm) + type_rows(rows) + "click Bgraph\nclick Bstart\n");
    // A box would mean that the rows were refused and the store does not hold their coefficients.
    // EXPECT lets the function go on, as a function that returns a value cannot use ASSERT.
    EXPECT_EQ(out.str().find("\"box\""), std::string::npos) << out.str();
    // Lines are appended list after list to whatever the vector holds, so a caller who uses it
    // again must clear it first.
    if (lists != nullptr)
        for (TMemo* m : s.form().Mkoeff())
            for (const auto& l : m->Lines()) lists->push_back(l);
    return s.form().store;
}

// The tolerance is relative to the largest coefficient of b, which is the reference: with a
// largest value of 0.5, each term may differ by 5e-16. Terms that should vanish are thus measured
// against the size of the signal, not against themselves. The sine term 0 is not compared.
void expect_same_coefficients(const CoefficientStore& a, const CoefficientStore& b) {
    Extended largest = 0;
    for (int n = 0; n <= 20; ++n) largest = std::max({largest, std::fabs(b.a_cos[n]), std::fabs(b.b_sin[n])});
    for (int n = 0; n <= 20; ++n) {
        EXPECT_NEAR(static_cast<double>(a.a_cos[n]), static_cast<double>(b.a_cos[n]),
                    1e-15 * static_cast<double>(largest))
            << "a" << n;
        if (n > 0) {
            EXPECT_NEAR(static_cast<double>(a.b_sin[n]), static_cast<double>(b.b_sin[n]),
                        1e-15 * static_cast<double>(largest))
                << "b" << n;
        }
    }
}

TEST(GraphStory, EachSymmetryFamilyGivesTheCoefficientsOfTheWholePeriod) {
    struct Case {
        const char* name;
        int symm;
        Rows entered;
        Rows whole;  // the same signal over the whole period, entered without symmetry
    };
    // Two rows at one time make a jump. For the ramp in mode 8, the half from 1 to 3 comes back
    // negated from -1 to -3, with a jump at 0.5 and another at 1 back to the starting value, which
    // the check demands in mode 0. The entered half may end at 3 without a box.
    const Case cases[] = {
        {"even function: triangle", 1, {{"", "0"}, {"0.5", "1"}}, {{"", "0"}, {"0.5", "1"}, {"1", "0"}}},
        {"odd function: square wave",
         4,
         {{"", "1"}, {"0.5", "1"}},
         {{"", "1"}, {"0.5", "1"}, {"0.5", "-1"}, {"1", "-1"}, {"1", "1"}}},
        {"even half-period: saw teeth",
         7,
         {{"", "0"}, {"0.5", "2"}},
         {{"", "0"}, {"0.5", "2"}, {"0.5", "0"}, {"1", "2"}, {"1", "0"}}},
        {"odd half-period: ramp",
         8,
         {{"", "1"}, {"0.5", "3"}},
         {{"", "1"}, {"0.5", "3"}, {"0.5", "-1"}, {"1", "-3"}, {"1", "1"}}},
        {"even and even half-period: triangle",
         2,
         {{"", "0"}, {"0.25", "1"}},
         {{"", "0"}, {"0.25", "1"}, {"0.5", "0"}, {"0.75", "1"}, {"1", "0"}}},
        {"odd and odd half-period: triangle",
         6,
         {{"", "0"}, {"0.25", "1"}},
         {{"", "0"}, {"0.25", "1"}, {"0.75", "-1"}, {"1", "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_same_coefficients(compute_through_window(c.symm, c.entered), compute_through_window(0, c.whole));
    }
}

TEST(GraphStory, RealListsOfTheWorkedExamples) {
    std::vector<std::string> lists;
    const CoefficientStore s = compute_through_window(1, {{"", "0"}, {"0.5", "1"}}, &lists);
    // Triangle under the even symmetry: a0 = 1/2, a_n = -4/(n^2 pi^2) for odd n.
    EXPECT_EQ(s.a_cos[0], 0.5L);
    for (int n = 1; n <= 20; ++n) {
        const Extended expected = n % 2 ? -4.0L / (n * n * pi_ext * pi_ext) : 0.0L;
        // Doubles near 0.405 lie about 5.6e-17 apart, so for n = 1 this bound requires the very
        // same double; for even n it allows only a residue below 1e-17.
        EXPECT_NEAR(static_cast<double>(s.a_cos[n]), static_cast<double>(expected), 1e-17) << n;
        EXPECT_EQ(s.b_sin[n], 0.0L);
    }
    // Four lists of 22 lines each start at 0, 22, 44 and 66, and term n stands n + 1 lines after
    // the start: A00 at 45, phi00 at 67. The size is asserted first because the fixed indices
    // below rely on it.
    ASSERT_EQ(lists.size(), 88u);
    EXPECT_EQ(lists[0], "  Cosinus-Terme :");
    EXPECT_EQ(lists[1], "  a00 = +5.0000E-001");
    EXPECT_EQ(lists[2], "  a01 = -4.0528E-001");
    EXPECT_EQ(lists[3], "  a02 =    0.0000");
    EXPECT_EQ(lists[4], "  a03 = -4.5032E-002");
    EXPECT_EQ(lists[23], "  << ENTFÄLLT >>");
    EXPECT_EQ(lists[24], "  b01 =    0.0000");
    EXPECT_EQ(lists[45], "  A00 = +5.0000E-001");
    // The phases belong to sine terms: a positive cosine term gives 90°, a negative one -90°, and
    // a term of amplitude 0 gives 0°.
    EXPECT_EQ(lists[67], "phi00 =   90.000°");
    EXPECT_EQ(lists[68], "phi01 =  -90.000°");
    EXPECT_EQ(lists[69], "phi02 =     0.000°");

    lists.clear();
    // A flat 1 over the first quarter stands for a square wave that is -1 from 0.25 to 0.75. Its
    // a_n are 4/(n pi) with alternating sign for odd n: 1.2732, -0.42441, 0.25465.
    const CoefficientStore q = compute_through_window(3, {{"", "1"}, {"0.25", "1"}}, &lists);
    EXPECT_EQ(q.a_cos[0], 0.0L);
    EXPECT_EQ(lists[2], "  a01 = +1.2732E+000");
    EXPECT_EQ(lists[4], "  a03 = -4.2441E-001");
    EXPECT_EQ(lists[6], "  a05 = +2.5465E-001");
}

}  // namespace

// A value at exactly half a row of the scale rounds with ties to even on its height above U_min:
// the zero line of -1 ... 7 lies on row 251, and a flat piece at 1 of 0 ... 8 (height 34.5) is drawn
// 3 pixels wide on rows 250 to 252.
TEST(GraphStory, RowsOfExactHalvesRoundOnTheHeight) {
    std::ostringstream out;
    ScriptSession s(out);
    run_lines(s, type_rows({{"", "-1"}, {"0.5", "7"}, {"1", "-1"}}) + "click Bgraph\n");
    const TCanvas& zero = s.form().Canvas;
    // The zero lies 1 above U_min on a scale of 8, at height 34.5, which rounds to 34. Rounding
    // the row instead of the height would give 250, so the white pixel there tells the two apart.
    EXPECT_EQ(zero.pixel(239, 251), clBlack);  // the zero line starts at column 238
    EXPECT_EQ(zero.pixel(239, 250), clWhite);

    ScriptSession flat(out);
    run_lines(flat, type_rows({{"", "1"}, {"0.25", "1"}, {"0.5", "8"}, {"0.75", "1"}, {"1", "1"}}) + "click Bgraph\n");
    const TCanvas& c = flat.form().Canvas;
    // Column 275 lies in the flat first quarter. The rows 249 and 253 checked afterwards limit the
    // line to exactly three pixels.
    for (const int y : {250, 251, 252}) EXPECT_EQ(c.pixel(275, y), clRed) << y;
    EXPECT_NE(c.pixel(275, 249), clRed);
    EXPECT_NE(c.pixel(275, 253), clRed);
}
