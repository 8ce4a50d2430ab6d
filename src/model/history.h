#pragma once
// The undo history of the point table: the states the window has shown, each the mode, the table,
// last_point and the texts of the 24 fields, the newest last. The window records a snapshot after
// every change (an entry, a mode change, a load, a paste, the check's removal of duplicates) and
// puts back what undo and redo return; a change that changed nothing records nothing.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "model/state.h"

struct Snapshot {
    std::uint8_t symm_mode = 0;
    std::array<Extended, point_count> t_T{};
    std::array<Extended, point_count> U_t{};
    std::uint8_t last_point = 0;
    FieldTexts texts;  // E_t0 ... E_t11, E_U0 ... E_U11, as shown

    // Equal when every number has the same bits (0 and -0 differ) and every text is the same.
    bool operator==(const Snapshot& other) const;
};

// The snapshot of what the window shows: the state and its field texts.
Snapshot snapshot_of(const CalcState& state, const FieldTexts& texts);

// Puts a snapshot's mode (with its time limit), table and last_point into the state; the window
// shows its texts.
void restore(CalcState& state, const Snapshot& snapshot);

class History {
public:
    static constexpr std::size_t capacity = 100;  // states kept, the current one included

    // The snapshot becomes the current state. Equal to the current one, it records nothing (and
    // the states undone before stay ready for redo); otherwise the states undone before are
    // dropped, and beyond capacity the oldest goes.
    void record(const Snapshot& snapshot);

    // The state before the current one, which becomes current; nothing at the oldest.
    std::optional<Snapshot> undo();
    // The state undone last, which becomes current again; nothing when none is undone.
    std::optional<Snapshot> redo();

    bool can_undo() const { return current_ > 0; }
    bool can_redo() const { return current_ + 1 < states_.size(); }
    std::size_t size() const { return states_.size(); }

private:
    std::deque<Snapshot> states_;
    std::size_t current_ = 0;  // index of the current state in states_, when there is one
};
