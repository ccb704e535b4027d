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
        blocker.visible = false;
        room->children.push_back(blocker);
        lib.add(room);
        auto b = makeDef("Button");
        b->art.push_back(box(0, 0, 100, 100));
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
    EXPECT_EQ(log, "");
    room_->child("blocker")->hide();
    stage->pointerDown({150, 150});
    EXPECT_EQ(log, "button:press(button) ");
}

TEST_F(InputTest, ClickNeedsPressAndReleaseOnTheSameClip) {
    record(button_, "button");
    stage->pointerDown({150, 150});
    stage->pointerUp({500, 500});  // released elsewhere
    EXPECT_EQ(log, "button:press(button) ");
    log.clear();
    stage->pointerDown({150, 150});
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
    for (int i = 0; i < 3; ++i) button_->on(PointerType::Press, [&](const PointerEvent&) { ++presses; });
    stage->pointerDown({150, 150});
    EXPECT_EQ(presses, 1);
    button_->on(PointerType::Press, [&](const PointerEvent& e) { room_->removeChild(e.currentTarget); });
    stage->pointerDown({150, 150});
    EXPECT_EQ(room_->child("button"), nullptr);
}

TEST_F(InputTest, StageListenersHandCursorAndFollow) {
    int moves = 0;
    stage->addStageListener(PointerType::Move, "m", [&](const PointerEvent&) { ++moves; });
    button_->setButtonMode(true);
    stage->pointerMove({150, 150});
    EXPECT_TRUE(stage->handCursor());
    stage->pointerMove({600, 600});
    EXPECT_FALSE(stage->handCursor());
    EXPECT_EQ(moves, 2);
    stage->removeStageListener(PointerType::Move, "m");

    Clip* icon = button_->child("icon");
    stage->startFollow(icon);
    stage->pointerMove({300, 400});
    Rect b = icon->stageBounds();
    EXPECT_DOUBLE_EQ(b.centre().x, 300);
    EXPECT_DOUBLE_EQ(b.centre().y, 400);
    stage->stopFollow(icon);
    stage->pointerMove({0, 0});
    EXPECT_DOUBLE_EQ(icon->stageBounds().centre().x, 300);
}

}  // namespace
}  // namespace lk
