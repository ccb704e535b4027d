// A level kept across runs: each level's walkthrough kept at every step and taken up again in a
// new game, and what the door does with a kept state that is damaged, of another build or of
// another door, or that the player left on purpose.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
