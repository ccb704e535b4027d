// Level five's own rules, played through the game as a finger would: the orb's bolts and the clip
// that lives on between its two close-ups, the coin that only the room's view takes, the marks and
// the sockets once the lock is open, the cup game's draw, shuffle, wrong guesses and the marble's
// way back, and the exit door that waits for its switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "levels/level5/level5.h"
#include "nature/random_number.h"
#include "platform/headless/headless_services.h"
#include "runtime/stage.h"
#include "shell/mainclass.h"
#include "support/room_level_check.h"
#include "support/scripted_game_test.h"

namespace lk {
namespace {

class Level5Test : public test::ScriptedGameTest {
protected:
    // Door 5 is open in the store, as after the first four levels.
    GameOptions options(const std::string& storePath) override {
        std::ofstream(storePath) << R"({"selectCnt": 5})";
        GameOptions o = ScriptedGameTest::options(storePath);
        o.seed = seed_;
        o.registerExtra = [](Stage& s) {
            if (!s.hasBehaviour("level5")) registerLevel5(s);
        };
        return o;
    }
    void SetUp() override {
        ScriptedGameTest::SetUp();
        enter();
    }

    // A fresh game on `seed`, in level five's main view.
    void start(std::uint64_t seed) {
        TearDown();
        seed_ = seed;
        ScriptedGameTest::SetUp();
        enter();
    }
    void enter() {
        ok("wait 4500\ntap play_btn\nwait 1100\ntap levl5\nwait 20");
        ASSERT_EQ(get("scene"), "bg1");
    }

    Level5& level() { return dynamic_cast<Level5&>(*game_->shell().bgClip()); }
    void give(int n) {
        Clip spot;
        spot.setName("thing" + std::to_string(n));
        level().addstoragefunction(spot);
    }
    void use(int item, const std::string& target) {
        ok("tap stobj" + std::to_string(item));
        ok("tap " + target);
    }
    void flags(std::initializer_list<const char*> names) {
        for (const char* f : names) level().setFlag(f);
    }
    // The cup game's table with the marble in hand, as the wardrobe and the cabinet leave it.
    void atTheCups() {
        give(level5::kMarble);
        flags({"use14", "use15"});
        ok("tap hit11");
        ok("tap place15.zss1");
        ok("tap zss1");
        ASSERT_EQ(get("scene"), "zoom33");
    }
    // Lifts cup n, puts the marble under it and waits for the shuffle to end; the winning cup.
    int playCup(int n) {
        const std::string cup = "co" + std::to_string(n);
        ok("tap " + cup + ".zs11");
        use(level5::kMarble, cup + ".hitstobj" + std::to_string(17 + n));
        ok("wait 2700");
        EXPECT_EQ(get("hidden:panel_stop_mc.visible"), "false");
        int winner = 0;
        for (int k = 1; k <= 3; ++k)
            if (get("level.use" + std::to_string(17 + k)) == "true") winner = winner ? -1 : k;
        return winner;
    }

    std::uint64_t seed_ = 7;
};

TEST_F(Level5Test, TheOrbKeepsItsFirstBoltOutFromOneCloseUpToTheOtherButNotThroughTheRoom) {
    // In the room the orb's bolt is part of the orb's half, the way to its close-up.
    ok("tapat 860 300");
    EXPECT_EQ(get("scene"), "zoom3");
    ok("tap back_btn");
    give(level5::kWrench);
    ok("tap hit2");
    use(level5::kWrench, "hitstobj1");
    ok("wait 300");
    ASSERT_EQ(get("scene"), "zoom5");
    EXPECT_EQ(get("place1.frame"), "2");  // the same orb, its first bolt still out
    EXPECT_EQ(get("hidden:back_btn.visible"), "false");
    EXPECT_EQ(get("ads.interstitial"), "1");
    ok("tapat 80 730");  // where the back button was: nothing there leads away
    EXPECT_EQ(get("scene"), "zoom5");

    use(level5::kWrench, "hitstobj2");
    ok("wait 300");
    ASSERT_EQ(get("scene"), "bg1");
    EXPECT_EQ(get("level.open1"), "true");
    ok("wait 3300");
    EXPECT_EQ(get("place1.frame"), "15");

    // From the room straight to the second side: a fresh orb with its first bolt in, which has no
    // rule there; the back button stays, since the second bolt has been drawn.
    ok("tap hit3");
    EXPECT_EQ(get("place1.frame"), "1");
    EXPECT_EQ(get("back_btn.visible"), "true");
    use(level5::kWrench, "hitstobj1");
    EXPECT_EQ(get("place1.frame"), "1");

    // Both bolts again: one more advert, and the room's orb does not replay its opening.
    ok("tap back_btn");
    ok("tapat 860 280");  // the open orb's lifted top half (its heart is the way to "zoom8")
    ASSERT_EQ(get("scene"), "zoom3");
    use(level5::kWrench, "hitstobj1");
    ok("wait 300");
    EXPECT_EQ(get("ads.interstitial"), "2");
    EXPECT_EQ(get("back_btn.visible"), "true");
    use(level5::kWrench, "hitstobj2");
    ok("wait 300");
    EXPECT_EQ(get("place1.frame"), "15");
    EXPECT_EQ(get("hidden:stop_mc.visible"), "false");
    EXPECT_EQ(get("storagedevice.stobj1.visible"), "true");  // the wrench is a tool
}

TEST_F(Level5Test, EveryPressOnTheShutOrbLeadsToItsTopBoltWhichTheWrenchTakesFirst) {
    // The view from the stand looks the same as the top bolt's but has no rule for that bolt: so
    // the orb itself, top or bottom, leads to the top bolt, and only its stand to the other view.
    struct Press {
        double x, y;
        const char* scene;
    };
    for (const Press& p : {Press{860, 300, "zoom3"}, Press{860, 380, "zoom3"}, Press{860, 470, "zoom3"},
                           Press{780, 380, "zoom3"}, Press{940, 380, "zoom3"}, Press{860, 530, "zoom5"},
                           Press{800, 555, "zoom5"}}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        ok("tapat " + std::to_string(p.x) + " " + std::to_string(p.y));
        EXPECT_EQ(get("scene"), p.scene);
        ok("tap back_btn");
    }
}

TEST_F(Level5Test, TheOrbsBottomNutIsHeldUntilTheTopOneIsOutAndNeverTurnsFromTheRoom) {
    // Both bolts show their nuts from the start; the bottom one, pressed first, only refuses.
    give(level5::kWrench);
    ok("tap hit2");
    ASSERT_EQ(get("scene"), "zoom3");
    for (int round = 0; round < 2; ++round) {  // with the wrench in hand, then with nothing
        if (round == 0) ok("tap stobj" + std::to_string(level5::kWrench));
        ok("tapat 640 472");
        EXPECT_EQ(get("scene"), "zoom3");
        EXPECT_EQ(get("place1.frame"), "1");
        EXPECT_EQ(get("level.use1"), "false");
        EXPECT_EQ(get("level.use2"), "false");
    }
    // The top one still turns first, then the view goes to the bottom bolt as before.
    use(level5::kWrench, "hitstobj1");
    EXPECT_EQ(get("level.use1"), "true");
    ok("wait 300");
    EXPECT_EQ(get("scene"), "zoom5");
}

TEST_F(Level5Test, AGearInItsSocketWaitsForItsBoltAndAPressOnItChangesNothing) {
    give(level5::kWrench);
    flags({"use4"});
    ok("tap hit4");
    ASSERT_EQ(get("place4.frame"), "2");
    for (int round = 0; round < 2; ++round) {  // with the wrench in hand, then with nothing
        if (round == 0) ok("tap stobj" + std::to_string(level5::kWrench));
        ok("tapat 220 350");  // the gear, not its bolt
        EXPECT_EQ(get("scene"), "zoom9");
        EXPECT_EQ(get("place4.frame"), "2");
        EXPECT_EQ(get("level.use5"), "false");
    }
    use(level5::kWrench, "place4.hitstobj5");  // its bolt still takes the wrench
    EXPECT_EQ(get("level.use5"), "true");
}

TEST_F(Level5Test, ThingsThatWaitForAnotherStepAnswerAPressAndChangeNothing) {
    // A press on each is heard as a refusal; the thing keeps its frame and the view stays.
    const struct {
        const char* name;
        const char* flag;   // set first, or ""
        const char* open;   // the press that opens the view, or "" for the room
        const char* scene;
        const char* prop;
        const char* frame;
        const char* press;
    } cases[] = {
        {"the cabinet's shut drawer", "", "tap hit6", "zoom19", "place12", "1", "tapat 680 450"},
        {"the drawer, the shutter up", "use12", "tap hit6", "zoom19", "place12", "57", "tapat 680 450"},
        {"the door's capped top bolt", "", "tap hit13", "zoom35", "place16", "1", "tapat 640 70"},
        {"the dark switch by the door", "", "", "bg1", "exitswitch", "1", "tapat 1040 440"},
        {"the locked wardrobe's gap", "", "tap hit7", "zoom25", "place14", "1", "tapat 640 585"},
        {"the locked wardrobe's door", "", "tap hit7", "zoom25", "place14", "1", "tapat 500 300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(seed_);
        if (*c.flag) flags({c.flag});
        if (*c.open) ok(c.open);
        ASSERT_EQ(get("scene"), c.scene);
        ASSERT_EQ(get(std::string(c.prop) + ".frame"), c.frame);
        const int heard = getInt("audio.effects");
        ok(c.press);
        EXPECT_EQ(getInt("audio.effects"), heard + 1);
        EXPECT_EQ(get("audio.last"), "refuse");
        ok("wait 400");
        EXPECT_EQ(get("scene"), c.scene);
        EXPECT_EQ(get(std::string(c.prop) + ".frame"), c.frame);
        EXPECT_EQ(get("level.use13"), "false");
        EXPECT_EQ(get("level.open13"), "false");
    }
    // In the room the shut drawer is the cabinet's, a way to its close-up as before.
    start(seed_);
    ok("tapat 640 312");
    EXPECT_EQ(get("scene"), "zoom19");
}

TEST_F(Level5Test, TheCoinGoesInOnlyThroughTheRoomsViewOfTheCabinet) {
    // In the room the cabinet's crank socket is a way to the cabinet, not a target.
    ok("tapat 640 165");
    EXPECT_EQ(get("scene"), "zoom19");
    ok("tap back_btn");
    give(level5::kCoin);
    flags({"use12"});
    ok("tap hit6");
    ASSERT_EQ(get("place12.frame"), "57");
    use(level5::kCoin, "hitstobj13");
    EXPECT_EQ(get("level.use13"), "false");
    EXPECT_EQ(get("storagedevice.stobj13.visible"), "true");
    EXPECT_EQ(get("level.dummy"), "none");
    ok("tap back_btn");
    use(level5::kCoin, "place12.hitstobj13");
    EXPECT_EQ(get("level.use13"), "true");
    ok("wait 600");
    EXPECT_EQ(get("place12.frame"), "72");
    // The cabinet's close-up rebuilds from the flags: open on the key there too.
    ok("tap hit6");
    EXPECT_EQ(get("place12.frame"), "72");
    ok("tap place12.thing4");
    EXPECT_EQ(get("level.th4"), "true");
    ok("tap back_btn");
    EXPECT_EQ(get("hidden:place12.thing4.visible"), "false");
}

TEST_F(Level5Test, OnceTheLockIsOpenTheMarksAreGoneAndTheSocketsRestClosed) {
    flags({"use4", "use5", "use6", "use7", "use8", "use9", "use10"});
    ok("tap hit4");
    ok("wait 1800");
    // The opened socket's window, its magnifier at the housing's foot and the gear that turned it
    // all lead to the code board.
    for (const char* press : {"tap place4.zss1", "tapat 292 534", "tapat 220 350"}) {
        SCOPED_TRACE(press);
        ok(press);
        EXPECT_EQ(get("scene"), "zoom10");
        ok("tap back_btn");
        ok("tap hit4");
    }
    ok("tap place4.zss1");
    ASSERT_EQ(get("scene"), "zoom10");
    EXPECT_EQ(get("vi1.visible"), "true");
    EXPECT_EQ(get("vi3.visible"), "true");
    EXPECT_EQ(get("hidden:vi4.visible"), "false");  // the fourth bolt is not home yet
    ok("tap back_btn");

    // The lock refuses the code until the fourth bolt is home.
    ok("tap hit5");
    ok("tap zss1");
    ok("wait 150");
    const int presses[] = {4, 6, 8, 1};
    for (int dial = 1; dial <= 4; ++dial)
        for (int p = 0; p < presses[dial - 1]; ++p) ok("tap so1.s" + std::to_string(dial));
    ok("wait 300");
    EXPECT_EQ(get("level.open4"), "false");
    EXPECT_EQ(get("scene"), "zoom6");

    flags({"use11", "open4"});
    for (const char* scene : {"zoom9", "zoom10"}) {
        level().showScene(scene);
        if (std::string(scene) == "zoom9") {
            ok("wait 1800");  // the fourth socket opens once, then rests closed with the others
            for (int n = 4; n <= 7; ++n) EXPECT_EQ(get("place" + std::to_string(n) + ".frame"), "11") << n;
        } else {
            for (int n = 1; n <= 4; ++n) EXPECT_EQ(get("hidden:vi" + std::to_string(n) + ".visible"), "false") << n;
        }
    }
}

TEST_F(Level5Test, TheWinningCupFollowsTheRandomSourceWhicheverCupGetsTheMarble) {
    for (std::uint64_t seed : {1u, 2u, 3u, 11u, 40u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        start(seed);
        atTheCups();
        for (int cup = 1; cup <= 3; ++cup) {
            SeededRandom twin = game_->platform()->random;  // the draw the placing is about to make
            const int expected = randomNumber(twin).generateRandom(18, 20).front() - 17;
            const int winner = playCup(cup);
            EXPECT_EQ(winner, expected) << "marble under cup " << cup;
            // The shuffle carried the marble's cup to the winner's place before the cups stopped.
            const Level5::Offset end = level().cupOffset(cup, Level5::kShuffleStart + Level5::kSwaps * Level5::kSwapFrames - 1);
            EXPECT_DOUBLE_EQ(end.x, (winner - cup) * Level5::kCupSpacing);
            if (winner == cup) break;
            // A wrong cup: the marble back in hand, the cups down, ready for another go.
            const int wrong = winner == 1 ? 2 : 1;
            ok("tap co" + std::to_string(wrong) + ".zs12");
            EXPECT_EQ(get("storagedevice.stobj7.visible"), "true");
            ok("wait 300");
            for (int k = 1; k <= 3; ++k) EXPECT_EQ(get("co" + std::to_string(k) + ".frame"), "1");
            EXPECT_EQ(get("level.open14"), "false");
        }
    }
}

TEST_F(Level5Test, EveryShuffleCarriesTheMarbleToTheWinnerAlongSwapsOfTwoCups) {
    for (int from = 1; from <= 3; ++from)
        for (int attempt = 0; attempt < 6; ++attempt) {
            SCOPED_TRACE("marble under cup " + std::to_string(from) + ", attempt " + std::to_string(attempt));
            // Drive the plan through the rule: the flags it leaves say where the marble must end.
            level().placeMarble(from);
            int winner = 0;
            for (int k = 1; k <= 3; ++k)
                if (level().flag("use" + std::to_string(17 + k))) winner = k;
            ASSERT_NE(winner, 0);
            const auto& swaps = level().shuffleSwaps();
            ASSERT_EQ(static_cast<int>(swaps.size()), Level5::kSwaps);
            // Neighbours trade places, so no cup passes over a third one.
            for (const auto& sw : swaps) EXPECT_EQ(std::abs(sw[0] - sw[1]), 1);
            // Two swaps can only bring a cup home by the second undoing the first.
            if (winner != from) {
                for (std::size_t s = 1; s < swaps.size(); ++s) EXPECT_NE(swaps[s], swaps[s - 1]);
            }
            // First the marble's cup comes down over it, then a beat of over a second with the
            // three cups at home, where the marble went down.
            EXPECT_GE((Level5::kShuffleStart - 2 - Level5::kLowerFrames) * 1000 / 30, 700);
            for (int f = 2; f < Level5::kShuffleStart; ++f)
                for (int k = 1; k <= 3; ++k) {
                    EXPECT_EQ(level().cupOffset(k, f).x, 0) << "frame " << f;
                    if (k != from || f >= 2 + Level5::kLowerFrames) {
                        EXPECT_EQ(level().cupOffset(k, f).y, 0) << "frame " << f;
                    }
                }
            for (int f = 3; f < 2 + Level5::kLowerFrames; ++f)
                EXPECT_GT(level().cupOffset(from, f).y, level().cupOffset(from, f - 1).y) << "coming down, frame " << f;
            EXPECT_NE(level().cupOffset(swaps[0][0], Level5::kShuffleStart).x, 0);
            // At every frame the three cups stand at three different places of the row, and each
            // step moves at most two of them.
            for (int f = Level5::kShuffleStart; f < Level5::kShuffleStart + Level5::kSwaps * Level5::kSwapFrames; f += 5) {
                double x[3];
                for (int k = 1; k <= 3; ++k) x[k - 1] = k * Level5::kCupSpacing + level().cupOffset(k, f).x;
                EXPECT_NE(x[0], x[1]);
                EXPECT_NE(x[1], x[2]);
                EXPECT_NE(x[0], x[2]);
            }
            const int last = Level5::kShuffleStart + Level5::kSwaps * Level5::kSwapFrames - 1;
            EXPECT_DOUBLE_EQ(level().cupOffset(from, last).x, (winner - from) * Level5::kCupSpacing);
            EXPECT_NEAR(level().cupOffset(from, last).y, 0, 1e-9);
        }
}

TEST_F(Level5Test, AtNoMomentOfTheShuffleDoTwoCupsStandOnOnePlace) {
    // The cups' shuffles differ in length (70 and 71 frames): all three still come home together.
    atTheCups();
    ok("tap co2.zs11");
    use(level5::kMarble, "co2.hitstobj19");
    ok("wait 300");
    bool sawPlaces = false;
    for (int t = 0; t < 2600; t += 10) {
        // Two cups trading places pass each other on opposite arcs, never on one spot.
        double x[3], y[3];
        for (int k = 1; k <= 3; ++k) {
            const std::string cup = "co" + std::to_string(k);
            x[k - 1] = std::stod(get(cup + ".x")) + std::stod(get(cup + ".cc.x"));
            y[k - 1] = std::stod(get(cup + ".cc.y"));
        }
        SCOPED_TRACE("at " + std::to_string(t) + " ms");
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b) EXPECT_GT(std::hypot(x[a] - x[b], y[a] - y[b]), 90) << a + 1 << " and " << b + 1;
        sawPlaces = true;
        ok("wait 10");
    }
    EXPECT_TRUE(sawPlaces);
    EXPECT_EQ(get("hidden:panel_stop_mc.visible"), "false");
}

TEST_F(Level5Test, AMissLiftsTheCupThatHeldTheMarble) {
    atTheCups();
    const int winner = playCup(1);
    const int wrong = winner == 1 ? 2 : 1;
    ok("tap co" + std::to_string(wrong) + ".zs12");
    const std::string won = "co" + std::to_string(winner);
    EXPECT_EQ(get(won + ".ball.visible"), "true");
    EXPECT_LT(std::stod(get(won + ".cc.y")), -100);
    const int other = 6 - winner - wrong;  // still down, on nothing
    EXPECT_EQ(get("hidden:co" + std::to_string(other) + ".ball.visible"), "false");
    ok("wait 300");
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(get("co" + std::to_string(k) + ".frame"), "1");
}

TEST_F(Level5Test, TheMarbleComesBackOnTheWayOutBeforeTheWinAndLeavesOnTheFirstWayOutAfterIt) {
    ok("tap hit5");
    ok("tap back_btn");  // no marble yet: nothing to show
    EXPECT_EQ(get("level.fr3"), "false");

    atTheCups();
    ok("tap co1.zs11");
    use(level5::kMarble, "co1.hitstobj18");
    EXPECT_EQ(get("hidden:storagedevice.stobj7.visible"), "false");
    ok("tap back_btn");  // mid-shuffle: the marble comes back, the game is left
    EXPECT_EQ(get("storagedevice.stobj7.visible"), "true");
    EXPECT_EQ(get("hidden:panel_stop_mc.visible"), "false");  // and the cabinet is not left blocked
    EXPECT_EQ(get("scene"), "zoom34");
    ok("tap zss1");
    int winner = playCup(2);
    ok("tap co" + std::to_string(winner) + ".zs12");
    ok("wait 300");
    ASSERT_EQ(get("level.open14"), "true");
    EXPECT_EQ(get("scene"), "zoom34");
    EXPECT_EQ(get("hidden:storagedevice.stobj7.visible"), "false");
    EXPECT_EQ(get("storagedevice.pos1.objectId"), "7");  // hidden, its slot kept

    ok("tap back_btn");
    EXPECT_EQ(get("level.fr3"), "true");
    EXPECT_EQ(get("storagedevice.pos1.objectId"), "0");
    // The cabinet no longer leads in; the prize can be had from its view.
    EXPECT_EQ(get("place15.frame"), "6");
    ok("tap place15.zss1");
    EXPECT_EQ(get("place15.frame"), "7");
    EXPECT_EQ(get("scene"), "zoom32");
    ok("tap prize.thing12");
    EXPECT_EQ(get("level.th12"), "true");
    EXPECT_EQ(get("storagedevice.pos1.objectId"), "12");
    ok("tap back_btn");
    ok("tap hit11");
    EXPECT_EQ(get("hidden:prize.thing12.visible"), "false");
}

TEST_F(Level5Test, TheExitDoorWaitsForItsSwitchAndTheEndRecordsNothing) {
    give(level5::kHandle);
    give(level5::kWrench);
    ok("tap hit13");
    use(level5::kWrench, "hitstobj16");  // the wrench before the handle: refused
    EXPECT_EQ(get("place16.frame"), "1");
    use(level5::kHandle, "hitstobj16");
    use(level5::kWrench, "hitstobj17");
    ok("wait 300");
    ASSERT_EQ(get("scene"), "bg1");
    EXPECT_EQ(get("exitswitch.frame"), "2");

    ok("tap hit13");
    ok("wait 1800");
    ASSERT_EQ(get("place16.frame"), "10");
    EXPECT_EQ(get("place16.bars.frame"), "1");
    ok("tap place16.zss1");  // barred
    EXPECT_EQ(get("scene"), "zoom35");
    ok("tap back_btn");
    ok("tap exitswitch.zs1");
    ok("tap hit13");
    EXPECT_EQ(get("place16.frame"), "10");  // opened once already: at rest, the bars gone
    EXPECT_EQ(get("place16.bars.frame"), "2");
    ok("tap place16.zss1");
    EXPECT_EQ(get("scene"), "zoom39");
    ok("wait 5000");
    EXPECT_EQ(get("screen"), "escapepage");
    EXPECT_EQ(get("store.selectCnt"), "5");
    EXPECT_EQ(get("store.gameScore5"), "absent");
    EXPECT_EQ(get("store.timeCount5"), "absent");
    EXPECT_NE(get("shell.gameScore5"), "0");
}

// The checks every room level takes from its walkthrough, played from its own store.
// The room's pictures of the close-ups' props, frame by frame of the prop as its scene is built.
std::vector<test::Depiction> roomPictures() {
    std::vector<test::Depiction> out = {
        {.decor = "deco_door", .prop = "place16", .frames = {{1, {1}}, {2, {2}}, {4, {4}}, {10, {3}}}},
        // no bars before the door opens (frame 3, once the switch is pressed, is none either)
        {.decor = "deco_bars", .prop = "place16", .frames = {{1, {1}}, {2, {1}}, {4, {1, 3}}, {10, {2, 3}}}},
        {.decor = "deco_case", .prop = "place15", .frames = {{1, {1}}, {5, {2}}, {6, {3, 4}}}},
        {.decor = "deco_safe", .prop = "safe", .frames = {{1, {1}}, {2, {2}}}},
        {.decor = "deco_wardrobe", .prop = "place14", .frames = {{1, {1}}, {42, {2}}}},
        {.decor = "deco_slot", .prop = "place12", .frames = {{1, {1}}, {57, {2}}, {72, {1}}}},
    };
    for (int n = 1; n <= 4; ++n) {
        const std::string socket = "place" + std::to_string(n + 3);
        // the gear once given; the lamp amber once the bolt is home (as the socket's own lamp is
        // from then to the end of its opening), green once the socket has opened
        out.push_back({.decor = "deco_gear" + std::to_string(n), .prop = socket,
                       .frames = {{1, {1}}, {2, {2}}, {4, {2}}, {10, {2}}, {11, {2}}}});
        out.push_back({.decor = "deco_lamp" + std::to_string(n), .prop = socket,
                       .frames = {{1, {1}}, {2, {1}}, {4, {3}}, {10, {2}}, {11, {2}}}});
        // the bolt standing out until the wrench drives it home; the window open on its digit for good
        out.push_back({.decor = "deco_nut" + std::to_string(n), .prop = socket,
                       .frames = {{1, {1}}, {2, {1}}, {4, {2}}, {10, {2}}, {11, {2}}}});
        out.push_back({.decor = "deco_digit" + std::to_string(n), .prop = socket,
                       .frames = {{1, {1}}, {2, {1}}, {4, {1}}, {10, {2}}, {11, {2}}}});
    }
    return out;
}

class Level5Check : public test::RoomLevelCheck {
protected:
    Level5Check() { depictions = roomPictures(); }
    GameOptions options(const std::string& storePath) override {
        std::filesystem::copy_file(std::string(LATCHKEY_TEST_DIR) + "/scripts/level5_walkthrough.store.json", storePath,
                                   std::filesystem::copy_options::overwrite_existing);
        GameOptions o = RoomLevelCheck::options(storePath);
        o.seed = 7;  // the walkthrough's cups are those of seed 7
        return o;
    }
};

TEST_F(Level5Check, EveryCloseUpOfTheLayoutHasItsSceneRow) {
    EXPECT_EQ(closeUpsWithoutRow(5), std::vector<std::string>{});
    ASSERT_NE(game().library().find(Level5::kClass), nullptr);
    EXPECT_EQ(game().library().find(Level5::kClass)->labels.size(), 21u);
}

TEST_F(Level5Check, EveryFlagOfItsTablesIsSetAndReadInThePlayThrough) {
    playThrough("scripts/level5_walkthrough.lk");
    std::vector<std::string> faults = flagFaults();
    // Item 6 has a place among the items but is never in play: nothing picks it up or asks for it.
    std::erase(faults, "th6 is declared but never set nor read");
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(Level5Check, AllViewsOfEachPropAgreeInEveryStateOfThePlayThrough) {
    playThrough("scripts/level5_walkthrough.lk");
    ASSERT_GT(states().size(), 30u);
    std::vector<std::string> faults = viewFaults(5);
    // The orb in its close-ups has no done frame (its bolts can be drawn again), while the room's
    // orb, a separate instance, stays open: the one pair of views that may differ.
    std::erase_if(faults, [](const std::string& f) { return f.rfind("prop place1 ", 0) == 0; });
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(Level5Check, ARoomPictureAheadOfItsCloseUpIsCaught) {
    // The room's first lamp lit green by the bolt alone, while the socket has not yet opened in
    // its close-up: the picture would tell the player more than the machine shows.
    for (auto& d : depictions)
        if (d.decor == "deco_lamp1") d.frames[4] = {2};
    playThrough("scripts/level5_walkthrough.lk");
    const std::vector<std::string> faults = viewFaults(5);
    EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [](const std::string& f) {
        return f.rfind("picture deco_lamp1 shows frame 3 while place4 stands at frame 4 in zoom9", 0) == 0;
    })) << ::testing::PrintToString(faults);
}

}  // namespace
}  // namespace lk
