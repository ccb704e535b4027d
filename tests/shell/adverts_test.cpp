// Adverts, the rating prompt, the more-games panel and the settings they use.
#include <regex>

#include "runtime/display_list.h"
#include "shell/games_panel.h"
#include "shell_fixture.h"

namespace lk::test {
namespace {

using Adverts = ShellTest;

// The first title is the point where all the advert and rating services start. Identifiers are
// compared with the settings and not with literals, so changing them in the settings does not
// break this test.
TEST_F(Adverts, ServicesStartOnceAtTheFirstTitle) {
    start();
    // Checked before the title, to show that starting the shell alone brings up no banner.
    EXPECT_FALSE(platform().banner.bannerShown());
    game().wait(kTitleAt);
    const Settings& s = shell().settings();
    EXPECT_TRUE(shell().adCallVar);
    EXPECT_TRUE(platform().banner.bannerShown());
    EXPECT_EQ(platform().banner.bannerUnit(), s.bannerUnit);
    EXPECT_EQ(platform().banner.interstitialUnit(), s.interstitialUnit);
    const RatingConfig& r = platform().rating.config();
    EXPECT_TRUE(platform().rating.created());
    EXPECT_EQ(r.appId, "");
    EXPECT_EQ(r.title, "Rate This App");
    EXPECT_EQ(r.message, "If you like this app, please rate it!");
    EXPECT_EQ(r.rateButton, "Rate Now");
    EXPECT_EQ(r.laterButton, "Ask Me Later");
    EXPECT_EQ(r.neverButton, "Don't ask again");
    EXPECT_EQ(r.a, 0);
    EXPECT_EQ(r.b, 6);
    EXPECT_EQ(r.c, 0);
    EXPECT_TRUE(platform().cached.logLevelInfo());
    EXPECT_TRUE(platform().cached.caching());
    EXPECT_EQ(platform().cached.publisherKey(), s.cachedPublisherKey);
    EXPECT_EQ(platform().interstitial.zone(), s.interstitialZone);
    shell().showScreen("levelpage");
    shell().showScreen("playPage");
    // Two more screens have been shown by now, and the banner must not have been asked for again.
    EXPECT_EQ(platform().banner.shows(), 1);
    game().focus(true);
    EXPECT_EQ(platform().rating.launches(), 0);  // not an ARM device
}

TEST_F(Adverts, OnArmEveryActivationReportsALaunch) {
    start();
    platform().lifecycle.setArchitecture("ARM");
    game().wait(kTitleAt);
    // Losing focus reports nothing. Each focus(true) counts, even the second one with no loss in
    // between, which makes two.
    game().focus(false);
    game().focus(true);
    game().focus(true);
    EXPECT_EQ(platform().rating.launches(), 2);
}

TEST_F(Adverts, SevenIdleTicksShowOneAdvertAndTheNextComesSevenLater) {
    toLevelSelect();
    // The idle count goes up every 3 seconds, so the seventh tick falls at 21,000; this stops one
    // millisecond short of it.
    game().wait(20'999);
    EXPECT_EQ(platform().cached.shows(), 0);
    game().wait(1);
    EXPECT_EQ(platform().cached.shows(), 1);
    EXPECT_TRUE(shell().adDisplay);
    // Ten ticks' worth of time passes, but the count stays at the 7 that brought the advert up
    // until the advert is hidden.
    game().wait(30'000);  // ticks during the advert do not count
    EXPECT_EQ(shell().adCnt, 7);
    platform().cached.hide();
    EXPECT_FALSE(shell().adDisplay);
    // Hiding the advert started the count afresh, so seven more ticks are needed: 7 * 3000 =
    // 21,000.
    game().wait(21'000);
    EXPECT_EQ(platform().cached.shows(), 2);
}

TEST_F(Adverts, PressingEveryEighteenSecondsKeepsAdvertsAway) {
    toLevelSelect();
    for (int i = 0; i < 20; ++i) {
        // Eighteen seconds are six ticks, one short of an advert; the tap then puts the count back
        // before the seventh.
        game().wait(18'000);
        game().tap({640, 760});
    }
    EXPECT_EQ(platform().cached.shows(), 0);
}

TEST_F(Adverts, LosingFocusFreezesTheIdleCount) {
    toLevelSelect();
    game().wait(9000);
    EXPECT_EQ(shell().adCnt, 3);
    game().focus(false);
    // Twenty ticks' worth of time without focus adds nothing, and does not clear the count either.
    game().wait(60'000);
    EXPECT_EQ(shell().adCnt, 3);
    game().focus(true);
    // Four more ticks on top of the three kept make seven, which shows the advert.
    game().wait(12'000);
    EXPECT_EQ(shell().adCnt, 7);
    EXPECT_EQ(platform().cached.shows(), 1);
}

TEST_F(Adverts, NoIdleAdvertAfterGameCompleteUntilPlay) {
    toLevelSelect();
    game().wait(9000);
    // This screen switches idle counting off; otherwise the three ticks already counted would grow
    // to seven within 12 seconds.
    shell().showScreen("escapepage");
    game().wait(60'000);
    EXPECT_EQ(platform().cached.shows(), 0);
    tap("nextbtnn");
    tap("Again_btn");
    // Going back through these buttons clears the count but does not start it again, as the next
    // minute without an advert shows. Only the play button does that.
    EXPECT_EQ(shell().adCnt, 0);
    game().wait(60'000);
    EXPECT_EQ(platform().cached.shows(), 0);
    tap("play_btn");
    game().wait(21'000);
    EXPECT_EQ(platform().cached.shows(), 1);
}

TEST_F(Adverts, EveryInterstitialRequestLoadsAndShowsOne) {
    toTitle();
    // Requests made back to back are not merged or held back: each gives one load and one show.
    for (int i = 0; i < 3; ++i) shell().interAdFun();
    EXPECT_EQ(platform().interstitial.requests(), 3);
    EXPECT_EQ(platform().interstitial.shows(), 3);
    EXPECT_EQ(platform().interstitial.lastLoadZone(), shell().settings().interstitialZone);
}

// Adds access to the sliding panel and its scrolling list. The list is a child clip that moves
// inside the panel, so its y is separate from the panel's.
class MoreGames : public ShellTest {
protected:
    // Gives null if the clip found is not a GamesPanel.
    GamesPanel* panel() { return dynamic_cast<GamesPanel*>(find("gamesPanel_mc")); }
    Clip* list() { return find("gamesPanel_mc.clip_mc"); }
    // Needs a screen with the more-games button on it. The wait lets the slide finish before its
    // resting place is checked. A failed ASSERT here only leaves this helper; the calling test
    // carries on.
    void openPanel() {
        tap("more_btn");
        game().wait(700);
        ASSERT_EQ(panel()->y(), 364);
    }
};

TEST_F(MoreGames, OpensFromTheTitleAndTheTotalsAndCloses) {
    toTitle();
    openPanel();
    EXPECT_FALSE(find("gamesPanel_mc.down_mc")->visible());
    EXPECT_TRUE(find("gamesPanel_mc.up_mc")->visible());
    tap("close_mc");
    game().wait(700);
    // At 1500 the panel is parked below the stage; it is moved, not removed.
    EXPECT_EQ(panel()->y(), 1500);
    shell().showScreen("scorepage");
    openPanel();
}

TEST_F(MoreGames, ArrowsPulse) {
    toTitle();
    for (const char* name : {"gamesPanel_mc.up_mc", "gamesPanel_mc.down_mc"}) {
        Clip* arrow = find(name);
        // Both start outside the range of the pulse, so the first sample replaces them.
        double lo = 10, hi = 0;
        // 140 samples 10 ms apart cover the 1400 ms cycle. The pauses at both ends are long enough
        // for a sample to meet each extreme.
        for (int i = 0; i < 140; ++i) {  // one cycle: out, pause, back, pause
            game().wait(10);
            lo = std::min(lo, arrow->scaleX());
            hi = std::max(hi, arrow->scaleX());
        }
        EXPECT_NEAR(lo, 1.0, 0.001) << name;
        EXPECT_NEAR(hi, 1.2, 0.001) << name;
    }
}

// Frames painted as a screen would: while the panel is closed (below the stage) its pulsing
// arrows redraw nothing; open, each frame redraws inside the area of the arrow that pulses.
TEST_F(MoreGames, PulsingArrowsRedrawOnlyTheirOwnArea) {
    toTitle();
    NullRenderer target;
    Painter painter;
    DisplayList frame(&target);
    // Lists the whole stage anew each time; the painter compares that list with the one it painted
    // before, so every call's damage is relative to the previous call.
    auto paint = [&] {
        frame.reset(&target);
        game().stage().render(frame);
        painter.paint(frame, target);
    };
    // The first frame is drawn whole, so it is painted before any damage is checked.
    paint();
    for (int i = 0; i < 60; ++i) {
        game().wait(17);
        paint();
        ASSERT_TRUE(painter.damage().empty()) << "closed, at frame " << i;
    }
    openPanel();
    // Takes up the changes made by the panel's slide, so that the loop below sees only the arrows.
    paint();
    Clip* up = find("gamesPanel_mc.up_mc");
    int redrawn = 0;
    // 84 frames of 17 ms are 1428 ms, just over one cycle of 1400.
    for (int i = 0; i < 84; ++i) {  // one cycle: out, pause, back, pause
        // Has to be read before time moves on, since the damage also covers the place the arrow
        // has left.
        const Rect before = up->stageBounds();
        game().wait(17);
        paint();
        // Where the arrow was and is, with room for its drop shadow and its soft edge.
        const Rect both = before.united(up->stageBounds());
        const Rect reach{both.x - 16, both.y - 16, both.w + 32, both.h + 32};
        for (const Rect& d : painter.damage()) {
            ++redrawn;
            // The far corner is tested 0.01 inside the rectangle, so one that ends exactly on the
            // border of the reach does not depend on how contains treats that border.
            EXPECT_TRUE(reach.contains({d.x, d.y}) && reach.contains({d.right() - 0.01, d.bottom() - 0.01}))
                << "frame " << i << ": " << d.x << "," << d.y << " " << d.w << "x" << d.h;
        }
    }
    // Without this the loop would also pass if the arrows never moved and nothing was redrawn.
    EXPECT_GT(redrawn, 20);
}

TEST_F(MoreGames, TwoQuickPressesScrollOnce) {
    toTitle();
    openPanel();
    const double y = list()->y();
    tap("up_mc");
    game().wait(100);
    EXPECT_TRUE(shell().movePanVar());
    // Pressed while the first scroll is still under way, so it must be ignored and not queued.
    tap("up_mc");
    game().wait(400);
    EXPECT_FALSE(shell().movePanVar());
    // One scroll moves the list by 162; two would have given y - 324.
    EXPECT_EQ(list()->y(), y - 162);
    EXPECT_TRUE(find("gamesPanel_mc.down_mc")->visible());
    tap("up_mc");
    game().wait(500);
    tap("down_mc");
    tap("down_mc");
    game().wait(500);
    // The second full scroll took the list to y - 324, and the two quick presses back count as
    // one, giving y - 324 + 162.
    EXPECT_EQ(list()->y(), y - 162);
}

TEST_F(MoreGames, ScrollingReachesEveryEntryAndStopsAtTheEnds) {
    toTitle();
    openPanel();
    int presses = 0;
    // The arrow's visibility ends the loop; the limit on presses keeps a fault from looping for
    // ever.
    while (find("gamesPanel_mc.up_mc")->visible() && presses < 40) {
        tap("up_mc");
        game().wait(500);
        ++presses;
    }
    EXPECT_EQ(presses, 14);
    EXPECT_TRUE(find("link17")->shown());
    EXPECT_FALSE(find("link14")->visible());
    // The count runs on from the first loop, so 14 presses up and 14 down give 28.
    while (find("gamesPanel_mc.down_mc")->visible() && presses < 80) {
        tap("down_mc");
        game().wait(500);
        ++presses;
    }
    EXPECT_EQ(presses, 28) << "each arrow goes as its last scroll ends, never after a press that does nothing";
    EXPECT_TRUE(find("link1")->shown());
    EXPECT_FALSE(find("link5")->visible());
    EXPECT_EQ(list()->y(), 1177);  // never past the top
}

TEST_F(MoreGames, EntryTwelveOpensTheTwelfthAddress) {
    toTitle();
    openPanel();
    // Nine scrolls are needed to bring the twelfth entry into view, where it can be tapped.
    for (int i = 0; i < 9; ++i) {
        tap("up_mc");
        game().wait(500);
    }
    ASSERT_TRUE(find("link12")->shown());
    tap("link12");
    // Store pages are indexed by entry number from 1, so entry twelve is element 12, not 11.
    EXPECT_EQ(platform().browser.lastOpened(), shell().settings().storePages[12]);
}

TEST(BuildSettings, HaveTheirForms) {
    const Settings s = Settings::builtIn();
    // Numbering starts at 1, so element 0 is left out of the check here and in the next loop.
    for (std::size_t n = 1; n <= 5; ++n) EXPECT_TRUE(isWebAddress(s.walkthrough[n])) << n;
    for (std::size_t n = 1; n <= 17; ++n) {
        EXPECT_TRUE(isWebAddress(s.storePages[n])) << n;
        EXPECT_FALSE(s.storeNames[n].empty()) << n;
    }
    // regex_match must match the whole string, so extra characters before or after the seven
    // digits fail too.
    EXPECT_TRUE(std::regex_match(s.interstitialZone, std::regex("[0-9]{7}")));
    const std::regex unit("ca-app-pub-[0-9]{16}/[0-9]{10}");
    EXPECT_TRUE(std::regex_match(s.bannerUnit, unit));
    EXPECT_TRUE(std::regex_match(s.interstitialUnit, unit));
    EXPECT_TRUE(std::regex_match(s.cachedPublisherKey,
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
}

// Stand-in identifiers are told from real ones, so that a default build never shows a player a
// placeholder advert: the shipped ones are stand-ins, and so is any one of them left as shipped.
TEST(BuildSettings, TellStandInAdvertIdentifiersFromRealOnes) {
    EXPECT_TRUE(Settings::builtIn().placeholderAdverts());
    // All four identifiers are replaced, because a single one left as shipped is enough to mark
    // the settings as placeholders.
    Settings real;
    real.interstitialZone = "4815162";
    real.bannerUnit = "ca-app-pub-3940256099942544/6300978111";
    real.interstitialUnit = "ca-app-pub-3940256099942544/1033173712";
    real.cachedPublisherKey = "5a0b9c2e-1f3d-4e6a-8b7c-9d0e1f2a3b4c";
    EXPECT_FALSE(real.placeholderAdverts());
    const struct {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*change)(Settings&);
    } cases[] = {
        {"banner unit", [](Settings& s) { s.bannerUnit = "ca-app-pub-0000000000000000/0000000001"; }},
        {"interstitial unit", [](Settings& s) { s.interstitialUnit = "ca-app-pub-0000000000000000/0000000002"; }},
        {"publisher key", [](Settings& s) { s.cachedPublisherKey = "00000000-0000-4000-8000-000000000000"; }},
        {"zone", [](Settings& s) { s.interstitialZone = "1234567"; }},
    };
    for (const auto& c : cases) {
        Settings s = real;
        c.change(s);
        EXPECT_TRUE(s.placeholderAdverts()) << c.what;
    }
}

}  // namespace
}  // namespace lk::test
