/*
 * Holds the table of locks and steps a single lock from Created through Enabled to Solved. A press
 * turns one dial, compares every face with the target and asks for the prerequisite last. The
 * model keeps only a pointer to its definition, which must outlive it, as the rows of the static
 * table do.
 */
#include "puzzles/dial_lock_model.h"

namespace lk {

namespace {

DialLockDef lock(std::string name, int dials, int last, int wrap, std::vector<int> target, Prerequisite pre,
                 Payoff payoff) {
    return DialLockDef{std::move(name), dials, last, wrap, std::move(target), std::move(pre), std::move(payoff)};
}

Prerequisite flags(std::vector<std::string> f) { return Prerequisite{std::move(f), 0, 0}; }
Prerequisite picture(int item, int frame) { return Prerequisite{{}, item, frame}; }
Outcome scene(std::string label) { return Outcome{std::move(label), {}, 0}; }

}  // namespace

const std::vector<DialLockDef>& dialLockTable() {
    // Built on the first call and never changed, so pointers from findDialLock stay valid.
    static const std::vector<DialLockDef> table = {
        lock("puzz1", 4, 5, 1, {2, 3, 4, 5}, flags({"open6"}), {"open1", 0, scene("zoom5")}),
        lock("puzz2", 4, 10, 1, {3, 5, 8, 10}, flags({"use1"}), {"open2", 0, scene("zoom11")}),
        lock("puzz3", 4, 5, 1, {2, 3, 5, 4}, picture(4, 6), {"open3", 1, scene("zoom18")}),
        lock("puzz4", 4, 6, 1, {4, 5, 3, 6}, flags({"th2"}), {"open4", 2, scene("zoom31")}),
        lock("soll3", 4, 5, 1, {2, 3, 4, 5}, flags({"th2"}), {"open4", 3, Outcome{{}, "panel4.objj", 2}}),
        lock("solu1", 3, 10, 1, {6, 9, 7}, flags({"use1"}), {"open1", 0, scene("zoom6")}),
        lock("solu2", 6, 6, 2, {2, 3, 4, 2, 5, 6}, flags({"use2"}), {"open2", 0, scene("zoom10")}),
        lock("solu3", 3, 3, 1, {1, 3, 2}, picture(6, 4), {"open3", 1, scene("zoom24")}),
        lock("so1", 4, 10, 1, {5, 7, 9, 2}, flags({"use5", "use7", "use9", "use11"}), {"open4", 0, scene("zoom11")}),
    };
    return table;
}

const DialLockDef* findDialLock(std::string_view name) {
    for (const auto& d : dialLockTable())
        if (d.name == name) return &d;
    return nullptr;
}

DialLockModel::DialLockModel(const DialLockDef& def) : def_(&def), faces_(static_cast<std::size_t>(def.dials), 1) {}

int DialLockModel::face(int dial) const {
    if (dial < 1 || dial > static_cast<int>(faces_.size())) return 0;
    return faces_[static_cast<std::size_t>(dial - 1)];
}

bool DialLockModel::onTarget() const {
    // A target shorter than the number of dials can never match.
    for (std::size_t i = 0; i < faces_.size(); ++i)
        if (i >= def_->target.size() || faces_[i] != def_->target[i]) return false;
    return true;
}

void DialLockModel::enable() {
    if (state_ == State::Created) state_ = State::Enabled;
}

// Goes straight to Solved, so a later enable() has no effect: that acts only on Created.
void DialLockModel::showSolved() {
    for (std::size_t i = 0; i < faces_.size() && i < def_->target.size(); ++i) faces_[i] = def_->target[i];
    state_ = State::Solved;
}

bool DialLockModel::press(int dial, const std::function<bool()>& prerequisite) {
    // A face of 0 means no such dial, which also keeps the index below in range.
    if (state_ != State::Enabled || face(dial) == 0) return false;
    int& f = faces_[static_cast<std::size_t>(dial - 1)];
    // In solu2 (last face 6, wrap 2) a dial goes 5, 6, 2, so its starting face 1 never comes back.
    f = f >= def_->lastFace ? def_->wrapFace : f + 1;
    // If the prerequisite fails, the lock stays Enabled with its dials on target. The next press
    // turns one off again, and in puzz1 that dial needs five presses to come round.
    if (!onTarget() || (prerequisite && !prerequisite())) return false;
    state_ = State::Solved;
    return true;
}

}  // namespace lk
