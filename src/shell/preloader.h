// The loading screen's counter: rises by one per displayed frame up to the loaded percentage and,
// once it shows 100 % with everything loaded, hands over to the shell for the title.
#pragma once

#include "runtime/clip.h"

namespace lk {

class PreloaderClass : public Clip {
public:
    // The loading screen's own frame rate, twice the game's timeline: its hundred frames take
    // 1.7 s rather than 3.3 s.
    static constexpr int kFrameRate = 60;  // frames per second

    int counter() const { return counter_; }
    bool done() const { return done_; }

protected:
    void onAttached() override;

private:
    void nextFrame();
    void frame();
    void show();

    int counter_ = 0;  // percent shown
    bool done_ = false;
    Ms start_ = 0;     // ms on the clock of frame 0
    long frames_ = 0;  // frames shown so far
};

}  // namespace lk
