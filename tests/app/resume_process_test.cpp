// The real program killed inside a level: part-way through each level's walkthrough the game
// loses the focus (as a phone sends it to the background) and the process is killed; started
// again on the same store, the door takes the level up (flags, inventory, clock) and the rest of
// the walkthrough completes. Leaving through the options panel instead drops what was kept.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/resume_check.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

// The program under `--automate`, fed one command at a time, each reply read before the next.
struct Program : test::GameProcess {
    explicit Program(const std::string& store) : GameProcess({"--automate", "--store", store, "--seed", "7"}) {}
};

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

struct Cut {
    int level;
    const char* store;    // progress to start from ("" a fresh install)
    const char* section;  // the walkthrough is cut where this section begins
    const char* slot;     // the inventory's first slot
};
void PrintTo(const Cut& c, std::ostream* os) { *os << "level " << c.level; }

class KilledInALevel : public ::testing::TestWithParam<Cut> {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("latchkey_killed_" + std::to_string(GetParam().level) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        lines_ = test::scriptLines("scripts/level" + std::to_string(GetParam().level) + "_walkthrough.lk");
        for (cut_ = 0; cut_ < lines_.size() && lines_[cut_].rfind(GetParam().section, 0) != 0; ++cut_) {
        }
        ASSERT_LT(cut_, lines_.size()) << GetParam().section;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A store as the walkthrough starts from, in a folder of its own.
    std::string freshStore(const std::string& name) {
        const std::string store = (dir_ / name).string();
        if (*GetParam().store) fs::copy_file(std::string(LATCHKEY_TEST_DIR) + "/" + GetParam().store, store);
        return store;
    }
    // The walkthrough up to the cut.
    void playPartWay(Program& p) {
        for (std::size_t i = 0; i < cut_; ++i) {
            const std::string reply = p.run(lines_[i]);
            ASSERT_TRUE(reply.empty() || reply.rfind("ok", 0) == 0) << "line " << i + 1 << ": " << lines_[i] << " -> " << reply;
        }
    }
    std::string slot() const { return GetParam().slot; }
    std::string clock() const { return "shell.timeCount" + std::to_string(GetParam().level); }

    fs::path dir_;
    std::vector<std::string> lines_;
    std::size_t cut_ = 0;
};

TEST_P(KilledInALevel, TheDoorTakesTheLevelUpAndTheRestOfTheWalkthroughCompletes) {
    const std::string store = freshStore("doors.json");
    std::string clockThen, held;
    {
        Program first(store);
        playPartWay(first);
        clockThen = first.get(clock());
        held = first.get(slot());
        ASSERT_NE(held, "0") << "the cut should fall where something is held";
        ASSERT_EQ(first.run("focus out"), "ok");
        first.kill();
    }
    ASSERT_TRUE(fs::exists(store + ".level.json"));

    // Started again: the title, the door, then on from the cut. Adverts are counted per run, so
    // the walkthrough's counts of them are left out.
    Program again(store);
    const std::string route = test::routeToDoor(lines_, GetParam().level);
    for (const auto& line : split(route)) {
        const std::string reply = again.run(line);
        ASSERT_TRUE(reply.empty() || reply.rfind("ok", 0) == 0) << line << " -> " << reply;
    }
    EXPECT_EQ(again.get(slot()), held);
    EXPECT_GE(std::stoll(again.get(clock())), std::stoll(clockThen));
    for (std::size_t i = cut_; i < lines_.size(); ++i) {
        if (lines_[i].rfind("expect ads.", 0) == 0 || lines_[i].rfind("expect rating.", 0) == 0) continue;
        const std::string reply = again.run(lines_[i]);
        ASSERT_TRUE(reply.empty() || reply.rfind("ok", 0) == 0) << "line " << i + 1 << ": " << lines_[i] << " -> " << reply;
    }
    EXPECT_FALSE(fs::exists(store + ".level.json")) << "a completed level is kept no longer";
}

TEST_P(KilledInALevel, LeavingThroughTheOptionsPanelAndEnteringAgainStartsAfresh) {
    const std::string store = freshStore("doors.json");
    {
        Program first(store);
        playPartWay(first);
        ASSERT_EQ(first.run("focus out"), "ok");
        ASSERT_TRUE(fs::exists(store + ".level.json"));
        for (const char* line : {"tap options", "wait 600", "tap optionsPanel.levelSelectBtn", "wait 1100"})
            ASSERT_EQ(first.run(line), "ok") << line;
        EXPECT_FALSE(fs::exists(store + ".level.json"));
        first.kill();
    }
    Program again(store);
    const std::string route = test::routeToDoor(lines_, GetParam().level);
    for (const auto& line : split(route)) {
        const std::string reply = again.run(line);
        ASSERT_TRUE(reply.empty() || reply.rfind("ok", 0) == 0) << line << " -> " << reply;
    }
    // Level one waits on its intro before its first scene.
    if (GetParam().level == 1) {
        ASSERT_EQ(again.run("wait 1000"), "ok");
    }
    EXPECT_EQ(again.get(slot()), "0");
    EXPECT_EQ(again.get("level.gamestart"), "true");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, KilledInALevel,
    ::testing::Values(Cut{1, "", "# 14.", "inventory.pos1.objectId"}, Cut{2, "", "# 8.", "storagedevice.pos1.objectId"},
                      Cut{3, "", "# 9.", "storagedevice.pos1.objectId"}, Cut{4, "", "# 10.", "storagedevice.pos1.objectId"},
                      Cut{5, "scripts/level5_walkthrough.store.json", "# 10.", "storagedevice.pos1.objectId"}),
    [](const auto& cut) { return "Level" + std::to_string(cut.param.level); });

}  // namespace
}  // namespace lk
