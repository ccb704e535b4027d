// The common base of the tests of a level built on the room framework: a game on a fixed seed,
// brought from the title to the level's main view, with the level at hand, items given as their
// pick-up spots would give them, and a way back to the main view and into a hotspot.
#pragma once

#include <string>
#include <vector>

#include "shell/mainclass.h"
#include "support/scripted_game_test.h"

namespace lk::test {

template <class Level>
class RoomLevelTest : public ScriptedGameTest {
protected:
    // The commands from the title to the level's main view ("bg1").
    virtual std::string route() const = 0;

    GameOptions options(const std::string& storePath) override {
        GameOptions o = ScriptedGameTest::options(storePath);
        o.seed = 7;
        return o;
    }
    void SetUp() override {
        ScriptedGameTest::SetUp();
        ok(route());
        ASSERT_EQ(get("scene"), "bg1");
    }

    Level& level() { return dynamic_cast<Level&>(*game_->shell().bgClip()); }
    // Puts item n into the storage device as its pick-up spot would.
    void give(int n) {
        Clip spot;
        spot.setName("thing" + std::to_string(n));
        level().addstoragefunction(spot);
    }
    // From anywhere: back to the main view, then hotspot n and the zoom-in buttons given.
    void goVia(int hotspot, const std::vector<std::string>& buttons = {}) {
        for (int i = 0; i < 6 && get("scene") != "bg1"; ++i) ok("tap back_btn");
        ok("tap hit" + std::to_string(hotspot));
        for (const auto& b : buttons) ok("tap " + b);
    }
};

}  // namespace lk::test
