// Start-up and screen flow of the shell: loading, title and music, the level screen, the quit
// dialog and focus changes.
#include "shell/preloader.h"
#include "shell_fixture.h"

namespace lk::test {
namespace {

using Screens = ShellTest;

// Frames are counted on the game's own clock, so each wait maps to an exact count: 500 ms at 60 a
// second is 30 frames and 1650 ms is 99. The last two waits bracket the change of screen: at 2650
// ms the hold still has some 16 ms to run, and at 2750 ms it is over.
TEST_F(Screens, LoadingLastsAHundredFramesAndASecondEvenWhenAllIsLoaded) {
    start();
    auto* preloader = dynamic_cast<PreloaderClass*>(find("preloader"));
    ASSERT_NE(preloader, nullptr);
    game().wait(500);  // 30 frames at the loading screen's 60 a second
    EXPECT_EQ(preloader->counter(), 30);
    EXPECT_EQ(find("preloader.percent_txt")->text(), "30 %");
    game().wait(1150);  // 1650 ms: frame 99
    EXPECT_EQ(preloader->counter(), 99);
    game().wait(1000);  // the counter reached 100 at 1666 ms; the hold ends at 2666 ms
    EXPECT_EQ(shell().screen(), "loading");
    game().wait(100);
    EXPECT_EQ(shell().screen(), "playPage");
    EXPECT_EQ(shell().currentFrame(), 3);
}

TEST_F(Screens, LoadingCounterNeverPassesTheLoadedShare) {
    start();
    double share = 0.4;
    // The callback holds a reference, so raising the local later reaches the preloader without
    // setting it again; the local must outlive every wait that may call it.
    shell().setLoadProgress([&share] { return share; });
    // 5000 ms is 300 frames, enough to reach 100 three times over, so a counter of 40 can only
    // come from the 0.4 share.
    game().wait(5000);
    auto* preloader = dynamic_cast<PreloaderClass*>(find("preloader"));
    ASSERT_NE(preloader, nullptr);
    EXPECT_EQ(preloader->counter(), 40);
    EXPECT_EQ(shell().screen(), "loading");
    share = 1.0;
    game().wait(1000);  // 60 more frames
    EXPECT_EQ(preloader->counter(), 100);
    game().wait(1100);
    EXPECT_EQ(shell().screen(), "playPage");
}

TEST_F(Screens, TitleStartsOneMusicLoopAndAgainKeepsItAtOne) {
    toTitle();
    EXPECT_EQ(platform().sound.musicPlaying(), 1);
    EXPECT_EQ(platform().sound.lastAsset(), "bgSound");
    EXPECT_EQ(platform().sound.lastLoops(), 2147483647);
    shell().showScreen("escapepage");
    tap("nextbtnn");
    ASSERT_EQ(shell().screen(), "scorepage");
    // Counted before Again is pressed. One more play together with one loop playing shows the old
    // loop was stopped and a new one begun; either check alone would miss a doubled loop or one
    // merely left running.
    const int plays = platform().sound.playCount();
    tap("Again_btn");
    EXPECT_EQ(shell().screen(), "playPage");
    EXPECT_EQ(platform().sound.musicPlaying(), 1);
    EXPECT_EQ(platform().sound.playCount(), plays + 1);  // restarted, not doubled
}

TEST_F(Screens, MutedTitleAndActivationStaySilent) {
    toLevelSelect();
    chooseLevel(2);
    tap("options");
    game().wait(500);
    tap("optionsPanel.sound");
    EXPECT_TRUE(shell().pauseSoundVar);
    EXPECT_TRUE(shell().soundVar);
    EXPECT_EQ(platform().sound.musicPlaying(), 0);
    tap("optionsPanel.menuBtn");
    ASSERT_EQ(shell().screen(), "playPage");
    EXPECT_EQ(platform().sound.musicPlaying(), 0);
    // With sound on, losing and regaining focus restarts the title music, so this pair would bring
    // it back if the mute were not honoured.
    game().focus(false);
    game().focus(true);
    EXPECT_EQ(platform().sound.musicPlaying(), 0);
}

TEST_F(Screens, FocusStopsAndRestartsTheMusicOnTheTitle) {
    toTitle();
    game().focus(false);
    EXPECT_EQ(platform().sound.musicPlaying(), 0);
    EXPECT_TRUE(shell().adTimer);
    game().focus(true);
    EXPECT_EQ(platform().sound.musicPlaying(), 1);
    EXPECT_FALSE(shell().adTimer);
}

TEST_F(Screens, FocusChangesAreIgnoredFromGameCompleteUntilTheTitle) {
    toTitle();
    shell().showScreen("escapepage");
    // The play count is needed beside the number playing: a stop followed by a restart would also
    // end at one loop.
    const int plays = platform().sound.playCount();
    game().focus(false);
    EXPECT_EQ(platform().sound.musicPlaying(), 1);
    game().focus(true);
    EXPECT_EQ(platform().sound.playCount(), plays);
    tap("nextbtnn");
    game().focus(false);
    EXPECT_EQ(platform().sound.musicPlaying(), 1);
    tap("Again_btn");
    game().focus(false);
    EXPECT_EQ(platform().sound.musicPlaying(), 0);
}

// The fixture level starts its clock when attached, so the second entry resumes the same count:
// 100 s from the first visit, nothing during the 5 s on the level select, then 3 s more gives 103.
// The first pointer must not be followed once the level screen is left, as that level is gone by
// then.
TEST_F(Screens, EachLevelEntryBuildsAFreshLevelWhileItsClockGoesOn) {
    toLevelSelect();
    chooseLevel(2);
    FixtureLevel* first = level();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), find("cont_mc"));
    first->touched = true;
    game().wait(100'000);
    EXPECT_EQ(shell().timeCount[2], 100);
    tap("options");
    game().wait(500);
    tap("optionsPanel.levelSelectBtn");
    ASSERT_EQ(shell().screen(), "levelpage");
    EXPECT_EQ(shell().bgClip(), nullptr);  // the level is gone with the level screen
    game().wait(5000);
    EXPECT_EQ(shell().timeCount[2], 100);  // left through the options panel: stopped
    chooseLevel(2);
    ASSERT_NE(level(), nullptr);
    EXPECT_FALSE(level()->touched);
    EXPECT_EQ(FixtureLevel::built, 2);
    game().wait(3000);
    EXPECT_EQ(shell().timeCount[2], 103);
}

TEST_F(Screens, TheLevelIsBuiltTenMillisecondsAfterTheLevelScreen) {
    toLevelSelect();
    showPageOf(1);
    // Pressed directly, because chooseLevel also waits the 10 ms and would step over the moment
    // before the build.
    tap("levl1");
    ASSERT_EQ(shell().screen(), "addlevel");
    EXPECT_EQ(level(), nullptr);
    EXPECT_EQ(shell().bgClip(), nullptr);
    game().wait(9);
    EXPECT_EQ(level(), nullptr);
    game().wait(1);
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(shell().lev, 1);
    EXPECT_EQ(shell().bgClip()->className(), fixtureClass(1));
}

TEST_F(Screens, LeavingAndReenteringWithinTheBuildDelayBuildsOneLevel) {
    toLevelSelect();
    tap("levl2");
    shell().showScreen("levelpage");
    // Re-entry comes 5 ms into the first 10 ms delay. The wait of 20 ms then covers both due
    // times, so a build left pending from the first entry would show as a second level.
    game().wait(5);
    shell().showScreen("addlevel");
    game().wait(20);
    EXPECT_EQ(FixtureLevel::built, 1);
    EXPECT_EQ(find("cont_mc")->children().size(), 1u);
    EXPECT_EQ(level()->parent(), find("cont_mc"));
}

TEST_F(Screens, ALevelTheCatalogueListsAsAnEmptyRoomOpensAsAnEmptyClipOfItsName) {
    GameOptions opts;
    opts.storePath = storePath_;
    // Made without start(), which would put fixture levels in place of doors 1 to 5 and hide the
    // catalogue's own empty rooms.
    game_ = std::make_unique<Game>(opts);  // the game's own catalogue
    int empty = 0;
    for (const auto& e : game().levels().entries())
        if (!e.built && empty == 0) empty = e.number;
    if (empty == 0) GTEST_SKIP() << "every level is built";
    game().wait(kTitleAt);
    tap("play_btn");
    // Chosen by number rather than by a door press, so the test doesn't depend on which carousel
    // page holds that door.
    shell().levelSelected(empty);
    game().wait(10);
    ASSERT_NE(shell().bgClip(), nullptr);
    EXPECT_EQ(shell().bgClip()->className(), "level" + std::to_string(empty));
    EXPECT_TRUE(shell().bgClip()->children().empty());
    EXPECT_EQ(shell().bgClip()->parent(), find("cont_mc"));
}

TEST_F(Screens, ALevelNumberTheCatalogueDoesNotListBuildsNothing) {
    toLevelSelect();
    // The fixture replaces only levels 1 to 5, and the number is set by hand because no door press
    // leads to it.
    shell().lev = 6;
    shell().showScreen("addlevel");
    game().wait(10);
    EXPECT_EQ(shell().bgClip(), nullptr);
    EXPECT_TRUE(find("cont_mc")->children().empty());
}

TEST_F(Screens, StartingARunningClockNeverDoublesItsTick) {
    toLevelSelect();
    chooseLevel(4);
    // The level already started this clock when it was built, so these are the second and third
    // starts. If each added a tick, 10 s would count 30 instead of 10.
    shell().startClock(4);
    shell().startClock(4);
    const long long before = shell().timeCount[4];
    game().wait(10'000);
    EXPECT_EQ(shell().timeCount[4], before + 10);
}

TEST_F(Screens, BackKeyShowsTheQuitDialogOverTheRunningLevelAndNoFadesItAway) {
    toLevelSelect();
    chooseLevel(2);
    FixtureLevel* running = level();
    game().backKey();
    Clip* dialog = find("gamesClose_mc");
    ASSERT_TRUE(dialog->shown());
    EXPECT_EQ(dialog->x(), 647);
    EXPECT_EQ(dialog->y(), 381);
    EXPECT_EQ(dialog->alpha(), 1);
    // Read with the dialog already up, so the two seconds that follow pass wholly beneath it.
    const long long t = shell().timeCount[2];
    game().wait(2000);
    EXPECT_EQ(shell().timeCount[2], t + 2);  // the level goes on underneath
    tap("gamesClose_mc.no_btn");
    // Half of a 700 ms fade, hence the alpha near 0.5. Only at its end is the dialog hidden and
    // moved down to y 1500.
    game().wait(350);
    EXPECT_TRUE(dialog->visible());
    EXPECT_NEAR(dialog->alpha(), 0.5, 0.01);
    game().wait(350);
    EXPECT_FALSE(dialog->visible());
    EXPECT_EQ(dialog->y(), 1500);
    EXPECT_EQ(level(), running);
    EXPECT_EQ(shell().screen(), "addlevel");
    EXPECT_FALSE(platform().lifecycle.exited());
}

TEST_F(Screens, BackKeyDuringTheFadeShowsTheDialogAgainForGood) {
    toTitle();
    game().backKey();
    tap("gamesClose_mc.no_btn");
    // Leaves 400 ms of the fade to run. The later wait of 1000 ms outlasts it, so a fade not
    // cancelled by the back key would have hidden the dialog again.
    game().wait(300);
    game().backKey();
    game().wait(1000);
    Clip* dialog = find("gamesClose_mc");
    EXPECT_TRUE(dialog->shown());
    EXPECT_EQ(dialog->alpha(), 1);
    EXPECT_EQ(dialog->y(), 381);
}

TEST_F(Screens, YesStopsTheSoundAndExits) {
    toTitle();
    game().backKey();
    tap("gamesClose_mc.yes_btn");
    // The headless platform only records the exit, so the test can go on to look at the sound.
    EXPECT_TRUE(platform().lifecycle.exited());
    EXPECT_EQ(platform().sound.musicPlaying(), 0);
}

TEST_F(Screens, BackKeyWorksOnEveryScreen) {
    start();
    // The empty label stands for the loading screen the game starts on, where no screen is asked
    // for. Each round waits out the whole 700 ms fade, so the next one begins with the dialog
    // hidden.
    for (const char* label : {"", "playPage", "levelpage", "addlevel", "escapepage", "scorepage"}) {
        if (*label) shell().showScreen(label);
        game().backKey();
        EXPECT_TRUE(find("gamesClose_mc")->shown()) << label;
        tap("gamesClose_mc.no_btn");
        game().wait(700);
        EXPECT_FALSE(find("gamesClose_mc")->visible()) << label;
    }
}

// Checked before any time passes: these hold from start-up itself, not from a later frame.
TEST_F(Screens, StageIsSetUpAndKeptAwake) {
    start();
    EXPECT_TRUE(platform().lifecycle.keptAwake());
    EXPECT_TRUE(platform().lifecycle.fullScreen());
    EXPECT_FALSE(find("stopPanel")->visible());
}

}  // namespace
}  // namespace lk::test
