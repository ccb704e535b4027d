/*
 * Puts nine dial locks through the same two parameterised tests, then checks three timing cases on
 * single locks. Each row of kLocks gives the hub buttons to tap first, the faces to dial and the
 * outcome to expect, and the fixture turns these into automation taps. The prerequisite is set on
 * the hub before go() shows the lock, because the buttons are there. The winning press asks for
 * the advert at once, while flag, removal and scene follow 300 ms later and are read from the
 * fixture level's log.
 */
#include <gtest/gtest.h>

#include "puzzles/dial_lock.h"
#include "puzzles/puzzle_test.h"

namespace lk::test {
namespace {

// One lock and what opening it must do. Dials are numbered from 1 and start on face 1, so a
// combination value of 1 needs no press.
struct LockCase {
    const char* name;
    std::vector<std::string> prerequisite;  // hub buttons that make it hold
    std::vector<int> combination;
    // Used on dial 2 alone. It need not fit the others: solu2 has 5 here, yet its sixth dial goes
    // to face 6.
    int cycle;  // presses that take a dial round to the same face
    const char* flag;
    // The number passed to freefun, or 0 when the lock calls none.
    int removal;
    const char* scene;  // outcome scene, or "" for objj's frame 2
};

// googletest finds this by name and prints the lock's name in failure messages instead of the raw
// bytes.
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

const LockCase kLocks[] = {
    {"puzz1", {"set_open6"}, {2, 3, 4, 5}, 5, "open1", 0, "zoom5"},
    {"puzz2", {"set_use1"}, {3, 5, 8, 10}, 10, "open2", 0, "zoom11"},
    {"puzz3", {"pic_4_6"}, {2, 3, 5, 4}, 5, "open3", 1, "zoom18"},
    {"puzz4", {"set_th2"}, {4, 5, 3, 6}, 6, "open4", 2, "zoom31"},
    {"soll3", {"set_th2"}, {2, 3, 4, 5}, 5, "open4", 3, ""},
    {"solu1", {"set_use1"}, {6, 9, 7}, 10, "open1", 0, "zoom6"},
    {"solu2", {"set_use2"}, {2, 3, 4, 2, 5, 6}, 5, "open2", 0, "zoom10"},
    {"solu3", {"pic_6_4"}, {1, 3, 2}, 3, "open3", 1, "zoom24"},
    {"so1", {"set_use5", "set_use7", "set_use9", "set_use11"}, {5, 7, 9, 2}, 10, "open4", 0, "zoom11"},
};

class DialLockTest : public PuzzleTest, public ::testing::WithParamInterface<LockCase> {
protected:
    std::string dial(int n) { return "@" + std::string(GetParam().name) + ".s" + std::to_string(n); }
    int face(int n) { return getInt(dial(n) + ".frame"); }
    // Turns every dial to its face of the combination, from face 1; true when a press opened it.
    // Stops short of the last press when `allButLast`.
    void dialCombination(bool allButLast = false) {
        // Finds the last dial that needs a press at all; that is the one left a press short. It
        // has to be the same dial lastPress() picks, or the combination is never completed.
        const auto& combo = GetParam().combination;
        int last = 0;
        for (std::size_t i = 0; i < combo.size(); ++i)
            if (combo[i] > 1) last = static_cast<int>(i) + 1;
        for (int d = 1; d <= static_cast<int>(combo.size()); ++d) {
            // Face 1 is the start, so face n takes n - 1 presses: 2, 3, 4, 5 is 1 + 2 + 3 + 4 = 10
            // presses.
            int presses = combo[static_cast<std::size_t>(d - 1)] - 1;
            if (allButLast && d == last) --presses;
            for (int k = 0; k < presses; ++k) ok("tap " + dial(d));
        }
    }
    // Makes the press that dialCombination(true) left out, searching from the end and passing over
    // dials that belong on face 1.
    void lastPress() {
        const auto& combo = GetParam().combination;
        for (int d = static_cast<int>(combo.size()); d >= 1; --d)
            if (combo[static_cast<std::size_t>(d - 1)] > 1) return ok("tap " + dial(d));
    }
    void holdPrerequisite() {
        for (const auto& b : GetParam().prerequisite) ok("tap " + b);
    }
    void expectOutcome() {
        const LockCase& c = GetParam();
        // An empty scene means the lock shows its outcome on objj and changes no scene.
        if (*c.scene) {
            EXPECT_EQ(get("scene"), c.scene);
        } else {
            Clip* objj = level().levelClip("objj");
            ASSERT_TRUE(objj);
            EXPECT_EQ(objj->currentFrame(), 2);
        }
        // The whole log is compared, so a step run twice or out of order fails too. For puzz4 it
        // is "flag open4", "freefun 2", "scene zoom31".
        std::vector<std::string> log{std::string("flag ") + c.flag};
        if (c.removal) log.push_back("freefun " + std::to_string(c.removal));
        if (*c.scene) log.push_back(std::string("scene ") + c.scene);
        EXPECT_EQ(level().log, log) << "flag, then removal, then outcome";
        // Slot 0 is passed over, as a removal of 0 means none.
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(level().freefunCalls[static_cast<std::size_t>(n)], n == c.removal ? 1 : 0);
    }
};

TEST_P(DialLockTest, OpensOnThePressThatCompletesTheCombination) {
    const LockCase& c = GetParam();
    holdPrerequisite();
    go(c.name);
    for (int d = 1; d <= static_cast<int>(c.combination.size()); ++d) EXPECT_EQ(face(d), 1);
    dialCombination(true);
    // Counted from here, so the checks do not depend on adverts asked for earlier.
    const int before = adverts();
    EXPECT_EQ(get("audio.last"), "dial");
    lastPress();
    EXPECT_EQ(adverts(), before + 1) << "the advert is asked for on the winning press";
    EXPECT_EQ(get("audio.last"), "open");
    // The flag waits for the delayed step, though the lock is already solved.
    EXPECT_FALSE(level().flag(c.flag));
    for (int d = 1; d <= static_cast<int>(c.combination.size()); ++d)
        EXPECT_EQ(face(d), c.combination[static_cast<std::size_t>(d - 1)]);
    // Solved dials take no more presses.
    ok("tap " + dial(1));
    // A press that still counted would have moved the dial off its face.
    EXPECT_EQ(face(1), c.combination[0]);
    // 299 ms and then 1 ms pin the delay to 300 ms from the winning press; the tap on a solved
    // dial must not restart it.
    ok("wait 299");
    EXPECT_TRUE(level().log.empty());
    ok("wait 1");
    expectOutcome();
    EXPECT_EQ(adverts(), before + 1);
}

TEST_P(DialLockTest, CombinationBeforeThePrerequisiteWaitsForAFullTurnOfADial) {
    // With a single prerequisite this taps nothing; so1 has four and gets three.
    const LockCase& c = GetParam();
    // Every prerequisite but the last one: not enough.
    for (std::size_t i = 0; i + 1 < c.prerequisite.size(); ++i) ok("tap " + c.prerequisite[i]);
    go(c.name);
    const int before = adverts();
    dialCombination();
    // It stands on its combination and waits: heard as a refusal, seen as a short shake.
    EXPECT_EQ(get("audio.last"), "refuse");
    const std::string lock = std::string("@") + c.name;
    const std::string rest = get(lock + ".x");
    // 60 ms falls inside the shake, when the lock is off its resting x. A further kShakeTime is
    // past its end, and x must be exactly back.
    ok("wait 60");
    EXPECT_NE(get(lock + ".x"), rest);
    ok("wait " + std::to_string(PuzzleClip::kShakeTime));
    EXPECT_EQ(get(lock + ".x"), rest);
    ok("wait 1000");
    EXPECT_EQ(adverts(), before);
    EXPECT_TRUE(level().log.empty());
    // The prerequisite comes true while the lock stands on its combination: only a press tests.
    const std::string& lastNeed = c.prerequisite.back();
    // Set straight on the level, as going back to the hub would mean leaving the dialled lock.
    // "set_use5" sets flag use5; "pic_4_6" gives item 4 frame 6, read as single digits.
    if (lastNeed.rfind("set_", 0) == 0) {
        level().flags[lastNeed.substr(4)] = true;
    } else {
        level().pictures[lastNeed[4] - '0'] = lastNeed[6] - '0';
    }
    ok("wait 1000");
    EXPECT_EQ(adverts(), before);
    // One press short of a full turn: puzz1's dial 2 leaves face 3 and is back on it at the fifth
    // press, so four must not open the lock.
    for (int k = 1; k < c.cycle; ++k) ok("tap " + dial(2));
    EXPECT_EQ(adverts(), before);
    ok("tap " + dial(2));
    EXPECT_EQ(adverts(), before + 1);
    ok("wait 300");
    expectOutcome();
}

// Names each case after its lock, so a failing one can be picked out and run alone.
INSTANTIATE_TEST_SUITE_P(Locks, DialLockTest, ::testing::ValuesIn(kLocks),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PuzzleTest, DialLockTakesNoPressInItsFirst100ms) {
    // A settle of 0 leaves out go()'s usual wait, so the test starts inside the 100 ms.
    go("puzz2", 0);
    // Presses at 0 and 99 ms are dropped, not kept for later: the one at 100 ms brings the dial to
    // face 2, not 4.
    ok("tap @puzz2.s1\nwait 99\ntap @puzz2.s1");
    EXPECT_EQ(get("@puzz2.s1.frame"), "1");
    EXPECT_EQ(get("@puzz2.enabled"), "false");
    ok("wait 1\ntap @puzz2.s1");
    EXPECT_EQ(get("@puzz2.s1.frame"), "2");
}

TEST_F(PuzzleTest, DialLockLeftWithinTheDelayDropsItsStepAndComesBackFresh) {
    ok("tap set_open6");
    go("puzz1");
    ok("tap @puzz1.s1\ntap @puzz1.s2\ntap @puzz1.s2\ntap @puzz1.s3\ntap @puzz1.s3\ntap @puzz1.s3");
    for (int k = 0; k < 4; ++k) ok("tap @puzz1.s4");
    EXPECT_EQ(adverts(), 1);
    // Leaves 1 ms before the step is due, then waits well past it.
    ok("wait 299\ntap home\nwait 500");
    EXPECT_EQ(get("scene"), "bg1");
    EXPECT_FALSE(level().flag("open1"));
    EXPECT_TRUE(level().log.empty());
    EXPECT_EQ(adverts(), 1) << "the advert request stands";
    // A new lock, all on face 1; it opens again, even once its flag is set.
    level().flags["open1"] = true;
    go("puzz1");
    for (int d = 1; d <= 4; ++d) EXPECT_EQ(get("@puzz1.s" + std::to_string(d) + ".frame"), "1");
    ok("tap @puzz1.s1\ntap @puzz1.s2\ntap @puzz1.s2\ntap @puzz1.s3\ntap @puzz1.s3\ntap @puzz1.s3");
    for (int k = 0; k < 4; ++k) ok("tap @puzz1.s4");
    ok("wait 300");
    EXPECT_EQ(get("scene"), "zoom5");
}

TEST_F(PuzzleTest, Soll3FinishesWhenItsPanelIsClosedWithinTheDelay) {
    ok("tap set_th2\ntap go_soll3\nwait 100");
    ok("tap @soll3.s1\ntap @soll3.s2\ntap @soll3.s2\ntap @soll3.s3\ntap @soll3.s3\ntap @soll3.s3");
    for (int k = 0; k < 4; ++k) ok("tap @soll3.s4");
    // Closing the panel is not like leaving a scene: here the delayed step still runs.
    ok("tap close4\nwait 300");
    EXPECT_TRUE(level().flag("open4"));
    EXPECT_EQ(level().freefunCalls[3], 1);
    // The panel is closed by now, so objj is read with the "hidden:" prefix.
    EXPECT_EQ(get("hidden:objj.frame"), "2");
}

}  // namespace
}  // namespace lk::test
