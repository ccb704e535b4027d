// The progress store "Doors" and the level select: loading with checks, the record-once rule, the
// only flush, and the carousel.
#include <tuple>

#include "shell_fixture.h"

namespace lk::test {
namespace {

using Progress = ShellTest;

// The file member is the raw text of the store, which need not be valid JSON; the numbers are what
// the shell must hold after loading it. A value that is refused or absent leaves selectCnt at 4
// and a score or time at 0.
struct StoreCase {
    const char* name;
    const char* file;
    double selectCnt;
    long long gameScore1, timeCount2;
};
// Listed by its name, not as a dump of its bytes.
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class StoreLoad : public ShellTest, public ::testing::WithParamInterface<StoreCase> {};

// Values of the wrong kind or out of range count as absent; good neighbours are kept.
TEST_P(StoreLoad, BadValuesFallBackToTheirDefaults) {
    const StoreCase& c = GetParam();
    writeStore(c.file);
    start();
    // The values are checked before the title appears, so they come from loading alone. Reaching
    // playPage afterwards shows that a bad store does not hold up the start.
    EXPECT_EQ(shell().selectCnt, c.selectCnt);
    EXPECT_EQ(shell().gameScore[1], c.gameScore1);
    EXPECT_EQ(shell().timeCount[2], c.timeCount2);
    game().wait(kTitleAt);
    EXPECT_EQ(shell().screen(), "playPage");
}

// Fields are judged one by one: in "fraction" 2.5 and 10.5 are refused while the time of 300 is
// kept. The highest score taken is 5000000, and 5000001 counts as absent. In "truncated" the text
// as a whole cannot be parsed, so even the readable selectCnt of 5 is lost.
INSTANTIATE_TEST_SUITE_P(
    Doors, StoreLoad,
    ::testing::Values(
        StoreCase{"valid", R"({"selectCnt": 5, "gameScore1": 16666, "timeCount2": 300})", 5, 16666, 300},
        StoreCase{"fraction", R"({"selectCnt": 2.5, "gameScore1": 10.5, "timeCount2": 300})", 4, 0, 300},
        StoreCase{"negative", R"({"selectCnt": -1, "gameScore1": 5, "timeCount2": -5})", 4, 5, 0},
        StoreCase{"zeroUnlock", R"({"selectCnt": 0, "gameScore1": 5000000})", 4, 5000000, 0},
        StoreCase{"huge", R"({"selectCnt": 1e12, "gameScore1": 5000001, "timeCount2": 1e10})", 4, 0, 0},
        StoreCase{"bigUnlock", R"({"selectCnt": 1000})", 1000, 0, 0},
        StoreCase{"wrongTypes", R"({"selectCnt": "5", "gameScore1": true, "timeCount2": [1]})", 4, 0, 0},
        StoreCase{"truncated", R"({"selectCnt": 5, "gameScore1": 16)", 4, 0, 0},
        StoreCase{"garbage", "\x01\x02not json", 4, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// The closing brace is missing, so the file cannot be parsed. It must still exist under the name
// the store reports, while the game goes on with the defaults.
TEST_F(Progress, ADamagedStoreIsKeptAside) {
    writeStore("{\"selectCnt\": 5,");
    start();
    EXPECT_FALSE(platform().store.keptAside().empty());
    EXPECT_TRUE(std::filesystem::exists(platform().store.keptAside()));
    EXPECT_EQ(shell().selectCnt, 4);
}

// Doors 1 and 2 are on page 1, doors 3 and 4 on page 2, and door 5 on page 3. An arrow that is
// hidden has an empty label here, which is not compared.
struct PageCase {
    const char* name;
    const char* file;
    int page;
    bool nextShown, prevShown;
    int unlocked;
    const char* nextLabel;  // under each shown arrow, the doors it leads to
    const char* prevLabel;
};
// Listed by its name, not as a dump of its bytes.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class OpeningPage : public ShellTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(OpeningPage, FollowsTheUnlockCount) {
    const PageCase& c = GetParam();
    // An empty text means that no store is written at all, as on a first run, and not that an
    // empty file is.
    if (*c.file) writeStore(c.file);
    toLevelSelect();
    EXPECT_EQ(shell().carouselPage(), c.page);
    EXPECT_EQ(find("comlevel")->y(), -24.9);
    EXPECT_EQ(find("nextlevel")->visible(), c.nextShown);
    EXPECT_EQ(find("prevlevel")->visible(), c.prevShown);
    for (const auto& [label, shown, text] : {std::tuple{"nextlevel_label", c.nextShown, c.nextLabel},
                                             std::tuple{"prevlevel_label", c.prevShown, c.prevLabel}}) {
        EXPECT_EQ(find(label)->visible(), shown) << label;
        if (shown) {
            EXPECT_EQ(find(label)->text(), text) << label;
        }
    }
    for (int n = 1; n <= 5; ++n) {
        Clip* b = find("levl" + std::to_string(n));
        // An open door shows frame 2 and acts as a button; a locked one shows frame 1 and does
        // not.
        EXPECT_EQ(b->currentFrame(), n <= c.unlocked ? 2 : 1) << n;
        EXPECT_EQ(b->buttonMode(), n <= c.unlocked) << n;
    }
}

// The page opened is that of the highest unlocked door: 2 gives page 1, the default 4 gives page
// 2, and 5 gives page 3. A count of 40 still opens just the five doors there are. Note that
// nextlevel leads to the lower page and prevlevel to the higher one.
INSTANTIATE_TEST_SUITE_P(Carousel, OpeningPage,
                         ::testing::Values(PageCase{"fresh", "", 2, true, true, 4, "Doors 1 & 2", "Door 5"},
                                           PageCase{"one", R"({"selectCnt": 1})", 1, false, true, 1, "", "Doors 3 & 4"},
                                           PageCase{"two", R"({"selectCnt": 2})", 1, false, true, 2, "", "Doors 3 & 4"},
                                           PageCase{"five", R"({"selectCnt": 5})", 3, true, false, 5, "Doors 3 & 4", ""},
                                           PageCase{"aboveFive", R"({"selectCnt": 40})", 3, true, false, 5, "Doors 3 & 4", ""}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Progress, LockedLevelButtonDoesNothing) {
    toLevelSelect();
    // A fresh store opens on page 2 with four doors unlocked, so the locked fifth door has to be
    // brought into view before it is pressed.
    tap("prevlevel");
    game().wait(1000);
    tap("levl5");
    EXPECT_EQ(shell().screen(), "levelpage");
}

TEST_F(Progress, ArrowPressDuringTheSlideIsIgnored) {
    toLevelSelect();
    ASSERT_EQ(shell().carouselPage(), 2);
    tap("nextlevel");
    EXPECT_FALSE(find("nextlevel")->visible());  // the arrows are set at once
    game().wait(400);
    // Page 0 means that a slide is under way. The press on prevlevel falls inside it and must not
    // turn the carousel back, so it still comes to rest on page 1.
    EXPECT_EQ(shell().carouselPage(), 0);
    tap("prevlevel");
    game().wait(600);
    EXPECT_EQ(shell().carouselPage(), 1);
    EXPECT_EQ(find("comlevel")->x(), 60);

    // Both arrows are pressed in the middle of a slide from page 1 to page 2. The long wait
    // further down shows that the presses were dropped and not saved up for later.
    tap("prevlevel");
    game().wait(300);
    tap("prevlevel");
    tap("nextlevel");
    game().wait(700);
    EXPECT_EQ(shell().carouselPage(), 2);
    EXPECT_EQ(find("comlevel")->x(), -1000);
    EXPECT_TRUE(find("nextlevel")->visible());
    EXPECT_TRUE(find("prevlevel")->visible());
    game().wait(2000);
    EXPECT_EQ(shell().carouselPage(), 2);

    tap("prevlevel");
    game().wait(1000);
    EXPECT_EQ(shell().carouselPage(), 3);
    // The pages rest at x 60, -1000 and -2000, while y stays the same.
    EXPECT_EQ(find("comlevel")->x(), -2000);
    EXPECT_EQ(find("comlevel")->y(), -24.9);
    EXPECT_FALSE(find("prevlevel")->visible());
    EXPECT_TRUE(find("nextlevel")->visible());
    EXPECT_FALSE(find("prevlevel_label")->visible()) << "a label goes with its arrow";
    EXPECT_EQ(find("nextlevel_label")->text(), "Doors 3 & 4");
}

// Choosing level 1 sets hfj1, yet the level select goes on following the unlock count until Again
// sets selvar. From then on the page of the last chosen level is shown. Choosing level 4 sets hfj2
// and must clear hfj1, or two pages would be remembered at once.
TEST_F(Progress, ChosenLevelsPageIsRememberedOnlyAfterAgain) {
    toLevelSelect();
    chooseLevel(1);
    EXPECT_TRUE(shell().hfj1);
    shell().showScreen("levelpage");
    EXPECT_EQ(shell().carouselPage(), 2);  // before Again: by the unlock count
    shell().showScreen("scorepage");
    tap("Again_btn");
    EXPECT_TRUE(shell().selvar);
    tap("play_btn");
    EXPECT_EQ(shell().carouselPage(), 1);
    EXPECT_FALSE(find("nextlevel")->visible());
    chooseLevel(4);
    EXPECT_TRUE(shell().hfj2);
    EXPECT_FALSE(shell().hfj1);
    shell().showScreen("levelpage");
    EXPECT_EQ(shell().carouselPage(), 2);
}

// The score is 5000000 divided by the seconds taken, rounded down: 300 s give 16666. The tick on
// the door appears as soon as the level select is shown again.
TEST_F(Progress, FirstScoreAndTimeAreRecordedOnce) {
    toLevelSelect();
    EXPECT_FALSE(find("levl2.done_mc")->visible());
    chooseLevel(2);
    game().wait(300'000);
    level()->complete();
    EXPECT_EQ(shell().screen(), "levelpage");
    EXPECT_TRUE(find("levl2.done_mc")->visible()) << "an escaped door carries its tick";
    EXPECT_FALSE(find("levl1.done_mc")->visible());
    EXPECT_EQ(stored("gameScore2"), 16666);
    EXPECT_EQ(stored("timeCount2"), 300);
    EXPECT_EQ(stored("selectCnt"), 4);

    // The second visit carries on from the 300 s held in memory. Its completion must leave the
    // stored pair alone and also put the shell's own score and time back to it, so that what is
    // shown agrees with what is stored.
    chooseLevel(2);
    game().wait(100'000);  // the clock goes on: 400 s, a score of 12500
    EXPECT_EQ(shell().timeCount[2], 400);
    level()->complete();
    EXPECT_EQ(stored("gameScore2"), 16666);
    EXPECT_EQ(stored("timeCount2"), 300);
    EXPECT_EQ(shell().gameScore[2], 16666);
    EXPECT_EQ(shell().timeCount[2], 300);
}

// A completion writes more than its own level: the 50 s spent in level three, held in memory since
// it was left, go into the store along with level one's 7 s and its score of 5000000 / 7 = 714285.
TEST_F(Progress, ACompletionRecordsWhatOtherLevelsHoldInMemory) {
    toLevelSelect();
    chooseLevel(3);
    game().wait(50'000);
    tap("options");
    game().wait(500);
    tap("optionsPanel.levelSelectBtn");
    EXPECT_EQ(stored("timeCount3"), std::nullopt);  // leaving a level writes nothing
    chooseLevel(1);
    game().wait(7'000);
    level()->complete();
    EXPECT_EQ(stored("gameScore1"), 714285);
    EXPECT_EQ(stored("timeCount1"), 7);
    EXPECT_EQ(stored("timeCount3"), 50);
    EXPECT_EQ(stored("gameScore3"), std::nullopt);  // never completed: score 0 is not recorded
}

// Completing level four raises the unlock count to five and flushes it. Completing level five
// leads to the escape page without a flush, so its score and time stay in memory until level two's
// completion writes them.
TEST_F(Progress, LevelFivesValuesWaitForTheNextCompletionOfAnEarlierLevel) {
    toLevelSelect();
    chooseLevel(4);
    game().wait(125'000);
    level()->complete();
    EXPECT_EQ(stored("selectCnt"), 5);
    EXPECT_EQ(shell().carouselPage(), 3);
    chooseLevel(5);
    game().wait(300'000);
    level()->complete();
    EXPECT_EQ(shell().screen(), "escapepage");
    EXPECT_EQ(shell().gameScore[5], 16666);
    EXPECT_EQ(stored("gameScore5"), std::nullopt);
    EXPECT_EQ(stored("timeCount5"), std::nullopt);

    shell().showScreen("levelpage");
    chooseLevel(2);
    game().wait(5000);
    level()->complete();
    EXPECT_EQ(stored("gameScore5"), 16666);
    EXPECT_EQ(stored("timeCount5"), 300);
    EXPECT_EQ(stored("selectCnt"), 5);  // level two leaves the unlock count at five
}

TEST_F(Progress, ASecondRunKeepsWhatTheFirstFlushed) {
    toLevelSelect();
    chooseLevel(4);
    game().wait(125'000);
    level()->complete();
    // The second run has nothing but the store to go by: 125 s and 5000000 / 125 = 40000 must come
    // back from it, as must the fifth door, open on its own page.
    restart();
    EXPECT_EQ(shell().selectCnt, 5);
    EXPECT_EQ(shell().gameScore[4], 40000);
    EXPECT_EQ(shell().timeCount[4], 125);
    game().wait(kTitleAt);
    tap("play_btn");
    EXPECT_EQ(shell().carouselPage(), 3);
    EXPECT_EQ(find("levl5")->currentFrame(), 2);
}

TEST_F(Progress, AgainReloadsScoresAndTimesFromTheStore) {
    toLevelSelect();
    chooseLevel(1);
    game().wait(10'000);
    level()->complete();
    chooseLevel(3);
    game().wait(20'000);  // unfinished: in memory only
    shell().showScreen("scorepage");
    // The overall time adds up finished and unfinished levels alike: 10 s from level one and 20 s
    // from level three.
    EXPECT_EQ(shell().overallTime, 30);
    // Again reads the store over what is in memory, but a value that is absent there must not
    // reset the one held.
    tap("Again_btn");
    EXPECT_EQ(shell().timeCount[1], 10);
    EXPECT_EQ(shell().timeCount[3], 20);  // nothing stored for it: the memory value stays
    EXPECT_EQ(shell().gameScore[1], 500000);
}

}  // namespace
}  // namespace lk::test
