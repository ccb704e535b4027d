/*
 * Traces a route with the pointer through the soll4 puzzle and checks when it counts, fails and
 * solves. A press on tiger shows the ball, moves over r1 to r11 raise the count in order, and a
 * release on r12 with 11 counted solves it. The flag, scene and advert then come together 200 ms
 * later. A release anywhere else resets the count, and the rt zones reset it during the trace.
 */
#include <gtest/gtest.h>

#include "puzzles/path_trace.h"
#include "puzzles/puzzle_test.h"

namespace lk::test {
namespace {

class PathTraceTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        go("soll4");
    }
    // The clips a drag passes, in order: route(3) is "tiger r1 r2 r3". The drag presses on the
    // first and releases on the last, so route(11) lets go one short of the goal.
    static std::string route(int upTo = 12) {
        std::string r = "tiger";
        for (int i = 1; i <= upTo; ++i) r += " r" + std::to_string(i);
        return r;
    }
    // Good only while the soll4 scene is showing: elsewhere the cast gives null or finds another
    // puzzle, and the reference is not valid.
    PathTrace& trace() { return *dynamic_cast<PathTrace*>(level().child("puzzle")); }
    const Graphics& line() { return trace().child("mc")->graphics(); }
    int count() { return getInt("@soll4.count"); }
};

TEST_F(PathTraceTest, TheRouteThroughEveryCheckpointSolves) {
    ok("drag " + route());
    // 11, not 12: r12 is where the finger lets go and is not counted.
    EXPECT_EQ(count(), 11);
    EXPECT_EQ(get("@soll4.solved"), "true");
    EXPECT_EQ(get("hidden:ball.visible"), "false");
    EXPECT_EQ(game().stage().following(), nullptr);
    // The line stays: pure red, 4 wide, in mc's coordinates from the start to the goal.
    ASSERT_FALSE(line().segments().empty());
    EXPECT_EQ(line().lineColor().rgb(), 0xFF0000u);
    EXPECT_EQ(line().lineWidth(), 4);
    const Clip* mc = trace().child("mc");
    // Segments are kept in mc's own coordinates, so the start's centre on the stage is converted
    // before comparing.
    const Point start = mc->globalToLocal(trace().child("tiger")->stageBounds().centre());
    EXPECT_NEAR(line().segments().front().a.x, start.x, 0.01);
    EXPECT_NEAR(line().segments().front().a.y, start.y, 0.01);
    EXPECT_FALSE(game().stage().hasStageListener(PointerType::Move, trace().listenerKey()));
    EXPECT_FALSE(game().stage().hasStageListener(PointerType::Release, trace().listenerKey()));
    // Nothing more from the start clip; the payoff 200 ms later, the advert last.
    ok("tap tiger");
    // A press on an armed start would have shown the ball.
    EXPECT_EQ(get("hidden:ball.visible"), "false");
    ok("wait 199");
    EXPECT_EQ(adverts(), 0);
    EXPECT_TRUE(level().log.empty());
    ok("wait 1");
    EXPECT_EQ(level().log, (std::vector<std::string>{"flag open10", "scene zoom24"}));
    EXPECT_EQ(adverts(), 1);
}

TEST_F(PathTraceTest, CheckpointsCountInOrderOnly) {
    // The press is held with no release, so each later move belongs to one trace.
    ok("down tiger");
    EXPECT_EQ(get("ball.visible"), "true");
    ok("move r2");
    EXPECT_EQ(count(), 0) << "r2 before r1";
    // r1 and r2 make 2; r4 is passed over because r3 is due. It counts when visited again after
    // r3.
    ok("move r1\nmove r2\nmove r4");
    EXPECT_EQ(count(), 2);
    ok("move r3\nmove r4");
    EXPECT_EQ(count(), 4);
}

TEST_F(PathTraceTest, FailZoneAfterR11LosesTheTraceAndTheReleaseOnR12Fails) {
    // The count is at 11 when rt3 is touched, so without the reset the release on r12 would solve
    // the puzzle.
    ok("drag " + route(11) + " rt3 r12");
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(get("@soll4.tracing"), "false");
    EXPECT_TRUE(line().segments().empty()) << "a failed release erases the line";
    // The ball lets go of the finger and slides back to the start, then hides.
    EXPECT_EQ(game().stage().following(), nullptr);
    EXPECT_EQ(get("ball.visible"), "true");
    ok("wait " + std::to_string(PathTrace::kSlideBack));
    EXPECT_EQ(get("hidden:ball.visible"), "false");
    const Clip* ball = trace().child("ball");
    // Hiding the ball is not enough: it must also have arrived, to within half a pixel of the
    // start's centre.
    EXPECT_NEAR(ball->stageBounds().centre().x, trace().child("tiger")->stageBounds().centre().x, 0.5);
    EXPECT_NEAR(ball->stageBounds().centre().y, trace().child("tiger")->stageBounds().centre().y, 0.5);
    // Longer than the 200 ms payoff delay, so a step wrongly started would have run by now.
    ok("wait 500");
    EXPECT_TRUE(level().log.empty());
    // The start stays armed: a new press starts a new line.
    ok("drag " + route());
    ok("wait 200");
    EXPECT_EQ(get("scene"), "zoom24");
}

TEST_F(PathTraceTest, APressWhileTheBallSlidesHomeStartsTheNextTryFromTheFinger) {
    ok("drag " + route(3));
    ok("wait " + std::to_string(PathTrace::kSlideBack / 2));
    ok("down tiger");
    EXPECT_EQ(game().stage().following(), trace().child("ball"));
    // The first slide had half its time left at the second press, so this wait passes its end
    // while the new trace is held.
    ok("wait " + std::to_string(PathTrace::kSlideBack));
    EXPECT_EQ(get("ball.visible"), "true") << "the old slide's end hides nothing";
    ok("move r1");
    EXPECT_EQ(count(), 1);
}

TEST_F(PathTraceTest, FailZoneMidwayResetsButTheTraceGoesOn) {
    // After r2 the zone clears the count but keeps the trace, unlike after r11, where the trace is
    // lost as well.
    ok("down tiger\nmove r1\nmove r2\nmove rt1");
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(get("@soll4.tracing"), "true");
    // Counting starts over at r1 without a new press.
    ok("move r1");
    EXPECT_EQ(count(), 1);
    ok("up r1");
    EXPECT_EQ(count(), 0);
}

TEST_F(PathTraceTest, ReleaseOnR12CountsEvenAfterTheBallLeftR11) {
    // Back to r10 and on to the goal: the ball is far from r11 meanwhile.
    ok("drag " + route(11) + " r10 r9 r10 r12");
    ok("wait 200");
    EXPECT_TRUE(level().flag("open10"));
}

TEST_F(PathTraceTest, ReleaseAwayFromR12Fails) {
    // The count has reached 11 here, so the place of the release alone makes it fail.
    ok("drag " + route(11));
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(line().segments().empty());
    ok("wait 500");
    EXPECT_FALSE(level().flag("open10"));
}

TEST_F(PathTraceTest, StartTakesNoPressInItsFirst100ms) {
    // SetUp already waited out the first 100 ms, so the scene is left and opened again to get a
    // new start.
    ok("tap home\ntap go_soll4\nwait 99\ndown tiger");
    EXPECT_EQ(get("@soll4.tracing"), "false");
    EXPECT_EQ(get("hidden:ball.visible"), "false");
    // The early press is let go first; 1 ms more completes the 100.
    ok("up tiger\nwait 1");
    ok("drag " + route());
    EXPECT_EQ(get("@soll4.solved"), "true");
}

TEST_F(PathTraceTest, LeavingWithinTheDelayDropsTheStepAndItsAdvert) {
    // Leaves 150 ms into the 200. The advert belongs to the delayed step here, so it is dropped
    // too, whereas a dial lock asks for it on the winning press.
    ok("drag " + route() + "\nwait 150\ntap home\nwait 200");
    EXPECT_EQ(get("scene"), "bg1");
    EXPECT_TRUE(level().log.empty());
    EXPECT_EQ(adverts(), 0);
}

TEST_F(PathTraceTest, LeavingWhileTracingDropsItsListeners) {
    ok("down tiger\nmove r1");
    // Copied while the puzzle is still there, since trace() cannot be used once the scene has
    // changed.
    const std::string key = trace().listenerKey();
    ASSERT_TRUE(game().stage().hasStageListener(PointerType::Move, key));
    // Changes the scene directly, so the finger is still down when the puzzle goes.
    level().gotoAndStop("bg1");
    // Moves and releases on the bare stage, where a listener left behind would still be called.
    ok("moveat 600 400\nupat 600 400");
    EXPECT_EQ(game().stage().following(), nullptr);
    EXPECT_FALSE(game().stage().hasStageListener(PointerType::Move, key));
    EXPECT_FALSE(game().stage().hasStageListener(PointerType::Release, key));
}

}  // namespace
}  // namespace lk::test
