// Level four's own rules, played through the game as a finger would: refused items, the gems
// offered to the medallion out of turn, the containers' panels, the symbol lock's medallion test,
// the lamp before and after the switchboard, the music box, the way back out of each close-up,
// the exit door and the finale.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/automation.h"
#include "app/game.h"
#include "levels/level4/level4.h"
#include "runtime/stage.h"
#include "shell/mainclass.h"
#include "support/room_level_check.h"
#include "support/room_level_test.h"
#include "support/scripted_game_test.h"

namespace lk {
namespace {

namespace fs = std::filesystem;
using namespace level4;

class Level4Test : public test::RoomLevelTest<Level4> {
protected:
    std::string route() const override { return "wait 4500\ntap play_btn\nwait 1100\ntap levl4\nwait 20"; }
    void openPanel(int item) {
        ok("tap stobj" + std::to_string(item));
        ok("wait 600");
    }
    void closePanel(int n) {
        ok("tap close" + std::to_string(n));
        ok("wait 600");
    }
    // Offers item n to the medallion's target in panel 6.
    void offer(int n) {
        ok("tap stobj" + std::to_string(n));
        ok("tap hitstobj11");
    }
};

TEST_F(Level4Test, EveryCloseUpOfTheLayoutHasItsSceneRow) {
    // A close-up without a row would fall back to the main view as its parent, with no zoom-in
    // buttons and no entry rules, and say nothing.
    auto def = game_->library().find("level4");
    ASSERT_NE(def, nullptr);
    int closeUps = 0;
    for (const auto& [label, frame] : def->labels) {
        if (label.rfind("zoom", 0) != 0) continue;
        ++closeUps;
        bool found = false;
        for (const SceneRow& row : level().config().scenes) found = found || row.label == label;
        EXPECT_TRUE(found) << label;
    }
    EXPECT_EQ(closeUps, 22);
}

// A wrong item on a target, or the right item in the wrong scene, changes nothing but the selection.
TEST_F(Level4Test, RefusedItemsStayWhereTheyAreAndTheSelectionEnds) {
    give(kChalk);
    give(kLens);
    give(kGear);
    struct Case {
        int item, slot, hotspot;
        const char* target;
        const char* flag;
    };
    const Case cases[] = {
        {kChalk, 1, 2, "hitstobj1", "use1"},  // the chalk in the projector
        {kGear, 3, 2, "hitstobj1", "use1"},   // the gear in the projector
        {kLens, 2, 4, "hitstobj2", "use2"},   // the lens on the blackboard
        {kLens, 2, 7, "hitstobj4", "use4"},   // the lens on the orrery's axle
        {kChalk, 1, 6, "hitstobj3", "use3"},  // the chalk in the music box's keyhole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("item ") + std::to_string(c.item) + " on " + c.target);
        goVia(c.hotspot);
        expectRefused(c.item, c.slot, c.target, c.flag);
    }
    EXPECT_EQ(get("ads.interstitial"), "0");

    // The right item on its target as the main view shows it: the rule holds in "zoom8" only.
    ok("tap back_btn");
    Clip* board = level().levelClip("place2.hitstobj2");
    ASSERT_NE(board, nullptr);
    ok("tap stobj15");
    level().hitobject(*board);
    EXPECT_EQ(get("level.use2"), "false");
    EXPECT_EQ(get("place2.frame"), "1");
    EXPECT_EQ(slot(1), "15");
    EXPECT_EQ(get("level.dummy"), "none");
}

TEST_F(Level4Test, TheMedallionTakesTheGemsOnlyInTheirOrderAndKeepsTheOthers) {
    give(kMedallion);
    give(kRedGem);
    give(kBlueGem);
    give(kGreenGem);
    openPanel(kMedallion);
    EXPECT_EQ(get("panel6.x"), "543");

    offer(kBlueGem);
    offer(kGreenGem);
    EXPECT_EQ(get("panel6.objj.frame"), "1") << "nothing goes onto the empty medallion but the red gem";
    EXPECT_EQ(get("level.use11"), "false");
    EXPECT_EQ(slot(3), std::to_string(kBlueGem));
    EXPECT_EQ(slot(4), std::to_string(kGreenGem));
    EXPECT_EQ(get("level.dummy"), "none");

    offer(kRedGem);
    EXPECT_EQ(get("panel6.objj.frame"), "2");
    EXPECT_EQ(get("hidden:storagedevice.stobj6.obj6.frame"), "2");
    EXPECT_EQ(get("level.use11"), "true");
    EXPECT_EQ(slot(2), std::to_string(kBlueGem)) << "the red gem used up, the others close up";
    offer(kGreenGem);
    EXPECT_EQ(get("panel6.objj.frame"), "2") << "the triangle waits for the square";
    EXPECT_EQ(slot(3), std::to_string(kGreenGem));
    offer(kBlueGem);
    offer(kGreenGem);
    EXPECT_EQ(get("panel6.objj.frame"), std::to_string(kMedallionFull));
    EXPECT_EQ(get("hidden:storagedevice.stobj6.obj6.frame"), std::to_string(kMedallionFull));
    EXPECT_EQ(slot(2), "0");

    // The medallion never opens a second time on its own: closing gives it back, full.
    closePanel(6);
    EXPECT_EQ(slot(1), std::to_string(kMedallion));
    EXPECT_EQ(get("storagedevice.stobj6.visible"), "true");
    openPanel(kMedallion);
    EXPECT_EQ(get("panel6.objj.frame"), std::to_string(kMedallionFull));
    EXPECT_EQ(get("ads.interstitial"), "0");
}

TEST_F(Level4Test, AContainerComesBackUntilItsContentIsTakenAndIsUsedUpOnce) {
    give(kTin);
    give(kCasket);
    openPanel(kTin);
    EXPECT_EQ(get("hidden:storagedevice.stobj1.visible"), "false");
    ok("tap panel1.box.zs1");
    EXPECT_EQ(get("panel1.box.frame"), "2");
    EXPECT_EQ(get("hidden:storagedevice.stobj1.obj1.frame"), "2");
    closePanel(1);
    EXPECT_EQ(get("storagedevice.stobj1.visible"), "true");
    EXPECT_EQ(get("storagedevice.stobj1.glow"), "none");
    EXPECT_EQ(get("storagedevice.stobj1.obj1.frame"), "2") << "its icon shows it half open";
    EXPECT_EQ(get("level.fr1"), "false");
    EXPECT_EQ(get("hidden:ophide.visible"), "false");

    // Reopened, the tin is as it was left; with the medallion taken, closing uses the tin up.
    openPanel(kTin);
    EXPECT_EQ(get("panel1.box.frame"), "2");
    ok("tap panel1.box.zs1");
    EXPECT_EQ(get("panel1.box.frame"), "3");
    ok("tap thing6");
    EXPECT_EQ(slot(3), std::to_string(kMedallion));
    closePanel(1);
    EXPECT_EQ(get("level.fr1"), "true");
    EXPECT_EQ(slot(1), std::to_string(kCasket));
    EXPECT_EQ(slot(2), std::to_string(kMedallion));
    EXPECT_EQ(get("hidden:storagedevice.stobj1.visible"), "false");

    // Another panel closed with its content left in it keeps its container and touches no other.
    openPanel(kCasket);
    ok("tap panel2.box.zs1");
    closePanel(2);
    EXPECT_EQ(slot(1), std::to_string(kCasket));
    EXPECT_EQ(slot(2), std::to_string(kMedallion));
    EXPECT_EQ(get("level.fr2"), "false");
    level().closePanel(0);  // a second close of the tin's panel never takes another item
    EXPECT_EQ(slot(1), std::to_string(kCasket));
    EXPECT_EQ(slot(2), std::to_string(kMedallion));

    // While a panel is open the storage device takes presses: an item is selected, not opened.
    openPanel(kCasket);
    ok("tap stobj6");
    EXPECT_EQ(get("level.dummy"), "stobj6");
    EXPECT_EQ(get("hidden:panel6.x"), "-1037");
}

// While a container is out in its panel its slot shows a dimmed copy of it; every stage the
// panel reaches shows in that copy too (tin, envelope and the medallion as the gems go in).
TEST_F(Level4Test, TheSlotOfAnItemOutInItsPanelShowsTheStageThePanelShows) {
    auto copyFrame = [this](int item) {
        StorageDevice& s = level().storage();
        Clip* slot = s.slotClip(s.item(item).refid);
        if (!slot || slot->children().empty()) return 0;
        const Clip& look = *slot->children().back();
        if (look.children().empty() || look.children()[0]->children().empty()) return 0;
        return look.children()[0]->children()[0]->currentFrame();  // the copy of its picture
    };
    give(kTin);
    give(kEnvelope);
    openPanel(kTin);
    EXPECT_EQ(copyFrame(kTin), 1);
    ok("tap panel1.box.zs1");
    EXPECT_EQ(copyFrame(kTin), 2) << "the lid lifting";
    ok("tap panel1.box.zs1");
    EXPECT_EQ(copyFrame(kTin), 3) << "the lid off";
    ok("tap thing6");
    closePanel(1);

    openPanel(kEnvelope);
    ok("tap panel5.box.zs1");
    EXPECT_EQ(copyFrame(kEnvelope), 2);
    closePanel(5);

    give(kRedGem);
    give(kBlueGem);
    openPanel(kMedallion);
    offer(kRedGem);
    EXPECT_EQ(copyFrame(kMedallion), 2);
    offer(kBlueGem);
    EXPECT_EQ(copyFrame(kMedallion), 3);
    closePanel(6);
    EXPECT_EQ(get("storagedevice.stobj6.obj6.frame"), "3") << "and the item itself, back in its slot";
}

TEST_F(Level4Test, TheSymbolLockOpensOnlyWithTheMedallionFullOnThePressThatLeavesItOnTheSymbols) {
    give(kMedallion);
    level().setItemPicture(kMedallion, 3);  // two gems in
    goVia(9);
    ok("tap zss1");
    EXPECT_EQ(get("scene"), "zoom21");
    EXPECT_EQ(get("level.backarray"), "bg1,zoom24");
    ok("wait 150");
    ok("tap solu3.s2");
    ok("tap solu3.s2");
    ok("tap solu3.s3");  // circle, square, triangle
    ok("wait 300");
    EXPECT_EQ(get("level.open3"), "false");
    EXPECT_EQ(get("scene"), "zoom21");

    level().setItemPicture(kMedallion, kMedallionFull);
    ok("tap solu3.s1");
    ok("tap solu3.s1");
    EXPECT_EQ(get("level.open3"), "false") << "off the symbols and back: the press that wraps round is not on them";
    ok("tap solu3.s1");
    EXPECT_EQ(get("ads.interstitial"), "1");
    ok("wait 300");
    EXPECT_EQ(get("level.open3"), "true");
    EXPECT_EQ(get("level.fr10"), "true");
    EXPECT_EQ(get("scene"), "zoom24");
    EXPECT_EQ(get("place6.frame"), "2");
    EXPECT_EQ(get("hidden:zss1.visible"), "false");
    EXPECT_EQ(slot(1), "0") << "the medallion stays in the lock";
    level().freefun(1);
    EXPECT_EQ(slot(1), "0");
}

TEST_F(Level4Test, TheLampStaysDarkUntilTheSwitchboardIsSetThenWarmsUpOnceAndStaysLit) {
    EXPECT_EQ(get("lig.frame"), "1");
    EXPECT_EQ(run("get lig.zss1.shown"), "error no shown clip lig.zss1") << "no way up to a dark shade";
    goVia(13);
    EXPECT_EQ(get("lig.frame"), "1");
    ok("tap back_btn");
    EXPECT_EQ(get("level.open6"), "false");

    give(kPunchCard);
    goVia(13);
    for (int k = 1; k <= 6; ++k) ok("tap solu5.s" + std::to_string(k));
    ok("wait 300");
    EXPECT_EQ(get("level.open5"), "true");
    EXPECT_EQ(get("level.fr11"), "true");
    EXPECT_EQ(slot(1), "0");
    EXPECT_EQ(get("scene"), "bg1");
    EXPECT_EQ(get("level.open6"), "true");
    EXPECT_EQ(get("lig.frame"), "2");
    ok("wait 1");
    EXPECT_EQ(get("hidden:panel_stop_mc.visible"), "false") << "the main view's entry lets the room be used";
    ok("wait 600");
    EXPECT_EQ(get("lig.frame"), "4");

    // Left halfway through its warm-up, the lamp is lit at once when the room is seen again.
    ok("tap hit2");
    ok("wait 2000");
    ok("tap back_btn");
    EXPECT_EQ(get("lig.frame"), "7");
    ok("tap lig.zss1");
    EXPECT_EQ(get("scene"), "zoom34");
    EXPECT_EQ(get("level.cl1"), "true");
    ok("tap back_btn");
    EXPECT_EQ(get("scene"), "bg1");
    EXPECT_EQ(get("lig.frame"), "7");
    goVia(13);
    EXPECT_EQ(get("lig.frame"), "7");
    ok("tap lig.zss1");
    EXPECT_EQ(get("scene"), "zoom34");
}

// Before it is set the switchboard is a fresh board on every visit (nothing remembers a button),
// its card holder padlocked until the card is held and open after; once set, its close-up shows
// the buttons as they were left, six down, as the room does, the card in its holder, and offers
// no live board that would look undone.
TEST_F(Level4Test, TheSwitchboardUpCloseShowsItsButtonsDownOnceSetAsTheRoomDoes) {
    EXPECT_EQ(get("cardholder.frame"), "1") << "the room's card holder is padlocked before the card";
    goVia(13);
    EXPECT_EQ(get("switchboard.cardholder.frame"), "1");
    ok("tap solu5.s1");
    EXPECT_EQ(get("solu5.s1.frame"), "2");
    ok("tap back_btn");
    EXPECT_EQ(get("switchboard.frame"), "1");
    goVia(13);
    EXPECT_EQ(get("solu5.s1.frame"), "1") << "a visit before it is set deals a fresh board";
    ok("tap back_btn");

    give(kPunchCard);
    goVia(13);
    EXPECT_EQ(get("switchboard.cardholder.frame"), "2") << "the card in hand opens the holder";
    for (int k = 1; k <= 6; ++k) ok("tap solu5.s" + std::to_string(k));
    ok("wait 300");
    ASSERT_EQ(get("scene"), "bg1");
    EXPECT_EQ(get("switchboard.frame"), "2") << "the room shows the board set";
    EXPECT_EQ(get("cardholder.frame"), "3") << "and the card, gone from the bar, in its holder";
    goVia(13);
    EXPECT_EQ(get("switchboard.frame"), "2");
    EXPECT_EQ(get("switchboard.cardholder.frame"), "3");
    EXPECT_EQ(run("get solu5.frame"), "error no shown clip solu5") << "no live board once set";
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(get("switchboard.down" + std::to_string(k) + ".frame"), "2") << k;
}

TEST_F(Level4Test, EveryVisitAfterTheKeyShowsTheMusicBoxShutWithItsGearOrNothingOnceTaken) {
    level().setFlag("use3");
    goVia(6);
    EXPECT_EQ(get("place3.frame"), "2");
    ok("tap place3.zs1");
    EXPECT_EQ(get("place3.frame"), "3");
    ok("tap back_btn");
    goVia(6);
    EXPECT_EQ(get("place3.frame"), "2");
    ok("tap place3.zs1");
    ok("tap thing19");
    EXPECT_EQ(slot(1), std::to_string(kGear));
    ok("tap back_btn");
    goVia(6);
    EXPECT_EQ(get("place3.frame"), "2");
    ok("tap place3.zs1");
    EXPECT_EQ(get("place3.frame"), "3");
    EXPECT_EQ(get("hidden:thing19.visible"), "false");
}

TEST_F(Level4Test, TheOrreryLeftDuringItsOpeningIsOpenOnTheNextVisit) {
    level().setFlag("use4");
    goVia(7);
    ok("tap place4.zs1");
    EXPECT_EQ(get("place4.frame"), "3");
    EXPECT_EQ(get("hidden:panel_stop_mc.visible"), "false");
    ok("tap back_btn");
    ok("wait 600");
    goVia(7);
    EXPECT_EQ(get("place4.frame"), "4");
    EXPECT_EQ(get("thing17.shown"), "true");
}

TEST_F(Level4Test, BackFromEachDeeperCloseUpLeadsToTheSceneThatShowedIt) {
    level().setFlag("use1");
    struct Case {
        int hotspot;
        const char* button;  // the zoom-in button of the close-up the hotspot shows
        const char* deeper;
        const char* back;
    };
    const Case cases[] = {
        {2, "place1.zss1", "zoom40", "zoom3"}, {3, "zss1", "zoom5", "zoom6"},    {5, "zss1", "zoom9", "zoom10"},
        {9, "zss1", "zoom21", "zoom24"},       {14, "zss1", "zoom35", "zoom36"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deeper);
        goVia(c.hotspot);
        ok(std::string("tap ") + c.button);
        EXPECT_EQ(get("scene"), c.deeper);
        EXPECT_EQ(get("back_btn.visible"), "true");
        ok("tap back_btn");
        EXPECT_EQ(get("scene"), c.back);
        ok("tap back_btn");
        EXPECT_EQ(get("scene"), "bg1");
    }
}

TEST_F(Level4Test, TheDoorIgnoresItsHandleUntilTheKeyIsInAndTheDoorwayStaysShutUntilThen) {
    goVia(16);
    EXPECT_EQ(get("scene"), "zoom39");
    EXPECT_EQ(get("finale.frame"), "1");
    EXPECT_EQ(get("back_btn.visible"), "true");
    ok("wait 1000");
    EXPECT_EQ(get("screen"), "addlevel");
    EXPECT_EQ(get("options.visible"), "true");
    ok("tap back_btn");
    EXPECT_EQ(get("scene"), "bg1");

    goVia(15);
    ok("tap exitdoor.zs1");
    EXPECT_EQ(get("scene"), "zoom38");
    EXPECT_EQ(get("level.open10"), "false");

    give(kDoorKey);
    ok("tap stobj14");
    ok("tap hitstobj10");
    EXPECT_EQ(get("level.use10"), "true");
    EXPECT_EQ(get("ads.interstitial"), "1");
    ok("tap back_btn");
    ok("tap hit16");
    EXPECT_EQ(get("finale.frame"), "1") << "the key in, the door still shut";
    EXPECT_EQ(get("finale.place10.frame"), "2");
    ok("tap back_btn");
    EXPECT_EQ(get("exitdoor.place10.frame"), "2") << "the main view shows the key in the lock too";
}

// Through the finale the back button stays hidden and nothing the player presses stops the way
// out: the level select comes, and the next visit of the level has its controls back.
TEST_F(Level4Test, TheFinaleEndsOnTheLevelSelectWhateverIsPressedMeanwhile) {
    ok("wait 3000");  // a few seconds on the clock, so that a score is recorded
    level().setFlag("use10");
    goVia(15);
    ok("tap exitdoor.zs1");
    EXPECT_EQ(get("scene"), "zoom39");
    EXPECT_EQ(get("finale.frame"), "2");
    EXPECT_EQ(get("hidden:back_btn.visible"), "false");
    EXPECT_EQ(get("hidden:options.visible"), "false");
    ok("tapat 80 730");  // where the back button stood
    EXPECT_EQ(get("scene"), "zoom39");
    ok("wait 400");
    EXPECT_EQ(get("hidden:back_btn.visible"), "false");
    ok("wait 1000");
    ok("tapat 80 730");
    EXPECT_EQ(get("scene"), "zoom39");
    ok("wait 2000");
    EXPECT_EQ(get("screen"), "levelpage");
    EXPECT_NE(get("store.gameScore4"), "absent");
    EXPECT_NE(get("store.timeCount4"), "absent");
    EXPECT_EQ(get("store.selectCnt"), "5");

    // With door five unlocked the carousel may open on its page; door four is one page back.
    if (run("tap levl4") != "ok") {
        ok("tap nextlevel");
        ok("wait 1000");
        ok("tap levl4");
    }
    ok("wait 20");
    EXPECT_EQ(get("scene"), "bg1");
    EXPECT_EQ(get("options.visible"), "true");
    EXPECT_EQ(get("level.open10"), "false");
    ok("tap hit16");
    EXPECT_EQ(get("finale.frame"), "1");
    ok("tap back_btn");
    EXPECT_EQ(get("scene"), "bg1");
}

class Level4Check : public test::RoomLevelCheck {
protected:
    GameOptions options(const std::string& storePath) override {
        GameOptions o = RoomLevelCheck::options(storePath);
        o.seed = 7;  // the walkthrough's tile deal is that of seed 7
        return o;
    }
};

TEST_F(Level4Check, EveryFlagOfItsTablesIsSetAndReadInThePlayThrough) {
    playThrough("scripts/level4_walkthrough.lk");
    EXPECT_EQ(flagFaults(), std::vector<std::string>{});
}

TEST_F(Level4Check, AllViewsOfEachPropAgreeInEveryStateOfThePlayThrough) {
    playThrough("scripts/level4_walkthrough.lk");
    ASSERT_GT(states().size(), 30u);
    EXPECT_EQ(viewFaults(4), std::vector<std::string>{});
}

// Every prop with a state that a hotspot's close-up shows also stands in the room, so the room can
// show it as it is (the projector once drew its dark lens into the room's picture). The doorway is
// the door seen from the corridor side: the room shows the door itself.
TEST_F(Level4Check, TheRoomShowsEveryPropOfItsCloseUps) {
    EXPECT_EQ(propsTheRoomDoesNotShow(4, {"finale"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace lk
