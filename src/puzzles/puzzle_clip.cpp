/*
 * Gives puzzle clips their shared links to the level and shell, the feedback to a press, and the
 * wiring of child buttons.
 */
#include "puzzles/puzzle_clip.h"

#include "platform/services.h"
#include "room/level_host.h"
#include "runtime/stage.h"
#include "shell/effects.h"
#include "shell/mainclass.h"

namespace lk {

namespace {
constexpr const char* kHandlerKey = "puzzle";
}

LevelHost* PuzzleClip::level() const {
    // The raw pointer is trusted only while the weak reference beside it is alive; a failed search
    // is not remembered, so the next call looks again.
    if (levelClip_.get()) return level_;
    level_ = LevelHost::of(this);
    auto* clip = dynamic_cast<Clip*>(level_);
    levelClip_ = clip ? clip->weak() : WeakRef<Clip>{};
    return clip ? level_ : nullptr;
}

void PuzzleClip::interAdFun() const {
    if (Mainclass* shell = Mainclass::of(this)) shell->interAdFun();
}

Random* PuzzleClip::random() const {
    if (LevelHost* host = level())
        if (Random* own = host->dealSource(name())) return own;
    return Mainclass::randomFor(*this);
}

void PuzzleClip::answerPress(std::string_view sound, bool solved, bool waiting) {
    playEffect(this, solved ? sfx::kOpen : sound);
    if (!waiting) return;
    playEffect(this, sfx::kRefuse);
    if (stage()) stage()->tweens().shake(this, kShakeAmplitude, kShakeTime);
}

void PuzzleClip::enableButton(Clip* button, PointerHandler fn) {
    if (!button) return;
    button->setButtonMode(true);
    // Both functions use the same key, which is how disableButton finds the handler added here.
    button->on(PointerType::Press, std::move(fn), kHandlerKey);
}

void PuzzleClip::disableButton(Clip* button) {
    if (!button) return;
    button->setButtonMode(false);
    button->off(PointerType::Press, kHandlerKey);
}

std::function<bool()> PuzzleClip::readyProbe(const Prerequisite& prerequisite, bool& waiting) const {
    // The probe captures both arguments by reference, so it must not outlive the caller's
    // variables. If the model never calls it, waiting keeps the value the caller gave it.
    return [this, &prerequisite, &waiting] {
        const bool ready = prerequisite.holds(level());
        waiting = !ready;
        return ready;
    };
}

}  // namespace lk
