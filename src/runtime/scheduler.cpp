#include "runtime/scheduler.h"

namespace lk {

TimerId Scheduler::schedule(Ms delay, Ms interval, Callback fn, Guard guard) {
    if (delay < 0) delay = 0;
    TimerId id = ++lastId_;
    Key key{now_ + delay, ++seq_};
    queue_.emplace(key, Entry{id, interval, std::move(fn), std::move(guard)});
    byId_.emplace(id, key);
    return id;
}

TimerId Scheduler::after(Ms delay, Callback fn, Guard guard) {
    return schedule(delay, 0, std::move(fn), std::move(guard));
}

TimerId Scheduler::every(Ms interval, Callback fn, Guard guard) {
    if (interval < 1) interval = 1;  // an interval of 0 would never let time move on
    return schedule(interval, interval, std::move(fn), std::move(guard));
}

TimerId Scheduler::everyFrom(Ms first, Ms interval, Callback fn, Guard guard) {
    if (interval < 1) interval = 1;
    return schedule(first, interval, std::move(fn), std::move(guard));
}

std::size_t Scheduler::oneShots() const {
    std::size_t n = 0;
    // A step whose guard already says no will never run: it is no sequence under way.
    for (const auto& [key, entry] : queue_)
        if (entry.interval == 0 && (!entry.guard || entry.guard())) ++n;
    return n;
}

std::optional<Ms> Scheduler::dueTime(TimerId id) const {
    auto it = byId_.find(id);
    if (it == byId_.end()) return std::nullopt;
    return it->second.first;
}

bool Scheduler::cancel(TimerId id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return false;
    queue_.erase(it->second);
    byId_.erase(it);
    return true;
}

std::optional<Ms> Scheduler::nextDue() const {
    if (queue_.empty()) return std::nullopt;
    return queue_.begin()->first.first;
}

bool Scheduler::runOne(Ms limit) {
    if (queue_.empty()) return false;
    auto it = queue_.begin();
    Ms due = it->first.first;
    if (due > limit) return false;
    Entry entry = std::move(it->second);
    // Taken out of both maps before the guard and the callback run, so these may schedule or
    // cancel without touching a live iterator.
    queue_.erase(it);
    byId_.erase(entry.id);
    setNow(due);

    if (entry.guard && !entry.guard()) return true;  // owner gone: the step is dropped
    if (entry.interval > 0) {
        // Re-arm before running, under the same id, so the callback may cancel itself.
        Key key{due + entry.interval, ++seq_};
        // The callback is copied, not moved: `entry` still runs it below, even if it cancels its
        // own timer.
        queue_.emplace(key, Entry{entry.id, entry.interval, entry.fn, entry.guard});
        byId_.emplace(entry.id, key);
    }
    entry.fn();
    return true;
}

}  // namespace lk
