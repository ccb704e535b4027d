// Every press answers: each level's walkthrough played command by command through the automation
// front end, counting what is heard (audio.effects, audio.last) after each press: most presses
// start an effect, every pick-up is heard, the effects vary, and nothing is heard while muted or
// with the game in the background.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "levels/level2/level2.h"
#include "shell/mainclass.h"
#include "support/room_level_test.h"
#include "support/scripted_game_test.h"

namespace lk {
namespace {

class WalkthroughSounds : public test::ScriptedGameTest, public ::testing::WithParamInterface<int> {
protected:
    GameOptions options(const std::string& storePath) override {
        const std::string store =
            std::string(LATCHKEY_TEST_DIR) + "/scripts/level" + std::to_string(GetParam()) + "_walkthrough.store.json";
        if (std::filesystem::exists(store))
            std::filesystem::copy_file(store, storePath, std::filesystem::copy_options::overwrite_existing);
        GameOptions o = ScriptedGameTest::options(storePath);
        o.seed = 7;  // as CTest plays the walkthroughs
        return o;
    }

    struct Heard {
        int presses = 0, answered = 0, pickUps = 0, pickUpsHeard = 0;
        std::set<std::string> names;
        std::vector<std::string> silent;  // presses that started nothing, with their line
        std::vector<std::string> unheardPickUps;
        int effects = 0;
    };

    // Plays the walkthrough, noting after every press whether it started an effect.
    Heard play() {
        Heard h;
        const std::string file =
            std::string(LATCHKEY_TEST_DIR) + "/scripts/level" + std::to_string(GetParam()) + "_walkthrough.lk";
        std::ifstream in(file);
        EXPECT_TRUE(in) << file;
        const std::regex press("^(tap|down|tapat|downat|drag)\\b.*");
        // A pick-up spot: thingN in the rooms, objectN in level one.
        const std::regex pickUp("^(tap|down) (.*\\.)?(thing|object)[0-9]+$");
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const int before = getInt("audio.effects");
            auto reply = auto_->run(line);
            if (!reply) continue;
            EXPECT_EQ(reply->rfind("ok", 0), 0u) << file << " line " << n << ": " << line << " -> " << *reply;
            if (reply->rfind("ok", 0) != 0) break;
            const int after = getInt("audio.effects");
            if (after > before) h.names.insert(get("audio.last"));
            if (!std::regex_match(line, press)) continue;
            ++h.presses;
            if (after > before) ++h.answered;
            else h.silent.push_back("line " + std::to_string(n) + ": " + line);
            if (std::regex_match(line, pickUp)) {
                ++h.pickUps;
                if (after > before && get("audio.last") == "pickup") ++h.pickUpsHeard;
                else h.unheardPickUps.push_back("line " + std::to_string(n) + ": " + line + " (last " + get("audio.last") + ")");
            }
        }
        h.effects = getInt("audio.effects");
        return h;
    }
};

TEST_P(WalkthroughSounds, MostPressesAreHeardEveryPickUpAmongThemAndTheSoundsVary) {
    EXPECT_EQ(get("audio.effects"), "0");
    EXPECT_EQ(run("get audio.last"), "ok");  // nothing yet
    const Heard h = play();
    ASSERT_GT(h.presses, 0);
    std::ostringstream silent;
    for (const auto& s : h.silent) silent << "\n  " << s;
    EXPECT_GE(h.answered * 10, h.presses * 8) << h.answered << " of " << h.presses << " presses heard; silent:" << silent.str();
    EXPECT_GT(h.pickUps, 0);
    EXPECT_EQ(h.pickUpsHeard, h.pickUps) << ::testing::PrintToString(h.unheardPickUps);
    std::string names;
    for (const auto& n : h.names) names += n + " ";
    EXPECT_GE(h.names.size(), 6u) << names;
}

TEST_P(WalkthroughSounds, NothingIsHeardWhileMuted) {
    // Muted as the sound toggle mutes: the walkthrough plays the same, in silence.
    game().shell().pauseSoundVar = game().shell().soundVar = true;
    const Heard h = play();
    EXPECT_GT(h.presses, 0);
    EXPECT_EQ(h.effects, 0);
    EXPECT_EQ(get("music"), "0");
}

INSTANTIATE_TEST_SUITE_P(Levels, WalkthroughSounds, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& p) { return "level" + std::to_string(p.param); });

// The sound toggle and the focus, one press at a time on the title's Play button and in a level.
class EffectsAndMute : public test::ScriptedGameTest {};

TEST_F(EffectsAndMute, TheToggleAndTheFocusSilenceEffectsAndMutedPressesAreNotCounted) {
    ok("wait 4500\ntap play_btn");
    EXPECT_EQ(get("audio.effects"), "1");
    EXPECT_EQ(get("audio.last"), "shell_button");
    ok("wait 1100\ntap nextlevel\nwait 1000\ntap levl2\nwait 20");
    ASSERT_EQ(get("scene"), "bg1");
    const int start = getInt("audio.effects");

    // Away from the game: a press does its work in silence.
    ok("focus out\ntap hit1");
    EXPECT_NE(get("scene"), "bg1");
    EXPECT_EQ(getInt("audio.effects"), start);
    ok("focus in\ntap back_btn");
    EXPECT_EQ(get("scene"), "bg1");
    EXPECT_EQ(getInt("audio.effects"), start + 1);
    EXPECT_EQ(get("audio.last"), "step");

    // The toggle: heard as it opens the panel, silent as it mutes, silent while muted (the close
    // button too), heard again as it turns the sound back on.
    ok("tap options\nwait 600");
    EXPECT_EQ(get("audio.last"), "panel_open");
    const int open = getInt("audio.effects");
    ok("tap optionsPanel.sound");
    EXPECT_EQ(get("shell.pauseSoundVar"), "true");
    ok("tap optionsPanel.closeOp\nwait 600\ntap hit1\ntap back_btn");
    EXPECT_EQ(getInt("audio.effects"), open);
    ok("tap options\nwait 600\ntap optionsPanel.sound");
    EXPECT_EQ(get("shell.pauseSoundVar"), "false");
    EXPECT_EQ(getInt("audio.effects"), open + 1);
    EXPECT_EQ(get("audio.last"), "shell_button");
}

TEST_F(EffectsAndMute, ALockedDoorAnswersWithTheRefusalAndStaysShut) {
    ok("wait 4500\ntap play_btn\ntap prevlevel\nwait 1000\ntap levl5");
    EXPECT_EQ(get("screen"), "levelpage");
    EXPECT_EQ(get("audio.last"), "refuse");
    EXPECT_EQ(get("audio.effects"), "3");  // Play, the arrow, the door
}

TEST_F(EffectsAndMute, APressABlockerSwallowsIsAnsweredWithTheRefusal) {
    ok("wait 4500\ntap play_btn\nwait 1100\ntap levl3\nwait 20\ntap options\nwait 600");
    const int before = getInt("audio.effects");
    // The options blocker lies over the whole level while the panel is open.
    ok("tapat 200 400");
    EXPECT_EQ(getInt("audio.effects"), before + 1);
    EXPECT_EQ(get("audio.last"), "refuse");
}


// Level two after its first item, the screwdriver (item 7), in the vent's close-up.
class RefusedUse : public test::RoomLevelTest<Level2> {
protected:
    std::string route() const override {
        return "wait 4500\ntap play_btn\nwait 1100\ntap nextlevel\nwait 1000\ntap levl2\nwait 20";
    }
    void SetUp() override {
        RoomLevelTest::SetUp();
        ok("tap hit1\ntap banana.zs1\ntap thing7\ntap back_btn\ntap hit2");
        ASSERT_EQ(get("scene"), "zoom3");
    }
    // A use target no rule of the level has.
    void pressStrangeTarget() {
        Clip target;
        target.setName("hitstobj39");
        level().hitobject(target);
    }
};

TEST_F(RefusedUse, TheItemShakesInItsSlotAsItsSelectionClears) {
    ok("tap stobj7");
    EXPECT_EQ(get("audio.last"), "select");
    const std::string rest = get("storagedevice.stobj7.x");
    pressStrangeTarget();
    EXPECT_EQ(get("audio.last"), "refuse");
    EXPECT_EQ(get("level.dummy"), "none") << "the rule stays: the selection ends";
    EXPECT_EQ(get("storagedevice.stobj7.glow"), "none");
    ok("wait 60");
    EXPECT_NE(get("storagedevice.stobj7.x"), rest);
    ok("wait " + std::to_string(StorageDevice::kShakeTime));
    EXPECT_EQ(get("storagedevice.stobj7.x"), rest);
    // Nothing in hand: the target answers softly, and nothing shakes.
    const int heard = getInt("audio.effects");
    ok("tap hitstobj1");
    EXPECT_EQ(getInt("audio.effects"), heard + 1);
    EXPECT_EQ(get("audio.last"), "refuse");
    ok("wait 60");
    EXPECT_EQ(get("storagedevice.stobj7.x"), rest) << "only the refusal's mark moves";
    // The right item on it: the use is heard, then the grille's sequence opening.
    ok("tap stobj7\ntap hitstobj1");
    EXPECT_EQ(get("level.use1"), "true");
    EXPECT_EQ(getInt("audio.effects"), heard + 4);
    EXPECT_EQ(get("audio.last"), "open");
}


TEST_F(EffectsAndMute, LevelOnesGearsThatWaitTheirTurnRefuseAndShake) {
    ok("wait 4500\ntap play_btn\nwait 1100\ntap nextlevel\nwait 1000\ntap levl1\nwait 1020\ntap hit7");
    ASSERT_EQ(get("scene"), "s18");
    // Before the bird has landed no gear turns: the shelf of dim gears answers as a whole.
    const std::string rest = get("@bvnbv_706.x");
    ok("tap @bvnbv_706");
    EXPECT_EQ(get("audio.last"), "refuse");
    ok("wait 30");
    EXPECT_NE(get("@bvnbv_706.x"), rest);
    ok("wait 300");
    EXPECT_EQ(get("@bvnbv_706.x"), rest);
    EXPECT_EQ(get("level.ph31"), "false");
}

}  // namespace
}  // namespace lk
