/*
 * Checks the game's text commands: one line in, one reply or none out. The fixture tests drive an
 * Automation object over a Game in this process, on a clock that starts at 0 and moves by wait
 * commands. The script and shot tests start the built program through a shell instead and compare
 * what it wrote to its output.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/automation.h"
#include "app/game.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

// The process id keeps test processes that run side by side off each other's files; within one
// process the same name gives the same path again.
std::string tempPath(const std::string& name) {
    return (fs::temp_directory_path() / ("latchkey-automation-" + std::to_string(::getpid()) + "-" + name)).string();
}

class AutomationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A store left by an earlier run would change what the game starts with, such as the
        // absent selectCnt that PathsIntoTheGame expects.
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
    // Declared after game and so destroyed before it, because it is built from *game.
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
    EXPECT_FALSE(automation->run("\r").has_value());
    EXPECT_FALSE(automation->run("# a comment").has_value());
    EXPECT_FALSE(automation->run("#tap play_btn").has_value());
    // Only a '#' in the first column starts a comment: anything before it makes a command.
    EXPECT_EQ(run("  # x"), "error unknown command #");
    EXPECT_EQ(run("\t#"), "error unknown command #");
}

TEST_F(AutomationTest, RepliesHoldNoControlCharacters) {
    // No case waits first, so the screen is still loading and each expect fails, which makes the
    // error echo its argument.
    const struct {
        std::string line, reply;
    } cases[] = {
        {"expect screen a\rb", "error expected a\\rb, got loading"},
        {"expect screen a\nb", "error expected a\\nb, got loading"},
        {"expect screen a\tb", "error expected a\\tb, got loading"},
        {"expect screen a\x01\x7f\x1b[2Jb", "error expected a\\x01\\x7f\\x1b[2Jb, got loading"},
        {"expect screen a\\rb", "error expected a\\\\rb, got loading"},  // a backslash stays readable
        {"expect screen \xc3\xa9", "error expected \xc3\xa9, got loading"},  // text beyond ASCII as it stands
        {"bo\x02gus", "error unknown command bo\\x02gus"},
    };
    for (const auto& c : cases) {
        const std::string reply = run(c.line);
        EXPECT_EQ(reply, c.reply) << ::testing::PrintToString(c.line);
        // The cast matters where char is signed: the bytes 0xc3 and 0xa9 of the UTF-8 case would
        // be negative there and fail the comparison with 0x20.
        for (char ch : reply) EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f) << ::testing::PrintToString(reply);
    }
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
        // A clock still at 0 shows two things: the line after a bad one is read as usual, and a
        // refused wait such as "wait 1x" moved no time.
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
    // A known property without a value answers none; an unknown one, as on the next line, is an
    // error.
    EXPECT_EQ(run("get play_btn.glow"), "ok none");
    EXPECT_EQ(run("get play_btn.nonsense"), "error no property nonsense of play_btn");
    // The level select opens on the page of doors 3 and 4: door 1 waits off the screen.
    run("tap play_btn");
    EXPECT_EQ(run("tap levl1"), "error levl1 is off the stage");
    EXPECT_EQ(run("get screen"), "ok levelpage");
}

TEST_F(AutomationTest, HiddenPathsLookPastAShownNamesakeAndExpectAllowsTheHundredth) {
    auto addTwin = [&](double x, bool visible) {
        // The root takes ownership of the clip; the raw pointer serves only to set it up.
        Clip* c = game->stage().root().addChild(std::make_unique<Clip>());
        c->setName("twin");
        c->setX(x);
        c->setVisible(visible);
    };
    addTwin(-24.9, false);
    addTwin(7, true);  // on top, shown
    EXPECT_EQ(run("get twin.x"), "ok 7");
    EXPECT_EQ(run("get hidden:twin.x"), "ok -24.9");
    // -24.91 and -24.89 lie 0.01 from -24.9, right on the tolerance, where binary rounding could
    // tip the difference either way; -24.92 is 0.02 off and must fail.
    EXPECT_EQ(run("expect hidden:twin.x -24.91"), "ok");
    EXPECT_EQ(run("expect hidden:twin.x -24.89"), "ok");
    EXPECT_EQ(run("expect hidden:twin.x -24.92").rfind("error expected -24.92", 0), 0u);
}

TEST(AutomationScript, StopsAtTheFirstFailingLineWithStatusOne) {
    std::string store = tempPath("script-store.json"), script = tempPath("fail.lk"), out = tempPath("out.txt");
    {
        std::ofstream s(script);
        // The failing line is the fifth because the comment and the blank line count too. Three
        // replies are expected, since the last wait must not run.
        s << "# comment\n\nwait 10\nexpect time 10\nexpect time 11\nwait 10\n";
    }
    std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + LATCHKEY_BIN + " --script " +
                      script + " --store " + store + " > " + out;
    int status = std::system(cmd.c_str());
    // WEXITSTATUS has a meaning only after a normal exit, so that is checked first.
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

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(AutomationShot, WritesAPngOfTheStage) {
    std::string store = tempPath("shot-store.json"), png = tempPath("stage.png"), out = tempPath("shot.txt");
    // The doubled backslashes leave \n in the shell command, and printf turns it into line ends.
    std::string cmd = std::string("printf 'wait 100\\nshot ") + png + "\\n' | SDL_VIDEODRIVER=offscreen " + LATCHKEY_BIN +
                      " --automate --store " + store + " > " + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(slurp(out), "ok\nok\n");
    std::ifstream in(png, std::ios::binary);
    // A PNG file starts with the byte 0x89 and then the letters PNG, hence the comparison from
    // offset 1. Zeroed first, the buffer fails that comparison after a short read.
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_GT(fs::file_size(png), 1000u);
    fs::remove(store);
    fs::remove(png);
    fs::remove(out);
}

// `shot` and `tree` write regular files only, and a target that is none never stalls the
// program: a pipe with nobody reading it, a device, a folder are errors at once.
TEST(AutomationShot, TargetsThatAreNoRegularFileAreRefusedWithoutWaiting) {
    const std::string store = tempPath("odd-store.json"), fifo = tempPath("fifo"), folder = tempPath("folder"),
                      out = tempPath("odd.txt");
    // mkfifo fails on a path that exists, so a leftover goes first.
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder);
    std::string lines;
    // Two commands for each of four targets make eight lines, in the order in which the expected
    // text is put together below.
    for (const std::string& target : {fifo, std::string("/dev/full"), std::string("/dev/null"), folder})
        for (const char* cmd : {"shot ", "tree "}) lines += cmd + target + "\\n";
    // timeout turns a stall into a failure: after 60 seconds it ends the program and returns a
    // non-zero status.
    std::string cmd = "printf '" + lines + "' | SDL_VIDEODRIVER=offscreen timeout 60 " + LATCHKEY_BIN +
                      " --automate --store " + store + " > " + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "the program stalled or failed";
    const std::string notFile = ": not a regular file\n";
    std::string want;
    for (const std::string& target : {fifo, std::string("/dev/full"), std::string("/dev/null")})
        want += "error cannot write " + target + notFile + "error cannot write " + target + notFile;
    want += "error cannot write " + folder + ": Is a directory\n";
    want += "error cannot write " + folder + ": Is a directory\n";
    EXPECT_EQ(slurp(out), want);
    // The pipe must still be a pipe, not a file put in its place.
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A disk that takes nothing: the writes fail and say so.
    const std::string png = tempPath("full.png"), tree = tempPath("full.txt");
    // The limit holds inside the parentheses only: the replies reach their file through cat.
    cmd = "(trap '' XFSZ; ulimit -f 0; printf 'shot " + png + "\\ntree " + tree + "\\n' | SDL_VIDEODRIVER=offscreen " +
          LATCHKEY_BIN + " --automate --store " + store + ") | cat > " + out;
    // With a file size limit of 0 a write that would grow a file fails, and ignoring XFSZ makes it
    // return an error instead of killing the program. The status tested here is that of cat, the
    // last command of the pipe.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string said = slurp(out);
    EXPECT_EQ(said.rfind("error cannot write " + png, 0), 0u) << said;
    EXPECT_NE(said.find("\nerror cannot write " + tree + ": File too large\n"), std::string::npos) << said;
    for (const auto& p : {store, fifo, folder, out, png, tree}) fs::remove(p);
}

}  // namespace
}  // namespace lk
