// The program as a player's system starts it: a store option that names a folder, the signals
// that end it, odd data-folder environments, and progress written at the very end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_store.h"
#include "support/file_bytes.h"
#include "support/game_process.h"
#include "support/temp_folder.h"
#include "support/walkthrough.h"

namespace lk {
namespace {

namespace fs = std::filesystem;
using test::readBytes;

using test::GameProcess;

// Level one played through, then whether progress waits: the commands and how many replies.
std::pair<std::string, std::size_t> levelOneThenPending() {
    // The count is one reply for each walkthrough command plus one for the closing query, whose
    // answer is therefore the last reply.
    std::string text;
    const std::vector<std::string> commands = test::walkthroughWithoutStoreChecks("level1_walkthrough.lk");
    for (const std::string& c : commands) text += c + "\n";
    text += "get store.pending\n";
    return {text, commands.size() + 1};
}

// Half of level one, then the game sent to the background: the level in play is kept then.
std::pair<std::string, std::size_t> halfOfLevelOneThenAway() {
    std::string text;
    const std::vector<std::string> commands = test::walkthroughWithoutStoreChecks("level1_walkthrough.lk");
    // Integer division: 7 commands would give 3, and with the focus command 4 replies.
    const std::size_t half = commands.size() / 2;
    for (std::size_t i = 0; i < half; ++i) text += commands[i] + "\n";
    text += "focus out\n";
    return {text, half + 1};
}

class CommandLineTest : public test::TempFolderTest {
protected:
    CommandLineTest() : TempFolderTest("lk-cli") {}
    std::string err() const { return readBytes(dir_ + "/stderr"); }
};

TEST_F(CommandLineTest, AStoreOptionThatNamesAFolderIsRefusedAtStart) {
    fs::create_directories(dir_ + "/there");
    // "/there" has no telling ending, so it can be known as a folder only from the disk; the other
    // four end in a slash or a dot name.
    const std::string cases[] = {dir_ + "/saves/", dir_ + "/there", dir_ + "/there/", dir_ + "/saves/.", dir_ + "/there/.."};
    for (const std::string& store : cases) {
        SCOPED_TRACE(store);
        GameProcess game({"--automate", "--store", store}, {}, dir_, dir_ + "/stderr");
        ASSERT_TRUE(game.started());
        // With its input closed, a game that wrongly took the option would run out of commands and
        // end with another status, instead of leaving wait() hanging.
        game.closeInput();
        const int status = game.wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_NE(err().find("--store needs a file name, not a folder"), std::string::npos) << err();
        EXPECT_FALSE(fs::exists(dir_ + "/saves")) << "the folder was made";
    }
}

TEST_F(CommandLineTest, HangUpEndsTheGameAsTerminateAndInterruptDo) {
    // A damaged rating answer in the game's data folder is kept aside once the game is up: the
    // sign that it has started and its handlers are in place.
    const std::string data = dir_ + "/data", ours = data + "/Latchkey/Latchkey/rating.json";
    fs::create_directories(data + "/Latchkey/Latchkey");
    for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        // The file kept aside in the previous round would end the wait below at once, before this
        // round's game had its handlers in place.
        fs::remove(ours + ".corrupt-1");
        std::ofstream(ours) << "{";
        GameProcess game({"--windowed", "--store", dir_ + "/Doors.json"}, {{"XDG_DATA_HOME", data}}, dir_,
                         dir_ + "/stderr");
        ASSERT_TRUE(game.started());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(ours + ".corrupt-1") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(fs::exists(ours + ".corrupt-1")) << "the game did not start: " << err();
        game.signal(sig);
        const int status = game.wait();
        // A process killed by the signal's default action has not exited, so WIFEXITED is what
        // tells a handled signal from an unhandled one; WEXITSTATUS has meaning only after it.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not a clean end: status " << status;
    }
}

TEST_F(CommandLineTest, OddDataFoldersNeverPutTheStoreInTheCurrentFolderOrTheRoot) {
    const std::string home = dir_ + "/home", cwd = dir_ + "/cwd", file = dir_ + "/file";
    fs::create_directories(home);
    fs::create_directories(cwd);
    std::ofstream(file) << "a file";
    using Env = std::map<std::string, std::optional<std::string>>;
    struct Case {
        const char* what;
        Env env;
        std::string store;  // where the store lands; "" for nowhere
    };
    // An empty or relative XDG_DATA_HOME counts as unset, so the store goes under HOME. An
    // absolute one that cannot be used, a file or a path beyond Linux's 4096 bytes, does not fall
    // back to HOME: progress stays in memory.
    const std::string inHome = home + "/.local/share/Latchkey/Latchkey/Doors.json";
    const Case cases[] = {
        {"XDG_DATA_HOME empty", {{"XDG_DATA_HOME", ""}, {"HOME", home}}, inHome},
        {"XDG_DATA_HOME relative", {{"XDG_DATA_HOME", "rel"}, {"HOME", home}}, inHome},
        {"XDG_DATA_HOME a file", {{"XDG_DATA_HOME", file}, {"HOME", home}}, ""},
        {"XDG_DATA_HOME over the path limit", {{"XDG_DATA_HOME", dir_ + "/" + std::string(5000, 'x')}, {"HOME", home}}, ""},
        {"HOME a file, XDG_DATA_HOME unset", {{"XDG_DATA_HOME", std::nullopt}, {"HOME", file}}, ""},
    };
    const auto [commands, count] = levelOneThenPending();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one home, so a store left by an earlier case would pass for this one's,
        // or break the check that none is there.
        fs::remove_all(home + "/.local");
        GameProcess game({"--automate"}, c.env, cwd, dir_ + "/stderr");
        ASSERT_TRUE(game.started());
        game.send(commands);
        game.closeInput();
        const std::vector<std::string> replies = game.replies(count);
        const int status = game.wait();
        ASSERT_EQ(replies.size(), count) << err();
        // The last reply answers the pending query and is checked by case below; the others just
        // have to begin with "ok".
        for (std::size_t i = 0; i + 1 < replies.size(); ++i) ASSERT_EQ(replies[i].rfind("ok", 0), 0u) << i << ": " << replies[i];
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_TRUE(fs::is_empty(cwd)) << "something was written into the current folder";
        // Where the path would land if an empty data folder were simply joined to the rest.
        EXPECT_FALSE(fs::exists("/Latchkey/Latchkey/Doors.json"));
        if (c.store.empty()) {
            EXPECT_EQ(replies.back(), "ok true") << "the escape waits, with nowhere to go";
            EXPECT_NE(err().find("no folder to keep progress in"), std::string::npos) << err();
            EXPECT_FALSE(fs::exists(inHome));
        } else {
            EXPECT_EQ(replies.back(), "ok false");
            // Level one takes 7 s in the walkthrough: 5,000,000 / 7 = 714285.7, fraction dropped.
            EXPECT_EQ(FileStore(c.store).getNumber("gameScore1"), 714285.0);
            struct stat st;
            ASSERT_EQ(::stat((home + "/.local").c_str(), &st), 0);
            // The game made this folder itself, as it was removed above. The mask drops the file
            // type from st_mode and keeps the permission bits: access for the owner alone.
            EXPECT_EQ(st.st_mode & 07777, 0700u);
        }
    }
    // A level left in play is kept beside the store, or nowhere when the store is nowhere.
    const auto [half, halfCount] = halfOfLevelOneThenAway();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", a level left in play");
        fs::remove_all(home + "/.local");
        GameProcess game({"--automate"}, c.env, cwd, dir_ + "/stderr");
        ASSERT_TRUE(game.started());
        game.send(half);
        game.closeInput();
        const std::vector<std::string> replies = game.replies(halfCount);
        game.wait();
        ASSERT_EQ(replies.size(), halfCount) << err();
        EXPECT_TRUE(fs::is_empty(cwd)) << "the level in play was kept in the current folder";
        if (!c.store.empty()) {
            // The suffix goes after the whole store name, giving Doors.json.level.json.
            EXPECT_TRUE(fs::exists(c.store + ".level.json"));
        }
    }
}

TEST_F(CommandLineTest, ProgressLeftWaitingIsWrittenAsTheProgramEnds) {
    // The store's folder is blocked by a file while level one is escaped, and free by the end.
    const std::string blocked = dir_ + "/saves", store = blocked + "/Doors.json";
    // A plain file where the folder should be makes creating the folder fail, whatever rights the
    // tests run with.
    std::ofstream(blocked) << "in the way";
    GameProcess game({"--automate", "--store", store}, {}, dir_, dir_ + "/stderr");
    ASSERT_TRUE(game.started());
    const auto [commands, count] = levelOneThenPending();
    game.send(commands);
    // The input stays open here, unlike in the tests above: the game must still be running with
    // progress waiting when the file is removed, and closing the input is what ends it.
    const std::vector<std::string> replies = game.replies(count);
    ASSERT_EQ(replies.size(), count) << err();
    EXPECT_EQ(replies.back(), "ok true");
    EXPECT_FALSE(fs::exists(store));
    fs::remove(blocked);
    game.closeInput();
    const int status = game.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Read after wait(), when the process has ended and can write no more; a new FileStore sees
    // what is on disk, not the game's memory.
    EXPECT_EQ(FileStore(store).getNumber("gameScore1"), 714285.0) << err();
    EXPECT_EQ(FileStore(store).getNumber("timeCount1"), 7.0);
}

}  // namespace
}  // namespace lk
