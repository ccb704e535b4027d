// The options button is gone from the moment a level's last step starts: the menu can never be
// reached during a finale, so leaving can never drop an escape earned, nor the open panel stop
// the clock and raise the score.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/scripted_game_test.h"
#include "support/walkthrough.h"

namespace lk {
namespace {

struct Finale {
    int level;
    std::string lastStep;  // the command of the walkthrough that starts the finale
    std::string score;     // the score its walkthrough earns
    std::string endScreen;
};

void PrintTo(const Finale& f, std::ostream* os) { *os << "level " << f.level; }

class FinaleOptionsTest : public test::ScriptedGameTest, public ::testing::WithParamInterface<Finale> {
protected:
    std::string script() const { return "level" + std::to_string(GetParam().level) + "_walkthrough"; }
    GameOptions options(const std::string& storePath) override {
        // Level five starts from the progress its walkthrough assumes.
        const std::string seed = std::string(LATCHKEY_TEST_DIR) + "/scripts/" + script() + ".store.json";
        if (std::filesystem::exists(seed)) std::filesystem::copy_file(seed, storePath);
        GameOptions o = ScriptedGameTest::options(storePath);
        o.seed = 7;  // as the walkthroughs are played
        return o;
    }
};

TEST_P(FinaleOptionsTest, TheMenuCannotBeReachedFromTheLastStepToTheEnd) {
    const Finale& f = GetParam();
    const std::string n = std::to_string(f.level);
    const std::vector<std::string> walk = test::walkthroughWithoutStoreChecks(script() + ".lk");
    std::size_t last = walk.size();
    for (std::size_t i = 0; i < walk.size(); ++i)
        if (walk[i] == f.lastStep) last = i;
    ASSERT_LT(last, walk.size()) << "no " << f.lastStep << " in " << script();
    for (std::size_t i = 0; i <= last; ++i) ASSERT_EQ(run(walk[i]).rfind("ok", 0), 0u) << walk[i];

    // The way the escape was lost: open the panel at once, then the menu.
    EXPECT_EQ(run("tap options"), "error no shown clip options");
    // And at every moment after, a press where the button stood opens nothing.
    for (int t = 0; t <= 6000 && get("screen") == "addlevel"; t += 100) {
        SCOPED_TRACE(std::to_string(t) + " ms into the finale");
        ok("tapat 1200 80");
        EXPECT_EQ(get("hidden:stopPanel.visible"), "false") << "the options panel opened";
        ASSERT_EQ(run("tap optionsPanel.menuBtn").rfind("error", 0), 0u);
        ok("wait 100");
    }
    EXPECT_EQ(get("screen"), f.endScreen);
    EXPECT_EQ(get("shell.gameScore" + n), f.score) << "the clock ran through the finale as it should";
    if (f.level < 5) {
        EXPECT_EQ(get("store.gameScore" + n), f.score);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FinaleOptionsTest,
                         ::testing::Values(Finale{1, "tap keyone", "714285", "levelpage"},
                                           Finale{2, "tap hitstobj8", "384615", "levelpage"},
                                           Finale{3, "tap hitstobj11", "227272", "levelpage"},
                                           Finale{4, "tap exitdoor.zs1", "263157", "levelpage"},
                                           Finale{5, "tap place16.zss1", "166666", "escapepage"}),
                         [](const ::testing::TestParamInfo<Finale>& p) { return "level" + std::to_string(p.param.level); });

}  // namespace
}  // namespace lk
