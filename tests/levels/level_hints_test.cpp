// Every level's hints: the table held to the level and to its walkthrough, and the card as the
// player meets it from the options panel's walkthrough button at the start, halfway and near
// the end of each level.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "assets/layout_loader.h"
#include "app/game.h"
#include "runtime/stage.h"
#include "shell/hint_card.h"
#include "support/game_fonts.h"
#include "support/hint_check.h"

namespace lk {
namespace {

struct LevelCase {
    int level;
    const char* script;  // under tests/
    const char* store;   // progress the walkthrough starts from, or null for a fresh install
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level" << c.level; }

const LevelCase kLevels[] = {
    {1, "scripts/level1_walkthrough.lk", nullptr},
    {2, "scripts/level2_walkthrough.lk", nullptr},
    {3, "scripts/level3_walkthrough.lk", nullptr},
    {4, "scripts/level4_walkthrough.lk", nullptr},
    {5, "scripts/level5_walkthrough.lk", "scripts/level5_walkthrough.store.json"},
};

class HintsOf : public test::HintCheck {
protected:
    virtual const LevelCase& level() const = 0;
    GameOptions options(const std::string& storePath) override {
        if (level().store)
            std::filesystem::copy_file(std::string(LATCHKEY_TEST_DIR) + "/" + level().store, storePath,
                                       std::filesystem::copy_options::overwrite_existing);
        GameOptions o = HintCheck::options(storePath);
        o.seed = 7;  // the walkthroughs' deals are those of seed 7
        return o;
    }
    // The commands of the walkthrough, comments and blank lines left out.
    std::vector<std::string> commands() const {
        std::ifstream in(std::string(LATCHKEY_TEST_DIR) + "/" + level().script);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#' && line.find_first_not_of(" \t\r") != std::string::npos) out.push_back(line);
        return out;
    }
};

class LevelHints : public HintsOf, public ::testing::WithParamInterface<LevelCase> {
protected:
    const LevelCase& level() const override { return GetParam(); }
};

TEST_P(LevelHints, TheTableHoldsToTheLevelsFlagsAndTheCard) {
    ok("wait 4500\ntap play_btn\nwait 1100");
    game().shell().levelSelected(GetParam().level);
    game().wait(20);
    ASSERT_NE(hinted(), nullptr);
    EXPECT_FALSE(hinted()->hints().empty());
    EXPECT_EQ(test::hintTableFaults(*hinted()), std::vector<std::string>{});
}

TEST_P(LevelHints, TheWalkthroughMeetsEveryStepInTheOrderTheTableAllows) {
    playChecking(GetParam().script);
    EXPECT_EQ(faults, std::vector<std::string>{});
    EXPECT_GT(picks.size(), hinted() ? 0u : 5u) << "the card moves on as the steps are done";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelHints, ::testing::ValuesIn(kLevels),
                         [](const auto& p) { return "level" + std::to_string(p.param.level); });

// Where in the walkthrough the card is opened.
struct CardCase {
    LevelCase level;
    double share;  // of the walkthrough's commands played first
};
void PrintTo(const CardCase& c, std::ostream* os) { *os << "level" << c.level.level << " at " << c.share; }

class HintCardIn : public HintsOf, public ::testing::WithParamInterface<CardCase> {
protected:
    const LevelCase& level() const override { return GetParam().level; }

    // The share of the running level's steps done.
    double stepsDone() const {
        const HintedLevel* l = hinted();
        if (!l || l->hints().empty()) return 0;
        int done = 0;
        for (const HintStep& st : l->hints()) done += levelFlagHolds(*game_->shell().bgClip(), st.done);
        return double(done) / double(l->hints().size());
    }
    // Whether the options button takes a press now: a level runs and no panel holds it.
    bool optionsFree() {
        Mainclass& shell = game().shell();
        return shell.bgClip() && hinted() && shell.options() && shell.options()->shown() && shell.ophide() &&
               !shell.ophide()->visible() && get("scene") != "intro";
    }
};

TEST_P(HintCardIn, OpensFromTheWalkthroughButtonWithThreeTextsForAStepNotYetDone) {
    // Played on until that share of the level's steps is done and the options button takes a
    // press (no item panel open, the level running).
    const std::vector<std::string> lines = commands();
    std::size_t n = 0;
    for (; n < lines.size() && !(optionsFree() && stepsDone() >= GetParam().share); ++n) ok(lines[n]);
    ASSERT_TRUE(optionsFree()) << "the walkthrough never let the options open with " << GetParam().share
                               << " of the steps done";
    const int lev = GetParam().level.level;
    const std::string clock = "shell.timeCount" + std::to_string(lev);

    const HintStep* expected = nextHintOf(game().shell().bgClip());
    ASSERT_NE(expected, nullptr);
    ok("tap options\nwait 500");
    EXPECT_EQ(get("hints.visible"), "false");
    ok("tap walk_mc");
    EXPECT_EQ(run("get browser"), "ok") << "a placeholder address is never opened";
    EXPECT_EQ(get("hints.visible"), "true");
    const std::string goal = get("hints.goal");
    EXPECT_EQ(goal, expected->done);
    EXPECT_EQ(get("level." + goal), "false") << "the card points at a step not yet done";
    for (const auto& need : expected->needs) EXPECT_EQ(get("level." + need), "true") << goal << " needs " << need;

    std::vector<std::string> texts;
    for (int tier = 1; tier <= 3; ++tier) {
        if (tier > 1) {
            const std::string heard = get("audio.effects");
            ok("tap hint_more");
            EXPECT_NE(get("audio.effects"), heard) << "More answers with a sound";
        }
        EXPECT_EQ(get("hints.tier"), std::to_string(tier));
        texts.push_back(get("hints.text"));
        EXPECT_FALSE(texts.back().empty());
    }
    EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), 3u) << "three different texts";
    EXPECT_EQ(texts, (std::vector<std::string>{expected->where, expected->what, expected->answer}));
    EXPECT_EQ(get("hints.goal"), goal) << "More reveals more of the same step";
    EXPECT_NE(run("tap hint_more").rfind("ok", 0), 0u) << "nothing more to reveal after the answer";

    const std::string t = get(clock);
    ok("wait 3000");
    EXPECT_EQ(get(clock), t) << "the clock stays paused under the card";
    ok("tap hint_close");
    EXPECT_EQ(get("audio.last"), "panel_close");
    EXPECT_EQ(get("hints.visible"), "false");
    EXPECT_EQ(get("optionsPanel.y"), "328") << "the options panel stays open";
    EXPECT_EQ(get("stopPanel.visible"), "true");
    ok("wait 3000");
    EXPECT_EQ(get(clock), t);
    // Opened again, it starts over at the first tier; closing the panel goes on with the clock.
    ok("tap walk_mc");
    EXPECT_EQ(get("hints.tier"), "1");
    ok("tap hint_close\ntap closeOp\nwait 2000");
    EXPECT_NE(get(clock), t);
}

std::vector<CardCase> cardCases() {
    std::vector<CardCase> out;
    for (const LevelCase& l : kLevels)
        for (double share : {0.0, 0.5, 0.85}) out.push_back({l, share});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Moments, HintCardIn, ::testing::ValuesIn(cardCases()), [](const auto& p) {
    return "level" + std::to_string(p.param.level.level) + "_at_" + std::to_string(static_cast<int>(p.param.share * 100));
});

// Every text of every level's table, broken as the card breaks it, fits the card's text box with
// a margin each side, measured in the game's own font at the card's size (one stage unit is a
// pixel of the 1280 x 810 stage; the stage scales uniformly).
TEST(HintTexts, FitTheCardsTextBoxInTheGamesFont) {
    constexpr double kBoxWidth = 680, kBoxHeight = 250, kMargin = 20;
    constexpr int kSize = 32;
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont(test::gameFontPath(false).c_str(), kSize);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    Game game(GameOptions{});
    int texts = 0;
    for (const auto& entry : game.levels().entries()) {
        std::unique_ptr<Clip> level = game.stage().create(entry.className);
        const auto* hinted = dynamic_cast<const HintedLevel*>(level.get());
        ASSERT_NE(hinted, nullptr) << entry.className;
        for (const HintStep& step : hinted->hints())
            for (const std::string& text : {step.where, step.what, step.answer}) {
                ++texts;
                std::istringstream lines(HintCard::wrap(text, HintCard::kLineLength));
                int count = 0;
                for (std::string line; std::getline(lines, line); ++count) {
                    int w = 0, h = 0;
                    ASSERT_EQ(TTF_SizeUTF8(font, line.c_str(), &w, &h), 0);
                    EXPECT_LE(w, kBoxWidth - 2 * kMargin) << entry.className << ": " << line;
                }
                EXPECT_LE(TTF_FontHeight(font) + (count - 1) * TTF_FontLineSkip(font), kBoxHeight - 2 * kMargin)
                    << entry.className << ": " << text;
            }
    }
    EXPECT_GT(texts, 5 * 3 * 20) << "every level has its table";
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace
}  // namespace lk
