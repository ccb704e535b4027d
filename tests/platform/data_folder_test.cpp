// Where the game keeps its files: the base-directory rules, and no folder at all rather than the
// current one or the root.
#include "platform/data_folder.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

// Fixture that lays out three base folders and one plain file under dir_, so each test can point a
// source at a folder that exists, one that doesn't, or something that is no folder.
class DataFolderTest : public test::TempFolderTest {
protected:
    DataFolderTest() : TempFolderTest("lk-data") {}
    void SetUp() override {
        TempFolderTest::SetUp();
        fs::create_directories(dir_ + "/xdg");
        fs::create_directories(dir_ + "/home");
        fs::create_directories(dir_ + "/pw");
        // A path that exists but can't hold a folder; two cases below use it as a base.
        std::ofstream(dir_ + "/file") << "not a folder";
    }
};

// The rows go down the sources in order: XDG_DATA_HOME, HOME, then the password database. An empty
// or relative value, or "/" for the first source, passes the choice on. An absolute one that turns
// out unusable ends it: with XDG_DATA_HOME set to dir_/file the answer is none, although home
// would have worked.
TEST_F(DataFolderTest, TheBaseDirectoryRulesPickTheFolder) {
    const std::string xdg = dir_ + "/xdg", home = dir_ + "/home", pw = dir_ + "/pw";
    // Absolute, so it isn't skipped as a relative value would be; it fails on length alone.
    const std::string tooLong = dir_ + "/" + std::string(PATH_MAX, 'x');
    using O = std::optional<std::string>;
    struct Case {
        const char* what;
        UserFolders from;
        std::string want;  // the game's folder; "" for none
    };
    const Case cases[] = {
        {"XDG_DATA_HOME first", {xdg, home, pw}, xdg + "/Latchkey/Latchkey/"},
        {"a trailing slash is the same folder", {xdg + "/", home, pw}, xdg + "/Latchkey/Latchkey/"},
        {"unset: HOME", {O{}, home, pw}, home + "/.local/share/Latchkey/Latchkey/"},
        {"empty counts as unset", {"", home, pw}, home + "/.local/share/Latchkey/Latchkey/"},
        {"relative counts as unset", {"data", home, pw}, home + "/.local/share/Latchkey/Latchkey/"},
        {"the root counts as unset", {"/", home, pw}, home + "/.local/share/Latchkey/Latchkey/"},
        {"HOME unset: the password database", {O{}, O{}, pw}, pw + "/.local/share/Latchkey/Latchkey/"},
        {"HOME empty: the password database", {"", "", pw}, pw + "/.local/share/Latchkey/Latchkey/"},
        {"HOME relative: the password database", {O{}, "home", pw}, pw + "/.local/share/Latchkey/Latchkey/"},
        {"no home anywhere", {"", O{}, O{}}, ""},
        {"a relative home in the password database", {O{}, O{}, "pw"}, ""},
        {"XDG_DATA_HOME is a file", {dir_ + "/file", home, pw}, ""},
        {"the home is a file", {O{}, dir_ + "/file", pw}, ""},
        {"over the path limit", {tooLong, home, pw}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const std::string got = gameDataFolder(c.from, why);
        EXPECT_EQ(got, c.want);
        // No folder must come with a reason in why, and there is then no path to check on disk.
        if (c.want.empty()) {
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_TRUE(fs::is_directory(got));
    }
    // Nothing but the folders asked for was made: not in the current folder, not at the root.
    EXPECT_FALSE(fs::exists("Latchkey"));
    EXPECT_FALSE(fs::exists("/Latchkey"));
    EXPECT_FALSE(fs::exists(dir_ + "/Latchkey"));
}

// The base is passed as HOME and doesn't exist yet, so five nested folders have to be made, from
// the base down to the game's own.
TEST_F(DataFolderTest, FoldersItMakesAreTheUsersAloneWhateverTheUmask) {
    for (mode_t mask : {mode_t(0), mode_t(022), mode_t(0777)}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        // The name holds the mask in decimal, so 022 gives u18 and 0777 gives u511, and no two
        // rounds share a folder.
        const std::string base = dir_ + "/u" + std::to_string(mask);
        // The umask belongs to the whole process, so it is changed in a child; the text the child
        // returns is the failure, and "" means it passed.
        const std::string said = test::inChild([&]() -> std::string {
            ::umask(mask);
            std::string why;
            if (gameDataFolder(UserFolders{std::nullopt, base, std::nullopt}, why).empty()) return why;
            for (const std::string& f : {base, base + "/.local", base + "/.local/share", base + "/.local/share/Latchkey",
                                         base + "/.local/share/Latchkey/Latchkey"}) {
                struct stat st;
                // A umask of 0777 strips each permission bit from a plain mkdir, so 0700 can't
                // come from the mode argument alone.
                if (::stat(f.c_str(), &st) != 0 || (st.st_mode & 07777) != 0700) return f + " is not 0700";
            }
            return "";
        });
        EXPECT_EQ(said, "");
    }
    // A folder that is there already keeps its mode.
    fs::permissions(dir_ + "/xdg", fs::perms(0755));
    std::string why;
    ASSERT_FALSE(gameDataFolder(UserFolders{dir_ + "/xdg", std::nullopt, std::nullopt}, why).empty()) << why;
    EXPECT_EQ(fs::status(dir_ + "/xdg").permissions() & fs::perms::mask, fs::perms(0755));
}

}  // namespace
}  // namespace lk
