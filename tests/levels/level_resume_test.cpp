// A level kept across runs: each level's walkthrough kept at every step and taken up again in a
// new game, and what the door does with a kept state that is damaged, of another build or of
// another door, or that the player left on purpose.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/state_file.h"
#include "support/resume_check.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

struct Walk {
    int level;
    const char* script;
    const char* store;  // progress to start from ("" a fresh install)
};

void PrintTo(const Walk& w, std::ostream* os) { *os << "level " << w.level; }

class KeptWalkthrough : public test::ResumeCheck, public ::testing::WithParamInterface<Walk> {
protected:
    void SetUp() override {
        test::ResumeCheck::SetUp();
        if (*GetParam().store == '\0') return;
        auto_.reset();
        game_.reset();
        fs::copy_file(std::string(LATCHKEY_TEST_DIR) + "/" + GetParam().store, storePath(),
                      fs::copy_options::overwrite_existing);
        game_ = std::make_unique<Game>(options(storePath()));
        auto_ = std::make_unique<Automation>(*game_, [](const std::string&) { return std::string(); });
    }
};

TEST_P(KeptWalkthrough, EveryRestingStepIsTakenUpAgainAndTheWalkthroughEndsInAGameTakenUp) {
    const Walk& w = GetParam();
    const Tally t = playKeepingEveryStep(w.script, w.level);
    // Most steps leave the level at rest, and most of those look the same taken up again.
    EXPECT_GT(t.kept, t.steps / 3) << t.kept << " of " << t.steps;
    EXPECT_GT(t.carried, t.kept / 2) << t.carried << " of " << t.kept;
    // Completed: nothing of the level is kept any more.
    EXPECT_FALSE(fs::exists(storePath() + ".level.json"));
}

INSTANTIATE_TEST_SUITE_P(Levels, KeptWalkthrough,
                         ::testing::Values(Walk{1, "scripts/level1_walkthrough.lk", ""},
                                           Walk{2, "scripts/level2_walkthrough.lk", ""},
                                           Walk{3, "scripts/level3_walkthrough.lk", ""},
                                           Walk{4, "scripts/level4_walkthrough.lk", ""},
                                           Walk{5, "scripts/level5_walkthrough.lk", "scripts/level5_walkthrough.store.json"}),
                         [](const auto& walk) { return "Level" + std::to_string(walk.param.level); });

}  // namespace
}  // namespace lk

namespace lk {
namespace {

namespace fs = std::filesystem;

// Level three part-way: the flower open, the casket's lock open, the oil can (item 7) taken,
// in the casket's close-up; its state kept by a focus loss.
class KeptLevel : public test::ResumeCheck {
protected:
    std::string kept() const { return storePath() + ".level.json"; }

    void partWay() {
        const auto lines = test::scriptLines("scripts/level3_walkthrough.lk");
        std::string part;
        for (std::size_t i = 0; i < 52; ++i) part += lines[i] + "\n";
        ok(part);
        ASSERT_EQ(get("level.th7"), "true");
        ok("focus out");
        ASSERT_TRUE(fs::exists(kept()));
    }
    // The program started again on the same store.
    void restart() {
        auto_.reset();
        game_ = std::make_unique<Game>(options(storePath()));
        auto_ = std::make_unique<Automation>(*game_, [](const std::string&) { return std::string(); });
    }
    // From the title through door 3 or 4 (on the page a fresh install opens at).
    void door(int n) { ok("wait 4500\ntap play_btn\nwait 1100\ntap levl" + std::to_string(n) + "\nwait 20"); }
    void expectFresh() {
        EXPECT_EQ(get("scene"), "bg1");
        EXPECT_EQ(get("level.th7"), "false");
        EXPECT_EQ(get("level.open1"), "false");
        EXPECT_EQ(get("storagedevice.pos1.objectId"), "0");
    }
    static std::string text(const std::string& path) { return readFile(path); }
};

TEST_F(KeptLevel, TheDoorTakesTheLevelUpWhereTheFocusWasLost) {
    partWay();
    const int clock = getInt("shell.timeCount3");
    restart();
    door(3);
    EXPECT_EQ(get("scene"), "zoom5");
    EXPECT_EQ(get("level.open1"), "true");
    EXPECT_EQ(get("level.open6"), "true");
    EXPECT_EQ(get("storagedevice.pos1.objectId"), "7");
    EXPECT_EQ(get("storagedevice.stobj7.visible"), "true");
    EXPECT_GE(getInt("shell.timeCount3"), clock);
    EXPECT_EQ(get("shell.clock3"), "true");
    // The back route is the one the player came by.
    ok("tap back_btn\nexpect scene bg1");
}

struct Leave {
    const char* button;
    const char* screen;
};
void PrintTo(const Leave& l, std::ostream* os) { *os << l.button; }

class KeptLevelLeft : public KeptLevel, public ::testing::WithParamInterface<Leave> {};

TEST_P(KeptLevelLeft, LeavingThroughTheOptionsPanelDropsItAndTheDoorStartsAfresh) {
    partWay();
    ok(std::string("tap options\nwait 600\ntap optionsPanel.") + GetParam().button + "\nwait 600");
    EXPECT_EQ(get("screen"), GetParam().screen);
    EXPECT_FALSE(fs::exists(kept()));
    ok("focus out");  // nothing is kept once the level is left
    EXPECT_FALSE(fs::exists(kept()));
    restart();
    door(3);
    expectFresh();
}

INSTANTIATE_TEST_SUITE_P(Buttons, KeptLevelLeft,
                         ::testing::Values(Leave{"levelSelectBtn", "levelpage"}, Leave{"menuBtn", "playPage"}),
                         [](const auto& leave) { return std::string(leave.param.button); });

TEST_F(KeptLevel, AnotherDoorDropsTheKeptLevel) {
    partWay();
    restart();
    door(4);
    EXPECT_EQ(get("shell.bgClip"), "level4");
    EXPECT_FALSE(fs::exists(kept()));
    ok("wait 1000");  // level four is kept in its turn
    EXPECT_NE(text(kept()).find("\"level\": 4"), std::string::npos);
    ok("tap options\nwait 600\ntap optionsPanel.levelSelectBtn\nwait 600\ntap levl3\nwait 20");
    expectFresh();
}

TEST_F(KeptLevel, AFocusLossMidSequenceKeepsTheLastRestAndTheRestThatFollows) {
    const auto lines = test::scriptLines("scripts/level3_walkthrough.lk");
    std::string part;
    for (std::size_t i = 0; i < 43; ++i) part += lines[i] + "\n";  // the lock's last press
    ok(part);
    ok("focus out");  // the lock opens 300 ms later
    EXPECT_EQ(text(kept()).find("\"open1\""), std::string::npos);
    ok("wait 1000");
    EXPECT_NE(text(kept()).find("\"open1\""), std::string::npos);
}

TEST_F(KeptLevel, ChangesAreWrittenAtMostOnceASecond) {
    door(3);
    std::vector<long long> writes;
    std::string last;
    for (int step = 0; step < 40; ++step) {
        // Into a close-up and out again, over and over: the scene changes at every step.
        ok(step % 2 ? "tap back_btn" : "tap hit1");
        ok("wait 130");
        if (const std::string now = text(kept()); now != last) {
            writes.push_back(getInt("time"));
            last = now;
        }
    }
    ASSERT_GE(writes.size(), 2u);
    for (std::size_t i = 1; i < writes.size(); ++i) EXPECT_GE(writes[i] - writes[i - 1], 1000) << i;
    // One change more is written within the second.
    const std::string before = get("scene");
    ok(before == "bg1" ? "tap hit1" : "tap back_btn");
    const std::string after = get("scene");
    ASSERT_NE(after, before);
    ok("wait 1000");
    EXPECT_NE(text(kept()).find("\"scene\": \"" + after + "\""), std::string::npos);
}

TEST_F(KeptLevel, AFlagChangeIsWrittenRightAfterItsStep) {
    door(3);
    ok("wait 2500");  // the level's start written long ago
    ok("tap hit1\ntap flower.zs1");
    ASSERT_EQ(get("level.open6"), "true");
    // No time has passed: the step that set the flag wrote it.
    EXPECT_NE(text(kept()).find("\"open6\""), std::string::npos);
}

// A kept text for level three as the program writes it, changed by `edit`.
struct Damage {
    const char* what;
    std::string (*edit)(std::string);
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const auto at = s.find(from);
    return at == std::string::npos ? "(not found: " + from + ")" : s.replace(at, from.size(), to);
}

class KeptLevelDamaged : public KeptLevel, public ::testing::WithParamInterface<Damage> {};

TEST_P(KeptLevelDamaged, IsSetAsideAndTheLevelStartsAfresh) {
    partWay();
    const std::string damaged = GetParam().edit(text(kept()));
    ASSERT_EQ(damaged.find("(not found"), std::string::npos) << damaged;
    std::ofstream(kept(), std::ios::binary | std::ios::trunc) << damaged;
    restart();
    door(3);
    expectFresh();
    EXPECT_EQ(text(kept() + ".corrupt-1"), damaged);  // kept for a look, never read again
    EXPECT_FALSE(fs::exists(kept()));
    ok("tap hit1\nexpect scene zoom2");  // and the level plays on
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KeptLevelDamaged,
    ::testing::Values(
        Damage{"Empty", [](std::string) { return std::string(); }},
        Damage{"CutShort", [](std::string s) { return s.substr(0, s.size() / 2); }},
        Damage{"NotText", [](std::string) { return std::string("\x7f" "ELF\x01\x00\x00\xff", 8); }},
        Damage{"NestedDeep", [](std::string) { return std::string(200000, '['); }},
        Damage{"TooLarge", [](std::string s) { return s + std::string(300 * 1024, ' '); }},
        Damage{"AnotherVersion", [](std::string s) { return replaced(s, "\"version\": 1", "\"version\": 2"); }},
        Damage{"AnotherFormat", [](std::string s) { return replaced(s, "latchkey level", "latchkey doors"); }},
        Damage{"AFlagTheLevelLacks", [](std::string s) { return replaced(s, "\"open1\"", "\"open99\""); }},
        Damage{"AnotherLevelsFlag", [](std::string s) { return replaced(s, "\"open1\"", "\"ph3\""); }},
        Damage{"AnItemTheLevelLacks", [](std::string s) { return replaced(s, "\"th7\"", "\"th30\""); }},
        Damage{"ASlotOfAnItemItLacks",
               [](std::string s) { return replaced(s, "\"slots\": [\n   7\n  ]", "\"slots\": [\n   70\n  ]"); }},
        Damage{"AnItemInTwoSlots",
               [](std::string s) { return replaced(s, "\"slots\": [\n   7\n  ]", "\"slots\": [7, 7]"); }},
        Damage{"AnItemNeverPickedUp",
               [](std::string s) { return replaced(s, "\"slots\": [\n   7\n  ]", "\"slots\": [7, 2]"); }},
        Damage{"ASceneTheLevelLacks", [](std::string s) { return replaced(s, "\"scene\": \"zoom5\"", "\"scene\": \"zoom99\""); }},
        Damage{"ABackRouteToNowhere", [](std::string s) { return replaced(s, "\"zoom5\",", "\"attic\","); }},
        Damage{"APageItLacks", [](std::string s) { return replaced(s, "\"page\": 0", "\"page\": 9"); }},
        Damage{"AClockOfWords", [](std::string s) { return replaced(s, "\"clock\": ", "\"clock\": \"x\", \"was\": "); }},
        Damage{"AClockPastAnyPlay", [](std::string s) { return replaced(s, "\"clock\": ", "\"clock\": 1e30, \"was\": "); }},
        Damage{"ANameWithAControl", [](std::string s) { return replaced(s, "\"open1\"", "\"op\\u0007en1\""); }},
        Damage{"AnotherLevelsNumber", [](std::string s) { return replaced(s, "\"level\": 3", "\"level\": 0"); }}),
    [](const auto& damage) { return std::string(damage.param.what); });

}  // namespace
}  // namespace lk
