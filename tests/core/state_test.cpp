// The calculation state and the operations that change it.
#include <stdexcept>

#include <gtest/gtest.h>

#include "model/state.h"

namespace {

// A state with every variable away from its reset value.
class StateTest : public ::testing::Test {
protected:
    // The mode comes first because change_mode clears the table and would wipe rows stored before
    // it. Row 0 gets no time, since store_time throws for it. Times run from 0.02 to 0.22, below
    // mode 3's limit of 0.25, so set_last_point finds row 11.
    void SetUp() override {
        s.change_mode(3);
        for (int i = 0; i < point_count; ++i) {
            if (i > 0) s.store_time(i, 0.02L * i);
            s.store_value(i, 1.0L + i);
        }
        s.set_last_point();
    }

    // Covers the table and last_point only; mode and limit are left to the caller, because the
    // resets differ in what they do to them.
    void expect_empty_table() const {
        for (int i = 0; i < point_count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(s.t_T[i], 0.0L);
            EXPECT_EQ(s.U_t[i], 0.0L);
        }
        EXPECT_EQ(s.last_point, 0);
    }

    CalcState s;
};

TEST(CalcStateStart, InitialValues) {
    const CalcState s;
    for (int i = 0; i < point_count; ++i) {
        EXPECT_EQ(s.t_T[i], 0.0L);
        EXPECT_EQ(s.U_t[i], 0.0L);
    }
    EXPECT_EQ(s.last_point, 0);
    EXPECT_EQ(s.symm_mode, 0);
    EXPECT_EQ(s.t_limit(), 1.0L);
}

TEST_F(StateTest, FullResetReturnsToStart) {
    // Guards against a vacuous pass: had the fixture left last_point at 0, the reset would have
    // nothing to prove.
    ASSERT_EQ(s.last_point, 11);
    s.full_reset();
    expect_empty_table();
    EXPECT_EQ(s.symm_mode, 0);
    EXPECT_EQ(s.t_limit(), 1.0L);
}

TEST_F(StateTest, TableResetKeepsModeAndLimit) {
    s.table_reset();
    expect_empty_table();
    EXPECT_EQ(s.symm_mode, 3);
    EXPECT_EQ(s.t_limit(), 0.25L);
}

TEST_F(StateTest, ModeChangeClearsTableAndSetsLimit) {
    const struct {
        int mode;
        Extended limit;
    } cases[] = {{0, 1.0L}, {1, 0.5L}, {2, 0.25L}, {3, 0.25L}, {4, 0.5L}, {5, 0.25L}, {6, 0.25L}, {7, 0.5L}, {8, 0.5L}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Dirties the table again on each pass, so every mode has something to clear. The time 0.1
        // lies within even the smallest limit, 0.25.
        s.store_time(2, 0.1L);
        s.store_value(0, 4.0L);
        s.set_last_point();
        s.change_mode(c.mode);
        expect_empty_table();
        EXPECT_EQ(s.symm_mode, c.mode);
        EXPECT_EQ(s.t_limit(), c.limit);
        EXPECT_EQ(t_limit_of(c.mode), c.limit);
    }
    EXPECT_THROW(s.change_mode(9), std::out_of_range);
    EXPECT_THROW(s.change_mode(-1), std::out_of_range);
}

TEST_F(StateTest, RowZeroTimeCannotBeStored) {
    EXPECT_THROW(s.store_time(0, 0.5L), std::out_of_range);
    // Row 12 equals point_count, one past the last valid row 11.
    EXPECT_THROW(s.store_time(12, 0.5L), std::out_of_range);
    EXPECT_THROW(s.store_value(12, 0.5L), std::out_of_range);
    EXPECT_EQ(s.t_T[0], 0.0L);
    s.store_value(0, -1.0E10L);
    EXPECT_EQ(s.U_t[0], -1.0E10L);
}

TEST_F(StateTest, RemovePointMovesLaterRowsUp) {
    s.remove_point(1);
    EXPECT_EQ(s.t_T[0], 0.0L);  // row 0 is never touched
    EXPECT_EQ(s.U_t[0], 1.0L);
    for (int i = 1; i < point_count - 1; ++i) {
        SCOPED_TRACE(i);
        // Exact comparison works because SetUp computed the times with the same expression. Row 1,
        // for example, now holds 0.04 and 3.
        EXPECT_EQ(s.t_T[i], 0.02L * (i + 1));
        EXPECT_EQ(s.U_t[i], 1.0L + (i + 1));
    }
    EXPECT_EQ(s.t_T[11], 0.0L);
    EXPECT_EQ(s.U_t[11], 0.0L);
    EXPECT_EQ(s.last_point, 11);  // removal does not touch last_point

    // Row 11 is already empty here, so removing it has no later row to pull up and row 10 must
    // keep 0.22.
    s.remove_point(11);
    EXPECT_EQ(s.t_T[11], 0.0L);
    EXPECT_EQ(s.U_t[11], 0.0L);
    EXPECT_EQ(s.t_T[10], 0.02L * 11);
    EXPECT_THROW(s.remove_point(0), std::out_of_range);
}

TEST_F(StateTest, InsertPointMovesLaterRowsDown) {
    const CalcState before = s;
    s.insert_point(3);
    EXPECT_EQ(s.t_T[0], 0.0L);  // row 0 is never touched
    EXPECT_EQ(s.U_t[0], 1.0L);
    for (int i = 1; i < point_count; ++i) {
        SCOPED_TRACE(i);
        // Rows before the gap stay, later ones come from one row above: row 4 gets the old 0.06,
        // and the old row 11 with 0.22 drops out.
        const int from = i < 3 ? i : i - 1;
        EXPECT_EQ(s.t_T[i], i == 3 ? 0.0L : before.t_T[from]);
        EXPECT_EQ(s.U_t[i], i == 3 ? 0.0L : before.U_t[from]);
    }
    EXPECT_EQ(s.last_point, before.last_point);  // insertion does not touch last_point

    // At the last row nothing can move down, so its content is lost and only row 11 is cleared.
    s.insert_point(11);
    EXPECT_EQ(s.t_T[11], 0.0L);
    EXPECT_EQ(s.U_t[11], 0.0L);
    EXPECT_EQ(s.t_T[10], before.t_T[9]);
    EXPECT_THROW(s.insert_point(0), std::out_of_range);
    EXPECT_THROW(s.insert_point(12), std::out_of_range);
}

TEST_F(StateTest, LastPointIsTheLastPositiveTime) {
    s.table_reset();
    s.store_time(3, 0.25L);
    s.store_value(7, 2.0L);  // a value in a row of time 0 does not count
    s.set_last_point();
    EXPECT_EQ(s.last_point, 3);

    s.store_time(3, 0.0L);  // no positive time left: last_point keeps its value
    s.set_last_point();
    EXPECT_EQ(s.last_point, 3);
}

}  // namespace
