// The file a level is kept in: replaced whole, read back as written, a damaged one set aside
// under a name of its own, and whatever is not a file left alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/state_file.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own, and takes it away afterwards whether or not the test
// passed.
class StateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two test processes running at once out of each other's folder.
        dir_ = fs::path(::testing::TempDir()) / ("latchkey_state_" + std::to_string(::getpid()));
        // Clears what a killed run with the same process id may have left: names() would list it
        // and the exact comparisons would fail.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path() const { return (dir_ / "doors.json.level.json").string(); }
    // Reads past FileStateFile, so a check does not rest on the class under test. A file that
    // cannot be opened gives "".
    static std::string text(const fs::path& p) {
        std::ifstream in(p);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Sorted, since a directory iterator gives no set order. A leftover temporary or set-aside
    // file shows up here as an extra name.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir_;
};

TEST_F(StateFileTest, AWriteReplacesTheWholeTextAndLeavesNothingElseBehind) {
    int changes = 0;
    FileStateFile f(path(), [&] { ++changes; });
    EXPECT_FALSE(f.read());
    // Long first, then short: written over in place without cutting, the file would keep 4995 of
    // the old letters after "short".
    ASSERT_TRUE(f.write(std::string(5000, 'a')));
    ASSERT_TRUE(f.write("short"));
    EXPECT_EQ(f.read(), "short");
    EXPECT_EQ(names(), std::vector<std::string>{"doors.json.level.json"});
    f.remove();
    EXPECT_FALSE(f.read());
    EXPECT_EQ(changes, 3);  // each write and the removal reach lasting storage
}

TEST_F(StateFileTest, AMissingFolderIsMadeOnTheFirstWriteAndIsThePlayersAlone) {
    FileStateFile f((dir_ / "new" / "folder" / "kept.json").string());
    ASSERT_TRUE(f.write("{}"));
    EXPECT_EQ(f.read(), "{}");
    // Both new levels are checked, since giving the mode to the innermost folder alone would leave
    // "new" open to others.
    for (const fs::path& made : {dir_ / "new", dir_ / "new" / "folder"})
        EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
    EXPECT_EQ(fs::status(dir_ / "new" / "folder" / "kept.json").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(StateFileTest, AFileReplacedKeepsThePermissionsItHad) {
    FileStateFile f(path());
    ASSERT_TRUE(f.write("one"));
    // Group read makes this differ from the owner-only mode a new file gets, so a replacement that
    // dropped the old mode would show.
    fs::permissions(path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(f.write("two"));
    EXPECT_EQ(fs::status(path()).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(StateFileTest, BesideAStoreFollowsItsLinkAndShortensANameTooLongForTheFolder) {
    fs::create_directories(dir_ / "real");
    // The link's target is never created, so the link has to be resolved without the file it names
    // existing.
    fs::create_symlink(dir_ / "real" / "Doors.json", dir_ / "Doors.json");
    EXPECT_EQ(FileStateFile::besideStore((dir_ / "Doors.json").string()),
              (dir_ / "real" / "Doors.json.level.json").string());
    EXPECT_EQ(FileStateFile::besideStore((dir_ / "Doors.json").string() + "x"),
              (dir_ / "Doors.jsonx.level.json").string()) << "a plain file's own folder";

    // ".level.json" is 11 characters, so the plain name would be 261 long, over the 255 that
    // common Linux file systems allow.
    const std::string longName(250, 'd');  // fits the folder, but not with ".level.json" after it
    const std::string beside = FileStateFile::besideStore((dir_ / longName).string());
    EXPECT_EQ(fs::path(beside).parent_path(), dir_);
    EXPECT_LT(fs::path(beside).filename().string().size(), 30u) << beside;
    // The two store names differ in their last letter alone, so cutting the name short would give
    // both stores one file.
    EXPECT_NE(FileStateFile::besideStore((dir_ / (longName + "e")).string()), beside) << "two stores, two names";
    // A real write shows that the folder takes the shortened name.
    FileStateFile f(beside);
    EXPECT_TRUE(f.write("{}"));
    EXPECT_EQ(f.read(), "{}");
}

TEST(StateFileNowhere, BesideNoStoreIsNowhereAndKeepsNothing) {
    EXPECT_EQ(FileStateFile::besideStore(""), "");
    FileStateFile f(FileStateFile::besideStore(""));
    EXPECT_FALSE(f.write("{}"));
    EXPECT_FALSE(f.read());
    f.remove();
    // An empty store name with the suffix simply added would be this file in the working
    // directory.
    EXPECT_FALSE(fs::exists(".level.json"));
}

TEST_F(StateFileTest, ADamagedTextIsSetAsideUnderANewNameEachTime) {
    FileStateFile f(path());
    // Setting aside moves the file away, so the second write starts with no file at the path, and
    // its number must still pass over the one taken.
    for (const char* t : {"first", "second"}) {
        ASSERT_TRUE(f.write(t));
        f.setAside();
        EXPECT_FALSE(f.read());
    }
    EXPECT_EQ(text(path() + ".corrupt-1"), "first");
    EXPECT_EQ(text(path() + ".corrupt-2"), "second");
    // Names the latest file set aside, not the first.
    EXPECT_EQ(f.keptAside(), path() + ".corrupt-2");
}

TEST_F(StateFileTest, AFileTooLargeToBeALevelIsSetAsideUnread) {
    // One byte over the limit, the smallest size that must be refused.
    std::ofstream(path()) << std::string(FileStateFile::kMaxBytes + 1, ' ');
    FileStateFile f(path());
    // read() does the setting aside itself here: the test makes no call to setAside().
    EXPECT_FALSE(f.read());
    EXPECT_FALSE(fs::exists(path()));
    EXPECT_TRUE(fs::exists(path() + ".corrupt-1"));
}

TEST_F(StateFileTest, AFolderWhereTheFileGoesIsLeftAlone) {
    fs::create_directories(path());
    FileStateFile f(path());
    EXPECT_FALSE(f.read());
    EXPECT_FALSE(f.write("{}"));
    // A plain rename would move a folder just as readily as a file, so setAside() has to tell them
    // apart.
    f.setAside();
    f.remove();
    EXPECT_TRUE(fs::is_directory(path()));
    // The refused write left no temporary file, and nothing was renamed to a ".corrupt-" name.
    EXPECT_EQ(names(), std::vector<std::string>{"doors.json.level.json"});
}

TEST_F(StateFileTest, ASymbolicLinkWhereTheFileGoesIsNeitherFollowedNorReplaced) {
    const fs::path theirs = dir_ / "theirs.txt";
    std::ofstream(theirs) << "theirs";
    fs::create_symlink(theirs, path());
    FileStateFile f(path());
    EXPECT_FALSE(f.read());
    // Writing through the link would change theirs.txt, and renaming a new file over it would
    // destroy the link; the checks below cover both.
    EXPECT_FALSE(f.write("{}"));
    EXPECT_TRUE(fs::is_symlink(path()));
    EXPECT_EQ(text(theirs), "theirs");
}

TEST_F(StateFileTest, ADeadWritersTemporaryFileGoesAndALiveOnesStays) {
    // Process ids are below 2^22 on Linux: this one runs nowhere.
    const std::string dead = path() + ".tmp-2147483000";
    // The parent process is still running during the test, so its id stands for a live writer.
    const std::string live = path() + ".tmp-" + std::to_string(::getppid());
    const std::string other = path() + ".tmp-notapid";
    for (const auto& p : {dead, live, other}) std::ofstream(p) << "part";
    // The constructor does the clearing, so the three files must be there before it runs. A suffix
    // that is not a number names no process, and that file is kept.
    FileStateFile f(path());
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
}

}  // namespace
}  // namespace lk
