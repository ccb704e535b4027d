// Level one's own rules, played through the game as a finger would: the inventory's placement,
// compaction and paging, selection and refused targets, the panels, the tile swaps and dial locks
// with their prerequisites, and the sequences that outlive their scene.
#include <gtest/gtest.h>

#include <ostream>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "levels/level1/level1.h"
#include "runtime/stage.h"
#include "shell/mainclass.h"
#include "support/scripted_game_test.h"

namespace lk {
namespace {

// Every test here starts a whole game, walks it to pg1 and then drives it with script commands,
// where ok runs a step that must succeed and get reads a value back as text. Where play would take
// too long, give, go and setPh reach into the level directly and skip the presses that lead there.
// A name is read with "hidden:" in front where its clip is expected to be out of sight.
class Level1Test : public test::ScriptedGameTest {
protected:
    GameOptions options(const std::string& storePath) override {
        GameOptions o = ScriptedGameTest::options(storePath);
        // A fixed seed makes whatever the game draws at random come out the same on every run, so
        // expected frames can be written down as constants.
        o.seed = 7;
        return o;
    }
    // The base SetUp has to come first, since the script below needs the running game it makes.
    void SetUp() override {
        ScriptedGameTest::SetUp();
        // Door 1 is one page back from where a fresh install opens.
        ok("wait 4500\ntap play_btn\nwait 1100\ntap nextlevel\nwait 1000\ntap levl1\nwait 1020");
        // When googletest calls SetUp, a failure here keeps the test body from running. Where a
        // test calls SetUp itself, the failure only leaves SetUp and the test goes on.
        ASSERT_EQ(get("scene"), "pg1");
    }

    // The clip is looked up again on every call, so the result stays right after a test has
    // restarted the game. If the background is not a Level1, the cast throws std::bad_cast instead
    // of giving a null.
    Level1& level() { return dynamic_cast<Level1&>(*game_->shell().bgClip()); }
    // Puts item n into the inventory as its pick-up spot would.
    void give(int n) {
        // Only the name identifies the item, as in "object7" for item 7. The spot is a local that
        // dies when give returns, so addfun must not hold on to it.
        Clip spot;
        spot.setName("object" + std::to_string(n));
        level().addfun(spot);
    }
    // Jumps straight to the scene without pressing a hotspot, so conditions on the way there are
    // not tested.
    void go(const std::string& label) { level().showScene(label); }
    // The items of slots 1.. in order, up to the first empty slot.
    std::vector<int> held() {
        std::vector<int> out;
        // Slot.free is true while the slot holds an item, which is why the loop runs on as long as
        // it is set. An item behind a gap is left out: slots holding 7, nothing, 11 give {7}, so a
        // gap that was not closed shows up as a list that is too short.
        for (int s = 1; s <= 15 && level().inventory().slot(s).free; ++s) out.push_back(level().inventory().slot(s).objectId);
        return out;
    }
};

TEST_F(Level1Test, EveryFrameOfTheLayoutIsAScene) {
    const Clip& l = level();
    const ClipDef* def = l.def();
    ASSERT_NE(def, nullptr);
    std::set<std::string> layout;
    for (const auto& [label, frame] : def->labels) layout.insert(label);
    // "intro" is the one frame without a row in kScenes, which also accounts for the + 1 in the
    // frame count below. Comparing whole sets catches a label without a row as well as a row
    // without a label.
    std::set<std::string> table{"intro"};
    for (const auto& s : level1::kScenes) table.insert(std::string(s.label));
    EXPECT_EQ(layout, table);
    EXPECT_EQ(l.totalFrames(), static_cast<int>(level1::kScenes.size()) + 1);
    // The row must be taken by reference: its address minus the start of the table is its index,
    // so the fourth row has to lie three frames after the first.
    for (const auto& s : level1::kScenes)
        EXPECT_EQ(l.frameOfLabel(s.label), l.frameOfLabel(level1::kScenes[0].label) + (&s - level1::kScenes.data()))
            << s.label << " lies in the order of the table";
}

// Pick up `picked` in order, press next `nexts` times, then take out the items `removed` (by
// their removal requests' items), then press previous `prevs` times.
struct InventoryCase {
    // Serves both as the printed description and, with its punctuation replaced, as the test's
    // name, so it must differ from case to case.
    const char* what;
    std::vector<int> picked;
    int nexts;
    std::vector<int> removed;
    int prevs;
    std::vector<int> held;  // slots 1.. in order
    // Counted from 0 and compared with scount1.
    int page;
    bool nextOn, prevOn;
    double nextAlpha;
    // With five places to a page this is page * 5 + 1: slot 1, 6 or 11.
    int firstVisibleSlot;  // the slot standing in the first visible place
};
// googletest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const InventoryCase& c, std::ostream* os) { *os << c.what; }

class InventoryRule : public Level1Test, public ::testing::WithParamInterface<InventoryCase> {};

TEST_P(InventoryRule, PlacesCompactsAndPages) {
    const InventoryCase& c = GetParam();
    // The order of these four loops matters: removals come after paging forward and before paging
    // back, so a case can empty the very page it is looking at.
    for (int n : c.picked) give(n);
    for (int i = 0; i < c.nexts; ++i) ok("tap next_inv");
    for (int n : c.removed) level().inventory().removeItem(n);
    for (int i = 0; i < c.prevs; ++i) ok("tap prev_inv");
    StorageDevice& inv = level().inventory();
    EXPECT_EQ(held(), c.held);
    EXPECT_EQ(inv.scount1, c.page);
    EXPECT_EQ(inv.nextEnabled(), c.nextOn);
    EXPECT_EQ(inv.prevEnabled(), c.prevOn);
    // get returns text, so the expected number goes through formatNumber to be compared in the
    // same form.
    EXPECT_EQ(get("next_inv.alpha"), formatNumber(c.nextAlpha));
    EXPECT_EQ(level().child("nhit")->visible(), !c.nextOn) << "a disabled arrow lies under its blocker";
    // Paging moves the slots themselves: on page 1 it is slot 6 that stands at x 450, where slot 1
    // stood on page 0.
    EXPECT_EQ(inv.slot(c.firstVisibleSlot).x, 450) << "slot " << c.firstVisibleSlot << " in the first place";
    for (int s = 1; s <= 15; ++s) {
        const int n = inv.slot(s).objectId;
        // An objectId of 0 marks an empty slot, which has no item to check.
        if (!n) continue;
        // Slot and item point at each other, and compaction has to update both: a slot's objectId
        // names the item, and that item's refid names the slot.
        EXPECT_EQ(inv.item(n).refid, s);
        EXPECT_EQ(inv.itemClip(n)->x(), inv.slot(s).x) << "item " << n << " goes with its slot";
    }
}

// In these cases next is on when items lie beyond the current page, that is, more than 5 * (page +
// 1) are held: 6 items turn it on at page 0, 7 leave it off at page 1, 11 turn it on at page 1.
// Prev is on from page 1 upward. Emptying page 1 does not turn back to page 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryRule,
    ::testing::Values(
        InventoryCase{"first free slot in pick-up order", {7, 2, 11}, 0, {}, 0, {7, 2, 11}, 0, false, false, 0.58, 1},
        InventoryCase{"a sixth enables next", {1, 2, 3, 4, 5, 6}, 0, {}, 0, {1, 2, 3, 4, 5, 6}, 0, true, false, 1, 1},
        InventoryCase{"using the first closes up the rest", {1, 2, 3, 4, 5, 6}, 0, {1}, 0, {2, 3, 4, 5, 6}, 0, false, false, 0.5, 1},
        InventoryCase{"using the last moves nothing", {1, 2, 3}, 0, {3}, 0, {1, 2}, 0, false, false, 0.58, 1},
        InventoryCase{"page 1 shows slot 6 first", {1, 2, 3, 4, 5, 6, 7}, 1, {}, 0, {1, 2, 3, 4, 5, 6, 7}, 1, false, true, 0.5, 6},
        InventoryCase{"page 1 emptied by a use", {1, 2, 3, 4, 5, 6}, 1, {6}, 0, {1, 2, 3, 4, 5}, 1, false, true, 0.5, 6},
        InventoryCase{"page 2 is the last", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 2, {}, 0,
                      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 2, false, true, 0.58, 11},
        InventoryCase{"eleven items, next twice", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 2, {}, 0,
                      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 2, false, true, 0.58, 11},
        InventoryCase{"back to page 0", {1, 2, 3, 4, 5, 6, 7}, 1, {}, 1, {1, 2, 3, 4, 5, 6, 7}, 0, true, false, 1, 1},
        InventoryCase{"back from page 2 offers next", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 2, {}, 1,
                      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 1, true, true, 1, 6}),
    [](const auto& testCase) {
        // Test names may hold only letters, digits and underscores, so "a sixth enables next"
        // becomes a_sixth_enables_next. The cast to unsigned char is needed because isalnum is
        // undefined for negative values.
        std::string n = testCase.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Level1Test, APickUpOnALaterPageTakesTheFirstFreeSlot) {
    for (int n = 1; n <= 7; ++n) give(n);
    ok("tap next_inv");
    level().inventory().removeItem(2);  // a gap on page 0, closed at once
    // Six items are left in slots 1 to 6, so item 8 goes to slot 7, although page 1 is showing and
    // the gap arose on page 0.
    give(8);
    EXPECT_EQ(held(), (std::vector<int>{1, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(level().inventory().item(8).refid, 7);
    EXPECT_EQ(level().inventory().itemClip(8)->x(), level().inventory().slot(7).x);
}

TEST_F(Level1Test, RemovalRequestsTakeOutTheirItemsAndClearThemselves) {
    // Item 1 sits in slot 3, and after its removal item 5 moves in there. A repeated request that
    // went by slot would therefore take item 5, and one that took its own number for an item would
    // take item 3.
    for (int n : {2, 3, 1, 5}) give(n);
    level().removeBy(3);  // mi3: item 1
    EXPECT_EQ(held(), (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(get("level.mi3"), "false");
    EXPECT_EQ(get("hidden:inventory.obj1.visible"), "false");
    level().removeBy(3);  // a second time takes nothing else
    EXPECT_EQ(held(), (std::vector<int>{2, 3, 5}));
}

TEST_F(Level1Test, AWrongTargetClearsTheHighlightsButKeepsTheSelection) {
    // Picked up in reverse, so that item and slot numbers differ: item 2 lies in slot 1, and its
    // highlight belongs on pos1.
    give(2);
    give(1);
    ok("tap hit4");  // the cannon takes the cannonball, not the bone
    ok("tap inventory.obj2");
    EXPECT_EQ(get("inventory.obj2.glow"), "glow");
    EXPECT_EQ(get("inventory.pos1.glow"), "glow1");
    ok("tap cannon1");
    EXPECT_EQ(get("inventory.obj2.glow"), "none");
    EXPECT_EQ(get("inventory.pos1.glow"), "none");
    // Only the look was cleared. The flag h2 still marks item 2 as chosen, and ph6 shows that the
    // cannon took nothing.
    EXPECT_EQ(get("level.h2"), "true");
    EXPECT_EQ(get("level.ph6"), "false");
    ok("tap back_btn");
    ok("tap backbutton");
    EXPECT_EQ(get("level.h2"), "false") << "a back control ends the selection";
    ok("tap inventory.obj2");
    ok("tap inventory.obj1");  // the bone is now the item chosen before
    ok("tap pre_btn");
    EXPECT_EQ(get("inventory.obj1.glow"), "faded") << "the item pressed last keeps the faded glow";
    for (const char* look : {"inventory.obj2.glow", "inventory.pos1.glow", "inventory.pos2.glow"})
        EXPECT_EQ(get(look), "none") << look << ": after a view change nothing else looks chosen";
    ok("tap backbutton");
    ok("tap inventory.obj2");
    ok("tap hit1");
    EXPECT_EQ(get("scene"), "s3");
    // Choosing item 1 replaces item 2 as the selection, so the lion refuses the press and stays on
    // frame 1 until item 2 is chosen again.
    ok("tap inventory.obj1");
    ok("tap lion3");
    EXPECT_EQ(get("level.h1"), "true");
    EXPECT_EQ(get("lionclip.frame"), "1");
    ok("tap inventory.obj2");
    ok("tapat 1000 150");  // a press on the bare wall between choosing and using changes nothing
    ok("tap lion3");
    EXPECT_EQ(get("lionclip.frame"), "2");
}

TEST_F(Level1Test, PressingAnItemTwiceFadesTheFirstFourAndNotTheOthers) {
    give(2);
    give(7);
    ok("tap inventory.obj2");
    ok("tap inventory.obj2");
    EXPECT_EQ(get("inventory.obj2.glow"), "faded");
    EXPECT_EQ(get("inventory.pos1.glow"), "glow1");
    // The second press changes the glow alone and does not toggle the selection off.
    EXPECT_EQ(get("level.h2"), "true");
    ok("tap inventory.obj7");
    EXPECT_EQ(get("inventory.obj7.glow"), "glow");
    EXPECT_EQ(get("inventory.obj2.glow"), "faded");
    ok("tap inventory.obj7");
    EXPECT_EQ(get("inventory.obj7.glow"), "glow");
    EXPECT_EQ(get("level.h7"), "true");
    // The faded glow that item 2 keeps is no sign of a selection: h2 fell when item 7 was chosen.
    EXPECT_EQ(get("level.h2"), "false");
    EXPECT_EQ(get("level.dummyObjMc"), "obj7");
}

TEST_F(Level1Test, APanelItemEndsTheSelectionAndOnlyOnePanelOpens) {
    give(6);
    give(4);
    give(11);
    ok("tap inventory.obj6");
    ok("tap inventory.obj4");
    EXPECT_EQ(get("level.h6"), "false");
    EXPECT_EQ(get("level.panel"), "true");
    ok("tap b1");
    EXPECT_EQ(get("level.ph15"), "false") << "the gear must be chosen again";
    ok("tap inventory.obj11");
    EXPECT_EQ(get("hidden:panel2_mc.visible"), "false");
    EXPECT_EQ(get("level.h11"), "false") << "no second panel: not seen";
    StorageDevice& inv = level().inventory();
    // Slot 1 holds the gear, which has no open panel, so its child count is the baseline. Later
    // checks compare against it, which keeps the test independent of how many children a plain
    // slot has.
    const std::size_t bare = inv.slotClip(1)->children().size();
    ASSERT_EQ(inv.slotClip(2)->children().size(), bare + 1) << "the box's slot shows it is out in its panel";
    // Ordinary items can be chosen and used while a panel is open, here on b1 inside the box's
    // panel.
    ok("tap inventory.obj6");
    ok("tap b1");
    EXPECT_EQ(get("level.ph15"), "true");
    EXPECT_EQ(inv.item(4).refid, 1) << "the gear's use closes the box up into slot 1";
    EXPECT_EQ(get("inventory.pos1.glow"), "none") << "the used gear's highlight goes with it";
    EXPECT_EQ(inv.slotClip(1)->children().size(), bare + 1) << "the look goes with the box";
    EXPECT_EQ(inv.slotClip(2)->children().size(), bare) << "the slot it left is plainly empty";
    EXPECT_EQ(get("panel1_mc.frame"), "2");
    ok("tap b2");
    EXPECT_EQ(get("panel1_mc.frame"), "2") << "b2 takes only the crank";
    ok("tap close1");
    EXPECT_EQ(get("inventory.obj4.frame"), "2");
    EXPECT_EQ(get("inventory.obj4.visible"), "true") << "the box stays until the card is out";
    EXPECT_EQ(get("hidden:ophide.visible"), "false");
    EXPECT_EQ(inv.slotClip(1)->children().size(), bare) << "a closed panel leaves no faint copy";
}

TEST_F(Level1Test, TileSwapsTestOnlyOnceThePosterWasSeen) {
    ok("tap backbutton");
    ok("tap hit6");
    ASSERT_EQ(get("scene"), "s9");
    // Two presses make one swap: puzz1 starts on frame 4 and trades with puzz4, which leaves it on
    // frame 1. The second pair then puts the remaining two tiles right.
    for (const char* t : {"puzz1", "puzz4", "puzz2", "puzz3"}) ok(std::string("tap ") + t);
    ok("wait 1000");
    EXPECT_EQ(get("puzz1.frame"), "1");
    EXPECT_EQ(get("level.ph11"), "false") << "on target before s8 was visited";
    ok("tap back_btn");
    ok("tap hit6");
    EXPECT_EQ(get("puzz1.frame"), "4") << "leaving sets an unsolved puzzle back";
    ok("tap back_btn");
    // From pg2 this hotspot shows the poster in s8. The same swaps are then played again and count
    // this time.
    ok("tap hit4");
    ok("tap back_btn");
    ok("tap hit6");
    for (const char* t : {"puzz1", "puzz4", "puzz2", "puzz3"}) ok(std::string("tap ") + t);
    ok("tap puzz1");
    ok("tap puzz1");  // the same tile twice: nothing changes, nothing waits
    // The flag must still be down after 199 ms and be up after 199 + 301 = 500 ms, so the solution
    // is accepted with a delay and not at the press.
    ok("wait 199");
    EXPECT_EQ(get("level.ph11"), "false");
    ok("wait 301");
    EXPECT_EQ(get("level.ph11"), "true");
    ok("tap puzz1");
    ok("tap puzz2");
    EXPECT_EQ(get("puzz1.frame"), "1") << "a solved puzzle takes no presses";
    ok("wait 600");
    EXPECT_EQ(get("scene"), "s9") << "one puzzle alone does not open the barrel";
    ok("tap back_btn");
    // In contrast to the unsolved puzzle above, a solved one keeps its tiles when the scene is
    // entered again.
    ok("tap hit6");
    EXPECT_EQ(get("scene"), "s9");
    EXPECT_EQ(get("puzz1.frame"), "1");
    EXPECT_EQ(get("c1.frame"), "1");
}

TEST_F(Level1Test, ADialLockNeedsItsClueAndShowsItsSolvedStateOnReentry) {
    give(12);
    ok("tap hit6");
    ok("tap hits2");
    ASSERT_EQ(get("scene"), "s12");
    // The dials start on 1, so one press on f2 and two on f3 set the code 1-2-3 with f1 untouched.
    ok("tap f2");
    ok("tap f3");
    EXPECT_EQ(get("plate_f.frame"), "1") << "the plate shows the lock waits for its note";
    ok("tap f3");
    ok("wait 80");
    EXPECT_NE(get("plate_f.x"), "640") << "the right code on a waiting lock shakes its plate";
    ok("wait 520");
    EXPECT_EQ(get("plate_f.x"), "640");
    EXPECT_EQ(get("level.ph23"), "false") << "the note's panel was never opened";
    ok("tap inventory.obj12");  // the panel opens over the lock
    ok("tap close4");
    EXPECT_EQ(get("level.h12"), "true");
    EXPECT_EQ(get("plate_f.frame"), "2") << "read, the note's face shows on the plate";
    // The code already stands at 1-2-3, so f3 goes through 1 and 2 back to 3. Its last press gives
    // the right code again, this time with the note read.
    for (int i = 0; i < 3; ++i) ok("tap f3");  // a full turn of one dial
    EXPECT_EQ(get("ads.interstitial"), "1") << "the advert comes with the press";
    ok("tap f1");
    EXPECT_EQ(get("f1.frame"), "1") << "an opened lock takes no presses";
    // 499 ms and then 1 ms pin the delay to exactly 500 ms from the last dial press. The flag, the
    // change of scene and the loss of the note all wait for it.
    ok("wait 499");
    EXPECT_EQ(get("level.ph23"), "false");
    ok("wait 1");
    EXPECT_EQ(get("level.ph23"), "true");
    EXPECT_EQ(get("scene"), "s15");
    EXPECT_EQ(get("hidden:inventory.obj12.visible"), "false");
    EXPECT_EQ(get("hidden:hits2.visible"), "false");
    EXPECT_EQ(get("cup.f3.frame"), "3");
    EXPECT_EQ(get("hidden:cup.shut_f.visible"), "false") << "the cup's row of an open lock shows its code";
    EXPECT_EQ(get("cup.shut_e.visible"), "true") << "a shut lock's row stays under its padlock";
    go("s12");
    EXPECT_EQ(get("f1.frame") + get("f2.frame") + get("f3.frame"), "123");
    ok("tap f2");
    EXPECT_EQ(get("f2.frame"), "2");
    ok("wait 900");
    EXPECT_FALSE(level().ph(26)) << "one lock of three leaves the cup shut";
}

TEST_F(Level1Test, ALocksPlateWaitsForItsClueOnItsDoorAndInItsCloseUp) {
    const struct {
        int clue;
        const char* close;
        const char* scene;
        // The letter builds the names of all the lock's clips: plate_f, glass_f, open_f and the
        // dials f1 to f3.
        char lock;
    } locks[] = {{12, "close4", "s12", 'f'}, {13, "close5", "s13", 'e'}, {9, "close3", "s14", 'b'}};
    for (const auto& l : locks) {
        const std::string plate = std::string("plate_") + l.lock + ".frame";
        const std::string glass = std::string("glass_") + l.lock + ".shown";
        const std::string door = std::string("open_") + l.lock + ".shown";
        SCOPED_TRACE(plate);
        // The plate goes by one name in the cabinet, the close-up and the room, so each get reads
        // the one in the scene just shown. Locks opened in earlier rounds stay open.
        go("s15");
        EXPECT_EQ(get(plate), "1") << "the door's plate is a locked cover";
        EXPECT_EQ(get("hidden:" + door), "false") << "a shut lock's door is closed";
        give(l.clue);
        go(l.scene);
        EXPECT_EQ(get(plate), "1");
        EXPECT_EQ(get(glass), "true") << "the waiting lock's dials stand behind glass";
        ok("tap inventory.obj" + std::to_string(l.clue));  // read over the lock
        EXPECT_EQ(get(plate), "2") << "the plate shows the lock's face as soon as the clue is read";
        EXPECT_EQ(get("hidden:" + glass), "false") << "and the glass goes with it";
        ok(std::string("tap ") + l.close);
        go("s15");
        EXPECT_EQ(get(plate), "2");
        EXPECT_EQ(get("hidden:" + door), "false");
        go(l.scene);
        // Like the first lock, each takes 1-2-3: one press on dial 2 and two on dial 3.
        for (const char* d : {"2", "3", "3"}) ok(std::string("tap ") + l.lock + d);
        ok("wait 900");
        ASSERT_EQ(get("scene"), "s15");
        EXPECT_EQ(get(door), "true") << "an opened lock's compartment stands open";
        go("pg1");
        EXPECT_EQ(get(door), "true") << "on the room's cabinet too";
    }
}

TEST_F(Level1Test, AClueTakenByItsLockWhileItsPanelIsOpenStaysGone) {
    give(12);
    ok("tap inventory.obj12");
    ok("tap close4");
    go("s12");
    ok("tap f2");
    ok("tap f3");
    ok("tap f3");
    ok("tap inventory.obj12");  // within the 500 ms before the lock takes the note
    ok("wait 500");
    EXPECT_EQ(get("level.ph23"), "true");
    // Closing a panel normally puts its item back into view. Here the lock took the note while the
    // panel was open, so closing must neither show it nor return it to a slot.
    ok("tap close4");
    EXPECT_EQ(get("hidden:inventory.obj12.visible"), "false");
    EXPECT_TRUE(held().empty());
}

TEST_F(Level1Test, TheThirdLockInAnyOrderOpensTheCupWhereverThePlayerIs) {
    // Marks the other two locks as opened, so that lock e, played below, is the third.
    level().setPh(23);
    level().setPh(25);
    give(13);
    ok("tap inventory.obj13");
    ok("tap close5");
    go("s13");
    ok("tap e2");
    ok("tap e3");
    ok("tap e3");
    ok("wait 500");
    EXPECT_EQ(get("scene"), "s15");
    // The press falls within the 300 ms before the cup opens. The opening still runs, and s15 is
    // the scene on show when it is done.
    ok("tap back_btn");
    ok("wait 300");
    EXPECT_EQ(get("scene"), "s15");
    EXPECT_EQ(get("level.ph26"), "true");
    EXPECT_EQ(get("cup.frame"), "2");
    EXPECT_EQ(get("hidden:hits1.visible"), "false");
}

TEST_F(Level1Test, TheCannonShotIsNotLostByLeaving) {
    give(1);
    give(5);
    ok("tap hit4");
    ok("tap inventory.obj1");
    ok("tap cannon1");
    ok("wait 300");
    ok("tap inventory.obj5");
    ok("tap cann");
    ok("tap back_btn");
    // Away from the close-up the shot is held: ph7 records that it was lit, while ph8 stays down
    // however long the player waits. Coming back resumes it, and 300 ms later it is finished.
    ok("wait 1000");
    EXPECT_EQ(get("level.ph7"), "true");
    EXPECT_EQ(get("level.ph8"), "false");
    ok("tap hit4");
    EXPECT_EQ(get("@hvvcnvbcnv_655.frame"), "5");
    ok("wait 300");
    EXPECT_EQ(get("level.ph8"), "true");
    EXPECT_EQ(get("scene"), "pg2");
    ok("tap pre_btn");
    ok("tap hit4");
    // The same wait as before would let a second shot run and change the scene, so staying in s7
    // proves there is none.
    ok("wait 1000");
    EXPECT_EQ(get("scene"), "s7") << "one shot only";
    EXPECT_EQ(get("hidden:clrbl.visible"), "false");
}

TEST_F(Level1Test, TheFireKeepsTheBackButtonUntilTheTorchIsTaken) {
    give(3);
    ok("tap hit2");
    ok("tap inventory.obj3");
    ok("tap fire1");
    EXPECT_EQ(get("hidden:back_btn.visible"), "false");
    ok("tap rope");
    ok("tap rope");  // stays armed; again changes nothing
    EXPECT_EQ(get("hidden:back_btn.visible"), "false");
    ok("tap object5");
    EXPECT_EQ(get("back_btn.visible"), "true");
    // Entering the scene again must not hide the button a second time, or the player would be shut
    // in with nothing left to take.
    ok("tap back_btn");
    ok("tap hit2");
    EXPECT_EQ(get("fire.frame"), "4");
    EXPECT_EQ(get("back_btn.visible"), "true");
}

TEST_F(Level1Test, MainViewsKeepTheClockAndTheInventory) {
    give(7);
    ok("wait 3000");
    EXPECT_EQ(get("shell.timeCount1"), "3");
    ok("tap hit8");  // pg1's hit8 shows the bird
    ok("tap back_btn");
    ok("tap backbutton");
    ok("tap hit8");  // pg2's window leads nowhere
    EXPECT_EQ(get("scene"), "pg2");
    ok("tap pre_btn");
    // The count rises by one per 1000 ms. A clock restarted by a view change would show less than
    // 4 here, and a second one running alongside would show more.
    ok("wait 1000");
    EXPECT_EQ(get("shell.timeCount1"), "4") << "one clock, never restarted";
    EXPECT_EQ(held(), (std::vector<int>{7}));
    EXPECT_EQ(get("level.dummyObjMc"), "none") << "no item pressed yet";
}

// A prop in its close-up and its view in a main view, and the flags that move them, in order:
// after each step both rest on the same frame.
struct ViewCase {
    const char* prop;
    const char* propScene;
    const char* view;
    const char* viewScene;
    // The flags of an inner list are set together and compared once: {{6}, {7, 8}} checks after 6
    // and again after 7 and 8, but not the state between them. Flags add up from step to step.
    std::vector<std::vector<int>> steps;  // the ph flags each step sets
};

// The barrel's closed lid, in the door wall and in the barrel's close-up, carries the two tile
// swaps small: each tile as the lid's own close-up deals it, before and after each is solved.
TEST_F(Level1Test, TheBarrelsLidShowsTheTilesAsItsCloseUpDealsThem) {
    auto expectLidAgrees = [&](const char* when) {
        go("s9");
        // Filled as puzz1 to puzz4 and then c1 to c4, the same order in which lida and lidb are
        // read below, so one running index pairs them. The close-up is visited first because its
        // deal is the reference.
        std::vector<std::string> dealt;
        for (const char* p : {"puzz", "c"})
            for (int k = 1; k <= 4; ++k) dealt.push_back(get(p + std::to_string(k) + ".frame"));
        for (const char* view : {"pg2", "s5"}) {
            go(view);
            std::size_t i = 0;
            for (const char* p : {"lida", "lidb"})
                for (int k = 1; k <= 4; ++k)
                    EXPECT_EQ(get(p + std::to_string(k) + ".frame"), dealt[i++]) << when << ", " << view << " " << p << k;
        }
    };
    expectLidAgrees("as dealt");
    level().setPh(11);
    expectLidAgrees("the rocket solved");
    level().setPh(13);
    expectLidAgrees("both solved");
    go("s5");
    EXPECT_EQ(get("lidfilm.shown"), "true") << "the side view shows the shut lid strapped, with no tiles";
    level().setPh(14);
    // s5 is already on show, so the detour through pg2 makes it be entered afresh with the new
    // flag.
    go("pg2");
    go("s5");
    EXPECT_EQ(get("hidden:lidfilm.visible"), "false") << "the open barrel shows its mouth";
}

TEST_F(Level1Test, EveryViewOfAPropShowsItsState) {
    const std::vector<ViewCase> cases = {
        {"fire", "s4", "firev", "pg1", {{4}, {5}}},
        {"cannon", "s7", "cannonv", "pg1", {{6}, {7, 8}}},
        {"vase", "s2", "vasev", "pg2", {{8}}},
        {"drum1", "s16", "drumv", "pg1", {{17}, {18}, {19}, {20}, {21}}},
        {"balloon", "s15", "balloonv", "pg1", {{27}, {28}}},
        {"gears", "s18", "gearsv", "pg1", {{29}, {31}, {32}, {33, 34}}},
        {"keystand", "s18", "keystand", "pg1", {{33, 34}}},
        {"door", "s19", "doorv", "pg2", {{36}, {37}}},
        {"drum", "s5", "drum", "pg2", {{14}}},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.prop);
        // Restarts the game for each prop, so flags set for one cannot move the next. The
        // framework's own TearDown then pairs with the last SetUp made here.
        TearDown();
        SetUp();
        auto frames = [&] {
            // Both scenes are entered anew on every call, so each clip is read as its scene sets
            // it up from the current flags. Some props have the same name in both scenes, so each
            // frame must be read before moving on.
            go(c.propScene);
            std::string prop = get(std::string(c.prop) + ".frame");
            go(c.viewScene);
            return std::make_pair(prop, get(std::string(c.view) + ".frame"));
        };
        auto [p0, v0] = frames();
        EXPECT_EQ(p0, v0) << "at the start";
        for (std::size_t k = 0; k < c.steps.size(); ++k) {
            for (int f : c.steps[k]) level().setPh(f);
            auto [p, v] = frames();
            EXPECT_EQ(p, v) << "after step " << k + 1;
        }
    }
}

TEST_F(Level1Test, TheDrumsFlagsRiseOnlyInTheirOrder) {
    give(10);
    ok("tap hit5");
    ok("tap inventory.obj10");
    ok("tap drum1");
    // Uses run and not ok, because the command is expected to fail and the error text is what gets
    // compared.
    EXPECT_EQ(run("tap flg2"), "error no shown clip flg2") << "only the first flag stands ready";
    ok("tap flg1");
    EXPECT_EQ(get("drum1.frame"), "4");
    EXPECT_EQ(get("level.ph18"), "true");
    EXPECT_EQ(get("level.ph19"), "false");
    ok("tap back_btn");
    ok("tap hit5");
    EXPECT_EQ(get("drum1.frame"), "4") << "shown again, the drum goes straight to its frame";
    ok("tap flg2");
    EXPECT_EQ(get("level.ph19"), "true");
}

TEST_F(Level1Test, TheBalloonSequenceRunsEvenWhenThePlayerLeaves) {
    // Stands in for the three opened locks, which leave the cup open for the sword and the
    // balloon.
    level().setPh(26);
    give(14);
    ok("tap hit6");
    ok("tap inventory.obj14");
    ok("tap bal");
    ok("tap swd");
    ok("tap back_btn");
    // The back press comes right after the cut, yet the sequence keeps its times: s17 with ph29
    // after 300 ms, s18 with ph30 after 1000 ms in all.
    ok("wait 300");
    EXPECT_EQ(get("scene"), "s17");
    EXPECT_EQ(get("level.ph29"), "true");
    ok("wait 700");
    EXPECT_EQ(get("scene"), "s18");
    EXPECT_EQ(get("level.ph30"), "true");
    EXPECT_EQ(get("back_btn.visible"), "true");
    ok("tap back_btn");
    ok("tap hit8");
    EXPECT_EQ(get("hidden:brd.visible"), "false") << "the bird has gone to the gears";
}

}  // namespace
}  // namespace lk
