// The table of the nine symmetry modes, row by row: what every other part reads of a mode.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "model/modes.h"

namespace {

struct ModeRow {
    const char* item;
    const char* hint_title;
    Extended t_limit;
    bool end_value_is_start;
    int grid_lines;
    bool symmetric_scale;
    Keep a_kept, b_kept;
    int copies;
};

TEST(Modes, EveryRow) {
    using enum Keep;
    const ModeRow rows[mode_count] = {
        {"keine", "Ohne Symmetrie(n):", 1.0L, true, 8, false, All, All, 1},
        {"gerade Funktion", "Gerade Funktion:", 0.5L, false, 4, false, All, None, 2},
        {"ger. Fkt. und ger. HP-Symm.", "Gerade und gerade HP-Symmetrie:", 0.25L, false, 2, false, Even, None, 4},
        {"ger. Fkt. und ung. HP-Symm.", "Gerade und ungerade HP-Symmetrie:", 0.25L, false, 2, true, Odd, None, 4},
        {"ungerade Funktion", "Ungerade Funktion:", 0.5L, false, 4, true, None, All, 2},
        {"ung. Fkt. und ger. HP-Symm.", "Ungerade und gerade HP-Symm.:", 0.25L, false, 2, true, None, Even, 4},
        {"ung. Fkt. und ung. HP-Symm.", "Ungerade und ungerade HP-Symm.:", 0.25L, false, 2, true, None, Odd, 4},
        {"nur gerade HP-Symmetrie", "Gerade HP-Symmetrie:", 0.5L, false, 4, false, Even, Even, 2},
        {"nur ungerade HP-Symmetrie", "Ungerade HP-Symmetrie:", 0.5L, false, 4, true, Odd, Odd, 2},
    };
    for (int mode = 0; mode < mode_count; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const ModeRow& want = rows[mode];
        const ModeInfo& got = mode_info(mode);
        EXPECT_STREQ(got.item, want.item);
        EXPECT_STREQ(got.hint_title, want.hint_title);
        EXPECT_EQ(got.t_limit, want.t_limit);
        EXPECT_EQ(t_limit_of(mode), want.t_limit);
        EXPECT_EQ(got.end_value_is_start, want.end_value_is_start);
        EXPECT_EQ(got.grid_lines, want.grid_lines);
        // The grid spans exactly the entered part.
        EXPECT_EQ(static_cast<Extended>(got.grid_lines) / 8, got.t_limit);
        EXPECT_EQ(got.symmetric_scale, want.symmetric_scale);
        EXPECT_EQ(got.a_kept, want.a_kept);
        EXPECT_EQ(got.b_kept, want.b_kept);
        EXPECT_EQ(got.copies, want.copies);
        EXPECT_EQ(got.t_limit * got.copies, 1.0L);  // the copies fill one period
        EXPECT_GE(got.curve_steps, 1);
        EXPECT_LE(got.curve_steps, max_curve_steps);
    }
    EXPECT_THROW(mode_info(mode_count), std::out_of_range);
    EXPECT_THROW(mode_info(-1), std::out_of_range);
}

TEST(Modes, Hints) {
    const std::vector<std::string> none = {"Ohne Symmetrie(n):", "  ", "Verteilen Sie die Punkte im Bereich",
                                           "      0.00000 <= t / T <= 1.00000", "  "};
    EXPECT_EQ(mode_hint(0), none);
    const std::vector<std::string> quarter = {"Ungerade und gerade HP-Symm.:", "  ",
                                              "Verteilen Sie die Punkte nur innerhalb",
                                              "      0.00000 <= t / T <= 0.25000", "Das Programm ergänzt den Rest."};
    EXPECT_EQ(mode_hint(5), quarter);
    EXPECT_EQ(mode_hint(7)[3], "      0.00000 <= t / T <= 0.50000");
}

TEST(Modes, KeptHarmonics) {
    for (int n = 0; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(keeps(Keep::All, n));
        EXPECT_FALSE(keeps(Keep::None, n));
        EXPECT_EQ(keeps(Keep::Even, n), n % 2 == 0);  // a0 counts as even
        EXPECT_EQ(keeps(Keep::Odd, n), n % 2 == 1);
    }
}

}  // namespace
