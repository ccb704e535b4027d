// One-shot delays and repeating intervals on the game clock (integer ms).
// Due steps run in order of due time, ties in order of scheduling.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace lk {

using Ms = std::int64_t;
using TimerId = std::uint64_t;  // 0 is "no timer"

class Scheduler {
public:
    using Callback = std::function<void()>;
    // Asked right before a step runs; false drops the step (and ends an interval).
    using Guard = std::function<bool()>;

    TimerId after(Ms delay, Callback fn, Guard guard = {});
    TimerId every(Ms interval, Callback fn, Guard guard = {});
    // An interval whose first step comes after `first` ms (a clock picked up mid-second).
    TimerId everyFrom(Ms first, Ms interval, Callback fn, Guard guard = {});
    // True when a pending timer was cancelled.
    bool cancel(TimerId id);
    bool pending(TimerId id) const { return byId_.count(id) != 0; }
    std::size_t size() const { return queue_.size(); }
    // One-shot steps waiting whose guard still lets them run (intervals left out): none means no
    // sequence is under way.
    std::size_t oneShots() const;
    // When a pending timer next runs; empty for one that is not pending.
    std::optional<Ms> dueTime(TimerId id) const;

    Ms now() const { return now_; }
    std::optional<Ms> nextDue() const;
    // Runs the one earliest step due at or before `limit`, moving the clock to its due time.
    // Returns false when none is due.
    bool runOne(Ms limit);
    // Moves the clock forward without running anything (never backwards).
    void setNow(Ms t) {
        if (t > now_) now_ = t;
    }

private:
    struct Entry {
        TimerId id;
        Ms interval;  // 0 for a one-shot
        Callback fn;
        Guard guard;
    };
    using Key = std::pair<Ms, std::uint64_t>;  // due time, scheduling sequence

    TimerId schedule(Ms delay, Ms interval, Callback fn, Guard guard);

    Ms now_ = 0;
    std::uint64_t seq_ = 0;
    TimerId lastId_ = 0;
    std::map<Key, Entry> queue_;
    std::map<TimerId, Key> byId_;
};

}  // namespace lk
