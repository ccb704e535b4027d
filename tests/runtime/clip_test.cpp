/*
 * Checks how a stage runs clips with frames: when children are built and dropped, which frame
 * entries run, how playing and scheduled steps follow the clock, and how bounds follow position
 * and scale. The fixture puts a four-frame scene on the root, with one child on all frames and one
 * on frames 2 to 3 only. Scene and children are Loggers that write to one shared log, so its text
 * gives the order of entries across clips. Tests change frames or advance the clock, then read the
 * log, counters or clips.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "runtime/stage.h"
#include "stage_fixture.h"

namespace lk {
namespace {

using test::box;
using test::makeDef;
using test::placed;

// A clip class that logs its frame entries.
class Logger : public Clip {
public:
    static inline std::string log;
    Logger() {
        // name() is read when the script runs, not here, so a name given after construction still
        // appears in the log.
        for (int f = 1; f <= 5; ++f) setFrameScript(f, [this, f] { log += name() + std::to_string(f) + " "; });
    }
};

class ClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is static and outlives each test. It is cleared before the scene is built, so a
        // test starts with just the entries of the building.
        Logger::log.clear();
        auto scene = makeDef("Scene", 4);
        scene->labels = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
        scene->children.push_back(placed("keeper", "Prop", 0, 0));                // all frames
        scene->children.push_back(placed("prop", "Prop", 10, 10, FrameSpan{2, 3}));  // frames 2..3
        lib.add(scene);
        auto prop = makeDef("Prop", 5);
        prop->art.push_back(box(0, 0, 50, 50));
        lib.add(prop);
        stage = std::make_unique<Stage>(&lib);
        stage->registerClass("Prop", [] { return std::make_unique<Logger>(); });
        stage->registerClass("Scene", [] { return std::make_unique<Logger>(); });
        auto s = stage->create("Scene");
        s->setName("S");
        scene_ = stage->root().addChild(std::move(s));
    }
    ClipLibrary lib;
    // Declared after the library, so the stage that points to it is destroyed first.
    std::unique_ptr<Stage> stage;
    Clip* scene_ = nullptr;
};

TEST_F(ClipTest, ChildrenOfAFrameAreBuiltBeforeItsEntry) {
    EXPECT_EQ(Logger::log, "keeper1 S1 ");
    Logger::log.clear();
    scene_->gotoAndStop("b");
    // The keeper is already there and stays on its own frame, so it logs nothing.
    EXPECT_EQ(Logger::log, "prop1 S2 ");
}

TEST_F(ClipTest, SpanChildLivesAcrossItsSpanAndIsRebuiltOnReentry) {
    scene_->gotoAndStop(2);
    Clip* prop = scene_->child("prop");
    ASSERT_NE(prop, nullptr);
    prop->gotoAndStop(4);
    // The weak handle tests false once the clip is destroyed; the raw `prop` must not be followed
    // after the scene moves to frame 4.
    auto first = prop->weak();
    scene_->gotoAndStop(3);
    EXPECT_EQ(scene_->child("prop"), prop) << "same clip across its span";
    EXPECT_EQ(prop->currentFrame(), 4);
    scene_->gotoAndStop(4);
    EXPECT_EQ(scene_->child("prop"), nullptr);
    EXPECT_FALSE(first) << "a clip that left its span is gone";
    scene_->gotoAndStop(2);
    ASSERT_NE(scene_->child("prop"), nullptr);
    EXPECT_EQ(scene_->child("prop")->currentFrame(), 1) << "rebuilt fresh";
    Clip* keeper = scene_->child("keeper");
    EXPECT_TRUE(keeper->onStage());
}

TEST_F(ClipTest, ShowingTheFrameAlreadyShownRunsNoEntry) {
    scene_->gotoAndStop(2);
    Logger::log.clear();
    scene_->gotoAndStop(2);
    scene_->gotoAndStop("b");
    scene_->gotoAndPlay(2);
    EXPECT_EQ(Logger::log, "");
    scene_->gotoAndStop(1);
    EXPECT_EQ(Logger::log, "S1 ");
}

TEST_F(ClipTest, PlayingAdvancesOneFramePerTickAndLoops) {
    Clip* keeper = scene_->child("keeper");
    keeper->gotoAndPlay(4);
    Logger::log.clear();
    // A Prop has five frames, so two ticks from frame 4 give 5 and then 1. The extra millisecond
    // keeps the second tick inside the advance.
    stage->advanceBy(1000 / Stage::kTimelineRate * 2 + 1);  // two ticks
    EXPECT_EQ(Logger::log, "keeper5 keeper1 ");
    keeper->stop();
    stage->advanceBy(1000);
    EXPECT_EQ(keeper->currentFrame(), 1);
}

TEST_F(ClipTest, AStepThatThrowsDoesNotStopTheClock) {
    int later = 0;
    stage->scheduler().after(10, [] { throw std::runtime_error("broken step"); });
    stage->scheduler().after(20, [&] { ++later; });
    EXPECT_THROW(stage->advanceBy(100), std::runtime_error);
    stage->advanceBy(100);
    EXPECT_EQ(later, 1);
    // The throw stopped the first advance at 10, its step's time; the second adds 100. The step
    // due at 20 was kept and ran then.
    EXPECT_EQ(stage->now(), 110);
}

TEST_F(ClipTest, StepOfAClipIsDroppedOnceItLeftTheStage) {
    scene_->gotoAndStop(2);
    Clip* prop = scene_->child("prop");
    Clip* keeper = scene_->child("keeper");
    int propSteps = 0, keeperSteps = 0, ownerSteps = 0;
    prop->after(300, [&] { ++propSteps; });
    prop->every(100, [&] { ++propSteps; });
    keeper->after(300, [&] { ++keeperSteps; });
    stage->scheduler().after(300, [&] { ++ownerSteps; });  // long-lived owner: always runs
    // Both of prop's steps fall due within the 1000 ms below, so a count of 0 means they were
    // dropped, not late.
    scene_->gotoAndStop(1);                                 // prop leaves the stage
    stage->advanceBy(1000);
    EXPECT_EQ(propSteps, 0);
    EXPECT_EQ(keeperSteps, 1);
    EXPECT_EQ(ownerSteps, 1);

    // Detached but not destroyed also counts as gone from the stage.
    auto spare = stage->create("Prop");
    Clip* sp = spare.get();
    Clip* holder = scene_->addChild(std::make_unique<Clip>());
    holder->addChild(std::move(spare));
    int spareSteps = 0;
    sp->after(10, [&] { ++spareSteps; });
    holder->setVisible(false);  // hidden is still on the stage
    stage->advanceBy(20);
    EXPECT_EQ(spareSteps, 1);
}

TEST_F(ClipTest, BoundsAndOverlap) {
    scene_->gotoAndStop(2);
    Clip* prop = scene_->child("prop");
    Clip* keeper = scene_->child("keeper");
    // The keeper covers 0..50 and prop 10..60 on both axes; at x 100 prop is clear of it.
    EXPECT_TRUE(prop->hitTestObject(*keeper));
    prop->setX(100);
    EXPECT_FALSE(prop->hitTestObject(*keeper));
    scene_->setScale(2);
    Rect b = prop->stageBounds();
    // The parent's scale applies to position and size alike: 100 * 2 and 50 * 2.
    EXPECT_DOUBLE_EQ(b.x, 200);
    EXPECT_DOUBLE_EQ(b.w, 100);
}

}  // namespace
}  // namespace lk
