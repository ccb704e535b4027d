/*
 * Runs a dial lock from its first press to its payoff: the model keeps the rules and the faces,
 * and this clip shows them on its child clips. After a delay startfun() enables the model and the
 * dial buttons, and presses then go through click_fun() until one opens the lock and schedules
 * payoff().
 */
#include "puzzles/dial_lock.h"

#include "room/level_host.h"
#include "shell/effects.h"

namespace lk {

DialLock::DialLock(const DialLockDef& def) : model_(def) {
    fields().add("solved", [this]() -> Value { return model_.state() == DialLockModel::State::Solved; });
    fields().add("enabled", [this]() -> Value { return model_.state() == DialLockModel::State::Enabled; });
}

Clip* DialLock::dial(int n) const { return child("s" + std::to_string(n)); }

void DialLock::onAttached() {
    // Dials show face 1 and ignore presses until startfun.
    after(kStartDelay, [this] { startfun(); });
}

void DialLock::startfun() {
    model_.enable();
    for (int n = 1; n <= model_.def().dials; ++n)
        enableButton(dial(n), [this](const PointerEvent& ev) { click_fun(ev); });
}

void DialLock::click_fun(const PointerEvent& ev) {
    if (!ev.currentTarget) return;
    const int n = numberAfter(ev.currentTarget->name(), "s");
    const auto& def = model_.def();
    bool waiting = false;  // the combination stands, and what the lock waits for is not done
    const bool opened = model_.press(n, readyProbe(def.prerequisite, waiting));
    if (Clip* d = dial(n)) d->gotoAndStop(model_.face(n));
    answerPress(sfx::kDial, opened, waiting);
    if (!opened) return;
    // The buttons go off at once, so the dials take no presses during the 300 ms before the
    // payoff.
    for (int k = 1; k <= def.dials; ++k) disableButton(dial(k));
    after(kPayoffDelay, [this] { payoff(); });
    interAdFun();
}

// Without a level host the payoff is skipped.
void DialLock::payoff() {
    if (LevelHost* host = level()) model_.def().payoff.apply(*host);
}

}  // namespace lk
