// The desktop game touches its own files only: those in its data folder and the store it is told.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/runner.h"
#include "support/file_bytes.h"

namespace lk {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::writeBytes;

class DesktopFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "lk-desktop-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        fs::create_directories(dir_ + "/user");
        fs::create_directories(dir_ + "/data/Latchkey/Latchkey");
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string dir_;
};

TEST_F(DesktopFilesTest, TheRatingAnswerLivesInTheDataFolderWhateverTheStore) {
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", (dir_ + "/data").c_str(), 1);
    const std::string folder = dir_ + "/data/Latchkey/Latchkey/";
    EXPECT_EQ(ratingAnswerPath(), folder + "rating.json");
    EXPECT_EQ(defaultStorePath(), folder + "Doors.json");
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

// The whole program: started on a store in the user's own folder, it leaves that folder's other
// files as they are.
TEST_F(DesktopFilesTest, StartingOnAStoreElsewhereLeavesTheFilesBesideItAlone) {
    const std::string user = dir_ + "/user";
    writeBytes(user + "/rating.json", "the user's own, not JSON");
    writeBytes(user + "/rating.json.tmp-42", "also the user's");
    // A damaged answer in the game's folder is kept aside at start: the sign that the rating
    // store was opened, and where.
    const std::string ours = dir_ + "/data/Latchkey/Latchkey/rating.json";
    writeBytes(ours, "{");

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("XDG_DATA_HOME", (dir_ + "/data").c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A window loads the system's GL driver, whose leaks are not ours (see scripts/test.sh).
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        const std::string store = user + "/Doors.json";
        ::execl(LATCHKEY_BIN, LATCHKEY_BIN, "--windowed", "--store", store.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(ours + ".corrupt-1") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool opened = fs::exists(ours + ".corrupt-1");
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(opened) << "the game never opened its rating answer";
    EXPECT_EQ(readBytes(user + "/rating.json"), "the user's own, not JSON");
    EXPECT_EQ(readBytes(user + "/rating.json.tmp-42"), "also the user's");
    EXPECT_FALSE(fs::exists(user + "/rating.json.corrupt-1"));
}

}  // namespace
}  // namespace lk
