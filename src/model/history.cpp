/*
 * Keeps the shown states in one deque with an index to the current one. Recording cuts off what
 * lies behind the index and appends, while undo and redo only move the index and hand back a copy,
 * which restore can put into a CalcState.
 */
#include "model/history.h"

#include <cmath>

namespace {

// A NaN equals nothing, itself included, so a snapshot holding one never counts as unchanged.
bool same_bits(Extended a, Extended b) { return a == b && std::signbit(a) == std::signbit(b); }

bool same_bits(const std::array<Extended, point_count>& a, const std::array<Extended, point_count>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same_bits(a[i], b[i])) return false;
    }
    return true;
}

}  // namespace

bool Snapshot::operator==(const Snapshot& other) const {
    return symm_mode == other.symm_mode && last_point == other.last_point && same_bits(t_T, other.t_T) &&
           same_bits(U_t, other.U_t) && texts == other.texts;
}

Snapshot snapshot_of(const CalcState& state, const FieldTexts& texts) {
    return {state.symm_mode, state.t_T, state.U_t, state.last_point, texts};
}

void restore(CalcState& state, const Snapshot& snapshot) {
    // The mode goes first, so the table and last_point assigned below have the last word over
    // anything change_mode sets.
    state.change_mode(snapshot.symm_mode);
    state.t_T = snapshot.t_T;
    state.U_t = snapshot.U_t;
    state.last_point = snapshot.last_point;
}

void History::record(const Snapshot& snapshot) {
    if (!states_.empty() && states_[current_] == snapshot) return;
    // After two undos from index 5, current_ is 3 and states 4 and 5 go; at the newest state the
    // range is empty.
    if (!states_.empty()) states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(current_ + 1), states_.end());
    states_.push_back(snapshot);
    if (states_.size() > capacity) states_.pop_front();
    current_ = states_.size() - 1;
}

std::optional<Snapshot> History::undo() {
    if (!can_undo()) return std::nullopt;
    return states_[--current_];
}

std::optional<Snapshot> History::redo() {
    if (!can_redo()) return std::nullopt;
    return states_[++current_];
}
