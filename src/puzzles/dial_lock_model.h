// The rules of a dial lock without drawing: its definition (one row of the table of the nine
// locks), the faces of its dials, and the press that turns a dial and tests the combination.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzles/puzzle_terms.h"

namespace lk {

struct DialLockDef {
    std::string name;  // the clip class that carries the lock
    int dials = 0;     // s1..sN
    int lastFace = 0;  // L: the highest face a dial turns to
    int wrapFace = 1;  // W: the face after L
    std::vector<int> target;  // one face per dial
    Prerequisite prerequisite;
    Payoff payoff;
};

// puzz1..puzz4, soll3, solu1..solu3, so1.
const std::vector<DialLockDef>& dialLockTable();
const DialLockDef* findDialLock(std::string_view name);

class DialLockModel {
public:
    enum class State { Created, Enabled, Solved };

    explicit DialLockModel(const DialLockDef& def);

    const DialLockDef& def() const { return *def_; }
    State state() const { return state_; }
    // Face shown by dial n (1..N); 0 for a dial the lock does not have.
    int face(int dial) const;
    bool onTarget() const;

    // startfun: from now on presses turn dials (never again once solved).
    void enable();
    // A lock shown again after it opened: every dial on its target, taking no presses.
    void showSolved();
    // click_fun: turns the dial and tests; true on the very press that opens the lock. The
    // prerequisite is asked only when every dial is on target.
    bool press(int dial, const std::function<bool()>& prerequisite);

private:
    const DialLockDef* def_;
    std::vector<int> faces_;
    State state_ = State::Created;
};

}  // namespace lk
