/*
 * Checks the order in which queued steps run and the ways they leave the queue: by running, by
 * cancel or by a guard that answers false. Each test queues lambdas that record into its own
 * locals, then moves virtual time forward through drain. The time given to drain is a point on the
 * scheduler's clock, not a length.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/scheduler.h"

namespace lk {
namespace {

std::string drain(Scheduler& s, Ms until) {
    std::string out;
    while (s.runOne(until)) {
    }
    // Steps may end well before until: in the first test the last is due at 20, yet the clock must
    // read 100.
    s.setNow(until);
    return out;
}

TEST(Scheduler, RunsByDueTimeThenBySchedulingOrder) {
    Scheduler s;
    std::string log;
    s.after(20, [&] { log += "c"; });
    s.after(10, [&] { log += "a"; });
    s.after(10, [&] { log += "b"; });
    s.after(0, [&] { log += "0"; });
    drain(s, 100);
    EXPECT_EQ(log, "0abc");
    EXPECT_EQ(s.now(), 100);
}

TEST(Scheduler, StepsScheduledWhileRunningKeepTheOrder) {
    Scheduler s;
    std::string log;
    s.after(10, [&] {
        log += "a";
        s.after(0, [&] { log += "c"; });  // same due time, scheduled later
    });
    s.after(10, [&] { log += "b"; });
    drain(s, 10);
    EXPECT_EQ(log, "abc");
}

TEST(Scheduler, CancelByHandleAndIntervals) {
    Scheduler s;
    int ticks = 0, once = 0;
    TimerId every = s.every(1000, [&] { ++ticks; });
    TimerId one = s.after(500, [&] { ++once; });
    EXPECT_TRUE(s.cancel(one));
    EXPECT_FALSE(s.cancel(one));
    // The interval falls due at 1000, 2000 and 3000; the next, at 4000, lies beyond 3500.
    drain(s, 3500);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(once, 0);
    EXPECT_TRUE(s.cancel(every));
    drain(s, 10000);
    EXPECT_EQ(ticks, 3);
}

TEST(Scheduler, IntervalMayCancelItselfAndDoesNotDrift) {
    Scheduler s;
    std::vector<Ms> at;
    TimerId id = 0;
    // The lambda takes id by reference because every returns the handle only after the lambda is
    // built.
    id = s.every(300, [&] {
        at.push_back(s.now());
        if (at.size() == 3) s.cancel(id);
    });
    drain(s, 5000);
    EXPECT_EQ(at, (std::vector<Ms>{300, 600, 900}));
    EXPECT_EQ(s.size(), 0u);
}

TEST(Scheduler, GuardDropsTheStepAndEndsAnInterval) {
    Scheduler s;
    bool ownerAlive = true;
    int runs = 0;
    s.every(100, [&] { ++runs; }, [&] { return ownerAlive; });
    // Runs at 100 and 200. At 300 the guard answers false, which removes the interval instead of
    // queuing it again.
    drain(s, 250);
    ownerAlive = false;
    drain(s, 1000);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(s.size(), 0u);
}

TEST(Scheduler, OneShotsLeaveOutIntervalsAndStepsWhoseOwnerIsGone) {
    Scheduler s;
    bool ownerAlive = true;
    s.every(100, [] {});
    s.after(5000, [] {}, [&] { return ownerAlive; });
    s.after(50, [] {});
    EXPECT_EQ(s.oneShots(), 2u);
    ownerAlive = false;  // its step stays queued until due, but will never run
    EXPECT_EQ(s.oneShots(), 1u);
    drain(s, 60);
    EXPECT_EQ(s.oneShots(), 0u);
}

}  // namespace
}  // namespace lk
