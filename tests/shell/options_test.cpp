// The options panel of the level screen: pausing the clock, sound, walkthrough, leaving.
#include "shell_fixture.h"
#include "shell/hint_card.h"

namespace lk::test {
namespace {

class Options : public ShellTest {
protected:
    // The wait lets the panel finish its slide, so a test may read its resting place or press its
    // buttons straight after this call.
    void openPanel() {
        tap("options");
        game().wait(500);
    }
    Clip* panel() { return find("optionsPanel"); }
};

// Three rounds in the same level show that pausing and resuming can be repeated. The advert counts
// must equal the round number, so an opening asks for exactly one.
TEST_F(Options, EachOpeningPausesTheClockAndAsksForAnAdvert) {
    toLevelSelect();
    chooseLevel(2);
    for (int round = 1; round <= 3; ++round) {
        game().wait(10'000);
        const long long t = shell().timeCount[2];
        // The timer's id is taken while the clock runs: closing the panel must start a new timer,
        // not carry on with this one.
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
        // With the 500 ms above, 2.5 seconds have passed since the panel closed, and the clock
        // counts whole seconds, hence t + 2.
        game().wait(2000);
        EXPECT_EQ(shell().timeCount[2], t + 2);
    }
}

// Closing the panel normally starts the clock again. Once the level has been scored it must not,
// or the finished level's time would go on growing.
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

    // The second half leaves by a direct change of screen, with no panel button pressed, so the
    // change itself has to take the blocker away. Left up, it would cover the doors and swallow
    // the press on levl1.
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
    // The hit test returns the clip a press would land on. The second point shows that the blocker
    // covers more than the options button.
    EXPECT_EQ(game().stage().hitTest(options->stageBounds().centre()), find("stopPanel"));
    EXPECT_EQ(game().stage().hitTest({100, 700}), find("stopPanel"));
}

// The title and a new level are both places where music could start again, so silence is checked
// after each. Frame 2 of the sound button is its muted look, and must still be there when the
// panel opens in another level.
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
    // The play count tells a fresh start from a resumed sound: the second press must raise it by
    // one, with one piece of music playing.
    const int plays = platform().sound.playCount();
    tap("sound");
    EXPECT_FALSE(shell().pauseSoundVar);
    EXPECT_FALSE(shell().soundVar);
    EXPECT_EQ(find("sound")->currentFrame(), 1);
    EXPECT_EQ(platform().sound.musicPlaying(), 1);
    EXPECT_EQ(platform().sound.playCount(), plays + 1);
}

TEST_F(Options, WalkthroughOpensTheRunningLevelsAddressAndThePanelStays) {
    settings = Settings::builtIn();
    // Just level three gets an address of its own, so opening it proves that the button goes by
    // the level being played.
    settings->walkthrough[3] = "https://videos.latchkey.test/walkthrough/3";
    toLevelSelect();
    chooseLevel(3);
    openPanel();
    tap("walk_mc");
    EXPECT_EQ(platform().browser.lastOpened(), "https://videos.latchkey.test/walkthrough/3");
    EXPECT_FALSE(find("hintCard")->visible()) << "an address of its own opens no hint card";
    EXPECT_EQ(panel()->y(), 328);
    EXPECT_EQ(shell().screen(), "addlevel");
}

TEST_F(Options, WithAPlaceholderAddressTheWalkthroughButtonOpensTheHintCardOverThePanel) {
    toLevelSelect();
    chooseLevel(3);
    openPanel();
    tap("walk_mc");
    EXPECT_EQ(platform().browser.lastOpened(), "") << "a placeholder is never opened";
    ASSERT_TRUE(find("hintCard")->shown());
    // The stand-in level has no hints: the card says so and offers nothing more.
    EXPECT_EQ(shell().hintCard()->goal(), "none");
    EXPECT_EQ(shell().hintCard()->text(), HintCard::kNoHints);
    EXPECT_FALSE(find("hintCard.hint_more")->visible());
    // The close button lies under the card, so the card must win the hit test at that very point.
    // Once the card is closed, the panel has not moved and its own close button works again.
    EXPECT_EQ(game().stage().hitTest(find("optionsPanel.closeOp")->stageBounds().centre()), find("hintCard"))
        << "the card keeps presses off the panel under it";
    tap("hint_close");
    EXPECT_FALSE(find("hintCard")->visible());
    EXPECT_EQ(panel()->y(), 328);
    tap("closeOp");
    EXPECT_FALSE(find("stopPanel")->visible());
}

// Which addresses count as the level's own walkthrough: the placeholders of the settings file
// (names kept for examples) and anything that is not a web address do not.
TEST(WalkthroughSettings, APlaceholderOrANonWebAddressIsNoWalkthrough) {
    struct Case {
        const char* address;
        bool real;
    };
    const Case cases[] = {
        {"https://example.com/latchkey/walkthrough/level1", false},
        {"http://EXAMPLE.com/x", false},
        {"https://www.example.org/v", false},
        {"https://example.net", false},
        {"https://user@example.com:8080/v", false},
        {"", false},
        {"ftp://videos.latchkey.test/1", false},
        {"https://", false},
        {"https://videos.latchkey.test/level1", true},
        {"http://notexample.com/v", true},
        {"https://example.com.videos.test/v", true},
    };
    for (const Case& c : cases) {
        Settings s;
        s.walkthrough[2] = c.address;
        EXPECT_EQ(s.hasWalkthrough(2), c.real) << c.address;
        // Level numbers outside one to five have no walkthrough, even when another level's address
        // is a real one.
        EXPECT_FALSE(s.hasWalkthrough(0));
        EXPECT_FALSE(s.hasWalkthrough(6));
    }
    const Settings built = Settings::builtIn();
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(built.hasWalkthrough(n)) << "the settings file holds placeholders";
}

struct LeaveCase {
    const char* button;
    const char* screen;
};
// Listed by its name, not as a dump of its bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.button; }

// The base supplies openPanel and the running game; the parameter names the button to leave by and
// the screen it must lead to.
class LeaveThroughOptions : public Options, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveThroughOptions, LeavesTheClockStoppedAndThePanelClosedOnTheNextEntry) {
    toLevelSelect();
    chooseLevel(2);
    openPanel();
    // The panel is open, so the clock already stands still here. Leaving must not start it again
    // as the close button does.
    const long long t = shell().timeCount[2];
    tap(GetParam().button);
    EXPECT_EQ(shell().screen(), GetParam().screen);
    EXPECT_FALSE(find("stopPanel")->visible());
    EXPECT_EQ(platform().sound.musicPlaying(), 1);
    game().wait(5000);
    EXPECT_EQ(shell().timeCount[2], t);
    // The level screen is entered again without a press on options: the panel must be back above
    // the stage and the blocker gone, whichever button was used to leave.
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
    // One more play and one piece of music playing mean the level's music was stopped before the
    // title's began; without the stop, two would sound together.
    EXPECT_EQ(platform().sound.playCount(), plays + 1);
    EXPECT_EQ(platform().sound.musicPlaying(), 1);
}

}  // namespace
}  // namespace lk::test
