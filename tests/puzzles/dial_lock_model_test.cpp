/*
 * Plays the dial lock's rules with no stage or clock. A lock is built from its entry in the table,
 * started with enable(), and then turned one face at a time by press(), which returns true just
 * for the press that opens it. The prerequisite is passed to each press as a callback, so the
 * tests choose when it holds and can count how often it is asked.
 */
#include <gtest/gtest.h>

#include "puzzles/dial_lock_model.h"

namespace lk {
namespace {

// The two answers a prerequisite can give. A lock pressed with `no` keeps turning, even across its
// combination.
const auto yes = [] { return true; };
const auto no = [] { return false; };

// The name must be one in the table, since what the lookup finds is dereferenced here.
DialLockModel enabled(const char* name) {
    DialLockModel m(*findDialLock(name));
    m.enable();
    return m;
}

// Presses dial `dial` `times` times; how many of those presses opened the lock.
int pressTimes(DialLockModel& m, int dial, int times, const std::function<bool()>& pre) {
    int opened = 0;
    for (int i = 0; i < times; ++i) opened += m.press(dial, pre) ? 1 : 0;
    return opened;
}

TEST(DialLockModel, EveryLockOpensOnThePressThatCompletesItsCombination) {
    ASSERT_EQ(dialLockTable().size(), 9u);
    for (const auto& def : dialLockTable()) {
        SCOPED_TRACE(def.name);
        ASSERT_EQ(static_cast<int>(def.target.size()), def.dials);
        DialLockModel m(def);
        m.enable();
        // Face t is t - 1 presses from face 1 (a wrap face of 2 never needs face 1 again).
        int opened = 0;
        // Only the last dial's final press may open the lock, so that dial is first left one face
        // short. For 6, 9, 7 that is 5 presses, 8 presses, then 5, and the sixth opens it. A dial
        // whose target is 1 needs no press.
        for (int d = 1; d <= def.dials; ++d) {
            const int t = def.target[static_cast<std::size_t>(d - 1)];
            if (d == def.dials && t > 1) {
                opened += pressTimes(m, d, t - 2, yes);
                EXPECT_EQ(opened, 0);
                EXPECT_TRUE(m.press(d, yes));
                ++opened;
            } else {
                opened += pressTimes(m, d, t - 1, yes);
            }
        }
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(m.state(), DialLockModel::State::Solved);
    }
}

TEST(DialLockModel, LastFaceTurnsToTheWrapFace) {
    struct Case {
        const char* lock;
        std::vector<int> faces;  // dial 1 after each press
    };
    // Each list runs past the last face to show where the dial lands next. Four of the locks go
    // back to face 1, but solu2 goes from 6 to 2, so its faces repeat every five presses.
    const Case cases[] = {
        {"solu3", {2, 3, 1, 2}},
        {"puzz1", {2, 3, 4, 5, 1, 2}},
        {"puzz4", {2, 3, 4, 5, 6, 1}},
        {"solu1", {2, 3, 4, 5, 6, 7, 8, 9, 10, 1}},
        {"solu2", {2, 3, 4, 5, 6, 2, 3, 4, 5, 6, 2}},  // face 1 never again
    };
    for (const auto& c : cases) {
        auto m = enabled(c.lock);
        EXPECT_EQ(m.face(1), 1);
        for (std::size_t i = 0; i < c.faces.size(); ++i) {
            m.press(1, no);
            EXPECT_EQ(m.face(1), c.faces[i]) << c.lock << " press " << i + 1;
        }
        EXPECT_EQ(m.face(2), 1) << "other dials stay";
    }
}

TEST(DialLockModel, CombinationMadeBeforeThePrerequisiteNeedsAFullCycle) {
    struct Case {
        const char* lock;
        int cycle;  // presses that bring a dial back to its face
    };
    for (const Case& c : {Case{"puzz2", 10}, Case{"solu3", 3}, Case{"solu2", 5}}) {
        SCOPED_TRACE(c.lock);
        auto m = enabled(c.lock);
        const auto& target = m.def().target;
        // Target minus one presses bring a dial from face 1 to its target. With the prerequisite
        // false the lock reaches its combination and stays shut.
        for (int d = 1; d <= m.def().dials; ++d) pressTimes(m, d, target[static_cast<std::size_t>(d - 1)] - 1, no);
        ASSERT_TRUE(m.onTarget());
        EXPECT_EQ(m.state(), DialLockModel::State::Enabled);
        // The prerequisite is now true, but only a press tests it: one dial goes round once.
        EXPECT_EQ(pressTimes(m, 2, c.cycle - 1, yes), 0);
        // One press short of the cycle leaves dial 2 just before its target. On solu3 it goes 3,
        // 1, 2 and the third press, back to 3, opens the lock.
        EXPECT_TRUE(m.press(2, yes));
    }
}

TEST(DialLockModel, PressesBeforeStartAndAfterOpeningDoNothing) {
    DialLockModel m(*findDialLock("solu3"));  // target 1, 3, 2
    EXPECT_FALSE(m.press(2, yes));
    EXPECT_EQ(m.face(2), 1);
    m.enable();
    // Two presses put dial 2 on 3. Dial 1 already stands on its target of 1, so the first press of
    // dial 3 completes 1, 3, 2.
    pressTimes(m, 2, 2, yes);
    EXPECT_TRUE(m.press(3, yes));
    EXPECT_FALSE(m.press(3, yes));
    EXPECT_EQ(m.face(3), 2);
    m.enable();  // no way back from solved
    EXPECT_EQ(m.state(), DialLockModel::State::Solved);
}

TEST(DialLockModel, ShownSolvedSitsOnItsTargetAndTakesNoPresses) {
    DialLockModel m(*findDialLock("solu1"));  // target 6, 9, 7
    m.showSolved();
    EXPECT_EQ(m.face(1), 6);
    EXPECT_EQ(m.face(2), 9);
    EXPECT_EQ(m.face(3), 7);
    // Enabling a lock shown as solved must not make its dials live again.
    m.enable();
    EXPECT_FALSE(m.press(1, yes));
    EXPECT_EQ(m.face(1), 6);
    EXPECT_EQ(m.state(), DialLockModel::State::Solved);
}

TEST(DialLockModel, UnknownDialIsIgnoredAndThePrerequisiteIsAskedOnlyOnTarget) {
    auto m = enabled("solu3");
    int asked = 0;
    auto counting = [&] {
        ++asked;
        return false;
    };
    // Dials are numbered from 1 and solu3 has three, so 0 and 4 are both out of range; the face of
    // such a dial reads as 0.
    EXPECT_FALSE(m.press(0, counting));
    EXPECT_FALSE(m.press(4, counting));
    EXPECT_EQ(m.face(4), 0);
    // The faces are now 1, 2, 1, which is off the combination, so the prerequisite isn't asked.
    m.press(2, counting);
    EXPECT_EQ(asked, 0);
    m.press(2, counting);
    m.press(3, counting);  // 1, 3, 2: on target
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace lk
