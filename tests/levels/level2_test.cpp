// Level two's own rules, played through the game as a finger would: refused items, the finale
// target, panel 4 and its casket, the globe's deal, the path trace, the dove, the removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/automation.h"
#include "app/game.h"
#include "levels/level2/level2.h"
#include "runtime/stage.h"
#include "shell/mainclass.h"
#include "support/item_rule_check.h"
#include "support/room_level_check.h"
#include "support/room_level_test.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

class Level2Test : public test::RoomLevelTest<Level2> {
protected:
    // Door 2 is on the page before the one a fresh install opens at.
    std::string route() const override {
        return "wait 4500\ntap play_btn\nwait 1100\ntap nextlevel\nwait 1000\ntap levl2\nwait 20";
    }
    std::vector<int> ballDeal() {
        std::vector<int> order;
        for (int n = 1; n <= Level2::kBallTiles; ++n) order.push_back(std::stoi(get("puzz.s" + std::to_string(n) + ".frame")));
        return order;
    }
    void solveSoll3() { pressDials("soll3", {1, 2, 3, 4}); }

};

TEST_F(Level2Test, EveryCloseUpOfTheLayoutHasItsSceneRow) {
    int closeUps = 0;
    EXPECT_EQ(test::closeUpsWithoutRow(game_->library(), Level2::kClass, level().config(), &closeUps),
              std::vector<std::string>{});
    EXPECT_EQ(closeUps, 17);
}

// A wrong item on a target, or the right item out of its scene, changes nothing but the selection.
TEST_F(Level2Test, RefusedItemsStayWhereTheyAreAndTheSelectionEnds) {
    give(8);
    give(6);
    give(12);
    struct Case {
        int item, slot, hotspot;
        bool zoomIn;
        const char* target;
        const char* flag;
    };
    const Case cases[] = {
        {6, 2, 2, false, "hitstobj1", "use1"},   // the drawer knob on the vent grille
        {12, 3, 2, false, "hitstobj1", "use1"},  // the gem on the vent grille
        {8, 1, 2, false, "hitstobj1", "use1"},   // the cutters on the vent grille
        {8, 1, 8, true, "hitstobj4", "use4"},    // the cutters on the door's plate
        {12, 3, 11, false, "hitstobj6", "use6"}, // the gem on the clock face
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("item ") + std::to_string(c.item) + " on " + c.target);
        goVia(c.hotspot);
        if (c.zoomIn) ok("tap zss1");
        expectRefused(c.item, c.slot, c.target, c.flag);
        EXPECT_EQ(get("storagedevice.stobj" + std::to_string(c.item) + ".visible"), "true");
    }

    // The cutters on the cage's wire as the main view shows it: the target is there, the rule is not.
    goVia(6);
    ok("tap back_btn");
    ok("tap stobj8");
    Clip* wire = level().levelClip("place3.hitstobj3");
    ASSERT_NE(wire, nullptr);
    level().hitobject(*wire);
    EXPECT_EQ(get("level.use3"), "false");
    EXPECT_EQ(get("place3.frame"), "1");
    EXPECT_EQ(get("storagedevice.pos1.objectId"), "8");
    EXPECT_EQ(get("level.dummy"), "none");
}

TEST_F(Level2Test, TheKeyholeAppearsOnlyOnceThePlateIsOpenAndEndsTheLevelWithItemsStillHeld) {
    give(10);
    give(3);
    give(6);
    goVia(8);
    EXPECT_EQ(get("place8.frame"), "1");
    EXPECT_EQ(run("get hitstobj8.shown"), "error no shown clip hitstobj8");

    level().setFlag("use4");
    goVia(8);
    EXPECT_EQ(get("place8.frame"), "6");
    EXPECT_EQ(get("hidden:zss1.visible"), "false");
    ok("tap stobj10");
    ok("tap hitstobj8");
    EXPECT_EQ(get("level.use8"), "true");
    EXPECT_EQ(get("key.frame"), "2");
    EXPECT_EQ(get("storagedevice.pos1.objectId"), "3") << "item 10 used up, the others close up";
    EXPECT_EQ(get("storagedevice.pos2.objectId"), "6");
    ok("wait 600");
    EXPECT_EQ(get("key.frame"), "4");
    EXPECT_EQ(get("hidden:options.visible"), "false");
    ok("wait 3200");
    EXPECT_EQ(get("screen"), "levelpage");
    EXPECT_NE(get("store.gameScore2"), "absent");
    EXPECT_EQ(get("store.selectCnt"), "4");
}

TEST_F(Level2Test, LeavingTheDoorWhileTheKeyTurnsDoesNotLockTheWayOut) {
    give(10);
    level().setFlag("use4");
    goVia(8);
    ok("tap stobj10");
    ok("tap hitstobj8");
    EXPECT_EQ(get("key.frame"), "2");
    ok("tap back_btn");  // within the key's first step
    EXPECT_EQ(get("scene"), "bg1");
    ok("wait 1000");
    goVia(8);
    EXPECT_EQ(get("key.frame"), "2") << "the key turns again";
    ok("wait 600");
    EXPECT_EQ(get("key.frame"), "4");
    ok("wait 3200");
    EXPECT_EQ(get("screen"), "levelpage");
    EXPECT_NE(get("store.gameScore2"), "absent");
}

// While the sheet is out in its panel its slot shows a faint copy of it: once unfolded, the copy
// is the unfolded sheet too, not the folded one the item started as.
TEST_F(Level2Test, TheSlotOfTheSheetOutInItsPanelShowsItAsItIsNow) {
    give(1);
    auto copiedPicture = [&]() -> int {
        const StorageDevice& sd = level().storage();
        Clip* slot = sd.slotClip(sd.item(1).refid);
        if (!slot || slot->children().empty()) return 0;
        const Clip& mark = *slot->children().back();  // the faint copy under its magnifier
        if (mark.children().empty() || mark.children().front()->children().empty()) return 0;
        return mark.children().front()->children().front()->currentFrame();
    };
    ok("tap stobj1");
    ok("wait 600");
    EXPECT_EQ(copiedPicture(), 1) << "the sheet still folded";
    ok("tap panel1.sheet.zs1");
    ok("tap close1");
    ok("wait 600");
    ok("tap stobj1");
    ok("wait 600");
    EXPECT_EQ(copiedPicture(), 2) << "the copy shows the sheet unfolded";
}

TEST_F(Level2Test, PanelFourGivesBackTheCasketUntilItsItemIsTakenThenUsesItUpOnce) {
    give(11);
    give(2);
    ok("tap stobj11");
    ok("wait 600");
    EXPECT_EQ(get("panel4.x"), "543");
    EXPECT_EQ(get("hidden:storagedevice.stobj11.visible"), "false");
    ok("tap close4");
    ok("wait 600");
    EXPECT_EQ(get("storagedevice.stobj11.visible"), "true");
    EXPECT_EQ(get("storagedevice.stobj11.glow"), "none");
    EXPECT_EQ(get("level.fr1"), "false");

    // Open the casket's lock, then close the panel without taking the hand: the casket comes back.
    ok("tap stobj11");
    ok("wait 600");
    ok("tap panel4.objj.zs1");
    solveSoll3();
    EXPECT_EQ(get("level.open4"), "true");
    EXPECT_EQ(get("panel4.objj.frame"), "2");
    EXPECT_EQ(get("hidden:storagedevice.stobj11.obj11.frame"), "2");
    EXPECT_EQ(get("storagedevice.pos2.objectId"), "0") << "the scroll went into the lock";
    ok("tap close4");
    ok("wait 600");
    EXPECT_EQ(get("storagedevice.pos1.objectId"), "11");
    EXPECT_EQ(get("storagedevice.stobj11.visible"), "true");

    // The panel kept the open casket; with the hand taken, closing uses the casket up.
    ok("tap stobj11");
    ok("wait 600");
    EXPECT_EQ(get("panel4.objj.frame"), "2");
    ok("tap thing4");
    EXPECT_EQ(get("storagedevice.pos2.objectId"), "4");
    ok("tap close4");
    ok("wait 600");
    EXPECT_EQ(get("level.fr1"), "true");
    EXPECT_EQ(get("storagedevice.pos1.objectId"), "4");
    EXPECT_EQ(get("storagedevice.pos2.objectId"), "0");
    EXPECT_EQ(get("hidden:storagedevice.stobj11.visible"), "false");
    EXPECT_EQ(run("tap stobj11"), "error no shown clip stobj11") << "the casket cannot be chosen again";

    level().closePanel(3);  // a second close never takes another item
    EXPECT_EQ(get("storagedevice.pos1.objectId"), "4");
    EXPECT_EQ(get("storagedevice.stobj4.visible"), "true");
}

TEST_F(Level2Test, EveryVisitOfTheGlobeDealsItsTilesAnewAndItsBandUpCloseMatchesUntilSolved) {
    std::set<std::vector<int>> deals;
    for (int visit = 0; visit < 5; ++visit) {
        goVia(3);
        std::vector<int> order = ballDeal();
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << "each piece once";
        deals.insert(order);
        EXPECT_EQ(get("zss1.shown"), "true");
        ok("tap zss1");
        std::string shown;
        for (int piece : order) shown += (shown.empty() ? "" : ",") + std::to_string(piece);
        EXPECT_EQ(get("soll1.genarr"), shown) << "the band up close is the one the globe showed";
    }
    EXPECT_GE(deals.size(), 4u);

    level().setFlag("open2");
    goVia(3);
    EXPECT_EQ(get("puzz.frame"), "2");
    EXPECT_EQ(get("hidden:zss1.visible"), "false");
    EXPECT_EQ(get("thing6.shown"), "true");
}

TEST_F(Level2Test, TheCompartmentDoorShowsTheTilesItsCloseUpDealsUntilItIsOpen) {
    std::set<std::string> deals;
    for (int visit = 0; visit < 4; ++visit) {
        goVia(5);
        std::string shown;
        for (int n = 1; n <= Level2::kDoorTiles; ++n)
            shown += (n > 1 ? "," : "") + get("door.s" + std::to_string(n) + ".frame");
        deals.insert(shown);
        ok("tap zss1");
        EXPECT_EQ(get("scene"), "zoom9");
        EXPECT_EQ(get("soll2.genarr"), shown) << "the tiles up close are the ones the door showed";
    }
    EXPECT_GE(deals.size(), 3u) << "a new deal on every visit";

    level().setFlag("open3");
    level().showScene("zoom10");  // in the room a press on the open compartment takes the casket
    EXPECT_EQ(get("puz1.frame"), "2");
    EXPECT_EQ(get("hidden:door.visible"), "false") << "the open compartment shows no tiles";
}

TEST_F(Level2Test, ThePathTraceCanBeSolvedBeforeAnyItemIsHeld) {
    goVia(10);
    ok("tap zss1");
    EXPECT_EQ(get("scene"), "zoom31");
    ok("wait 150");
    ok("drag tiger r1 r2 r3 r4 r5 r6 r7 r8 r9 r10 r11 r12");
    ok("wait 200");
    EXPECT_EQ(get("level.open10"), "true");
    EXPECT_EQ(get("scene"), "zoom24");
    EXPECT_EQ(get("box2.frame"), "2");
    ok("tap thing8");
    EXPECT_EQ(get("storagedevice.pos1.objectId"), "8");
    ok("tap back_btn");
    EXPECT_EQ(get("box2.frame"), "2");
    ok("tap hit4");
    EXPECT_EQ(get("box2.frame"), "2") << "the cabinet seen from the drawer is open too";
}

// What the room shows open can be taken there with one press; the chest's latches stay a thing of
// its close-ups, so a press on them in the room still leads to the chest.
TEST_F(Level2Test, ThePickUpSpotsTheRoomShowsTakeAPressThere) {
    const struct {
        std::vector<const char*> flags;
        int x, y, item;
    } spots[] = {
        {{"open10"}, 1048, 288, 8},        // the maze cabinet
        {{"open3"}, 1195, 310, 11},        // the bookshelf compartment
        {{"use7", "open7"}, 652, 520, 10},  // the chest
    };
    for (const auto& spot : spots) {
        for (const char* f : spot.flags) level().setFlag(f);
        goVia(1);
        ok("tap back_btn");  // the room's entry shows what the flags open
        ok("tapat " + std::to_string(spot.x) + " " + std::to_string(spot.y));
        EXPECT_EQ(get("scene"), "bg1") << spot.item;
        EXPECT_EQ(get("level.th" + std::to_string(spot.item)), "true") << spot.item;
    }

    level().setFlag("open7", false);
    level().setFlag("th10", false);
    goVia(1);
    ok("tap back_btn");
    ok("tapat 601 537");  // the left latch, unlocked but shut
    EXPECT_EQ(get("scene"), "zoom30");
}

TEST_F(Level2Test, TheDoveIsReleasedOnceAndThenRestsOnTheSill) {
    give(8);
    goVia(6);
    ok("tap stobj8");
    ok("tap hitstobj3");
    EXPECT_EQ(get("level.use3"), "true");
    ok("tap back_btn");  // left while the door swings: the room lets the dove out all the same
    EXPECT_EQ(get("scene"), "bg1");
    EXPECT_EQ(get("level.open5"), "true");
    EXPECT_EQ(get("place3.frame"), "25");
    ok("wait 600");
    EXPECT_EQ(get("place3.frame"), "41");
    EXPECT_EQ(get("panel_stop_mc.visible"), "true") << "the dove is on its way";
    ok("wait 600");
    EXPECT_EQ(get("dove.frame"), "14");
    EXPECT_EQ(get("hidden:panel_stop_mc.visible"), "false");

    goVia(7);
    EXPECT_EQ(get("dove.frame"), "14");
    ok("tap thing5");
    EXPECT_EQ(get("storagedevice.pos1.objectId"), "5");
    ok("tap back_btn");
    EXPECT_EQ(get("place3.frame"), "41");
    EXPECT_EQ(get("dove.frame"), "14");
    EXPECT_EQ(run("get thing5.shown"), "error no shown clip thing5") << "one star, taken once";
    ok("wait 1500");
    EXPECT_EQ(get("place3.frame"), "41") << "no second flight";
    EXPECT_EQ(get("dove.frame"), "14");
}

// The puzzles' removals: each takes its item once, and only behind its guard.
TEST_F(Level2Test, TheRemovalsTakeTheirItemOnceAndOnlyBehindTheirGuard) {
    struct Case {
        int item, filler;
        int removal;  // freefunN
        const char* guard;  // "" when the consume-once flag alone guards it
        const char* once;
    };
    const Case cases[] = {{1, 9, 1, "open1", "fr2"},
                          {3, 10, 2, "open3", "fr3"},
                          {2, 12, 3, "", "fr4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        give(c.item);
        give(c.filler);
        const std::string filler = std::to_string(c.filler);
        const std::string slot = get("storagedevice.stobj" + std::to_string(c.item) + ".refid");
        if (*c.guard) {
            level().freefun(c.removal);
            EXPECT_EQ(get("storagedevice.pos" + slot + ".objectId"), std::to_string(c.item)) << "guard not set";
            level().setFlag(c.guard);
        }
        level().freefun(c.removal);
        EXPECT_EQ(get(std::string("level.") + c.once), "true");
        EXPECT_EQ(get("hidden:storagedevice.stobj" + std::to_string(c.item) + ".visible"), "false");
        EXPECT_EQ(get("storagedevice.pos" + slot + ".objectId"), filler) << "the next item closes up";
        level().freefun(c.removal);
        EXPECT_EQ(get("storagedevice.pos" + slot + ".objectId"), filler) << "a second call takes nothing";
        level().removeItem(c.filler);
    }
}

// ---- the checks every room level takes ----

using namespace level2;

// Every item rule of the level: what goes in, what comes out.
const test::RuleCase kRules[] = {
    {.name = "screwdriver_on_the_grille", .item = kScrewdriver, .target = 1, .scene = "zoom3", .flag = "use1",
     .prop = "place1", .frame = 2, .removed = true, .adverts = 1},
    {.name = "knob_on_the_drawer", .item = kDrawerKnob, .target = 2, .scene = "zoom8", .flag = "use2",
     .prop = "place2", .frame = 2, .removed = true, .adverts = 0},
    {.name = "cutters_on_the_wire", .item = kWireCutters, .target = 3, .scene = "zoom11", .flag = "use3",
     .prop = "place3", .frame = 2, .removed = true, .adverts = 1},
    {.name = "star_on_the_plate", .item = kStar, .target = 4, .scene = "zoom18", .flag = "use4",
     .prop = "place4", .frame = 2, .removed = true, .adverts = 1},
    {.name = "gem_in_the_lion", .item = kGem, .target = 5, .scene = "zoom21", .given = {"open6"}, .flag = "use5",
     .prop = "place5.lion", .frame = 2, .removed = true, .adverts = 1},
    {.name = "hand_on_the_clock", .item = kMinuteHand, .target = 6, .scene = "zoom25", .flag = "use6",
     .prop = "place6", .frame = 2, .removed = true, .adverts = 0},
    {.name = "key_in_the_padlock", .item = kPadlockKey, .target = 7, .scene = "zoom29", .flag = "use7",
     .prop = "place7", .frame = 2, .removed = true, .adverts = 0},
    {.name = "key_in_the_door", .item = kDoorKey, .target = 8, .scene = "zoom19", .given = {"use4"}, .flag = "use8",
     .prop = "place8.key", .frame = 2, .removed = true, .adverts = 1},
    // Refusals: nothing set, the prop at rest, the item kept, no advert.
    {.name = "knob_on_the_grille", .item = kDrawerKnob, .target = 1, .scene = "zoom3", .prop = "place1", .frame = 1},
    {.name = "padlock_key_in_the_door", .item = kPadlockKey, .target = 8, .scene = "zoom19", .given = {"use4"},
     .prop = "place8.key", .frame = 1},
};

class Level2Rules : public test::ItemRuleCheck, public ::testing::WithParamInterface<test::RuleCase> {
protected:
    GameOptions options(const std::string& storePath) override {
        GameOptions o = ItemRuleCheck::options(storePath);
        o.seed = 7;
        return o;
    }
};

TEST_P(Level2Rules, GiveWhatTheTableSays) { check(2, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Level2, Level2Rules, ::testing::ValuesIn(kRules),
                         [](const auto& p) { return std::string(p.param.name); });

class Level2Check : public test::RoomLevelCheck {
protected:
    GameOptions options(const std::string& storePath) override {
        GameOptions o = RoomLevelCheck::options(storePath);
        o.seed = 7;  // the walkthrough's tile deals are those of seed 7
        return o;
    }
};

TEST_F(Level2Check, EveryFlagOfItsTablesIsSetAndReadInThePlayThrough) {
    playThrough("scripts/level2_walkthrough.lk");
    EXPECT_EQ(flagFaults(), std::vector<std::string>{});
}

TEST_F(Level2Check, AllViewsOfEachPropAgreeInEveryStateOfThePlayThrough) {
    playThrough("scripts/level2_walkthrough.lk");
    ASSERT_GT(states().size(), 20u);
    distinctProps = {"level2_tiles_lock"};  // one look for two padlocks: the globe's and the door's tiles'
    EXPECT_EQ(viewFaults(2), std::vector<std::string>{});
}

}  // namespace
}  // namespace lk
