// The options panel of the level screen: pausing the clock, sound, walkthrough, leaving.
#include "shell_fixture.h"

namespace lk::test {
namespace {

class Options : public ShellTest {
protected:
    void openPanel() {
        tap("options");
        game().wait(500);
    }
    Clip* panel() { return find("optionsPanel"); }
};

TEST_F(Options, EachOpeningPausesTheClockAndAsksForAnAdvert) {
    toLevelSelect();
    chooseLevel(2);
    for (int round = 1; round <= 3; ++round) {
        game().wait(10'000);
        const long long t = shell().timeCount[2];
        const TimerId before = shell().tId[2];
        openPanel();
        EXPECT_EQ(panel()->x(), 560);
        EXPECT_EQ(panel()->y(), 328);
        EXPECT_TRUE(find("stopPanel")->shown());
        EXPECT_EQ(platform().interstitial.requests(), round);
        EXPECT_EQ(platform().interstitial.shows(), round);  // shown once loaded
        game().wait(5000);
        EXPECT_EQ(shell().timeCount[2], t);
        tap("closeOp");
        EXPECT_FALSE(find("stopPanel")->visible());
        EXPECT_NE(shell().tId[2], before);
        game().wait(500);
        EXPECT_EQ(panel()->y(), -540.15);
        game().wait(2000);
        EXPECT_EQ(shell().timeCount[2], t + 2);
    }
}

TEST_F(Options, ALevelThatEndsWhileThePanelIsOpenLeavesNoClockAndNoBlockerBehind) {
    toLevelSelect();
    chooseLevel(2);
    game().wait(10'000);
    openPanel();
    shell().scoreFunc(2);  // the level's finale scores it while the panel is open
    tap("closeOp");
    EXPECT_FALSE(shell().clockRunning(2)) << "a finished level's clock is not started again";
    const long long t = shell().timeCount[2];
    game().wait(5000);
    EXPECT_EQ(shell().timeCount[2], t);

    openPanel();
    shell().showScreen("levelpage");  // the completion chain ends on the level select
    EXPECT_FALSE(find("stopPanel")->visible());
    showPageOf(1);
    tap("levl1");
    EXPECT_EQ(shell().screen(), "addlevel") << "the level buttons take presses again";
}

TEST_F(Options, TheBlockerKeepsPressesOffTheLevelScreen) {
    toLevelSelect();
    chooseLevel(2);
    openPanel();
    Clip* options = find("options");
    EXPECT_EQ(game().stage().hitTest(options->stageBounds().centre()), find("stopPanel"));
    EXPECT_EQ(game().stage().hitTest({100, 700}), find("stopPanel"));
}

TEST_F(Options, MutedStaysMutedThroughTheMenuAndANewLevel) {
    toLevelSelect();
    chooseLevel(2);
    openPanel();
    tap("sound");
    EXPECT_EQ(find("sound")->currentFrame(), 2);
    EXPECT_EQ(platform().sound.musicPlaying(), 0);
    tap("menuBtn");
    ASSERT_EQ(shell().screen(), "playPage");
    EXPECT_EQ(platform().sound.musicPlaying(), 0);
    tap("play_btn");
    chooseLevel(1);
    EXPECT_EQ(platform().sound.musicPlaying(), 0);
    openPanel();
    EXPECT_EQ(find("sound")->currentFrame(), 2);
}

TEST_F(Options, UnmutingRestartsTheMusicFromItsBeginning) {
    toLevelSelect();
    chooseLevel(2);
    openPanel();
    tap("sound");
    const int plays = platform().sound.playCount();
    tap("sound");
    EXPECT_FALSE(shell().pauseSoundVar);
    EXPECT_FALSE(shell().soundVar);
    EXPECT_EQ(find("sound")->currentFrame(), 1);
    EXPECT_EQ(platform().sound.musicPlaying(), 1);
    EXPECT_EQ(platform().sound.playCount(), plays + 1);
}

TEST_F(Options, WalkthroughOpensTheRunningLevelsAddressAndThePanelStays) {
    toLevelSelect();
    chooseLevel(3);
    openPanel();
    tap("walk_mc");
    EXPECT_EQ(platform().browser.lastOpened(), shell().settings().walkthrough[3]);
    EXPECT_EQ(panel()->y(), 328);
    EXPECT_EQ(shell().screen(), "addlevel");
}

struct LeaveCase {
    const char* button;
    const char* screen;
};
// Listed by its name, not as a dump of its bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.button; }

class LeaveThroughOptions : public Options, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveThroughOptions, LeavesTheClockStoppedAndThePanelClosedOnTheNextEntry) {
    toLevelSelect();
    chooseLevel(2);
    openPanel();
    const long long t = shell().timeCount[2];
    tap(GetParam().button);
    EXPECT_EQ(shell().screen(), GetParam().screen);
    EXPECT_FALSE(find("stopPanel")->visible());
    EXPECT_EQ(platform().sound.musicPlaying(), 1);
    game().wait(5000);
    EXPECT_EQ(shell().timeCount[2], t);
    shell().showScreen("addlevel");
    EXPECT_EQ(panel()->y(), -540.15);
    EXPECT_FALSE(find("stopPanel")->visible());
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeaveThroughOptions,
                         ::testing::Values(LeaveCase{"levelSelectBtn", "levelpage"}, LeaveCase{"menuBtn", "playPage"}),
                         [](const auto& p) { return std::string(p.param.button); });

TEST_F(Options, MenuStopsTheSoundBeforeTheTitleStartsItAgain) {
    toLevelSelect();
    chooseLevel(2);
    openPanel();
    const int plays = platform().sound.playCount();
    tap("menuBtn");
    EXPECT_EQ(platform().sound.playCount(), plays + 1);
    EXPECT_EQ(platform().sound.musicPlaying(), 1);
}

}  // namespace
}  // namespace lk::test
