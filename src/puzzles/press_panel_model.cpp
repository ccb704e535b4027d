/*
 * Holds the table of panel definitions and works out what one press does to the button frames.
 * press() updates the frames and returns a Result; timing and drawing are left to the caller,
 * which also has to call raiseAll() after ResetLater.
 */
#include "puzzles/press_panel_model.h"

#include <algorithm>

namespace lk {

const std::vector<PressPanelDef>& pressPanelTable() {
    static const std::vector<PressPanelDef> table = {
        {"solu5", 10, 6, "", WrongButton::RaiseGood, Prerequisite{{"th8"}, 0, 0},
         {"open5", 2, Outcome{"bg1", {}, 0}}},
        {"solu6", 9, 3, "puc", WrongButton::DownThenRaiseAll, Prerequisite{{"cl1"}, 0, 0},
         {"open7", 0, Outcome{"zoom36", {}, 0}}},
    };
    return table;
}

const PressPanelDef* findPressPanel(std::string_view name) {
    for (const auto& d : pressPanelTable())
        if (d.name == name) return &d;
    return nullptr;
}

PressPanelModel::PressPanelModel(int buttons, int good, WrongButton wrong)
    : frames_(static_cast<std::size_t>(std::max(0, buttons)), kUp), good_(good), wrong_(wrong) {}

int PressPanelModel::frame(int button) const {
    if (button < 1 || button > buttons()) return 0;
    return frames_[static_cast<std::size_t>(button - 1)];
}

PressPanelModel::Result PressPanelModel::press(int button, const std::function<bool()>& prerequisite) {
    if (solved_ || frame(button) == 0) return Result::Ignored;
    auto& f = frames_[static_cast<std::size_t>(button - 1)];
    if (button > good_) {
        if (wrong_ == WrongButton::RaiseGood) {
            // For solu5, pressing s8 with s1 to s3 down raises s1 to s6. The std::min keeps the
            // fill inside the vector if good_ exceeds the button count.
            std::fill(frames_.begin(), frames_.begin() + std::min(good_, buttons()), kUp);
            return Result::Pressed;
        }
        f = kDown;
        return Result::ResetLater;
    }
    f = kDown;
    for (int k = 1; k <= good_; ++k)
        if (frame(k) != kDown) return Result::Pressed;
    // A failed prerequisite leaves the good buttons down and the panel unsolved, so pressing any
    // good button again repeats the test.
    if (prerequisite && !prerequisite()) return Result::Pressed;
    solved_ = true;
    return Result::Solved;
}

void PressPanelModel::raiseAll() { std::fill(frames_.begin(), frames_.end(), kUp); }

}  // namespace lk
