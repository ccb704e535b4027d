// The press panel clip (solu5, solu6): buttons s1..sN, of which the first G must all be down;
// any other button resets the panel.
#pragma once

#include "puzzles/press_panel_model.h"
#include "puzzles/puzzle_clip.h"

namespace lk {

class PressPanel : public PuzzleClip {
public:
    static constexpr int kPayoffDelay = 300;  // ms

    explicit PressPanel(const PressPanelDef& def);

    const PressPanelModel& model() const { return model_; }

    void startfun();
    void click_fun(const PointerEvent& ev);

protected:
    void onAttached() override;

private:
    Clip* button(int n) const;
    void showFrames();
    void scheduleReset();
    void payoff();

    const PressPanelDef* def_;
    PressPanelModel model_;
};

}  // namespace lk
