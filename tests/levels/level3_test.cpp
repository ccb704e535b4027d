// Level three's own rules, played through the game as a finger would: refused items, the panels
// and their containers, the dial locks before their prerequisites, the juggler's act, the cannon's
// targets, the mirror pictures of items not yet taken, and the removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "levels/level3/level3.h"
#include "shell/mainclass.h"
#include "support/room_level_check.h"
#include "support/room_level_test.h"
#include "support/scripted_game_test.h"

namespace lk {
namespace {

using namespace level3;

class Level3Test : public test::RoomLevelTest<Level3> {
protected:
    // Door 3 is on the page a fresh install opens at.
    std::string route() const override { return "wait 4500\ntap play_btn\nwait 1100\ntap levl3\nwait 20"; }

    // Turns the four dials of the lock shown from face 1 to `faces` (each press: the next face).
    void dial(const std::string& lock, const std::vector<int>& faces) {
        std::vector<int> presses;
        for (int f : faces) presses.push_back(std::max(f - 1, 0));
        pressDials(lock, presses);
    }

};

TEST_F(Level3Test, EveryCloseUpOfTheLayoutHasItsSceneRow) {
    int closeUps = 0;
    EXPECT_EQ(test::closeUpsWithoutRow(game_->library(), Level3::kClass, level().config(), &closeUps),
              std::vector<std::string>{});
    EXPECT_EQ(closeUps, 17);
}

TEST_F(Level3Test, RefusedItemsStayInTheirSlotsAndTheSelectionEnds) {
    give(kKey);
    give(kMeat);
    give(kMatches);
    give(kStar);
    struct Case {
        int item, slot, hotspot;
        const char* target;
        const char* flag;
    };
    const Case cases[] = {
        {kMeat, 2, 3, "hitstobj1", "use1"},     // the meat on the paper hoop
        {kMatches, 3, 3, "hitstobj1", "use12"}, // the matches before the paper is oiled
        {kStar, 4, 5, "hitstobj2", "use2"},     // the star in the juggler's hand
        {kKey, 1, 6, "hitstobj4", "use4"},      // the key to the lion: it shakes its head
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("item ") + std::to_string(c.item) + " on " + c.target);
        goVia(c.hotspot);
        expectRefused(c.item, c.slot, c.target, c.flag);
        EXPECT_EQ(get("storagedevice.stobj" + std::to_string(c.item) + ".visible"), "true");
    }
    // The lion's refusal is a short shake, then it rests again with its target.
    EXPECT_EQ(get("place4.frame"), "2");
    ok("wait 199");
    EXPECT_EQ(get("place4.frame"), "2");
    ok("wait 1");
    EXPECT_EQ(get("place4.frame"), "1");
    EXPECT_EQ(get("hitstobj4.shown"), "true");
}

TEST_F(Level3Test, ThePopcornBoxComesBackUntilBothClubsAreTakenThenIsUsedUpOnce) {
    give(kPopcorn);
    give(kMatches);
    ok("tap stobj17");
    ok("wait 600");
    EXPECT_EQ(get("hidden:storagedevice.stobj17.visible"), "false");
    ok("tap close5");
    ok("wait 600");
    EXPECT_EQ(get("storagedevice.stobj17.visible"), "true") << "closed before anything was taken";
    EXPECT_EQ(get("storagedevice.stobj17.glow"), "none");

    // One club taken: it leaves the box's picture at once, with the panel still open.
    ok("tap stobj17");
    ok("wait 600");
    ok("tap thing5");
    EXPECT_EQ(get("level.fr9"), "true");
    EXPECT_EQ(get("hidden:storagedevice.stobj17.thing5.visible"), "false");
    EXPECT_EQ(get("hidden:storagedevice.stobj17.thing6.visible"), "true");
    ok("tap close5");
    ok("wait 600");
    EXPECT_EQ(get("level.fr8"), "false");
    EXPECT_EQ(get("storagedevice.stobj17.visible"), "true");
    EXPECT_EQ(slot(1), "17");
    EXPECT_EQ(slot(3), "5");

    // Both taken: closing uses the box up, once.
    ok("tap stobj17");
    ok("wait 600");
    EXPECT_EQ(run("get thing5.shown"), "error no shown clip thing5") << "a club is taken once";
    ok("tap thing6");
    ok("tap close5");
    ok("wait 600");
    EXPECT_EQ(get("level.fr8"), "true");
    EXPECT_EQ(get("hidden:storagedevice.stobj17.visible"), "false");
    EXPECT_EQ(slot(1), "9");
    EXPECT_EQ(slot(2), "5");
    EXPECT_EQ(slot(3), "6");
    level().closePanel(4);  // a second close takes nothing more
    EXPECT_EQ(slot(1), "9");
    EXPECT_EQ(slot(3), "6");
}

TEST_F(Level3Test, TheTinAndTheJackInTheBoxAreUsedUpOnlyOnceTheirItemIsTaken) {
    give(kTin);
    give(kJackBox);
    // The tin opened but the ticket left in it: the tin comes back, open.
    ok("tap stobj1");
    ok("wait 600");
    ok("tap panel1.tin.zs1");
    EXPECT_EQ(get("hidden:storagedevice.stobj1.obj1.frame"), "2");
    ok("tap close1");
    ok("wait 600");
    EXPECT_EQ(get("storagedevice.stobj1.visible"), "true");
    EXPECT_EQ(get("storagedevice.stobj1.obj1.frame"), "2");
    ok("tap stobj1");
    ok("wait 600");
    EXPECT_EQ(get("panel1.tin.frame"), "2") << "the panel keeps its content's frame";
    ok("tap thing2");
    ok("tap close1");
    ok("wait 600");
    EXPECT_EQ(get("level.fr1"), "true");
    EXPECT_EQ(slot(1), "3");
    EXPECT_EQ(slot(2), "2");

    // The jack-in-the-box: its picture follows the crank, and the jack's matches end it.
    ok("tap stobj3");
    ok("wait 600");
    for (int click = 1; click <= 4; ++click) {
        ok("tap panel3.jackbox.zs1");
        if (click == 3) {
            // a tap alone, no drag, still winds the crank a quarter on, and it stays so
            ok("wait 400");
            EXPECT_EQ(get("panel3.jackbox.crank.frame"), "7");
        }
    }
    EXPECT_EQ(get("hidden:storagedevice.stobj3.obj3.frame"), "3");
    ok("tap close3");  // closed while the lid springs: the box stays
    ok("wait 600");
    EXPECT_EQ(get("storagedevice.stobj3.visible"), "true");
    EXPECT_EQ(get("storagedevice.stobj3.obj3.frame"), "7");
    ok("tap stobj3");
    ok("wait 600");
    ok("tap thing9");
    ok("tap close3");
    ok("wait 600");
    EXPECT_EQ(get("level.fr2"), "true");
    EXPECT_EQ(slot(1), "2");
    EXPECT_EQ(slot(2), "9");
}

// The jack-in-the-box's crank under a finger: a press anywhere on its sweep is a turn (the knob
// pointing back over the box too), the crank points where the finger goes, and once let go it runs
// on round to stand at rest as the icon shows it.
TEST_F(Level3Test, TheCrankFollowsTheFingerAndComesToRestBetweenTurns) {
    give(kJackBox);
    ok("tap stobj3");
    ok("wait 600");
    Clip* panel = level().levelClip("panel3");
    Clip* box = panel ? panel->descendant("jackbox") : nullptr;
    ASSERT_NE(box, nullptr);
    const auto at = [box](double x, double y) {
        const Point p = box->localToGlobal({x, y});
        return std::to_string(p.x) + " " + std::to_string(p.y);
    };
    const double px = 189, py = 50.4, r = 76;  // the crank's pivot and reach in the box's picture
    struct Case {
        const char* where;
        double dx, dy;
        const char* frame;  // the crank's picture while the finger is there
    };
    const Case cases[] = {{"left, over the box", -r, 0, "7"}, {"below", 0, r, "5"}, {"right", r, 0, "3"},
                          {"lower right", r, r, "4"}};
    // At rest after each turn the knob stands a quarter further round: up, right, down, left.
    const double knob[][2] = {{0, -r}, {r, 0}, {0, r}, {-r, 0}};
    int turns = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ok("downat " + at(px + knob[turns][0], py + knob[turns][1]));  // on the knob, where it rests
        ok("moveat " + at(px + c.dx, py + c.dy));
        EXPECT_EQ(get("panel3.jackbox.crank.frame"), c.frame);
        ok("upat " + at(px + c.dx, py + c.dy));
        ++turns;
        EXPECT_EQ(get("panel3.jackbox.frame"), std::to_string(std::min(turns + 1, 5)));
        if (turns == 4) break;  // the lid springs: the crank is the box's own again
        ok("wait 400");
        const std::string rest = std::to_string(turns * 2 + 1);
        EXPECT_EQ(get("panel3.jackbox.crank.frame"), rest) << "at rest, a quarter turn on";
        EXPECT_EQ(get("hidden:storagedevice.stobj3.obj3.crank.frame"), std::to_string(turns + 1))
            << "the slot's picture rests its crank there too";
    }
    EXPECT_EQ(turns, 4);
    ok("wait 600");
    EXPECT_EQ(get("panel3.jackbox.frame"), "7");
}

TEST_F(Level3Test, ADialLockIgnoresItsCombinationUntilItsPrerequisiteHolds) {
    struct Case {
        const char* name;
        int hotspot;
        std::vector<std::string> buttons;
        const char* lock;
        std::vector<int> faces;
        const char* opened;
        std::function<void(Level3&)> prerequisite;
        const char* shows;
    };
    const Case cases[] = {
        {"puzz1", 2, {"zss1"}, "puzz1", {2, 3, 4, 5}, "open1", [](Level3& l) { l.setFlag("open6"); }, "zoom5"},
        {"puzz2", 2, {"zss2", "zss1"}, "puzz2", {3, 5, 8, 10}, "open2", [](Level3& l) { l.setFlag("use1"); }, "zoom11"},
        {"puzz3", 4, {"zss1"}, "puzz3", {2, 3, 5, 4}, "open3", [](Level3& l) { l.setItemPicture(kTopHat, 6); },
         "zoom18"},
        {"puzz4", 7, {"zss1"}, "puzz4", {4, 5, 3, 6}, "open4", [](Level3& l) { l.setFlag("th2"); }, "zoom31"},
    };
    give(kTopHat);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        goVia(c.hotspot, c.buttons);
        dial(c.lock, c.faces);
        EXPECT_EQ(get(std::string("level.") + c.opened), "false");
        EXPECT_NE(get("scene"), c.shows);

        c.prerequisite(level());
        goVia(c.hotspot, c.buttons);  // a fresh lock
        dial(c.lock, c.faces);
        EXPECT_EQ(get(std::string("level.") + c.opened), "true");
        EXPECT_EQ(get("scene"), c.shows);
        EXPECT_EQ(get("hidden:zss1.visible"), "false") << "the way back to the lock is closed";
    }
    EXPECT_EQ(get("level.fr4"), "true") << "puzz3 used the top hat up";
    EXPECT_EQ(get("hidden:storagedevice.stobj4.visible"), "false");
}

TEST_F(Level3Test, TheJugglersActPlaysOnTheVisitAfterTheCrankAndNeverAgain) {
    level().setFlag("use2");
    level().setFlag("use3");
    goVia(5);
    EXPECT_EQ(get("place2.frame"), "3");
    ok("tap place2.zs1");
    EXPECT_EQ(get("scene"), "bg1") << "the crank sends the player out at once";
    EXPECT_EQ(get("level.open9"), "false");
    ok("wait 5000");
    EXPECT_EQ(get("level.open9"), "false") << "nothing plays unseen";

    ok("tap hit5");
    EXPECT_EQ(get("place2.frame"), "4");
    EXPECT_EQ(get("stop_mc.visible"), "true");
    EXPECT_EQ(get("panel_stop_mc.visible"), "true");
    EXPECT_EQ(run("tap back_btn"), "ok");
    EXPECT_EQ(get("scene"), "zoom19") << "the act cannot be left";
    ok("wait 3499");
    EXPECT_EQ(get("place2.frame"), "10");
    EXPECT_EQ(get("stop_mc.visible"), "true");
    ok("wait 1");
    EXPECT_EQ(get("place2.frame"), "11");
    EXPECT_EQ(get("hidden:stop_mc.visible"), "false");
    EXPECT_EQ(get("hidden:panel_stop_mc.visible"), "false");

    ok("tap back_btn");
    EXPECT_EQ(get("deco_juggler.frame"), "11");
    ok("tap hit5");
    EXPECT_EQ(get("place2.frame"), "11") << "the act plays once";
    EXPECT_EQ(get("hidden:stop_mc.visible"), "false");
    ok("tap thing10");
    EXPECT_EQ(slot(1), "10");
}

// The juggler's clubs picture (`clubs`, in both views of it) shows frame f of the juggler with the
// red club first in the left hand, frame 11 + f with the blue one: whichever club is given first
// is the one its left hand holds, in the close-up, in the room and through the act.
TEST_F(Level3Test, TheJugglersHandsHoldTheClubsAsTheyWereGiven) {
    struct Case {
        int first, second, offset;
    };
    for (const Case c : {Case{kBlueClub, kRedClub, 11}, Case{kRedClub, kBlueClub, 0}}) {
        SCOPED_TRACE("club " + std::to_string(c.first) + " first");
        if (c.first == kRedClub) {  // a fresh game for the second order
            TearDown();
            SetUp();
        }
        give(c.first);
        give(c.second);
        goVia(5);
        EXPECT_EQ(get("place2.clubs.frame"), "1") << "empty hands";
        ok("tap stobj" + std::to_string(c.first));
        ok("tap hitstobj2");
        EXPECT_EQ(get("place2.clubs.frame"), std::to_string(2 + c.offset));
        ok("tap back_btn");
        EXPECT_EQ(get("deco_juggler.clubs.frame"), std::to_string(2 + c.offset)) << "the room agrees";
        ok("tap hit5");
        ok("tap stobj" + std::to_string(c.second));
        ok("tap hitstobj3");
        EXPECT_EQ(get("place2.clubs.frame"), std::to_string(3 + c.offset));
        ok("tap place2.zs1");
        ok("wait 900");
        EXPECT_EQ(get("deco_juggler.frame"), "7") << "the room shows the act begun";
        EXPECT_EQ(get("deco_juggler.clubs.frame"), std::to_string(7 + c.offset));
        ok("tap hit5");
        ok("wait 3500");
        EXPECT_EQ(get("place2.clubs.frame"), std::to_string(11 + c.offset));
        ok("tap back_btn");
        EXPECT_EQ(get("deco_juggler.clubs.frame"), std::to_string(11 + c.offset));
    }
}

TEST_F(Level3Test, TheCannonsTargetsComeOneAfterTheOther) {
    give(kPowder);
    give(kTorch);
    give(kCannonball);
    goVia(10);
    EXPECT_EQ(run("get hitstobj10.shown"), "error no shown clip hitstobj10");
    EXPECT_EQ(run("get hitstobj11.shown"), "error no shown clip hitstobj11");
    ok("tap stobj15");
    ok("tap hitstobj9");  // the torch before the powder: nothing
    EXPECT_EQ(get("place9.frame"), "1");
    EXPECT_EQ(slot(2), "15");
    ok("tap stobj14");
    ok("tap hitstobj9");
    ok("wait 600");
    EXPECT_EQ(get("place9.frame"), "4");
    EXPECT_EQ(run("get hitstobj9.shown"), "error no shown clip hitstobj9");
    ok("tap stobj15");
    ok("tap hitstobj10");  // the torch into the muzzle: refused
    EXPECT_EQ(get("level.use10"), "false");
    EXPECT_EQ(get("place9.frame"), "4");

    // The cannon keeps its loading between visits.
    ok("tap back_btn");
    ok("tap hit10");
    EXPECT_EQ(get("place9.frame"), "4");
    ok("tap stobj16");
    ok("tap hitstobj10");
    ok("wait 600");
    EXPECT_EQ(get("place9.frame"), "7");
    ok("tap stobj15");
    ok("tap hitstobj11");
    EXPECT_EQ(get("place9.frame"), "8");
    EXPECT_EQ(get("hidden:back_btn.visible"), "false");
    ok("wait 2600");
    EXPECT_EQ(get("place9.frame"), "11");
    ok("wait 4400");
    EXPECT_EQ(get("screen"), "levelpage");
    EXPECT_NE(get("store.gameScore3"), "absent");
    EXPECT_EQ(get("store.selectCnt"), "4");
}

TEST_F(Level3Test, TheMirrorPicturesOfItemsAreHiddenOnceTheirItemIsTaken) {
    EXPECT_EQ(get("thing3.shown"), "true");
    EXPECT_EQ(get("thing12.shown"), "true");
    goVia(2, {"zss2"});
    ok("tap thing3");
    ok("tap back_btn");
    EXPECT_EQ(get("scene"), "zoom5");
    EXPECT_EQ(get("hidden:thing3.visible"), "false");
    goVia(6);
    ok("tap thing12");
    ok("tap thing8");
    ok("tap back_btn");
    EXPECT_EQ(get("hidden:thing3.visible"), "false");
    EXPECT_EQ(get("hidden:thing12.visible"), "false");
    EXPECT_EQ(get("hidden:deco_meat.visible"), "false");

    // The popcorn box's picture loses each club once, whichever panel is open.
    give(kPopcorn);
    give(kBlueClub);
    EXPECT_EQ(get("level.fr10"), "true");
    EXPECT_EQ(get("level.fr9"), "false");
    EXPECT_EQ(get("hidden:storagedevice.stobj17.thing6.visible"), "false");
    EXPECT_EQ(get("storagedevice.stobj17.thing5.visible"), "true");
}

TEST_F(Level3Test, TheRemovalsTakeTheirItemOnceAndOnlyBehindTheirGuard) {
    struct Case {
        int item, filler;
        void (Level3::*removal)();
        const char* guard;
        const char* once;
    };
    const Case cases[] = {{kTopHat, kMeat, &Level3::freefun1, "open3", "fr4"},
                          {kTicket, kMoon, &Level3::freefun2, "open4", "fr5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        give(c.item);
        give(c.filler);
        const std::string where = get("storagedevice.stobj" + std::to_string(c.item) + ".refid");
        (level().*c.removal)();
        EXPECT_EQ(get("storagedevice.pos" + where + ".objectId"), std::to_string(c.item)) << "guard not set";
        level().setFlag(c.guard);
        (level().*c.removal)();
        EXPECT_EQ(get(std::string("level.") + c.once), "true");
        EXPECT_EQ(get("storagedevice.pos" + where + ".objectId"), std::to_string(c.filler)) << "the next item closes up";
        (level().*c.removal)();
        EXPECT_EQ(get("storagedevice.pos" + where + ".objectId"), std::to_string(c.filler)) << "a second call takes nothing";
        level().removeItem(c.filler);
    }
}

using Level3Check = test::RoomLevelCheck;

TEST_F(Level3Check, EveryFlagOfItsTablesIsSetAndReadInThePlayThrough) {
    playThrough("scripts/level3_walkthrough.lk");
    EXPECT_EQ(flagFaults(), std::vector<std::string>{});
}

TEST_F(Level3Check, AllViewsOfEachPropAgreeInEveryStateOfThePlayThrough) {
    playThrough("scripts/level3_walkthrough.lk");
    ASSERT_GT(states().size(), 20u);
    EXPECT_EQ(viewFaults(3), std::vector<std::string>{});
}

}  // namespace
}  // namespace lk
