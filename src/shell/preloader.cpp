/*
 * Raises a counter towards the shell's loaded share, shows it as text and bar, and schedules the
 * jump to frame 2 when both stand at 100. Attaching starts the frame listener; finishing or
 * destruction removes it.
 */
#include "shell/preloader.h"

#include <algorithm>
#include <cmath>

#include "runtime/stage.h"
#include "shell/mainclass.h"

namespace lk {

PreloaderClass::~PreloaderClass() {
    if (!done_ && stage()) stage()->offEnterFrame(kListener);
}

void PreloaderClass::onAttached() {
    fields().add("counter", &counter_);
    show();
    stage()->onEnterFrame(kListener, [this] { frame(); });
}

void PreloaderClass::frame() {
    if (done_ || !onStage()) return;
    Mainclass* shell = Mainclass::of(this);
    const double share = shell ? shell->loadedShare() : 1.0;
    const int percent = static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * 100));
    // One step at most per call: with everything loaded at once the count still takes 100 frames,
    // and a falling share does not lower it.
    if (percent > counter_) {
        ++counter_;
        show();
    }
    if (counter_ >= 100 && percent >= 100) {
        done_ = true;
        stage()->offEnterFrame(kListener);
        if (!shell) return;
        // The shell's own delay: it runs even though this clip leaves with the loading screen.
        shell->after(Mainclass::kLoadingHold, [shell] { shell->gotoAndPlay(2); });
    }
}

void PreloaderClass::show() {
    if (Clip* t = child("percent_txt")) t->setText(std::to_string(counter_) + " %");
    if (Clip* bar = child("bar")) bar->setScaleX(counter_ / 100.0);
}

}  // namespace lk
