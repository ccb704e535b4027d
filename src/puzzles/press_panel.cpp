#include "puzzles/press_panel.h"

#include <vector>

#include "room/level_host.h"
#include "runtime/stage.h"
#include "shell/effects.h"

namespace lk {

PressPanel::PressPanel(const PressPanelDef& def) : def_(&def), model_(def.buttons, def.good, def.wrong) {
    fields().add("solved", [this]() -> Value { return model_.solved(); });
}

Clip* PressPanel::button(int n) const {
    // An empty buttonParent means the buttons are direct children; a named holder that isn't found
    // gives no button.
    const Clip* holder = def_->buttonParent.empty() ? this : child(def_->buttonParent);
    return holder ? holder->child("s" + std::to_string(n)) : nullptr;
}

void PressPanel::onAttached() { startfun(); }

void PressPanel::startfun() {
    for (int k = 1; k <= model_.buttons(); ++k)
        enableButton(button(k), [this](const PointerEvent& ev) { click_fun(ev); });
}

void PressPanel::showFrames() {
    for (int k = 1; k <= model_.buttons(); ++k)
        if (Clip* b = button(k)) b->gotoAndStop(model_.frame(k));
}

void PressPanel::click_fun(const PointerEvent& ev) {
    if (!ev.currentTarget) return;
    const int k = numberAfter(ev.currentTarget->name(), "s");
    bool waiting = false;  // every good button down, and what the panel waits for is not done
    const auto result = model_.press(k, readyProbe(def_->prerequisite, waiting));
    showFrames();
    if (result != PressPanelModel::Result::Ignored)
        answerPress(sfx::kButton, result == PressPanelModel::Result::Solved, waiting);
    if (result == PressPanelModel::Result::ResetLater) scheduleReset();
    if (result != PressPanelModel::Result::Solved) return;
    for (int n = 1; n <= model_.buttons(); ++n) disableButton(button(n));
    after(kPayoffDelay, [this] { payoff(); });
    interAdFun();
}

void PressPanel::scheduleReset() {
    // The rise after a wrong button is due even if the panel has left the stage by then, so it
    // goes on the stage's clock rather than the panel's; it only touches the panel's own buttons.
    std::vector<WeakRef<Clip>> buttons;
    // Looked up now and held weakly, so the callback can reach the buttons without the panel.
    for (int k = 1; k <= model_.buttons(); ++k)
        if (Clip* b = button(k)) buttons.push_back(b->weak());
    auto self = weakAs(this);
    stage()->scheduler().after(PressPanelModel::kResetDelay, [self, buttons] {
        // If the panel is gone, the model step is skipped and the buttons that remain still rise.
        if (PressPanel* p = self.get()) p->model_.raiseAll();
        for (const auto& b : buttons)
            if (Clip* c = b.get()) c->gotoAndStop(PressPanelModel::kUp);
    });
}

void PressPanel::payoff() {
    if (LevelHost* host = level()) def_->payoff.apply(*host);
}

}  // namespace lk
