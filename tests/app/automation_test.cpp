#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/automation.h"
#include "app/game.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

std::string tempPath(const std::string& name) {
    return (fs::temp_directory_path() / ("latchkey-automation-" + std::to_string(::getpid()) + "-" + name)).string();
}

class AutomationTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove(store);
        GameOptions o;
        o.storePath = store;
        game = std::make_unique<Game>(o);
        automation = std::make_unique<Automation>(*game, [](const std::string&) { return std::string(); });
    }
    void TearDown() override { fs::remove(store); }
    std::string run(const std::string& line) { return automation->run(line).value_or("<none>"); }

    std::string store = tempPath("store.json");
    std::unique_ptr<Game> game;
    std::unique_ptr<Automation> automation;
};

TEST_F(AutomationTest, ClockStartsAtZeroAndMovesOnlyByWait) {
    EXPECT_EQ(run("get time"), "ok 0");
    EXPECT_EQ(run("wait 40"), "ok");
    EXPECT_EQ(run("get time"), "ok 40");
    EXPECT_EQ(run("expect time 40"), "ok");
    EXPECT_EQ(run("expect time 41"), "error expected 41, got 40");
    EXPECT_EQ(run("expect time 40.005"), "ok") << "numbers within 0.01";
}

TEST_F(AutomationTest, BlankLinesAndCommentsGetNoReply) {
    EXPECT_FALSE(automation->run("").has_value());
    EXPECT_FALSE(automation->run("   ").has_value());
    EXPECT_FALSE(automation->run("# a comment").has_value());
}

TEST_F(AutomationTest, MalformedCommandsAreErrorsAndTheNextCommandStillWorks) {
    const char* bad[] = {"bogus",        "wait",          "wait -5",          "wait 1x",     "wait 99999999999999999999",
                         "tap",          "tap nothing_here", "tapat 1",       "tapat a b",   "drag one",
                         "key",          "key home",      "focus sideways",   "get",         "get nowhere",
                         "get shell.nope", "get level.th1", "expect time",     "get a.",      "get .x",
                         "get @.x",      "get x..y",      "shot",             "rate now",    "ad show",
                         "move @NoSuchClass", "get hidden:nothing.x", "tapat -1 10", "tapat 1281 10",
                         "moveat 10 811"};
    for (const char* line : bad) {
        std::string reply = run(line);
        EXPECT_EQ(reply.rfind("error ", 0), 0u) << line << " -> " << reply;
        EXPECT_EQ(run("get time"), "ok 0") << "after " << line;
    }
    EXPECT_EQ(run("tap nothing_here"), "error no shown clip nothing_here");
}

TEST_F(AutomationTest, PathsIntoTheGame) {
    run("wait 6000");
    EXPECT_EQ(run("get screen"), "ok playPage");
    EXPECT_EQ(run("get scene"), "ok none");
    EXPECT_EQ(run("get app"), "ok running");
    EXPECT_EQ(run("get store.selectCnt"), "ok absent");
    EXPECT_EQ(run("get shell.lev"), "ok 2");
    EXPECT_EQ(run("get browser"), "ok") << "nothing opened yet";
    EXPECT_EQ(run("get play_btn.visible"), "ok true");
    EXPECT_EQ(run("get play_btn.shown"), "ok true");
    EXPECT_EQ(run("get @Mainclass.label"), "ok playPage");
    EXPECT_EQ(run("get play_btn.glow"), "ok none");
    EXPECT_EQ(run("get play_btn.nonsense"), "error no property nonsense of play_btn");
    // The level select opens on the page of doors 3 and 4: door 1 waits off the screen.
    run("tap play_btn");
    EXPECT_EQ(run("tap levl1"), "error levl1 is off the stage");
    EXPECT_EQ(run("get screen"), "ok levelpage");
}

TEST_F(AutomationTest, HiddenPathsLookPastAShownNamesakeAndExpectAllowsTheHundredth) {
    auto addTwin = [&](double x, bool visible) {
        Clip* c = game->stage().root().addChild(std::make_unique<Clip>());
        c->setName("twin");
        c->setX(x);
        c->setVisible(visible);
    };
    addTwin(-24.9, false);
    addTwin(7, true);  // on top, shown
    EXPECT_EQ(run("get twin.x"), "ok 7");
    EXPECT_EQ(run("get hidden:twin.x"), "ok -24.9");
    EXPECT_EQ(run("expect hidden:twin.x -24.91"), "ok");
    EXPECT_EQ(run("expect hidden:twin.x -24.89"), "ok");
    EXPECT_EQ(run("expect hidden:twin.x -24.92").rfind("error expected -24.92", 0), 0u);
}

TEST(AutomationScript, StopsAtTheFirstFailingLineWithStatusOne) {
    std::string store = tempPath("script-store.json"), script = tempPath("fail.lk"), out = tempPath("out.txt");
    {
        std::ofstream s(script);
        s << "# comment\n\nwait 10\nexpect time 10\nexpect time 11\nwait 10\n";
    }
    std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + LATCHKEY_BIN + " --script " +
                      script + " --store " + store + " > " + out;
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(out);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all, "ok\nok\nerror expected 11, got 10\nFAIL line 5: expected 11, got 10\n");

    // A folder is no script: it must not pass as an empty one.
    cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + LATCHKEY_BIN + " --script " +
          fs::temp_directory_path().string() + " --store " + store + " > " + out;
    status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream again(out);
    std::string said((std::istreambuf_iterator<char>(again)), {});
    EXPECT_EQ(said.rfind("FAIL line 0: cannot read", 0), 0u) << said;
    fs::remove(store);
    fs::remove(script);
    fs::remove(out);
}

TEST(AutomationShot, WritesAPngOfTheStage) {
    std::string store = tempPath("shot-store.json"), png = tempPath("stage.png"), out = tempPath("shot.txt");
    std::string cmd = std::string("printf 'wait 100\\nshot ") + png +
                      "\\nshot /dev/full\\ntree /dev/full\\n' | SDL_VIDEODRIVER=offscreen " + LATCHKEY_BIN +
                      " --automate --store " + store + " > " + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream replies(out);
    std::string r((std::istreambuf_iterator<char>(replies)), {});
    // A full disk is a failed write, not a saved file.
    EXPECT_EQ(r.rfind("ok\nok\nerror cannot write /dev/full", 0), 0u) << r;
    EXPECT_EQ(r.substr(r.rfind("error")), "error cannot write /dev/full\n") << r;
    std::ifstream in(png, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_GT(fs::file_size(png), 1000u);
    fs::remove(store);
    fs::remove(png);
    fs::remove(out);
}

}  // namespace
}  // namespace lk
