/*
 * Plays the panels solu5 and solu6 in a running game through automation commands, so taps, the
 * clock and the outcome steps are checked together. Each test enters a scene with go, taps buttons
 * by number and reads their frames back as one string. Opening shows in two stages: the advert
 * count rises on the solving press, and the log of flags and scenes is filled once 300 ms more
 * have passed. Leaving the panel in between drops the second stage.
 */
#include <gtest/gtest.h>

#include "puzzles/puzzle_test.h"

namespace lk::test {
namespace {

class PressPanelTest : public PuzzleTest {
protected:
    // Gives one digit per button from s1 on, 1 for up and 2 for down, so "2222211111" means that
    // the first five of ten are down.
    std::string frames(const std::string& panel, int n) {
        std::string out;
        for (int k = 1; k <= n; ++k) out += get("@" + panel + ".s" + std::to_string(k) + ".frame");
        return out;
    }
    void press(const std::string& panel, std::initializer_list<int> buttons) {
        for (int b : buttons) ok("tap @" + panel + ".s" + std::to_string(b));
    }
};

TEST_F(PressPanelTest, Solu5WrongButtonRaisesEveryGoodButtonAtOnce) {
    go("solu5", 0);
    for (int wrong = 7; wrong <= 10; ++wrong) {
        // The scene is not entered again between rounds: the wrong button of the round before has
        // raised these five, so they can be pressed anew.
        press("solu5", {1, 2, 3, 4, 5});
        EXPECT_EQ(frames("solu5", 10), "2222211111");
        press("solu5", {wrong});
        EXPECT_EQ(frames("solu5", 10), "1111111111") << "s" << wrong;
    }
    EXPECT_EQ(adverts(), 0);
}

TEST_F(PressPanelTest, Solu5OpensWhenAllSixAreDownWithItsPrerequisite) {
    go("solu5", 0);
    press("solu5", {6, 2, 4, 1, 3, 5});
    ok("wait 1000");
    EXPECT_EQ(adverts(), 0) << "th8 is not set";
    // Written straight to the map, because setFlag would add an entry to the log compared below.
    level().flags["th8"] = true;
    press("solu5", {3});  // down already: changes nothing, but tests again
    EXPECT_EQ(adverts(), 1);
    press("solu5", {7});  // no more presses taken
    EXPECT_EQ(frames("solu5", 10), "2222221111");
    ok("wait 300");
    EXPECT_EQ(level().log, (std::vector<std::string>{"flag open5", "freefun 2", "scene bg1"}));
    EXPECT_EQ(get("scene"), "bg1");
}

TEST_F(PressPanelTest, Solu6WrongButtonIsSeenDownFor100msThenAllRise) {
    go("solu6", 0);
    press("solu6", {1, 7});
    EXPECT_EQ(frames("solu6", 9), "211111211");
    ok("wait 50");
    press("solu6", {2});  // good, but within the 100 ms: rises with the rest
    // 50 + 49 = 99 ms since the wrong press, the last moment before the reset; the next wait of 1
    // reaches 100.
    ok("wait 49");
    EXPECT_EQ(frames("solu6", 9), "221111211");
    ok("wait 1");
    EXPECT_EQ(frames("solu6", 9), "111111111");
    level().flags["cl1"] = true;
    press("solu6", {3, 1});
    EXPECT_EQ(adverts(), 0);
    press("solu6", {2});
    EXPECT_EQ(adverts(), 1);
    ok("wait 300");
    EXPECT_EQ(level().log, (std::vector<std::string>{"flag open7", "scene zoom36"}));
}

TEST_F(PressPanelTest, Solu6ResetDueAfterThePanelLeftTouchesNothingElse) {
    go("solu6", 0);
    // Button 9 is a wrong one and starts the 100 ms reset, which the wait below runs past while
    // the new panel has s1 down.
    press("solu6", {1, 2, 9});
    ok("tap home");
    ok("tap go_solu6");  // a new panel before the old reset is due
    press("solu6", {1});
    ok("wait 100");
    EXPECT_EQ(frames("solu6", 9), "211111111") << "the old panel's reset leaves the new one alone";
}

TEST_F(PressPanelTest, PanelLeftWithinTheDelayDropsItsStep) {
    ok("tap set_th8");
    go("solu5", 0);
    press("solu5", {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(adverts(), 1);
    // Leaves 100 ms into the 300 ms delay, then waits well past its end. The advert was already
    // counted on the solving press.
    ok("wait 100\ntap home\nwait 300");
    EXPECT_TRUE(level().log.empty());
    EXPECT_EQ(level().freefunCalls[2], 0);
}

}  // namespace
}  // namespace lk::test
