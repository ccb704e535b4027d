#include "shell/preloader.h"

#include <algorithm>
#include <cmath>

#include "runtime/stage.h"
#include "shell/mainclass.h"

namespace lk {

void PreloaderClass::onAttached() {
    fields().add("counter", &counter_);
    show();
    start_ = stage()->now();
    nextFrame();
}

void PreloaderClass::nextFrame() {
    // Due times from the start, so rounding to whole ms never adds up to drift.
    ++frames_;
    const Ms due = start_ + static_cast<Ms>((frames_ * 1000) / kFrameRate);
    after(std::max<Ms>(0, due - stage()->now()), [this] {
        frame();
        if (!done_) nextFrame();
    });
}

void PreloaderClass::frame() {
    if (done_ || !onStage()) return;
    Mainclass* shell = Mainclass::of(this);
    const double share = shell ? shell->loadedShare() : 1.0;
    const int percent = static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * 100));
    if (percent > counter_) {
        ++counter_;
        show();
    }
    if (counter_ >= 100 && percent >= 100) {
        done_ = true;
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
