// The dial lock clip shared by the nine locks: dials s1..sN turned by presses, opened by the
// combination of its DialLockDef while the prerequisite holds.
#pragma once

#include "puzzles/dial_lock_model.h"
#include "puzzles/puzzle_clip.h"

namespace lk {

class DialLock : public PuzzleClip {
public:
    static constexpr int kStartDelay = 100;   // ms from creation to the first press taken
    static constexpr int kPayoffDelay = 300;  // ms from the winning press to the payoff

    explicit DialLock(const DialLockDef& def);

    const DialLockModel& model() const { return model_; }

    void startfun();
    void click_fun(const PointerEvent& ev);

protected:
    void onAttached() override;

private:
    Clip* dial(int n) const;
    void payoff();

    DialLockModel model_;
};

}  // namespace lk
