// What one entry field does with its text: normalise, convert (number or fraction), range-test,
// and the texts the 24 fields show for a table.
#include <gtest/gtest.h>

#include <string>

#include "model/entry_rules.h"
#include "runtime/fp_error.h"

namespace {

// Tails of the refusal messages. The first two follow a '\r' that each case adds after the quoted
// text, while outside brings its own leading blanks and closing '\r' and so is joined directly to
// the quoted text. value_range holds the limits as written with a point; the comma case spells out
// its own.
const std::string bad_chars = "enthält unzulässige Zeichen !";
const std::string no_number = "ist keine zulässige Zahl !";
const std::string outside = "   liegt ausserhalb des zulässigen Wertebereiches !\r";
const std::string value_range = "-1.0E+010  <= Zahl <=  1.0E+010";

// Becomes the is_time argument of evaluate_entry, which picks the range: 0 to t_limit for a time,
// -1e10 to 1e10 for a value.
enum class Kind { Time, Value };

TEST(NormaliseEntry, RemovesOneLeadingBlankAndTurnsCommasIntoPoints) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // Blank removal and comma replacement are separate steps, and " ," needs both to become ".".
    // Only one blank goes, so "  5" keeps its second one, and it is left to the number conversion
    // to skip the rest.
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

struct Accepted {
    const char* name;
    const char* text;
    Kind kind;
    // Upper limit of a time, itself still accepted: 1, 0.5 and 0.25 occur here. A value ignores
    // it, as "+5" passes with a limit of 1.
    Extended t_limit;
    // Compared exactly, without a tolerance, so fractions must be written in long double
    // arithmetic: 1.0 / 3.0 in double would differ from the stored third.
    Extended expected;
};

TEST(EvaluateEntry, AcceptedTextsStoreTheirValue) {
    // The range test applies to the finished quotient, not to its parts: in "-2e10/2" the
    // numerator alone lies below -1e10, but the result -1e10 is just allowed. Blanks before a
    // number are skipped, so "1/ 4" gives 0.25, and "   7" loses one blank to normalising and two
    // to the conversion.
    const Accepted cases[] = {
        {"comma as separator", "0,5", Kind::Time, 1.0L, 0.5L},
        {"fraction with slash", "1/4", Kind::Time, 1.0L, 0.25L},
        {"fraction with colon", "1:4", Kind::Time, 1.0L, 0.25L},
        {"leading blank removed", " 1/4", Kind::Time, 1.0L, 0.25L},
        {"blanks before the denominator are skipped", "1/ 4", Kind::Time, 1.0L, 0.25L},
        {"exponent", "2.5e-1", Kind::Time, 1.0L, 0.25L},
        {"plus sign", "+5", Kind::Value, 1.0L, 5.0L},
        {"lone point reads 0", ".", Kind::Value, 1.0L, 0.0L},
        {"exponent without mantissa reads 0", "E5", Kind::Value, 1.0L, 0.0L},
        {"negative fraction as value", "-1/4", Kind::Value, 1.0L, -0.25L},
        {"negative denominator as value", "1/-4", Kind::Value, 1.0L, -0.25L},
        {"one third at full precision", "1/3", Kind::Time, 1.0L, 1.0L / 3.0L},
        {"time zero", "0", Kind::Time, 0.25L, 0.0L},
        {"time at the limit of mode 0", "1", Kind::Time, 1.0L, 1.0L},
        {"time at the limit 0.5", "0.5", Kind::Time, 0.5L, 0.5L},
        {"time at the limit 0.25", "1/4", Kind::Time, 0.25L, 0.25L},
        {"upper value limit", "1e10", Kind::Value, 1.0L, 1.0E10L},
        {"lower value limit", "-1.0E10", Kind::Value, 1.0L, -1.0E10L},
        {"lower value limit as fraction", "-2e10/2", Kind::Value, 1.0L, -1.0E10L},
        {"several blanks, one removed, the rest skipped", "   7", Kind::Value, 1.0L, 7.0L},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the text as typed; evaluate_entry normalises it itself, otherwise "0,5" would fail
        // on its comma.
        const EntryResult r = evaluate_entry(c.text, c.kind == Kind::Time, c.t_limit, '.');
        // A non-fatal check, so a refused text prints its message and the remaining cases still
        // run.
        EXPECT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.value, c.expected);
        EXPECT_EQ(r.message, "");
    }
}

struct Rejected {
    const char* name;
    const char* text;
    Kind kind;
    Extended t_limit;
    // Changes the limits quoted in a range message, not the reading of the text: with ',' the
    // entry "1,5" is still quoted as 1.5, and the upper limit becomes 1,00000. The lower time
    // limit keeps its point, 0.00000.
    char sep;
    std::string expected;
};

TEST(EvaluateEntry, RejectedTextsGiveTheirMessage) {
    // The prefix tells which step failed: numerator (Zähler), then denominator (Nenner), then the
    // whole entry for the quotient and the range. The quoted text is the whole normalised entry
    // even if just one part is bad. Splitting at the last mark turns "1/2/4" into "1/2" and "4",
    // and "1/2" is no number, hence the numerator message. Three blanks precede the quoted text,
    // so "   ", which keeps two after normalising, shows five. "0.50000000000000001" needs more
    // than double precision, where it would round to 0.5 and pass.
    const Rejected cases[] = {
        {"empty text", "", Kind::Value, 1.0L, '.', "Ihre Eingabe   \r" + bad_chars},
        {"blanks only", "   ", Kind::Value, 1.0L, '.', "Ihre Eingabe     \r" + bad_chars},
        {"sign alone", "-", Kind::Value, 1.0L, '.', "Ihre Eingabe   -\r" + bad_chars},
        {"letters", "abc", Kind::Value, 1.0L, '.', "Ihre Eingabe   abc\r" + bad_chars},
        {"trailing blank", "0.5 ", Kind::Time, 1.0L, '.', "Ihre Eingabe   0.5 \r" + bad_chars},
        {"tab is no blank", "\t5", Kind::Value, 1.0L, '.', "Ihre Eingabe   \t5\r" + bad_chars},
        {"second point", "1.2.3", Kind::Value, 1.0L, '.', "Ihre Eingabe   1.2.3\r" + bad_chars},
        {"exponent without digits", "1e", Kind::Value, 1.0L, '.', "Ihre Eingabe   1e\r" + bad_chars},
        {"stray character after exponent", "1e5x", Kind::Value, 1.0L, '.',
         "Ihre Eingabe   1e5x\r" + bad_chars},
        {"overflow", "1e5000", Kind::Value, 1.0L, '.', "Ihre Eingabe   1e5000\r" + no_number},
        {"numerator ends with a blank", "1 / 4", Kind::Time, 1.0L, '.',
         "Ihre Zähler-Eingabe   1 / 4\r" + bad_chars},
        {"split at the last slash", "1/2/4", Kind::Time, 1.0L, '.',
         "Ihre Zähler-Eingabe   1/2/4\r" + bad_chars},
        {"split at the last mark of either kind", "1/2:4", Kind::Time, 1.0L, '.',
         "Ihre Zähler-Eingabe   1/2:4\r" + bad_chars},
        {"empty numerator", "/4", Kind::Time, 1.0L, '.', "Ihre Zähler-Eingabe   /4\r" + bad_chars},
        {"empty denominator", "1/", Kind::Time, 1.0L, '.', "Ihre Nenner-Eingabe   1/\r" + bad_chars},
        {"numerator fails before the denominator", "x/y", Kind::Value, 1.0L, '.',
         "Ihre Zähler-Eingabe   x/y\r" + bad_chars},
        {"numerator overflows", "1e5000/2", Kind::Value, 1.0L, '.',
         "Ihre Zähler-Eingabe   1e5000/2\r" + no_number},
        {"denominator overflows", "1/1e5000", Kind::Value, 1.0L, '.',
         "Ihre Nenner-Eingabe   1/1e5000\r" + no_number},
        {"quotient beyond the range of Extended", "1e4000/1e-4000", Kind::Value, 1.0L, '.',
         "Ihre Eingabe   1e4000/1e-4000\r" + no_number},
        {"denominator below the range of Extended", "1/1e-5000", Kind::Value, 1.0L, '.',
         "Ihre Eingabe   1/1e-5000\r" + no_number},
        {"both below the range of Extended", "1e-4951/1e-4951", Kind::Time, 1.0L, '.',
         "Ihre Eingabe   1e-4951/1e-4951\r" + no_number},
        {"message quotes S, not the typed text", " 1,5,", Kind::Value, 1.0L, '.',
         "Ihre Eingabe   1.5.\r" + bad_chars},
        {"denominator converted before the division", "1/0x", Kind::Time, 1.0L, '.',
         "Ihre Nenner-Eingabe   1/0x\r" + bad_chars},
        {"negative time", "-1/4", Kind::Time, 1.0L, '.',
         "Ihre Eingabe   -1/4" + outside + "           0.00000 <= Zahl <= 1.00000"},
        {"time above mode 0", "1,5", Kind::Time, 1.0L, '.',
         "Ihre Eingabe   1.5" + outside + "           0.00000 <= Zahl <= 1.00000"},
        {"time above mode 2", "0.3", Kind::Time, 0.25L, '.',
         "Ihre Eingabe   0.3" + outside + "           0.00000 <= Zahl <= 0.25000"},
        {"time just above 0.25", "0.2500000001", Kind::Time, 0.25L, '.',
         "Ihre Eingabe   0.2500000001" + outside + "           0.00000 <= Zahl <= 0.25000"},
        {"time just above 0.5", "0.50000000000000001", Kind::Time, 0.5L, '.',
         "Ihre Eingabe   0.50000000000000001" + outside + "           0.00000 <= Zahl <= 0.50000"},
        {"value above", "2e10", Kind::Value, 1.0L, '.', "Ihre Eingabe   2e10" + outside + value_range},
        {"value just above", "1.0000001E10", Kind::Value, 1.0L, '.',
         "Ihre Eingabe   1.0000001E10" + outside + value_range},
        {"value just below", "-1.0000001E10", Kind::Value, 1.0L, '.',
         "Ihre Eingabe   -1.0000001E10" + outside + value_range},
        {"German separator in the limits only", "1,5", Kind::Time, 1.0L, ',',
         "Ihre Eingabe   1.5" + outside + "           0.00000 <= Zahl <= 1,00000"},
        {"German separator in the value limits", "2e10", Kind::Value, 1.0L, ',',
         "Ihre Eingabe   2e10" + outside + "-1,0E+010  <= Zahl <=  1,0E+010"},
    };
    for (const Rejected& c : cases) {
        SCOPED_TRACE(c.name);
        const EntryResult r = evaluate_entry(c.text, c.kind == Kind::Time, c.t_limit, c.sep);
        EXPECT_FALSE(r.ok);
        // Compares the whole message, so a change to a blank, a '\r' or the number of decimals in
        // the limits fails here.
        EXPECT_EQ(r.message, c.expected);
    }
}

TEST(EvaluateEntry, ZeroDenominatorThrowsTheRunTimeError) {
    struct Case {
        const char* name;
        const char* text;
        FloatErrorKind expected;
    };
    // A zero written as the denominator raises an error instead of giving a message, unlike
    // "1/1e-5000" above, whose denominator is merely too small to represent. The numerator decides
    // the kind: nonzero gives DivideByZero, zero gives InvalidOperation. In ".:0e7" both parts
    // read as 0.
    const Case cases[] = {
        {"x/0", "1/0", FloatErrorKind::DivideByZero},
        {"negative x/0", "-3:0", FloatErrorKind::DivideByZero},
        {"0/0", "0/0", FloatErrorKind::InvalidOperation},
        {"0/0 with other zero spellings", ".:0e7", FloatErrorKind::InvalidOperation},
    };
    for (const Case& c : cases) {
        // The error comes from the division, before any range test, so both field kinds must throw
        // alike, even for the negative "-3:0" in a time field.
        for (const bool is_time : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (is_time ? " in a time field" : " in a value field"));
            // Caught by hand because the kind inside the exception is checked too, not just its
            // type. The line after the call is reached only if nothing was thrown.
            try {
                evaluate_entry(c.text, is_time, 1.0L, '.');
                ADD_FAILURE() << "no FloatError";
            } catch (const FloatError& e) {
                EXPECT_EQ(e.kind(), c.expected);
            }
        }
    }
}

// The table behind the shown rows of the field texts below.
CalcState sample_table() {
    // Rows 3 and 8 to 11 are left as constructed; they stand for the empty fields.
    CalcState s;
    s.U_t[0] = 0;
    s.t_T[1] = 0.25L, s.U_t[1] = 2.5L;
    s.t_T[2] = 0.5L, s.U_t[2] = 0;
    s.t_T[4] = 0, s.U_t[4] = -3;  // a jump at t/T = 0
    // This is -1234.5, which fits the four decimals of "-1.2345E+003" without rounding.
    s.t_T[5] = 0.75L, s.U_t[5] = -2469.0L / 2;
    // A third is not exact in five decimals, which the read-back test below relies on. 1e10 is the
    // largest value the entry rules accept, so its text can be read back.
    s.t_T[6] = 1.0L / 3, s.U_t[6] = 1e10L;
    // 1/81 is 0.0123456..., so the shown mantissa must round up to 1.2346.
    s.t_T[7] = 1, s.U_t[7] = 1.0L / 81;
    return s;
}

TEST(PointTexts, EveryFieldOfARow) {
    const auto texts = point_texts(sample_table(), '.');
    struct Case {
        int row;
        const char* t;
        const char* U;
    };
    // A zero is shown in two ways. In row 2, where t/T is set, U reads "  0.0000E+000"; in the
    // untouched row 3 it reads "  0.0". Row 0 shows its time as 0.00000, while the zero time of
    // row 4 reads "  0.0" although its U is set.
    const Case cases[] = {
        {0, "0.00000", "  0.0000E+000"},
        {1, "0.25000", "+2.5000E+000"},
        {2, "0.50000", "  0.0000E+000"},
        {3, "  0.0", "  0.0"},
        {4, "  0.0", "-3.0000E+000"},
        {5, "0.75000", "-1.2345E+003"},
        {6, "0.33333", "+1.0000E+010"},
        {7, "1.00000", "+1.2346E-002"},
        {8, "  0.0", "  0.0"},
        {11, "  0.0", "  0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        EXPECT_EQ(texts[c.row], c.t);
        // The texts lie in one array, all times first and then all U, so the U of a row is
        // point_count further on.
        EXPECT_EQ(texts[point_count + c.row], c.U);
    }
}

TEST(PointTexts, RowZeroShowsItsSign) {
    struct Case {
        const char* name;
        Extended U;
        const char* expected;
    };
    // Two blanks stand in for the sign of a zero, and negative zero must not show a minus.
    const Case cases[] = {
        {"zero", 0, "  0.0000E+000"},
        {"negative zero", -0.0L, "  0.0000E+000"},
        {"positive", 2.5L, "+2.5000E+000"},
        {"negative", -1, "-1.0000E+000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state for each case, so row 0 is tested with no other point set.
        CalcState s;
        s.U_t[0] = c.U;
        const auto texts = point_texts(s, '.');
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
    // The empty text has a point under either separator, so code that looks for it must not expect
    // "  0,0".
    EXPECT_EQ(texts[3], "  0.0");
    EXPECT_EQ(texts[point_count + 3], "  0.0");
}

// Every text the fields show reads back through the entry rules, also with a comma, and shows
// the same again: leaving a field unchanged keeps its text.
TEST(PointTexts, EveryShownTextReadsBackToTheSameText) {
    const CalcState shown = sample_table();
    for (const char sep : {'.', ','}) {
        const auto texts = point_texts(shown, sep);
        // Starts as a copy so that whatever else the state holds stays equal and just the 24
        // numbers are replaced by what was read.
        CalcState again = shown;
        for (int i = 0; i < 2 * point_count; ++i) {
            const bool is_time = i < point_count;
            SCOPED_TRACE(std::string("field ") + std::to_string(i) + " sep " + sep);
            // The limit 1 admits every time in the sample table, whose largest is 1.
            const EntryResult r = evaluate_entry(texts[i], is_time, 1.0L, sep);
            // Fatal on purpose: the value of a refused text must not be stored in the table.
            ASSERT_TRUE(r.ok) << r.message;
            (is_time ? again.t_T : again.U_t)[i % point_count] = r.value;
        }
        EXPECT_EQ(point_texts(again, sep), texts);
        // One third is stored at full precision; what reads back is the shown 0.33333.
        EXPECT_NE(again.t_T[6], shown.t_T[6]);
        // The field reads back as exactly the number typed as 0.33333, about 3.3e-6 below the
        // stored third.
        EXPECT_EQ(again.t_T[6], evaluate_entry("0.33333", true, 1.0L, '.').value);
    }
}

TEST(ClearedPointTexts, TimeZeroWithTheSeparatorAllOthersEmpty) {
    for (const char sep : {'.', ','}) {
        SCOPED_TRACE(std::string("sep ") + sep);
        const auto texts = cleared_point_texts(sep);
        EXPECT_EQ(texts[0], std::string("0") + sep + "00000");
        // Starting at 1 includes the U of row 0, which is empty here, whereas point_texts shows a
        // zero there as "  0.0000E+000".
        for (int i = 1; i < 2 * point_count; ++i) EXPECT_EQ(texts[i], "  0.0") << "field " << i;
    }
}

}  // namespace
