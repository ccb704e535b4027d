// The room framework on the fixture level, played through the automation commands from the title.
#include <fstream>

#include "room/room_test_fixture.h"
#include "room/scene_clip.h"

namespace lk::test {
namespace {

// ---- scenes and navigation ----

TEST_F(RoomTest, BackLeadsOutOfNestedCloseUps) {
    enterLevel();
    // Clips expected to be invisible are read with the "hidden:" prefix throughout these tests.
    EXPECT_EQ(get("hidden:back_btn.visible"), "false");
    ok("tap hit1");
    EXPECT_EQ(get("scene"), "zoom2");
    EXPECT_EQ(get("back_btn.visible"), "true");
    ok("tap zss1");
    EXPECT_EQ(get("scene"), "zoom4");
    // The stack holds the scenes to return to, outermost first. Each press of the back button goes
    // to the last entry, so zoom4 leads to zoom2 and then to bg1.
    EXPECT_EQ(get("level.backarray"), "bg1,zoom2");
    ok("tap back_btn");
    EXPECT_EQ(get("scene"), "zoom2");
    ok("tap back_btn");
    EXPECT_EQ(get("scene"), "bg1");
    EXPECT_EQ(get("hidden:back_btn.visible"), "false");
    level().backfun();  // an empty stack: nothing happens
    EXPECT_EQ(get("scene"), "bg1");
}

// The switch in zoom4 jumps to zoom3 while the player's path was bg1, zoom2, zoom4. Going back
// from there must ignore that path and use the parent laid down for zoom3.
TEST_F(RoomTest, BackAfterAJumpShowsTheFixedParent) {
    enterLevel();
    ok("tap hit1\ntap zss1\ntap switch.zs1");
    EXPECT_EQ(get("scene"), "zoom3");
    EXPECT_EQ(get("level.open1"), "true");
    ok("tap back_btn");
    EXPECT_EQ(get("scene"), "bg1") << "zoom3's parent, not the scene the player came from";
    ok("tap hit1");
    EXPECT_EQ(get("hidden:zss1.visible"), "false") << "the zoom-in button is gone once its flag is set";
}

TEST_F(RoomTest, TheLevelStartsOnceHoweverOftenTheMainViewIsEntered) {
    enterLevel();
    EXPECT_EQ(get("level.gamestart"), "true");
    EXPECT_EQ(get("shell.clock3"), "true");
    // Kept to compare later: an unchanged timer id shows that re-entering the main view did not
    // replace the clock.
    const TimerId clock = shell().tId[3];
    takeItem1();
    ok("tap hit2\ntap back_btn\nwait 3000");
    EXPECT_EQ(shell().tId[3], clock) << "the clock is not started again";
    EXPECT_EQ(get("storagedevice.pos1.objectId"), "1") << "the storage device is not emptied again";
    EXPECT_EQ(get("storagedevice.stobj1.shown"), "true");
    // Taken as a baseline because the clock has been running since the level began. A second clock
    // running alongside would make the difference 10 instead of 5.
    const long long before = shell().timeCount[3];
    ok("wait 5000");
    EXPECT_EQ(shell().timeCount[3], before + 5) << "one clock, one second per second";
}

TEST_F(RoomTest, TheMainViewHidesTheBlockersASequenceLeftShown) {
    enterLevel();
    takeItem1();
    // The box's sequence shows frame 2 on use and moves on every 300 ms, so this stops at frame 3
    // with two steps still to come and the panel blocker up.
    ok("tap hit2\ntap storagedevice.stobj1\ntap hitstobj1\nwait 300");
    EXPECT_EQ(get("panel_stop_mc.shown"), "true");
    EXPECT_EQ(get("place1.frame"), "3");
    // Puts up the other two blockers by hand, so that the return to the main view has all three to
    // clear.
    level().showBlocker(Blocker::Stop);
    shell().ophide()->show();
    level().backfun();  // leaves the sequence midway (stop_mc covers the back button too)
    ok("wait 0");
    EXPECT_EQ(get("hidden:panel_stop_mc.visible"), "false");
    EXPECT_EQ(get("hidden:stop_mc.visible"), "false");
    EXPECT_EQ(get("hidden:ophide.visible"), "false");
    // Far longer than the rest of the sequence would need. The scene is then entered anew, and
    // place1 must take its frame from the flag, not from the steps that were cut short.
    ok("wait 2000\ntap hit2");
    EXPECT_EQ(get("place1.frame"), "5") << "the done frame, from the flag set when the item was used";
    EXPECT_EQ(get("thing2.shown"), "true");
    EXPECT_EQ(get("hidden:panel_stop_mc.visible"), "false");
}

// Two entry rules in a chain: cl1 turns true on entering the close-up behind hit3, and the mark
// reaches frame 2 when the main view is entered again after that.
TEST_F(RoomTest, EntryRulesOfTheMainViewAndOfCloseUpsRun) {
    enterLevel();
    EXPECT_EQ(get("mark.frame"), "1");
    EXPECT_EQ(get("level.cl1"), "false");
    openBox();
    ok("tap back_btn\ntap hit3");
    EXPECT_EQ(get("level.cl1"), "true");
    ok("tap back_btn");
    EXPECT_EQ(get("mark.frame"), "2");
}

// ---- pick-up, selection, use ----

TEST_F(RoomTest, PickUpSpotsStayHiddenOnceTaken) {
    enterLevel();
    ok("tap thing4\ntap hit1\ntap thing1\ntap back_btn");
    EXPECT_EQ(get("hidden:thing4.visible"), "false");
    ok("tap hit1");
    EXPECT_EQ(get("hidden:thing1.visible"), "false") << "a fresh spot, hidden from the flag";
    // The box is fully open 900 ms after the use (three steps of 300 ms from frame 2 to frame 5),
    // and only then is thing2 there to tap.
    ok("tap back_btn\ntap hit2\ntap storagedevice.stobj1\ntap hitstobj1\nwait 1500");
    ok("tap thing2\ntap back_btn\ntap hit2");
    EXPECT_EQ(get("hidden:thing2.visible"), "false") << "a spot on a scene clip's done frame";
    // Joining the values checks three flags in one comparison; the same trick is used below for
    // slots and glows.
    EXPECT_EQ(get("level.th1") + get("level.th2") + get("level.th4"), "truetruetrue");
}

// Registers a hand-made spot bearing the name of an item already taken. It must be hidden straight
// away, and the item must not land in a second slot.
TEST_F(RoomTest, ASecondSpotOfATakenItemDoesNotStoreItAgain) {
    enterLevel();
    ok("tap thing4\ntap hit1\ntap thing1");
    auto spot = game().stage().create("room_fx_spot");
    spot->setName("thing4");
    level().addstoragefunction(*spot);
    EXPECT_FALSE(spot->visible());
    // "41" reads as item 4 in slot 1 and item 1 in slot 2, the order in which they were picked up.
    EXPECT_EQ(get("storagedevice.pos1.objectId") + get("storagedevice.pos2.objectId"), "41");
    // Mind the sense of this field: free is 0 for an empty slot and 1 for a taken one.
    EXPECT_EQ(get("storagedevice.pos3.free"), "0");
}

// Item 4 is picked up first and sits in slot 1, item 1 in slot 2. Selecting stobj1 therefore
// lights pos2: the item's number and its slot's number are independent.
TEST_F(RoomTest, HighlightsMoveWithTheSelection) {
    enterLevel();
    ok("tap thing4\ntap hit1\ntap thing1");
    ok("tap storagedevice.stobj4");
    EXPECT_EQ(get("storagedevice.stobj4.glow"), "glow");
    EXPECT_EQ(get("storagedevice.pos1.glow"), "glow1");
    EXPECT_EQ(get("level.dummy"), "stobj4");
    ok("tap storagedevice.stobj1");
    EXPECT_EQ(get("storagedevice.stobj4.glow") + get("storagedevice.pos1.glow"), "nonenone");
    EXPECT_EQ(get("storagedevice.stobj1.glow"), "glow");
    EXPECT_EQ(get("storagedevice.pos2.glow"), "glow1");
    EXPECT_EQ(get("level.num"), "1");
    // The selected slot alone is lit, and the light goes with the glow.
    EXPECT_EQ(get("storagedevice.pos1.frame") + get("storagedevice.pos2.frame"), "12");
    ok("tap back_btn\ntap hit2\ntap hitstobj1");  // a use attempt ends the selection
    EXPECT_EQ(get("storagedevice.pos1.frame") + get("storagedevice.pos2.frame"), "11");
}

// The effects are checked with no wait after the use: first frame of the sequence, flag, item
// gone, slot emptied and selection ended all happen within the press itself.
TEST_F(RoomTest, AMatchingRuleFiresItsEffectsAndUsesTheItemUp) {
    enterLevel();
    takeItem1();
    ok("tap hit2\ntap storagedevice.stobj1\ntap hitstobj1");
    EXPECT_EQ(get("place1.frame"), "2");
    EXPECT_EQ(get("level.use1"), "true");
    EXPECT_EQ(get("hidden:storagedevice.stobj1.visible"), "false");
    EXPECT_EQ(get("storagedevice.pos1.free"), "0");
    EXPECT_EQ(get("ads.interstitial"), "1");
    EXPECT_EQ(get("level.dummy"), "none");
}

// Item 4 has no rule on hitstobj1, so the item stays in its slot and loses only its glow. The
// second tap shows that no selection lingers which could still act.
TEST_F(RoomTest, AWrongItemOnlyEndsTheSelection) {
    enterLevel();
    ok("tap thing4\ntap hit2\ntap storagedevice.stobj4\ntap hitstobj1");
    EXPECT_EQ(get("place1.frame"), "1");
    EXPECT_EQ(get("storagedevice.stobj4.shown"), "true");
    EXPECT_EQ(get("storagedevice.stobj4.glow"), "none");
    EXPECT_EQ(get("level.dummy"), "none");
    ok("tap hitstobj1");  // nothing selected now
    EXPECT_EQ(get("place1.frame"), "1");
}

// The same item has a rule on hitstobj2 that does not use it up. The reaction returns to frame 1
// after 200 ms, and a second use proves that nothing was spent the first time.
TEST_F(RoomTest, ARuleThatKeepsItsItem) {
    enterLevel();
    ok("tap thing4\ntap hit3\ntap storagedevice.stobj4\ntap hitstobj2");
    EXPECT_EQ(get("place2.frame"), "2") << "a brief reaction";
    EXPECT_EQ(get("storagedevice.stobj4.shown"), "true");
    EXPECT_EQ(get("storagedevice.pos1.objectId"), "4");
    EXPECT_EQ(get("storagedevice.stobj4.glow") + get("storagedevice.pos1.glow"), "nonenone");
    ok("wait 200");
    EXPECT_EQ(get("place2.frame"), "1");
    ok("tap storagedevice.stobj4\ntap hitstobj2");
    EXPECT_EQ(get("place2.frame"), "2") << "the tool works again";
}

// ---- stale steps: a timed step belongs to the frame that scheduled it ----

TEST_F(RoomTest, ASequencesStepIsVoidOnceAnotherFrameIsShown) {
    // One row of the table below; at and check are both waits, the second counted from the moment
    // the other frame is shown.
    struct Case {
        const char* what;
        Ms at;       // when another frame is shown, ms after the use
        int shown;   // that frame
        Ms check;    // ms after it is shown
        int expect;  // the frame then
    };
    // Unbroken, the sequence shows frame 2 at 0 ms, 3 at 300, 4 at 600 and 5 at 900. The 250 ms
    // checks land exactly when the old step was due: 350 + 250 = 600 and 650 + 250 = 900. In the
    // third row frame 3 is shown at 650, so its own steps fall at 950 and 1250, and by 1600 frame
    // 5 is up. In the last row frame 2 holds until 950, so it is still there at 900.
    const Case cases[] = {
        {"a middle step", 350, 5, 250, 5},        // at frame 3, shown done: the step into 4 is void
        {"the last step", 650, 3, 250, 3},        // at frame 4, shown 3: no early jump into 5
        {"the last step, played on", 650, 3, 950, 5},  // 3 steps on to 4 and 5 by its own timers
        {"a restart", 650, 2, 250, 2},            // back to the first frame: it starts over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterLevel();
        openBoxUpTo(c.at);
        level().levelClip("place1")->gotoAndStop(c.shown);
        ok("wait " + std::to_string(c.check));
        EXPECT_EQ(get("place1.frame"), std::to_string(c.expect));
        // All rows run inside one test, so each needs a new game of its own. Ending on SetUp also
        // leaves a live game for the TearDown that googletest calls afterwards.
        TearDown();
        SetUp();
    }
}

// The reaction to item 4 wants to go back to frame 1 at 200 ms. At 100 ms item 3's rule shows
// frame 3, and the check at 250 ms comes after the old step was due.
TEST_F(RoomTest, ABriefReactionsStepIsVoidOnceARuleShowsAnotherFrame) {
    enterLevel();
    Clip spot;  // item 3, as panel 1's case would give it
    spot.setName("thing3");
    // Stores item 3 directly, which spares the test the walk through the panel that normally
    // yields it.
    level().addstoragefunction(spot);
    ok("tap thing4\ntap hit3\ntap storagedevice.stobj4\ntap hitstobj2");
    EXPECT_EQ(get("place2.frame"), "2") << "the tool's reaction, back to rest after 200 ms";
    ok("wait 100\ntap storagedevice.stobj3\ntap hitstobj2");
    EXPECT_EQ(get("place2.frame"), "3");
    ok("wait 150");
    EXPECT_EQ(get("place2.frame"), "3") << "the reaction's step into frame 1 is void";
}

// ---- item panels ----

TEST_F(RoomTest, APanelItemHidesAndNothingIsSelectedWhileItsPanelIsOpen) {
    enterLevel();
    ok("tap thing4");
    openBox();
    // Item 4 is selected first on purpose: opening item 2's panel has to end that selection, which
    // the direct hitobject call below confirms.
    ok("tap back_btn\ntap hit3\ntap storagedevice.stobj4\ntap storagedevice.stobj2");
    EXPECT_EQ(get("hidden:storagedevice.stobj2.visible"), "false");
    EXPECT_EQ(get("storagedevice.pos2.glow"), "glow1") << "the slot keeps its highlight";
    EXPECT_EQ(get("ophide.shown"), "true");
    EXPECT_EQ(get("panel_stop_mc.shown"), "true");
    EXPECT_EQ(get("level.panelvar1"), "true");
    EXPECT_EQ(get("level.dummy"), "none");
    // Gives the panel time to slide to its resting place before the position is read.
    ok("wait 500");
    EXPECT_EQ(get("panel1.x") + "," + get("panel1.y"), "543,327");
    level().hitobject(*level().levelClip("hitstobj2"));
    EXPECT_EQ(get("place2.frame"), "1") << "item 4's rule does not fire: the panel ended its selection";
    ok("tap storagedevice.stobj4");  // the storage device stays usable
    EXPECT_EQ(get("level.dummy"), "stobj4");
    EXPECT_EQ(get("level.panelvar1"), "true");
}

TEST_F(RoomTest, ClosingAPanelBringsTheItemBackUnlessItWasUsedUp) {
    enterLevel();
    ok("tap thing4");
    openBox();  // item 4 in slot 1, item 2 in slot 2
    // First round: the panel is closed with nothing taken from it, so item 2 must come back
    // without any glow.
    ok("tap storagedevice.stobj2\nwait 500\ntap close1");
    EXPECT_EQ(get("storagedevice.stobj2.shown"), "true");
    EXPECT_EQ(get("storagedevice.stobj2.glow") + get("storagedevice.pos2.glow"), "nonenone");
    EXPECT_EQ(get("hidden:ophide.visible") + get("hidden:panel_stop_mc.visible"), "falsefalse");
    EXPECT_EQ(get("level.panelvar1"), "false");
    ok("wait 500");
    EXPECT_EQ(get("panel1.x"), "-1037");

    // Second round: the case is opened and thing3 taken out. That sets fr1, and closing the panel
    // then uses item 2 up instead of bringing it back.
    ok("tap storagedevice.stobj2\nwait 500\ntap panel1.case.zs1");
    EXPECT_EQ(get("hidden:storagedevice.stobj2.obj2.frame"), "2") << "the panel shows its state on the item";
    EXPECT_EQ(level().itemPictureFrame(2), 2);
    ok("tap panel1.thing3\ntap close1");
    EXPECT_EQ(get("level.fr1"), "true");
    EXPECT_EQ(get("hidden:storagedevice.stobj2.visible"), "false");
    // Before the close the slots held 4, 2, 3; removing item 2 moves item 3 from slot 3 to slot 2.
    EXPECT_EQ(get("storagedevice.pos2.objectId"), "3") << "item 3 closed up into item 2's slot";
    EXPECT_EQ(get("storagedevice.stobj3.refid"), "2");
    EXPECT_EQ(get("storagedevice.pos3.free"), "0");

    level().closePanel(0);  // closing it again never uses up a second item
    EXPECT_EQ(get("storagedevice.pos1.objectId") + get("storagedevice.pos2.objectId"), "43");
    EXPECT_EQ(get("storagedevice.stobj3.shown"), "true");
}

// The look a slot takes while its item is out in its panel: the item itself, dimmed, with its
// magnifier lit; never an empty slot, and nothing left behind once the panel closes.
TEST_F(RoomTest, AnItemOutInItsPanelStillShowsInItsSlot) {
    enterLevel();
    ok("tap thing4");
    openBox();  // item 2 in slot 2
    Clip* slot = level().storage().slotClip(2);
    ASSERT_NE(slot, nullptr);
    // The look is added as one extra child of the slot, so the count before opening tells both
    // that it appeared and that closing removed it.
    const std::size_t before = slot->children().size();
    ok("tap storagedevice.stobj2\nwait 500");
    ASSERT_EQ(slot->children().size(), before + 1);
    // The look comes last among the slot's children, with the item's copy at index 0 and the
    // magnifier after it.
    const Clip& look = *slot->children().back();
    ASSERT_EQ(look.children().size(), 2u) << "the item's copy and the lit magnifier";
    const Clip& copy = *look.children()[0];
    EXPECT_GE(copy.alpha(), 0.5) << "dimmed, yet plainly the item";
    EXPECT_LT(copy.alpha(), 1.0) << "yet not as if it were still in the slot";
    EXPECT_TRUE(!copy.currentArt().empty() || !copy.children().empty()) << "it draws the item";
    EXPECT_FALSE(look.mouseEnabled() || look.mouseChildren()) << "the look takes no presses";
    ok("tap close1");
    EXPECT_EQ(slot->children().size(), before);
}

// The copy in the slot changes with the item while its panel is open: a new inner picture, a
// part hidden (taken out of it) show in the slot at once, not only once the panel closes.
TEST_F(RoomTest, AnItemsCopyInItsSlotFollowsItsPanel) {
    enterLevel();
    ok("tap thing4");
    openBox();  // item 2 in slot 2
    ok("tap storagedevice.stobj2\nwait 500");
    Clip* slot = level().storage().slotClip(2);
    Clip* item = level().storage().itemClip(2);
    ASSERT_TRUE(slot && item);
    // Looks the copy up anew on every call, because a refresh may put a different clip there and a
    // kept reference could then dangle.
    const auto copyOf = [slot]() -> const Clip& { return *slot->children().back()->children()[0]; };
    // Finds the position of obj2 among the item's children. The number of children is returned if
    // there is none, which the assertion below catches. The same index is then used on the copy,
    // so both must hold their parts in the same order.
    const auto inner = [item] {
        for (std::size_t i = 0; i < item->children().size(); ++i)
            if (item->children()[i]->name() == "obj2") return i;
        return item->children().size();
    }();
    ASSERT_LT(inner, item->children().size());
    ASSERT_LT(inner, copyOf().children().size()) << "the copy holds the item's own parts (not its badge)";
    EXPECT_EQ(copyOf().children()[inner]->currentFrame(), 1);

    ok("tap panel1.case.zs1");
    EXPECT_EQ(get("hidden:storagedevice.stobj2.obj2.frame"), "2");
    EXPECT_EQ(copyOf().children()[inner]->currentFrame(), 2) << "the slot shows the panel's new state";

    item->children()[inner]->hide();
    // Hiding a child directly does not go through the panel, so the refresh is asked for
    // explicitly.
    level().storage().refreshInspecting();
    EXPECT_FALSE(copyOf().children()[inner]->visible()) << "a part gone from the item is gone from its copy";
    ASSERT_EQ(slot->children().back()->children().size(), 2u) << "still one copy and its magnifier";
}

// Closing a panel normally shows its item again. Here the item was removed in the meantime, so the
// close must not bring it back or fill its slot.
TEST_F(RoomTest, AnItemTakenWhileItsPanelIsOpenStaysGoneWhenThePanelCloses) {
    enterLevel();
    ok("tap thing4");
    openBox();  // item 4 in slot 1, item 2 in slot 2
    ok("tap storagedevice.stobj2\nwait 500");
    level().removeItem(2);  // as a puzzle's removal would, with the panel left open
    ok("tap close1");
    EXPECT_EQ(get("hidden:storagedevice.stobj2.visible"), "false");
    EXPECT_EQ(get("storagedevice.pos2.free"), "0");
}

TEST_F(RoomTest, AClickOnTheCloseButtonWhileThePanelSlidesAwayDoesNothing) {
    enterLevel();
    ok("tap thing4");
    openBox();
    // At 100 ms the panel is still sliding out and its close button can still be tapped, while
    // item 4 has just been selected. A second close would end that selection.
    ok("tap storagedevice.stobj2\nwait 500\ntap close1\nwait 100\ntap storagedevice.stobj4");
    ok("tap close1");  // still on the stage, on its way out
    EXPECT_EQ(get("level.dummy"), "stobj4") << "the selection stands";
    EXPECT_EQ(get("storagedevice.stobj4.glow"), "glow");
}

// ---- removal by a puzzle ----

TEST_F(RoomTest, FreefunRemovesItsItemOnceAndOnlyOnceItsPuzzleIsOpen) {
    enterLevel();
    ok("tap thing4\ntap hit1\ntap zss1");
    // freefun belongs to the level, but a puzzle reaches it through the scene clip it lives in.
    // The test takes the same route and checks that the host found is this level.
    auto* sw = dynamic_cast<SceneClip*>(level().levelClip("switch"));
    ASSERT_NE(sw, nullptr);
    LevelHost* host = LevelHost::of(sw);
    ASSERT_EQ(host, static_cast<LevelHost*>(&level()));
    // Only item 4 is held here, in slot 1, and the call has to leave it alone as long as open1 is
    // false.
    host->freefun(1);
    EXPECT_EQ(get("storagedevice.pos1.objectId"), "4") << "open1 is not set yet";
    ok("tap switch.zs1\ntap back_btn\ntap hit1\ntap thing1");
    // Now open1 is set and the slots hold 4 and 1. Item 4 goes, fr2 records that it has, and item
    // 1 moves up to slot 1; the repeated call must not take item 1 as well.
    host->freefun(1);
    EXPECT_EQ(get("level.fr2"), "true");
    EXPECT_EQ(get("storagedevice.pos1.objectId"), "1");
    host->freefun(1);
    EXPECT_EQ(get("storagedevice.pos1.objectId"), "1");
    host->freefun(3);  // no such row
    EXPECT_EQ(get("storagedevice.pos1.free"), "1");
}

// ---- completion ----

TEST_F(RoomTest, APropThatHidesTheBackButtonAsItIsBuiltKeepsItHidden) {
    enterLevel();
    // Set before the scene is entered, so place2 comes up on frame 3 and hides the back button
    // while the close-up is still being built.
    level().setFlag("open9");  // the door shows its sequence as soon as its scene is entered
    ok("tap hit3");
    EXPECT_EQ(get("scene"), "zoom5");
    EXPECT_EQ(get("place2.frame"), "3");
    EXPECT_EQ(get("hidden:back_btn.visible"), "false") << "the close-up's own entry must not show it again";
}

// Times run from frame 4, the finale's last: the clock stops at 400 ms, the bar is gone by 600,
// the banner is at rest by 1400 and still there at 2200, it is leaving by 2700, and the level
// select appears at 3200. The waits add up to these marks, so changing one shifts every check
// after it.
TEST_F(RoomTest, TheFinaleStopsTheClockWritesTheStoreAndLeavesAfter3200ms) {
    enterLevel();
    ok("tap thing4");
    openBox();
    ok("tap storagedevice.stobj2\nwait 500\ntap panel1.case.zs1\ntap panel1.thing3\ntap close1\nwait 500");
    ok("tap back_btn\ntap hit3\ntap storagedevice.stobj3\ntap hitstobj2");
    EXPECT_EQ(get("place2.frame"), "3");
    EXPECT_EQ(get("hidden:back_btn.visible"), "false");
    EXPECT_EQ(get("store.timeCount3"), "absent");
    ok("wait 300");
    EXPECT_EQ(get("place2.frame"), "4");
    EXPECT_EQ(get("hidden:options.visible"), "false");
    // Waiting 399 ms and then 1 more fixes the stop of the clock at exactly 400 ms; 499 and 1 do
    // the same for the exit at 3200.
    ok("wait 399");
    EXPECT_EQ(get("shell.clock3"), "true");
    ok("wait 1");
    EXPECT_EQ(get("shell.clock3"), "false");
    ok("wait 200");
    EXPECT_EQ(get("storagedevice.alpha"), "0") << "the bar is gone before the banner rests";
    EXPECT_EQ(get("levelCompleted.onward.text"), "Back to the doors...");
    // Read once the clock has stopped; the comparison at the end shows that no further second was
    // counted during the banner.
    const long long seconds = shell().timeCount[3];
    EXPECT_NE(get("store.timeCount3"), "absent");
    EXPECT_NE(get("store.gameScore3"), "absent");
    ok("wait 800");
    EXPECT_EQ(get("levelCompleted.x") + "," + get("levelCompleted.y"), "570,331");
    EXPECT_EQ(get("panel_stop_mc.shown"), "true") << "the finale's blockers stay";
    ok("wait 800");
    EXPECT_EQ(get("levelCompleted.y"), "331");
    ok("wait 500");
    EXPECT_LT(std::stod(get("levelCompleted.y")), 0) << "on its way out";
    ok("wait 499");
    EXPECT_EQ(get("screen"), "addlevel");
    ok("wait 1");
    EXPECT_EQ(get("screen"), "levelpage") << "3.2 s after the finale's last frame";
    EXPECT_EQ(shell().timeCount[3], seconds);
}

// ---- the walk, as a script ----

TEST_F(RoomTest, TheFixtureWalkPlaysFromTheTitleToTheLevelSelect) {
    playScript("fixtures/room_fixture_walk.lk");
    EXPECT_EQ(get("screen"), "levelpage");
}

// ---- looks ----

TEST_F(RoomTest, TheFrameworkPartsRender) {
    enterLevel();
    ok("tap thing4\ntap hit1\ntap thing1\ntap storagedevice.stobj1");
    ok("shot " + dir() + "/main.png");
    ok("tap back_btn\ntap hit2\ntap storagedevice.stobj1\ntap hitstobj1\nwait 1000\ntap thing2");
    ok("tap storagedevice.stobj4\ntap storagedevice.stobj2\nwait 500");
    ok("shot " + dir() + "/panel.png");
    // Brings up the completion banner directly, without playing the finale through.
    level().tweeningFunc();
    ok("wait 1000");
    ok("shot " + dir() + "/banner.png");
    for (const char* f : {"main.png", "panel.png", "banner.png"}) {
        // A coarse check that something was drawn; the contents of the pictures are not compared.
        EXPECT_GT(std::filesystem::file_size(dir_ / f), 5000u) << f;
        // LATCHKEY_KEEP_SHOTS=DIR keeps them to be looked at.
        if (const char* keep = std::getenv("LATCHKEY_KEEP_SHOTS"))
            std::filesystem::copy_file(dir_ / f, std::string(keep) + "/room_" + f,
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace lk::test
