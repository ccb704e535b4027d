// The path trace clip (soll4): a drag from `tiger` through the checkpoints r1..r11 in order, clear
// of the fail zones rt1..rt3, released on r12, drawn as a line on `mc` with `ball` at the pointer.
#pragma once

#include <cstdint>
#include <string>

#include "puzzles/path_trace_model.h"
#include "puzzles/puzzle_clip.h"

namespace lk {

class PathTrace : public PuzzleClip {
public:
    static constexpr double kLineWidth = 4;
    static constexpr std::uint32_t kLineColour = 16711680;  // pure red
    static constexpr Ms kSlideBack = 360;  // ms: the ball's way home after a failed release

    PathTrace();
    ~PathTrace() override;

    const PathTraceModel& model() const { return model_; }
    // The key of its stage-wide move and release listeners while tracing.
    const std::string& listenerKey() const { return listenerKey_; }

    void startfun();
    void click_fun(const PointerEvent& ev);
    void move_fun(const PointerEvent& ev);
    void up_fun(const PointerEvent& ev);

protected:
    void onAttached() override;

private:
    bool overlapsBall(const std::string& name) const;
    void listen();
    void stopListening();
    void payoff();
    void slideBallHome();

    PathTraceModel model_;
    std::string listenerKey_;  // unique per instance: two traces never share stage listeners
};

}  // namespace lk
