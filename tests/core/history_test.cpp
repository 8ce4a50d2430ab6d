// The undo history: undo and redo through several changes, a change after undos dropping the
// redo branch, a change that changed nothing, the 100 states kept, and a snapshot put back into
// the state.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/entry_rules.h"
#include "model/history.h"
#include "testing/tables.h"

// Readable failures: mode, last_point and the texts the fields show.
inline void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << "{mode " << int(s.symm_mode) << ", last_point " << int(s.last_point) << ", texts";
    for (const std::string& text : s.texts) *os << " \"" << text << "\"";
    *os << "}";
}

namespace {

// The snapshot of a table as the window shows it.
Snapshot shown(const CalcState& state) { return snapshot_of(state, point_texts(state, ',')); }

// A distinct snapshot for each k: row 1 holds the value k.
Snapshot numbered(int k) { return shown(table(0, {{0, 0}, {0.5L, Extended(k)}})); }

TEST(History, UndoAndRedoThroughSeveralChanges) {
    History history;
    EXPECT_FALSE(history.undo());
    EXPECT_FALSE(history.redo());
    history.record(numbered(0));  // the start-up state
    EXPECT_FALSE(history.can_undo());
    EXPECT_FALSE(history.undo());
    for (int k = 1; k <= 4; ++k) history.record(numbered(k));

    EXPECT_EQ(history.undo(), numbered(3));
    EXPECT_EQ(history.undo(), numbered(2));
    EXPECT_EQ(history.redo(), numbered(3));
    EXPECT_EQ(history.redo(), numbered(4));
    EXPECT_FALSE(history.redo());
    for (int k = 3; k >= 0; --k) EXPECT_EQ(history.undo(), numbered(k));
    EXPECT_FALSE(history.undo());
    EXPECT_EQ(history.redo(), numbered(1));
}

TEST(History, AChangeAfterUndosDropsTheRedoBranch) {
    History history;
    for (int k = 0; k <= 4; ++k) history.record(numbered(k));
    history.undo();
    history.undo();  // at 2
    history.record(numbered(7));
    EXPECT_FALSE(history.can_redo());
    EXPECT_FALSE(history.redo());
    EXPECT_EQ(history.undo(), numbered(2));
    EXPECT_EQ(history.redo(), numbered(7));
    EXPECT_EQ(history.size(), 4u);
}

// A field left unchanged, a mode chosen again on an empty table: recorded, they change nothing,
// and what was undone stays ready for redo.
TEST(History, ASnapshotEqualToTheCurrentOneRecordsNothing) {
    History history;
    for (int k = 0; k <= 2; ++k) history.record(numbered(k));
    history.record(numbered(2));
    EXPECT_EQ(history.size(), 3u);
    EXPECT_EQ(history.undo(), numbered(1));
    history.record(numbered(1));
    EXPECT_EQ(history.redo(), numbered(2));
}

// Each part of a snapshot alone is a change: the mode, a time, a value (also 0 to -0), last_point
// and a field's text.
TEST(History, EveryPartOfASnapshotCounts) {
    const Snapshot base = shown(table(1, {{0, 1}, {0.25L, 0}, {0.5L, 1}}));
    struct Case {
        const char* name;
        Snapshot changed;
    };
    std::vector<Case> cases(5, Case{"", base});
    cases[0].name = "mode";
    cases[0].changed.symm_mode = 4;
    cases[1].name = "a time";
    cases[1].changed.t_T[1] = 0.3L;
    cases[2].name = "a value from 0 to -0";
    cases[2].changed.U_t[1] = -0.0L;
    cases[3].name = "last_point";
    cases[3].changed.last_point = 0;
    cases[4].name = "a field's text, as a rejected entry leaves it";
    cases[4].changed.texts[13] = "1/0";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.changed == base);
        History history;
        history.record(base);
        history.record(c.changed);
        EXPECT_EQ(history.size(), 2u);
        EXPECT_EQ(history.undo(), base);
    }
}

TEST(History, KeepsTheNewestHundredStates) {
    History history;
    for (int k = 0; k < 150; ++k) history.record(numbered(k));
    EXPECT_EQ(history.size(), History::capacity);
    for (int k = 148; k >= 50; --k) ASSERT_EQ(history.undo(), numbered(k)) << k;
    EXPECT_FALSE(history.undo());  // state 49 and older are gone
    for (int k = 51; k < 150; ++k) ASSERT_EQ(history.redo(), numbered(k)) << k;
    EXPECT_FALSE(history.redo());
}

// A snapshot put back gives the state it was taken of: mode with its time limit, table and
// last_point, whatever the state held before.
TEST(History, RestorePutsBackTheState) {
    CalcState taken = table(2, {{0, 1}, {0.125L, -0.0L}, {0.25L, 1}});
    taken.last_point = 2;
    CalcState state = table(0, Rows(point_count, {0.5L, 9}));
    restore(state, shown(taken));
    EXPECT_EQ(state.symm_mode, 2);
    EXPECT_EQ(state.t_limit(), 0.25L);
    EXPECT_EQ(state.last_point, 2);
    EXPECT_EQ(shown(state), shown(taken));
}

}  // namespace
