// One table over a room level's item rules, played as a finger would: the item given as its spot
// would give it, the scene shown, the item selected in the storage device, the target pressed.
// In: item, target, scene (and the flags that make the target stand there). Out: the flag set,
// the frame a prop shows right after, whether the item left the storage device, and how many
// interstitial adverts the use asked for. A level's test derives from ItemRuleCheck, fills a
// table of RuleCase (its rules and the refusals that matter) and calls check() for each row.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "room/room_level.h"
#include "shell/mainclass.h"
#include "support/scripted_game_test.h"

namespace lk::test {

struct RuleCase {
    const char* name;
    // in
    int item = 0;
    int target = 0;  // hitstobjN
    std::string scene{};
    std::vector<std::string> given{};  // flags set before the scene is shown (what stands there)
    // out
    std::string flag{};  // set by the use; "" when the use sets none (a refusal: nothing is set)
    std::string prop{};  // a clip path of the level, and the frame it shows right after the press
    int frame = 0;
    bool removed = false;
    int adverts = 0;
};
inline void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class ItemRuleCheck : public ScriptedGameTest {
protected:
    // Builds level `number` afresh (from the level select), for one row.
    RoomLevel& enter(int number) {
        Mainclass& shell = game_->shell();
        if (shell.screen() == "loading") game_->wait(5000);
        shell.selectCnt = std::max(shell.selectCnt, static_cast<double>(number));
        shell.showScreen("levelpage");
        shell.levelSelected(number);
        game_->wait(20);
        auto* level = dynamic_cast<RoomLevel*>(shell.bgClip());
        EXPECT_NE(level, nullptr) << "level " << number << " is not a room level";
        return *level;
    }

    // Plays one row on a fresh level `number` and checks what it gives.
    void check(int number, const RuleCase& c) {
        SCOPED_TRACE(c.name);
        RoomLevel& level = enter(number);
        for (const auto& f : c.given) level.setFlag(f);
        Clip spot;  // the item's pick-up, as its spot would give it
        spot.setName("thing" + std::to_string(c.item));
        level.addstoragefunction(spot);
        ASSERT_TRUE(level.storage().holds(c.item)) << "item " << c.item << " could not be given";
        level.showScene(c.scene);
        game_->wait(0);
        ASSERT_EQ(get("scene"), c.scene) << "the scene moved on by itself";
        const std::string flagBefore = c.flag.empty() ? "" : get("level." + c.flag);
        ASSERT_NE(flagBefore, "true") << c.flag << " set before the use";
        const int advertsBefore = getInt("ads.interstitial");
        ok("tap storagedevice.stobj" + std::to_string(c.item));
        ASSERT_EQ(get("level.dummy"), "stobj" + std::to_string(c.item)) << "the item was not selected";
        ok("tap hitstobj" + std::to_string(c.target));
        if (!c.flag.empty()) {
            EXPECT_EQ(get("level." + c.flag), "true") << "flag";
        }
        if (!c.prop.empty()) {
            EXPECT_EQ(get(c.prop + ".frame"), std::to_string(c.frame)) << c.prop;
        }
        EXPECT_EQ(!level.storage().holds(c.item), c.removed) << "removal";
        EXPECT_EQ(getInt("ads.interstitial") - advertsBefore, c.adverts) << "adverts";
        EXPECT_EQ(get("level.dummy"), "none") << "the selection ends after every use";
    }
};

}  // namespace lk::test
