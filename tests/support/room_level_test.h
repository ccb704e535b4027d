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
    // The item in storage slot n ("0" when it is empty).
    std::string slot(int n) { return get("storagedevice.pos" + std::to_string(n) + ".objectId"); }
    // Item n selected and tried on `target` in the scene shown: refused, it changes no flag, the
    // selection ends and the item stays in its slot.
    void expectRefused(int item, int inSlot, const std::string& target, const std::string& flag) {
        const std::string name = "stobj" + std::to_string(item);
        ok("tap " + name);
        EXPECT_EQ(get(name + ".glow"), "glow");
        ok("tap " + target);
        EXPECT_EQ(get("level." + flag), "false");
        EXPECT_EQ(get("level.dummy"), "none");
        EXPECT_EQ(get(name + ".glow"), "none");
        EXPECT_EQ(slot(inSlot), std::to_string(item));
    }
    // Presses the dials of `lock` (its buttons lock.s1, lock.s2, ...), presses[d] times dial d + 1.
    void pressDials(const std::string& lock, const std::vector<int>& presses) {
        ok("wait 150");  // the dials take presses 100 ms after the lock is shown
        for (std::size_t d = 0; d < presses.size(); ++d)
            for (int press = 0; press < presses[d]; ++press) ok("tap " + lock + ".s" + std::to_string(d + 1));
        ok("wait 300");
    }
};

}  // namespace lk::test
