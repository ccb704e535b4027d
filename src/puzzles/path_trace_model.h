// The rules of the path trace without drawing: idle or tracing, and how many checkpoints the
// marker has passed in order. The clip tells it what the marker overlaps.
#pragma once

#include <functional>

namespace lk {

class PathTraceModel {
public:
    static constexpr int kCheckpoints = 12;  // r1..r12; r12 is where the trace must end
    static constexpr int kFailZones = 3;     // rt1..rt3
    static constexpr int kArmDelay = 100;    // ms before the start takes presses
    static constexpr int kPayoffDelay = 200; // ms from the winning release to the outcome

    enum class State { Created, Idle, Tracing, Solved };

    State state() const { return state_; }
    bool tracing() const { return state_ == State::Tracing; }
    // Checkpoints passed in order, 0..11.
    int count() const { return count_; }

    void arm();  // the start clip takes presses from now on
    // A press on the start clip; true when tracing starts (or goes on).
    bool press();
    // One pointer move while tracing. `overlaps(i)` tells whether the marker overlaps checkpoint
    // ri (1..11); they are tested in order, so one move may pass several.
    void move(const std::function<bool(int)>& overlaps, bool inFailZone);
    // The release; true when it solves (11 passed and the marker on r12). Otherwise the trace
    // starts over from 0 and the start stays armed.
    bool release(bool onLast);

private:
    State state_ = State::Created;
    int count_ = 0;
};

}  // namespace lk
