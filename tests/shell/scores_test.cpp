// Level scores, the totals and the game-complete and totals screens.
#include "shell/scores.h"
#include "shell_fixture.h"

namespace lk::test {
namespace {

TEST(Score, FromSecondsSpent) {
    struct Case {
        long long seconds, score;
    };
    // The quotient 5,000,000 / seconds drops its fraction: 300 gives 16666.67, kept as 16666. Zero
    // seconds must give 0 instead of dividing, and a time above 5,000,000 seconds also ends at 0.
    for (Case c : {Case{300, 16666}, Case{125, 40000}, Case{7, 714285}, Case{1, 5000000}, Case{0, 0},
                   Case{3, 1666666}, Case{2'000'000, 2}, Case{1'000'000'000, 0}})
        EXPECT_EQ(scoreFor(c.seconds), c.score) << c.seconds;
}

TEST(Score, EqualsTheRoundedDownQuotientForEveryTimeToTwoMillion) {
    // Starts at 1 because zero has no quotient. FAIL returns from the test, so only the first
    // wrong time is printed.
    for (long long t = 1; t <= 2'000'000; ++t)
        if (scoreFor(t) != 5'000'000 / t) FAIL() << t;
}

TEST(TotalTime, MinutesAndSecondsPadded) {
    struct Case {
        long long seconds;
        const char* text;
    };
    // Minutes are never carried into hours: 7500 s is 125 * 60, so the text grows to "125:00". Two
    // digits are the least width, not a limit.
    for (Case c : {Case{59, "00:59"}, Case{60, "01:00"}, Case{307, "05:07"}, Case{7500, "125:00"}, Case{0, "00:00"},
                   Case{3599, "59:59"}})
        EXPECT_EQ(totalTimeText(c.seconds), c.text) << c.seconds;
}

using Totals = ShellTest;

TEST_F(Totals, ScoreFuncStopsTheClockAndScores) {
    toLevelSelect();
    chooseLevel(2);
    // The clock was started when the fixture level was attached. 300,000 ms makes 300 ticks, and
    // 5,000,000 / 300 rounds down to 16666.
    game().wait(300'000);
    EXPECT_TRUE(shell().clockRunning(2));
    shell().scoreFunc(2);
    EXPECT_FALSE(shell().clockRunning(2));
    EXPECT_EQ(shell().gameScore[2], 16666);
    // Five more seconds pass after scoring; the count must stay at 300, which shows the tick
    // itself has ended and not just the flag.
    game().wait(5000);
    EXPECT_EQ(shell().timeCount[2], 300);
}

TEST_F(Totals, SumUnfinishedTimesAndRecordedScores) {
    // Written before the game is built on this file. Level 3 has a time but no score: its 7375 s
    // joins the 125 s of level 1 to make 7500, while the score total stays at level 1's 40000.
    writeStore(R"({"gameScore1": 40000, "timeCount1": 125, "timeCount3": 7375})");
    toLevelSelect();
    shell().showScreen("escapepage");
    tap("nextbtnn");
    ASSERT_EQ(shell().screen(), "scorepage");
    EXPECT_EQ(shell().overallTime, 7500);
    EXPECT_EQ(shell().overallScore, 40000);
    EXPECT_EQ(find("totaltime_mc")->text(), "125:00");
    EXPECT_EQ(find("totalscore_mc")->text(), "40000");
}

TEST_F(Totals, BadgePulsesAndBackReturnsToGameComplete) {
    toTitle();
    shell().showScreen("scorepage");
    Clip* badge = find("newlevel_mc");
    game().wait(500);
    EXPECT_NEAR(badge->scaleX(), 0.9, 0.001);
    game().wait(200 + 500);
    EXPECT_NEAR(badge->scaleX(), 1.0, 0.001);
    tap("backbtnn");
    EXPECT_EQ(shell().screen(), "escapepage");
}

TEST_F(Totals, GameCompleteOffersTheRatingUntilRated) {
    toTitle();
    shell().showScreen("escapepage");
    EXPECT_EQ(platform().rating.prompts(), 1);
    EXPECT_EQ(platform().rating.lastTitle(), "Rate This App");
    EXPECT_EQ(platform().rating.lastMessage(), "Please rate my app!");
    // "later" keeps the offer open, so coming back from the totals screen prompts a second time.
    platform().rating.answer("later");
    tap("nextbtnn");
    tap("backbtnn");
    EXPECT_EQ(platform().rating.prompts(), 2);
    game().wait(10);
    game().tap(find("rate_mc")->stageBounds().centre());
    EXPECT_EQ(platform().rating.prompts(), 3);
    // After "now" neither entering the screen again nor pressing rate_mc may prompt, so the count
    // stays at 3.
    platform().rating.answer("now");
    tap("nextbtnn");
    tap("backbtnn");
    game().wait(10);
    tap("rate_mc");
    EXPECT_EQ(platform().rating.prompts(), 3);
}

}  // namespace
}  // namespace lk::test
