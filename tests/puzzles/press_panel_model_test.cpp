/*
 * Drives the press panel model directly, with no stage or clock, and checks what each press
 * returns against the frames the buttons end up on. Panels are built from the table entries solu5
 * and solu6, which differ in what a wrong button does: on solu5 it raises the good ones at once,
 * on solu6 it stays down until raiseAll is called. The prerequisite is passed as a callable with
 * each press, so a test can change its answer from one press to the next.
 */
#include <gtest/gtest.h>

#include "puzzles/press_panel_model.h"

namespace lk {
namespace {

using Result = PressPanelModel::Result;
const auto yes = [] { return true; };
const auto no = [] { return false; };

std::vector<int> frames(const PressPanelModel& m) {
    std::vector<int> out;
    for (int k = 1; k <= m.buttons(); ++k) out.push_back(m.frame(k));
    return out;
}

PressPanelModel panel(const char* name) {
    const auto& d = *findPressPanel(name);
    return PressPanelModel(d.buttons, d.good, d.wrong);
}

TEST(PressPanelModel, GoodButtonsInAnyOrderOpenWhenAllAreDown) {
    for (const char* name : {"solu5", "solu6"}) {
        SCOPED_TRACE(name);
        auto m = panel(name);
        const int good = findPressPanel(name)->good;
        // Counts down to 2 so that button 1 is still up; the repeated press of 2 below then cannot
        // solve the panel.
        for (int k = good; k >= 2; --k) EXPECT_EQ(m.press(k, yes), Result::Pressed);
        EXPECT_EQ(m.press(2, yes), Result::Pressed);  // again: stays down
        EXPECT_EQ(m.frame(2), PressPanelModel::kDown);
        EXPECT_EQ(m.press(1, yes), Result::Solved);
        EXPECT_EQ(m.press(good + 1, yes), Result::Ignored);
        EXPECT_EQ(m.frame(good + 1), PressPanelModel::kUp);
    }
}

TEST(PressPanelModel, PrerequisiteComingTrueNeedsAnotherGoodPress) {
    auto m = panel("solu6");
    for (int k = 1; k <= 3; ++k) m.press(k, no);
    EXPECT_FALSE(m.solved());
    // Button 3 is already down, so this press moves nothing and only repeats the test, now with
    // the prerequisite true.
    EXPECT_EQ(m.press(3, yes), Result::Solved);
}

TEST(PressPanelModel, Solu5WrongButtonRaisesTheGoodOnesAtOnce) {
    for (int wrong = 7; wrong <= 10; ++wrong) {
        auto m = panel("solu5");
        // One good button short of solving, since a solved panel would ignore the wrong press.
        for (int k = 1; k <= 5; ++k) m.press(k, yes);
        EXPECT_EQ(m.press(wrong, yes), Result::Pressed) << wrong;
        EXPECT_EQ(frames(m), std::vector<int>(10, PressPanelModel::kUp)) << "s" << wrong << " does not go down";
    }
}

TEST(PressPanelModel, Solu6WrongButtonGoesDownUntilTheReset) {
    auto m = panel("solu6");
    m.press(1, yes);
    EXPECT_EQ(m.press(9, yes), Result::ResetLater);
    EXPECT_EQ(frames(m), (std::vector<int>{2, 1, 1, 1, 1, 1, 1, 1, 2}));
    m.press(2, yes);  // pressed before the reset: rises with the rest
    m.raiseAll();
    EXPECT_EQ(frames(m), std::vector<int>(9, PressPanelModel::kUp));
    // 0 and 10 lie just outside the buttons 1 to 9.
    EXPECT_EQ(m.press(0, yes), Result::Ignored);
    EXPECT_EQ(m.press(10, yes), Result::Ignored);
}

}  // namespace
}  // namespace lk
