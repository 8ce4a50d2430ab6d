// What one entry field does with its text: normalise, convert (number or fraction), range-test,
// the words of a rejection, and the texts the 24 fields show for a table.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "model/entry_rules.h"
#include "runtime/fp_error.h"
#include "testing/tables.h"
#include "testing/typed_entries.h"

namespace {

// Follows the text of an entry field in both directions, from typed text to a stored number or a
// rejection, and from a stored table back to the shown texts. The early tests take normalising,
// evaluating and the wording of rejections one at a time. The later ones format a sample table,
// then feed every shown text back through evaluate_entry and format the result again. Field texts
// lie in one array, the times of all rows first and the values after them, so row r has its value
// at point_count + r.
TEST(NormaliseEntry, RemovesOneLeadingBlankAndTurnsCommasIntoPoints) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // Removing the blank and replacing commas work together, as " ," shows, but a text that is
    // nothing except one blank is left as it is.
    const Case cases[] = {
        {"empty", "", ""},
        {"lone blank stays", " ", " "},
        {"one blank goes", " 1/4", "1/4"},
        {"only the first of two blanks goes", "  5", " 5"},
        {"blank and comma", " ,", "."},
        {"every comma", "1,5:2,5", "1.5:2.5"},
        {"trailing blank stays", "0.5 ", "0.5 "},
        {"UTF-8 is kept", " ä", "ä"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(normalise_entry(c.text), c.expected);
    }
}

// The shared table of typed texts: the value stored and the text the field then shows, the
// rejection with its part, S and limit, or the run-time error of a zero denominator.
TEST(EvaluateEntry, EveryTypedTextGivesItsOutcome) {
    for (const TypedEntry& c : typed_entries()) {
        SCOPED_TRACE(c.name);
        const bool is_time = c.field == EntryField::Time;
        const Extended t_limit = t_limit_of(c.mode);
        if (const auto* error = std::get_if<FloatErrorKind>(&c.expected)) {
            // A zero denominator is reported by an exception, not by a rejection. ADD_FAILURE
            // catches the case where evaluate_entry returns normally, which would otherwise pass
            // unnoticed.
            try {
                evaluate_entry(c.text, is_time, t_limit);
                ADD_FAILURE() << "no FloatError";
            } catch (const FloatError& e) {
                EXPECT_EQ(e.kind(), *error);
            }
            continue;
        }
        const EntryResult r = evaluate_entry(c.text, is_time, t_limit);
        if (const auto* stored = std::get_if<Stored>(&c.expected)) {
            // The assertion ends the test on a rejection, since the value checked below would mean
            // nothing. The message is evaluated only on failure, so the rejection is dereferenced
            // only when there is one.
            ASSERT_TRUE(r.accepted()) << ::testing::PrintToString(*r.rejection);
            EXPECT_EQ(r.value, stored->value);
            // The value goes into row 1 because row 0 has display rules of its own: a zero time
            // shows there as 0.00000, but in later rows as the empty text.
            CalcState shown;
            (is_time ? shown.t_T : shown.U_t)[1] = r.value;
            EXPECT_EQ(point_texts(shown, '.')[is_time ? 1 : point_count + 1], stored->shown);
        } else {
            EXPECT_FALSE(r.accepted());
            // An empty optional compares unequal to a rejection, so an entry accepted by mistake
            // fails here without being dereferenced.
            EXPECT_EQ(r.rejection, std::get<EntryRejection>(c.expected));
        }
    }
}

// The words of every rejection, pinned here once: each fault with each part it can name, the
// limits of each range with either separator, and S quoted as it is, blanks and all.
TEST(EntryMessageText, EveryFaultInItsExactWords) {
    const std::string bad_chars = "\renthält unzulässige Zeichen !";
    const std::string no_number = "\rist keine zulässige Zahl !";
    const std::string outside = "   liegt ausserhalb des zulässigen Wertebereiches !\r";
    struct Case {
        const char* name;
        EntryRejection rejection;
        char sep;
        std::string expected;
    };
    // The rejections are built by hand, so evaluate_entry plays no part here. S always follows
    // three blanks, and an S of two blanks therefore gives five in a row. A quotient such as
    // 1e4000/1e-4000 names the whole entry: each part fits the 80-bit range, but 1e8000 does not.
    // The separator changes both value limits, but only the upper time limit.
    const Case cases[] = {
        {"bad characters", bad_characters(EntryPart::Whole, "abc"), '.', "Ihre Eingabe   abc" + bad_chars},
        {"bad characters of an empty text", bad_characters(EntryPart::Whole, ""), '.', "Ihre Eingabe   " + bad_chars},
        {"every blank of S is kept", bad_characters(EntryPart::Whole, "  "), '.', "Ihre Eingabe     " + bad_chars},
        {"a tab in S is kept", bad_characters(EntryPart::Whole, "\t5"), '.', "Ihre Eingabe   \t5" + bad_chars},
        {"bad characters in the numerator", bad_characters(EntryPart::Numerator, "1 / 4"), '.',
         "Ihre Zähler-Eingabe   1 / 4" + bad_chars},
        {"bad characters in the denominator", bad_characters(EntryPart::Denominator, "1/"), '.',
         "Ihre Nenner-Eingabe   1/" + bad_chars},
        {"the separator leaves S alone", bad_characters(EntryPart::Whole, "1.5."), ',',
         "Ihre Eingabe   1.5." + bad_chars},
        {"no number", not_a_number(EntryPart::Whole, "1e5000"), '.', "Ihre Eingabe   1e5000" + no_number},
        {"no number in the numerator", not_a_number(EntryPart::Numerator, "1e5000/2"), '.',
         "Ihre Zähler-Eingabe   1e5000/2" + no_number},
        {"no number in the denominator", not_a_number(EntryPart::Denominator, "1/1e5000"), '.',
         "Ihre Nenner-Eingabe   1/1e5000" + no_number},
        {"no number as quotient", not_a_number(EntryPart::Whole, "1e4000/1e-4000"), '.',
         "Ihre Eingabe   1e4000/1e-4000" + no_number},
        {"time outside mode 0", time_out_of_range("-1/4", 1.0L), '.',
         "Ihre Eingabe   -1/4" + outside + "           0.00000 <= Zahl <= 1.00000"},
        {"time outside 0.5", time_out_of_range("0.50000000000000001", 0.5L), '.',
         "Ihre Eingabe   0.50000000000000001" + outside + "           0.00000 <= Zahl <= 0.50000"},
        {"time outside 0.25", time_out_of_range("0.3", 0.25L), '.',
         "Ihre Eingabe   0.3" + outside + "           0.00000 <= Zahl <= 0.25000"},
        {"German separator in the time limit only", time_out_of_range("1.5", 1.0L), ',',
         "Ihre Eingabe   1.5" + outside + "           0.00000 <= Zahl <= 1,00000"},
        {"value outside", value_out_of_range("2e10"), '.',
         "Ihre Eingabe   2e10" + outside + "-1.0E+010  <= Zahl <=  1.0E+010"},
        {"German separator in the value limits", value_out_of_range("2e10"), ',',
         "Ihre Eingabe   2e10" + outside + "-1,0E+010  <= Zahl <=  1,0E+010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(message_text(c.rejection, c.sep), c.expected);
    }
}

// The table behind the shown rows of the field texts below.
CalcState sample_table() {
    // The times need not ascend, because this table is only formatted, not integrated. The values
    // probe the five shown digits: -2469/2 is -1234.5 and fits exactly, while 1/81 = 0.01234567...
    // is rounded to 1.2346E-002.
    return table(0, {{0, 0},
                     {0.25L, 2.5L},
                     {0.5L, 0},
                     {0, 0},
                     {0, -3},  // a jump at t/T = 0
                     {0.75L, -2469.0L / 2},
                     {1.0L / 3, 1e10L},
                     {1, 1.0L / 81}});
}

TEST(PointTexts, EveryFieldOfARow) {
    const auto texts = point_texts(sample_table(), '.');
    struct Case {
        int row;
        const char* t;
        const char* U;
    };
    // After row 0 a zero time shows as the empty text. A zero value does so only when its time is
    // zero too: row 2 at 0.5 shows its zero in full, row 3 does not, and row 4 shows -3 beside an
    // empty time.
    const Case cases[] = {
        {0, "0.00000", "  0.0000E+000"}, {1, "0.25000", "+2.5000E+000"}, {2, "0.50000", "  0.0000E+000"},
        {3, "  0.0", "  0.0"},           {4, "  0.0", "-3.0000E+000"},   {5, "0.75000", "-1.2345E+003"},
        {6, "0.33333", "+1.0000E+010"},  {7, "1.00000", "+1.2346E-002"}, {8, "  0.0", "  0.0"},
        {11, "  0.0", "  0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        EXPECT_EQ(texts[c.row], c.t);
        EXPECT_EQ(texts[point_count + c.row], c.U);
    }
}

TEST(PointTexts, RowZeroShowsItsSign) {
    struct Case {
        const char* name;
        Extended U;
        const char* expected;
    };
    // In row 0 a zero value is written in full even though its time is zero, and negative zero
    // shows no minus sign.
    const Case cases[] = {
        {"zero", 0, "  0.0000E+000"},
        {"negative zero", -0.0L, "  0.0000E+000"},
        {"positive", 2.5L, "+2.5000E+000"},
        {"negative", -1, "-1.0000E+000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto texts = point_texts(table(0, {{0, c.U}}), '.');
        EXPECT_EQ(texts[0], "0.00000");
        EXPECT_EQ(texts[point_count], c.expected);
    }
}

TEST(PointTexts, LocaleSeparatorButTheEmptyFieldKeepsItsPoint) {
    const auto texts = point_texts(sample_table(), ',');
    EXPECT_EQ(texts[0], "0,00000");
    EXPECT_EQ(texts[1], "0,25000");
    EXPECT_EQ(texts[point_count + 1], "+2,5000E+000");
    EXPECT_EQ(texts[point_count + 2], "  0,0000E+000");
    EXPECT_EQ(texts[3], "  0.0");
    EXPECT_EQ(texts[point_count + 3], "  0.0");
}

// Every text the fields show reads back through the entry rules, also with a comma, and shows
// the same again: leaving a field unchanged keeps its text.
TEST(PointTexts, EveryShownTextReadsBackToTheSameText) {
    const CalcState shown = sample_table();
    for (const char sep : {'.', ','}) {
        const auto texts = point_texts(shown, sep);
        CalcState again = shown;
        // Index i covers the times first, then the values, and i % point_count recovers the row.
        // Empty fields are read as well, so "  0.0" with its two leading blanks must be accepted
        // and must show as empty again.
        for (int i = 0; i < 2 * point_count; ++i) {
            const bool is_time = i < point_count;
            SCOPED_TRACE(std::string("field ") + std::to_string(i) + " sep " + sep);
            const EntryResult r = evaluate_entry(texts[i], is_time, 1.0L);
            ASSERT_TRUE(r.accepted()) << ::testing::PrintToString(*r.rejection);
            (is_time ? again.t_T : again.U_t)[i % point_count] = r.value;
        }
        EXPECT_EQ(point_texts(again, sep), texts);
        // One third is stored at full precision; what reads back is the shown 0.33333.
        EXPECT_NE(again.t_T[6], shown.t_T[6]);
        // In the comma pass the field held 0,33333, which must give the same number as the text
        // with a point.
        EXPECT_EQ(again.t_T[6], evaluate_entry("0.33333", true, 1.0L).value);
    }
}

TEST(ClearedPointTexts, TimeZeroWithTheSeparatorAllOthersEmpty) {
    for (const char sep : {'.', ','}) {
        SCOPED_TRACE(std::string("sep ") + sep);
        const auto texts = cleared_point_texts(sep);
        EXPECT_EQ(texts[0], std::string("0") + sep + "00000");
        // The loop includes the value of row 0, which is empty here, whereas point_texts writes a
        // zero there as "  0.0000E+000".
        for (int i = 1; i < 2 * point_count; ++i) EXPECT_EQ(texts[i], "  0.0") << "field " << i;
    }
}

}  // namespace
