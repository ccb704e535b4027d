/*
 * Checks tweens by moving a clip on a real Stage and reading its properties back. Time passes only
 * through advanceBy, which runs both the tweens and the stage's scheduler, so values at exact
 * milliseconds can be compared. End callbacks count or log, to show that an end is told once, or
 * not at all when the tween is replaced or its clip is removed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runtime/stage.h"
#include "stage_fixture.h"

namespace lk {
namespace {

class TweenTest : public ::testing::Test {
protected:
    // The stage's root owns the clip and the test keeps a plain pointer to it, so the stage must
    // exist first and outlive each use of that pointer.
    void SetUp() override {
        stage = std::make_unique<Stage>();
        clip = stage->root().addChild(std::make_unique<Clip>());
    }
    std::unique_ptr<Stage> stage;
    Clip* clip = nullptr;
};

TEST_F(TweenTest, MovesOverItsDurationAndNotifiesOnceAtTheEnd) {
    int ends = 0;
    clip->setPos(560, -540.15);
    // x already stands at 560, so only y really moves.
    stage->tweens().to(clip, {.x = 560, .y = 328}, 500, [&] { ++ends; });
    stage->advanceBy(250);
    EXPECT_GT(clip->y(), -540.15);
    EXPECT_LT(clip->y(), 328);
    EXPECT_EQ(ends, 0);
    stage->advanceBy(250);
    EXPECT_DOUBLE_EQ(clip->y(), 328);
    EXPECT_EQ(ends, 1);
    stage->advanceBy(1000);
    EXPECT_EQ(ends, 1);
}

TEST_F(TweenTest, EndNotificationRunsAtTheExactEndTimeBeforeLaterTimers) {
    std::string log;
    stage->tweens().to(clip, {.alpha = 0}, 700, [&] { log += "faded "; });
    stage->scheduler().after(700, [&] { log += "timer "; });
    // One long advance has to stop at 700 on its way: the tween's end comes first there, then the
    // timer due at the same time.
    stage->advanceBy(2000);
    EXPECT_EQ(log, "faded timer ");
}

TEST_F(TweenTest, ANewTweenOfAPropertyReplacesTheOldOne) {
    int firstEnds = 0;
    stage->tweens().to(clip, {.x = 100}, 1000, [&] { ++firstEnds; });
    stage->advanceBy(500);
    stage->tweens().to(clip, {.x = -100}, 500);
    // Runs past 1000, when the first tween would have ended, to show that its callback was dropped
    // with it.
    stage->advanceBy(2000);
    EXPECT_DOUBLE_EQ(clip->x(), -100);
    EXPECT_EQ(firstEnds, 0);
}

TEST_F(TweenTest, EndlessPulseTurnsWithAPause) {
    stage->tweens().pulse(clip, {.scaleX = 0.9, .scaleY = 0.9}, 500, 200);
    stage->advanceBy(500);
    EXPECT_DOUBLE_EQ(clip->scaleX(), 0.9);
    stage->advanceBy(150);  // inside the pause
    EXPECT_DOUBLE_EQ(clip->scaleX(), 0.9);
    // 500 out, 200 of pause and 500 back make 1200.
    stage->advanceBy(550);  // back at the start: 1200 ms
    EXPECT_DOUBLE_EQ(clip->scaleX(), 1.0);
    // A full cycle is 2 * (500 + 200) = 1400, so whole cycles land on the same phase, with the
    // scale at 1.0.
    stage->advanceBy(1400 * 10);  // ten more cycles
    EXPECT_DOUBLE_EQ(clip->scaleX(), 1.0);
    EXPECT_TRUE(stage->tweens().anyRunning());
    // An endless pulse is running but has no end to report.
    EXPECT_FALSE(stage->tweens().nextEnd().has_value());
}

TEST_F(TweenTest, TweenOfARemovedClipStopsQuietly) {
    int ends = 0;
    stage->tweens().to(clip, {.x = 50}, 500, [&] { ++ends; });
    stage->root().removeChild(clip);
    stage->advanceBy(1000);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(stage->tweens().anyRunning());
}


TEST_F(TweenTest, AShakeSwingsAboutTheClipAndEndsWhereItBeganEvenWhenShakenAgain) {
    clip->setPos(300, 40);
    stage->tweens().shake(clip, 9, 320);
    double furthest = 0;
    // Seventeen steps of 10 reach 170, just past the middle of the 320 ms shake.
    for (int t = 0; t < 170; t += 10) {
        stage->advanceBy(10);
        furthest = std::max(furthest, std::abs(clip->x() - 300));
        EXPECT_LE(std::abs(clip->x() - 300), 9.0);
        EXPECT_DOUBLE_EQ(clip->y(), 40);
    }
    EXPECT_GT(furthest, 4.0) << "it is seen to move";
    // Shaken again half-way, off its place: the new shake keeps the old resting place.
    ASSERT_NE(clip->x(), 300);
    // Taking the current x as the centre would leave the clip displaced after each repeated shake.
    stage->tweens().shake(clip, 9, 320);
    stage->advanceBy(320);
    EXPECT_DOUBLE_EQ(clip->x(), 300);
    EXPECT_FALSE(stage->tweens().anyRunning());
}

TEST_F(TweenTest, AShakeLeavesASlideUnderWayAloneAndANullClipIsNoShake) {
    clip->setPos(0, 0);
    int ends = 0;
    stage->tweens().to(clip, {.x = 200}, 400, [&] { ++ends; });
    stage->advanceBy(100);
    // The slide already drives x, so no shake starts and 0 comes back in place of a tween handle.
    EXPECT_EQ(stage->tweens().shake(clip, 9, 320), 0);
    stage->advanceBy(400);
    EXPECT_DOUBLE_EQ(clip->x(), 200) << "the slide reaches its end";
    EXPECT_EQ(ends, 1) << "and says so";
    EXPECT_EQ(stage->tweens().shake(nullptr, 9, 320), 0);
}

}  // namespace
}  // namespace lk
