/*
 * Checks the path tracing rules without a stage. The order of calls is arm(), press() to begin a
 * trace, a move() for each pointer step, and release() to end it. A move is told which checkpoints
 * the marker covers and whether it touches a fail zone; a release is told whether it ended on the
 * goal.
 */
#include <gtest/gtest.h>

#include <set>

#include "puzzles/path_trace_model.h"

namespace lk {
namespace {

// A move with the marker over the given checkpoints.
void over(PathTraceModel& m, std::set<int> checkpoints, bool fail = false) {
    m.move([&](int i) { return checkpoints.count(i) != 0; }, fail);
}

PathTraceModel tracing() {
    PathTraceModel m;
    m.arm();
    EXPECT_TRUE(m.press());
    return m;
}

TEST(PathTraceModel, CheckpointsCountOnlyInOrder) {
    auto m = tracing();
    over(m, {2});
    EXPECT_EQ(m.count(), 0);
    over(m, {1});
    over(m, {3});
    EXPECT_EQ(m.count(), 1);
    // The count was 1, so 2, 3 and 4 each follow on from the one before within this single move.
    over(m, {2, 3, 4});  // one move may pass several that lie together
    EXPECT_EQ(m.count(), 4);
    over(m, {1, 2});  // going back counts nothing
    EXPECT_EQ(m.count(), 4);
    // Checkpoint 12 is ignored here because 5 is the next one due.
    over(m, {12});
    EXPECT_EQ(m.count(), 4);
}

TEST(PathTraceModel, FailZoneAfterR11LosesTheTraceButTracingGoesOn) {
    auto m = tracing();
    for (int i = 1; i <= 11; ++i) over(m, {i});
    EXPECT_EQ(m.count(), 11);
    over(m, {}, true);
    EXPECT_EQ(m.count(), 0);
    EXPECT_TRUE(m.tracing());
    over(m, {1});
    EXPECT_EQ(m.count(), 1);
    EXPECT_FALSE(m.release(true));
    EXPECT_EQ(m.state(), PathTraceModel::State::Idle);
    EXPECT_EQ(m.count(), 0);
    EXPECT_TRUE(m.press());  // the start stays armed
}

TEST(PathTraceModel, ReleaseOnR12AfterElevenSucceedsWhereverTheBallWentMeanwhile) {
    auto m = tracing();
    for (int i = 1; i <= 11; ++i) over(m, {i});
    over(m, {});
    EXPECT_TRUE(m.release(true));
    EXPECT_EQ(m.state(), PathTraceModel::State::Solved);
    EXPECT_FALSE(m.press());
    over(m, {1});
    // A solved trace ignores moves, and its count stays at 11 because the goal is judged by the
    // release.
    EXPECT_EQ(m.count(), 11);
}

TEST(PathTraceModel, NothingBeforeArmingOrOutsideATrace) {
    PathTraceModel m;
    EXPECT_FALSE(m.press());
    over(m, {1});
    EXPECT_FALSE(m.release(true));
    EXPECT_EQ(m.count(), 0);
    m.arm();
    // Arming alone doesn't start a trace; checkpoints count only after a press.
    over(m, {1});
    EXPECT_EQ(m.count(), 0);
}

}  // namespace
}  // namespace lk
