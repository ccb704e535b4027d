// The rules of a press panel without drawing: good buttons stay down, a wrong button resets the
// panel, and the panel opens when every good button is down. Also the table of the two panels.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzles/puzzle_terms.h"

namespace lk {

// What a wrong button does.
enum class WrongButton {
    RaiseGood,         // the good buttons rise at once; the wrong one stays as it is
    DownThenRaiseAll,  // the wrong one goes down; 100 ms later every button rises
};

struct PressPanelDef {
    std::string name;
    int buttons = 0;           // s1..sN
    int good = 0;              // s1..sG must all be down
    std::string buttonParent;  // child clip holding the buttons; empty: the panel itself
    WrongButton wrong = WrongButton::RaiseGood;
    Prerequisite prerequisite;
    Payoff payoff;
};

// solu5, solu6.
const std::vector<PressPanelDef>& pressPanelTable();
const PressPanelDef* findPressPanel(std::string_view name);

class PressPanelModel {
public:
    static constexpr int kUp = 1;
    static constexpr int kDown = 2;
    static constexpr int kResetDelay = 100;  // ms, DownThenRaiseAll

    enum class Result { Ignored, Pressed, Solved, ResetLater };

    PressPanelModel(int buttons, int good, WrongButton wrong);

    int buttons() const { return static_cast<int>(frames_.size()); }
    // Frame of button k (1 up, 2 down); 0 for a button the panel does not have.
    int frame(int button) const;
    bool solved() const { return solved_; }

    // click_fun. ResetLater asks the caller to call raiseAll() kResetDelay ms from now.
    Result press(int button, const std::function<bool()>& prerequisite);
    // Every button rises (the delayed reset; it touches the frames even once solved).
    void raiseAll();

private:
    std::vector<int> frames_;
    int good_;
    WrongButton wrong_;
    bool solved_ = false;
};

}  // namespace lk
