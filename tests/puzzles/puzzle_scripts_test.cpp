// Plays the automation scripts tests/scripts/puzzles_*.lk on the puzzle fixture level, as the
// script runner would (seed 7), stopping at the first error with its line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/automation.h"
#include "app/game.h"
#include "puzzles/puzzle_fixture.h"

namespace lk::test {
namespace {

namespace fs = std::filesystem;

// Returns names without the extension, which serve both as test parameters and as test names. They
// are sorted because a directory iterator gives no fixed order.
std::vector<std::string> scripts() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(LATCHKEY_TEST_DIR "/scripts")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("puzzles_", 0) == 0 && e.path().extension() == ".lk") out.push_back(e.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class PuzzleScript : public ::testing::TestWithParam<std::string> {};

TEST_P(PuzzleScript, PlaysToTheEnd) {
    // The process id and script name keep runs side by side from sharing a store. Whatever is left
    // under that name is removed first, so the game does not start from old progress.
    const fs::path dir = fs::path(::testing::TempDir()) / ("latchkey_" + std::to_string(::getpid()) + "_" + GetParam());
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // The inner block ends the game before the directory with its store is removed.
        Game game(puzzleFixtureOptions((dir / "doors.json").string(), 7));
        Automation automation(game, [](const std::string&) { return std::string(); });
        std::ifstream in(std::string(LATCHKEY_TEST_DIR "/scripts/") + GetParam() + ".lk");
        ASSERT_TRUE(in);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            auto reply = automation.run(line);
            // A line without a reply passes, and a reply must begin with "ok". The first failure
            // stops the script, since later lines build on the state of earlier ones.
            ASSERT_TRUE(!reply || reply->rfind("ok", 0) == 0) << GetParam() << " line " << n << ": " << line << ": " << *reply;
        }
    }
    fs::remove_all(dir);
}

// The directory is read when the tests are registered at run time, so a new script needs no entry
// here.
INSTANTIATE_TEST_SUITE_P(Scripts, PuzzleScript, ::testing::ValuesIn(scripts()),
                         [](const auto& p) { return p.param; });

}  // namespace
}  // namespace lk::test
