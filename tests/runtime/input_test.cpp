/*
 * Sends presses, releases and moves to a stage at given points and checks which clips hear them,
 * in what order and with what target. The fixture's room fills 1280 by 810 and holds a button with
 * an icon inside, under a hidden blocker of the room's size. Recording handlers append to one log,
 * which tests compare whole and clear between steps. Later tests cover handlers changed during a
 * dispatch, stage listeners and following, and windows that limit drawing as well as presses.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/stage.h"
#include "stage_fixture.h"

namespace lk {
namespace {

using test::box;
using test::makeDef;
using test::placed;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto room = makeDef("Room");
        room->art.push_back(box(0, 0, 1280, 810));
        auto button = placed("button", "Button", 100, 100);
        room->children.push_back(button);
        auto blocker = placed("blocker", "Blocker", 0, 0);
        // The blocker is the room's last child and lies above the button, so it starts hidden to
        // let presses reach the button.
        blocker.visible = false;
        room->children.push_back(blocker);
        lib.add(room);
        auto b = makeDef("Button");
        b->art.push_back(box(0, 0, 100, 100));
        // On the stage the button covers 100..200 and the icon 110..150 on both axes.
        b->children.push_back(placed("icon", "Icon", 10, 10));
        lib.add(b);
        auto icon = makeDef("Icon");
        icon->art.push_back(box(0, 0, 40, 40));
        lib.add(icon);
        auto bl = makeDef("Blocker");
        bl->art.push_back(box(0, 0, 1280, 810));
        lib.add(bl);
        stage = std::make_unique<Stage>(&lib);
        auto r = stage->create("Room");
        r->setName("room");
        room_ = stage->root().addChild(std::move(r));
        button_ = room_->child("button");
    }
    // The tag names the clip that listens and the name in brackets the clip that was hit, so
    // "room:press(icon)" is a press on the icon that bubbled up to the room.
    std::string record(Clip* c, const std::string& tag) {
        for (auto t : {PointerType::Press, PointerType::Release, PointerType::Click})
            c->on(t, [this, tag, t](const PointerEvent& e) {
                const char* kind = t == PointerType::Press ? "press" : t == PointerType::Release ? "release" : "click";
                log += tag + ":" + kind + "(" + e.target->name() + ") ";
            });
        return tag;
    }
    ClipLibrary lib;
    std::unique_ptr<Stage> stage;
    Clip* room_ = nullptr;
    Clip* button_ = nullptr;
    std::string log;
};

TEST_F(InputTest, TopMostTargetAndBubbling) {
    record(button_, "button");
    record(room_, "room");
    stage->pointerDown({125, 125});  // on the icon inside the button
    EXPECT_EQ(log, "button:press(icon) room:press(icon) ");
    log.clear();
    stage->pointerDown({500, 500});
    EXPECT_EQ(log, "room:press(room) ");
}

TEST_F(InputTest, ABlockerSwallowsThePress) {
    record(button_, "button");
    room_->child("blocker")->show();
    stage->pointerDown({150, 150});
    stage->pointerUp({150, 150});
    // The button is the blocker's sibling, not its parent, so the press does not bubble to it.
    EXPECT_EQ(log, "");
    room_->child("blocker")->hide();
    stage->pointerDown({150, 150});
    // The point (150,150) is the icon's far corner, yet the target is the button: a clip's right
    // and bottom edges are not part of it.
    EXPECT_EQ(log, "button:press(button) ");
}

TEST_F(InputTest, ClickNeedsPressAndReleaseOnTheSameClip) {
    record(button_, "button");
    stage->pointerDown({150, 150});
    // This release lands on the room, so the button hears neither a release nor a click.
    stage->pointerUp({500, 500});  // released elsewhere
    EXPECT_EQ(log, "button:press(button) ");
    log.clear();
    stage->pointerDown({150, 150});
    // The two points may differ as long as both hit the same clip; the release is heard before the
    // click.
    stage->pointerUp({160, 160});
    EXPECT_EQ(log, "button:press(button) button:release(button) button:click(button) ");
}

TEST_F(InputTest, ChildrenOffAndMouseDisabledClipsLetPressesThrough) {
    record(button_, "button");
    button_->setMouseChildren(false);
    stage->pointerDown({125, 125});
    EXPECT_EQ(log, "button:press(button) ") << "the button itself is the target";
    log.clear();
    room_->child("blocker")->show();
    room_->child("blocker")->setMouseEnabled(false);
    stage->pointerDown({150, 150});
    EXPECT_EQ(log, "button:press(button) ");
}

TEST_F(InputTest, HandlersInstalledTwiceRunOnceAndMayRemoveTheirClip) {
    int presses = 0;
    // Without a key of their own, the three installs share one place and each replaces the one
    // before.
    for (int i = 0; i < 3; ++i) button_->on(PointerType::Press, [&](const PointerEvent&) { ++presses; });
    stage->pointerDown({150, 150});
    EXPECT_EQ(presses, 1);
    // The handler takes its own clip out of the room in the middle of the dispatch; `button_` is
    // not used again after this press.
    button_->on(PointerType::Press, [&](const PointerEvent& e) { room_->removeChild(e.currentTarget); });
    stage->pointerDown({150, 150});
    EXPECT_EQ(room_->child("button"), nullptr);
}

TEST_F(InputTest, AHandlerRemovedDuringADispatchIsNotCalledInIt) {
    std::string calls;
    // Keys run in order: "a" takes "b" away and puts "c" in; "b" never runs, "c" from the next press.
    button_->on(PointerType::Press, [&](const PointerEvent&) {
        calls += "a ";
        button_->off(PointerType::Press, "b");
        button_->on(PointerType::Press, [&](const PointerEvent&) { calls += "c "; }, "c");
    }, "a");
    button_->on(PointerType::Press, [&](const PointerEvent&) { calls += "b "; }, "b");
    stage->pointerDown({150, 150});
    EXPECT_EQ(calls, "a ");
    stage->pointerDown({150, 150});
    // The second press adds "a c ". "a" installs "c" again while it runs, and "c" still runs once,
    // since it was there when the press began.
    EXPECT_EQ(calls, "a a c ");
}

TEST_F(InputTest, StageListenersHandCursorAndFollow) {
    int moves = 0;
    stage->addStageListener(PointerType::Move, "m", [&](const PointerEvent&) { ++moves; });
    button_->setButtonMode(true);
    stage->pointerMove({150, 150});
    EXPECT_TRUE(stage->handCursor());
    stage->pointerMove({600, 600});
    EXPECT_FALSE(stage->handCursor());
    // The stage listener counts both moves, over the button and off it.
    EXPECT_EQ(moves, 2);
    stage->removeStageListener(PointerType::Move, "m");

    Clip* icon = button_->child("icon");
    stage->startFollow(icon);
    stage->pointerMove({300, 400});
    // The follow centres the clip on the pointer in stage coordinates, although the icon's own
    // position is relative to the button.
    Rect b = icon->stageBounds();
    EXPECT_DOUBLE_EQ(b.centre().x, 300);
    EXPECT_DOUBLE_EQ(b.centre().y, 400);
    stage->stopFollow(icon);
    stage->pointerMove({0, 0});
    // The icon stays where the last followed move left it.
    EXPECT_DOUBLE_EQ(icon->stageBounds().centre().x, 300);
}


// Records the clip limits it is given and the fills drawn under each.
class ClipRecorder : public NullRenderer {
public:
    // A null rectangle lifts the limit and is logged as "unclip". Limits and fills share one log,
    // so it also shows which limit each fill was drawn under.
    void setClip(const Rect* r) override {
        log += r ? "clip(" + std::to_string(int(r->x)) + "," + std::to_string(int(r->y)) + "," +
                       std::to_string(int(r->w)) + "," + std::to_string(int(r->h)) + ") "
                 : std::string("unclip ");
    }
    void fillRect(const Rect& r, Color, double) override { log += "fill@" + std::to_string(int(r.x)) + " "; }
    std::string log;
};

TEST_F(InputTest, AWindowLimitsDrawingAndPressesToItsArea) {
    record(button_, "button");
    record(room_, "room");
    // The button (100..200 on both axes) seen through a window on its left half, given in the
    // room's coordinates; the icon inside it has a narrower window of its own.
    button_->setWindow(Rect{100, 100, 50, 100});
    Clip* icon = button_->child("icon");
    icon->setWindow(Rect{-10, 0, 40, 40});
    stage->pointerDown({175, 150});  // on the button, outside its window
    EXPECT_EQ(log, "room:press(room) ");
    log.clear();
    // Inside the button's window, which spans x 100..150, but below the icon, which ends at y 150,
    // so the button is the target.
    stage->pointerDown({140, 180});
    EXPECT_EQ(log, "button:press(button) room:press(button) ");

    ClipRecorder r;
    // Fills are told apart by x: 0 is the room, 100 the button, 110 the icon. After the icon the
    // button's limit is set again before it is lifted.
    stage->render(r);
    // The icon's window is its parent's (100,100)+(-10,0,40,40), cut down to the button's.
    EXPECT_EQ(r.log, "fill@0 clip(100,100,50,100) fill@100 clip(100,100,30,40) fill@110 clip(100,100,50,100) unclip ");

    // An empty window also leaves out the icon inside the button, and no clip limit is set at all.
    button_->setWindow(Rect{0, 0, 0, 0});
    r.log.clear();
    stage->render(r);
    EXPECT_EQ(r.log, "fill@0 ") << "nothing is drawn through an empty window";
}

}  // namespace
}  // namespace lk
