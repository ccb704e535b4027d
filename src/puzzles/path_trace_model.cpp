/*
 * Counts checkpoints passed in order during a trace and decides on release whether it is solved.
 */
#include "puzzles/path_trace_model.h"

namespace lk {

void PathTraceModel::arm() {
    if (state_ == State::Created) state_ = State::Idle;
}

bool PathTraceModel::press() {
    if (state_ != State::Idle && state_ != State::Tracing) return false;
    state_ = State::Tracing;
    return true;
}

void PathTraceModel::move(const std::function<bool(int)>& overlaps, bool inFailZone) {
    if (state_ != State::Tracing) return;
    // From count 3, a move over r4 and r5 gives 5, but over r5 alone it stays 3.
    for (int i = 1; i < kCheckpoints; ++i)
        if (count_ == i - 1 && overlaps && overlaps(i)) count_ = i;
    // Applied last, so a fail zone cancels checkpoints gained in the same move.
    if (inFailZone) count_ = 0;
}

bool PathTraceModel::release(bool onLast) {
    if (state_ != State::Tracing) return false;
    if (count_ == kCheckpoints - 1 && onLast) {
        state_ = State::Solved;
        return true;
    }
    count_ = 0;
    state_ = State::Idle;
    return false;
}

}  // namespace lk
