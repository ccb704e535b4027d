// A headless game on the fixture room level, driven by automation commands from the title on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/scripted_game_test.h"
#include "room/room_fixture.h"
#include "room/room_level.h"
#include "shell/mainclass.h"

namespace lk::test {

class RoomTest : public ScriptedGameTest {
protected:
    GameOptions options(const std::string& storePath) override { return roomFixtureOptions(storePath); }

    // From the start through the title and the level select into the fixture level's main view.
    void enterLevel() {
        ok("wait 5000\ntap play_btn\ntap levl3\nwait 20");
        ASSERT_EQ(get("scene"), "bg1");
    }
    RoomLevel& level() { return *dynamic_cast<RoomLevel*>(game_->shell().bgClip()); }
    Mainclass& shell() { return game_->shell(); }

    // Picks up item 1 in "zoom2" and comes back to the main view.
    void takeItem1() { ok("tap hit1\ntap thing1\ntap back_btn"); }
    // Item 1 used in "zoom3", the box's sequence played out, item 2 picked up; ends in "zoom3".
    // Item 1 used on the box in "zoom3", `ms` into its sequence (frames 2..5, 300 ms a step).
    void openBoxUpTo(Ms ms) {
        takeItem1();
        ok("tap hit2\ntap storagedevice.stobj1\ntap hitstobj1\nwait " + std::to_string(ms));
    }
    void openBox() {
        takeItem1();
        ok("tap hit2\ntap storagedevice.stobj1\ntap hitstobj1\nwait 1000\ntap thing2");
    }

};

}  // namespace lk::test
