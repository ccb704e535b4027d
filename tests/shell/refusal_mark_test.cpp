// The refused press seen: a grey mark pops in where the press was, fades and is gone, takes no
// press and leaves the screen static once gone.
#include <gtest/gtest.h>

#include <string>

#include "runtime/stage.h"
#include "shell/mainclass.h"
#include "shell/refusal_mark.h"
#include "support/scripted_game_test.h"

namespace lk {
namespace {

class RefusalMark : public test::ScriptedGameTest {
protected:
    Clip* mark() { return game_->shell().child(refusal::kName); }
    int marks() {
        int n = 0;
        for (const auto& c : game_->shell().children()) n += c->name() == refusal::kName ? 1 : 0;
        return n;
    }
    // Level three with the options panel open: its blocker refuses every press on the level.
    void openOptionsOnALevel() {
        ok("wait 4500\ntap play_btn\nwait 1100\ntap levl3\nwait 20\ntap options\nwait 600");
        ASSERT_EQ(get("audio.last"), "panel_open");
    }
};

TEST_F(RefusalMark, ShowsBesideThePressFadesAndGoes) {
    openOptionsOnALevel();
    ASSERT_FALSE(mark());
    ok("tapat 200 400");
    ASSERT_EQ(get("audio.last"), "refuse");
    Clip* m = mark();
    ASSERT_TRUE(m);
    const Rect b = m->stageBounds();
    const double beside = refusal::kRadius + refusal::kClear;
    EXPECT_NEAR(b.x + b.w / 2, 200 + beside, 1);
    EXPECT_NEAR(b.y + b.h / 2, 400 - beside, 4);  // its shadow falls a little below
    EXPECT_FALSE(b.contains({200, 400})) << "the pressed point stays in view";
    EXPECT_LE(b.w, 2 * refusal::kRadius + 1);
    EXPECT_TRUE(m->shown());

    // A shot taken a second or more later still shows it; then it goes.
    ok("wait 1300");
    ASSERT_EQ(m, mark());
    EXPECT_GT(m->alpha(), 0.4);
    EXPECT_DOUBLE_EQ(m->scaleX(), 1);
    ok("wait 400");
    EXPECT_FALSE(mark());
    EXPECT_EQ(get("animating"), "false");
}

TEST_F(RefusalMark, TakesNoPressAndASecondRefusalMovesIt) {
    openOptionsOnALevel();
    ok("tapat 200 400");
    ASSERT_TRUE(mark());
    EXPECT_NE(game_->stage().hitTest({200, 400}), mark()) << "presses go through it";
    const int heard = getInt("audio.effects");
    ok("tapat 200 400");
    EXPECT_EQ(getInt("audio.effects"), heard + 1) << "what lies under the mark still takes the press";
    ok("tapat 1100 500\nwait 10");
    EXPECT_EQ(getInt("audio.effects"), heard + 2);
    EXPECT_EQ(marks(), 1);
    EXPECT_NEAR(mark()->stageBounds().x + mark()->stageBounds().w / 2, 1100 + refusal::kRadius + refusal::kClear, 1);
    // The replaced mark left nothing running: the new one is gone on its own time (within a
    // frame of 1000 / 30 ms).
    ok("wait " + std::to_string(refusal::kHold + refusal::kFade + 34));
    EXPECT_EQ(marks(), 0);
    EXPECT_EQ(get("animating"), "false");
}

TEST_F(RefusalMark, ChangesNothingThePressDidNot) {
    openOptionsOnALevel();
    const std::string scene = get("scene"), pause = get("shell.pauseSoundVar");
    ok("tapat 640 300\nwait 2000");
    EXPECT_EQ(get("scene"), scene);
    EXPECT_EQ(get("shell.pauseSoundVar"), pause);
    EXPECT_EQ(get("screen"), "addlevel");
}

TEST(RefusalMarkPlace, SitsBesideThePressOnTheStageAndOffTheItemStrip) {
    const double r = refusal::kRadius, d = refusal::kRadius + refusal::kClear;
    struct Case {
        Point press, at;
    } cases[] = {
        {{640, 300}, {640 + d, 300 - d}},          // in the open: up and to the right
        {{600, 690}, {600 + d, 626 - 6 - r}},      // on an item: just above the strip
        {{100, 690}, {100 + d, 690 - d}},          // beside the strip: up and right of it
        {{5, 5}, {5 + d, 5 + d}},                  // the top left: turned down
        {{1279, 809}, {1279 - d, 809 - d}},        // the bottom right: turned left
        {{1279, 5}, {1279 - d, 5 + d}},            // the top right: turned left and down
    };
    for (const Case& c : cases) {
        const Point at = refusalMarkPlace(c.press);
        EXPECT_DOUBLE_EQ(at.x, c.at.x) << c.press.x << "," << c.press.y;
        EXPECT_DOUBLE_EQ(at.y, c.at.y) << c.press.x << "," << c.press.y;
    }
}

}  // namespace
}  // namespace lk
