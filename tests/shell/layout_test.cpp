// The shell's layout against its code: every named part each screen needs is there, with the frames
// the code shows, and every control is large enough for a finger.
#include "shell_fixture.h"

namespace lk::test {
namespace {

// What one screen must contain. A control is checked for presence and size, a part for presence
// only, so a name belongs in just one of the lists.
struct ScreenParts {
    const char* label;  // "" for the loading screen
    std::vector<std::string> controls;  // pressed by the player: at least 80 x 80
    std::vector<std::string> parts;     // looked up by the code
};

// Built once on first use and shared by reference. The loading screen has to stay first, because
// the test reaches it by starting the game and can't return to it by label.
const std::vector<ScreenParts>& screens() {
    static const std::vector<ScreenParts> all = [] {
        std::vector<ScreenParts> s{
            {"", {}, {"preloader", "preloader.percent_txt", "preloader.bar"}},
            {"playPage", {"play_btn", "more_btn", "gamesPanel_mc.up_mc", "gamesPanel_mc.down_mc", "gamesPanel_mc.close_mc"},
             {"gamesPanel_mc.clip_mc"}},
            {"levelpage", {"nextlevel", "prevlevel"}, {"coml.comlevel"}},
            {"addlevel",
             {"options", "optionsPanel.closeOp", "optionsPanel.sound", "optionsPanel.walk_mc",
              "optionsPanel.levelSelectBtn", "optionsPanel.menuBtn"},
             {"cont_mc", "ophide"}},
            {"escapepage", {"nextbtnn", "rate_mc"}, {}},
            {"scorepage", {"Again_btn", "backbtnn", "more_btn", "gamesPanel_mc.close_mc"},
             {"totaltime_mc", "totalscore_mc", "newlevel_mc", "gamesPanel_mc.clip_mc"}},
        };
        // These indexes follow the order of the list above: 2 is levelpage and 1 is playPage. A
        // screen inserted before them would send the numbered buttons to the wrong entry.
        for (int n = 1; n <= 5; ++n) s[2].controls.push_back("coml.comlevel.levl" + std::to_string(n));
        for (int n = 1; n <= 17; ++n) s[1].controls.push_back("gamesPanel_mc.clip_mc.link" + std::to_string(n));
        return s;
    }();
    return all;
}

using Layout = ShellTest;

TEST_F(Layout, EveryScreenHoldsItsPartsAndControlsAreFingerSized) {
    start();
    for (const ScreenParts& screen : screens()) {
        // The loading entry skips the jump and is checked in the state start() leaves.
        if (*screen.label) shell().showScreen(screen.label);
        EXPECT_EQ(shell().currentLabel(), screen.label);
        std::vector<std::string> all = screen.controls;
        all.insert(all.end(), screen.parts.begin(), screen.parts.end());
        // The blocker and the closing dialog must be present on every screen, the loading screen
        // included.
        for (const char* always : {"stopPanel", "gamesClose_mc", "gamesClose_mc.yes_btn", "gamesClose_mc.no_btn"})
            all.push_back(always);
        for (const std::string& name : all) EXPECT_NE(find(name), nullptr) << screen.label << ": " << name;
        for (const std::string& name : screen.controls) {
            Clip* c = find(name);
            // A missing control has already been reported by the loop above; going on here keeps
            // the null pointer from being used.
            if (!c) continue;
            Rect b = c->stageBounds();
            EXPECT_GE(b.w, 80) << name;
            EXPECT_GE(b.h, 80) << name;
        }
    }
}

// Labels begin at frame 3, so of the seven frames the first two have no entry in this list. Moving
// a screen changes these numbers.
TEST_F(Layout, ScreensHaveTheirLabelsInOrder) {
    start();
    EXPECT_EQ(shell().totalFrames(), 7);
    const std::vector<std::pair<const char*, int>> labels{
        {"playPage", 3}, {"levelpage", 4}, {"addlevel", 5}, {"escapepage", 6}, {"scorepage", 7}};
    for (auto [label, frame] : labels) EXPECT_EQ(shell().frameOfLabel(label), frame) << label;
}

// These positions are the closed or starting state that the slides depart from and return to: y
// 1500 for the dialog and the games panel, y -540.15 for the options panel.
TEST_F(Layout, RestingPlacesOfTheShellsClips) {
    start();
    Clip* dialog = find("gamesClose_mc");
    EXPECT_FALSE(dialog->visible());
    EXPECT_EQ(dialog->y(), 1500);
    shell().showScreen("addlevel");
    EXPECT_EQ(find("optionsPanel")->x(), 560);
    EXPECT_EQ(find("optionsPanel")->y(), -540.15);
    EXPECT_EQ(find("cont_mc")->x(), 0);
    EXPECT_EQ(find("cont_mc")->y(), 0);
    EXPECT_EQ(find("optionsPanel.sound")->totalFrames(), 2);
    Clip* ophide = find("ophide");
    // Shown first so that its bounds are taken in the visible state.
    ophide->show();
    Rect over = ophide->stageBounds(), button = find("options")->stageBounds();
    // The cover has to enclose the options button on all four sides; a strip left open would still
    // take presses.
    EXPECT_LE(over.x, button.x);
    EXPECT_LE(over.y, button.y);
    EXPECT_GE(over.right(), button.right());
    EXPECT_GE(over.bottom(), button.bottom());
    for (const char* label : {"playPage", "scorepage"}) {
        shell().showScreen(label);
        EXPECT_EQ(find("gamesPanel_mc")->y(), 1500) << label;
        EXPECT_EQ(find("gamesPanel_mc")->className(), "hhyhhhncopy2_1158");
    }
}

// On each carousel page its level buttons stand on the stage, centred; the others are off it.
TEST_F(Layout, CarouselPagesShowTheirOwnButtons) {
    // With five levels unlocked the carousel opens on page 3, which is where the loop below
    // begins.
    writeStore(R"({"selectCnt": 5})");
    toLevelSelect();
    // Indexed by page number, with an empty entry for the unused page 0.
    const std::vector<std::vector<int>> onPage{{}, {1, 2}, {3, 4}, {5}};
    for (int page : {3, 2, 1}) {
        ASSERT_EQ(shell().carouselPage(), page);
        // Reversed limits, so the first button on the page sets both edges.
        double left = 1e9, right = -1e9;
        for (int n = 1; n <= 5; ++n) {
            Rect b = find("levl" + std::to_string(n))->stageBounds();
            const auto& doors = onPage[static_cast<std::size_t>(page)];
            bool mine = std::find(doors.begin(), doors.end(), n) != doors.end();
            if (mine) {
                EXPECT_GE(b.x, 0) << n;
                EXPECT_LE(b.right(), 1280) << n;
                left = std::min(left, b.x);
                right = std::max(right, b.right());
            } else {
                // Off the stage means wholly past the left edge or wholly past the right edge; a
                // button that is partly showing fails.
                EXPECT_TRUE(b.right() <= 0 || b.x >= 1280) << "level " << n << " on page " << page;
            }
        }
        // The middle of the group, from its leftmost to its rightmost edge, must lie within one
        // unit of 640, half the stage width of 1280. On page 3 that is level 5 alone.
        EXPECT_NEAR((left + right) / 2, 640, 1) << page;
        // nextlevel leads to the lower page number. The wait outlasts the slide, so the new page
        // number is set before the next round asserts it.
        if (page > 1) {
            tap("nextlevel");
            game().wait(1000);
        }
    }
}

}  // namespace
}  // namespace lk::test
