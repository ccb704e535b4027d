// The storage device on plain clips: compaction, paging and the arrows' state.
#include <gtest/gtest.h>

#include <ostream>

#include <cctype>
#include <string>
#include <vector>

#include "room/storage_device.h"
#include "runtime/stage.h"

namespace lk {
namespace {

// Builds a bare stage with just the clips the device binds to, so slots, paging and arrows can be
// tested without a room. The device finds slots and items by name, hence the numbered names in
// SetUp.
class StorageTest : public ::testing::Test {
protected:
    static constexpr int kItems = 30;
    // The first five slots stand side by side from 450 to 890. Slot 6 starts at 1400 and slot 7
    // follows at 1510, so later slots wait apart until their page is turned to.
    static double homeX(int s) { return s <= 5 ? 450 + 110 * (s - 1) : 1400 + 110 * (s - 6); }
    static constexpr double kHomeY = 683;

    void SetUp() override {
        Clip* device = add(stage.root(), "storagedevice");
        for (int s = 1; s <= StorageDevice::kSlots; ++s)
            add(*device, "pos" + std::to_string(s))->setPos(homeX(s), kHomeY);
        Clip* items = add(*device, "items");
        for (int n = 1; n <= kItems; ++n) add(*items, "stobj" + std::to_string(n));
        next = addArrow("next_inv");
        prev = addArrow("prev_inv");
        nhit = add(stage.root(), "nhit");
        phit = add(stage.root(), "phit");
        // Comes after the clips have been added, as the device looks them up here, and before
        // start(), which puts the arrows in their opening state.
        sd.bind(device, kItems, next, prev, nhit, phit);
        sd.start();
    }
    // The parent owns the new clip; the pointer returned is only for use while the parent keeps
    // it.
    Clip* add(Clip& parent, const std::string& name) {
        auto c = std::make_unique<Clip>();
        stage.adopt(*c, "plain");
        c->setName(name);
        return parent.addChild(std::move(c));
    }
    // An arrow drawn as the room's are: frame 1 raised, frame 2 flat.
    Clip* addArrow(const std::string& name) {
        auto def = std::make_shared<ClipDef>();
        def->frames = 2;
        auto c = std::make_unique<Clip>();
        c->initFromDef(&stage, "arrow", def);
        c->setName(name);
        return stage.root().addChild(std::move(c));
    }
    // Picks up items first..last in order, as the pick-up does.
    void pickUp(int first, int last) {
        for (int n = first; n <= last; ++n) {
            // A failed ASSERT ends only this helper, not the test that called it, so later checks
            // in that test still run and may report follow-on failures.
            ASSERT_TRUE(sd.addstorage(n));
            sd.itemClip(n)->show();
            // Run after every pick-up so that the arrows and the items' places match the slots
            // before the next item arrives.
            sd.move_inv();
        }
    }
    // The items of slots 1.. in order, up to the first empty slot.
    std::vector<int> held() const {
        // free is nonzero for a taken slot, so the loop stops at the first empty one. An item
        // behind a gap would be missing from the result.
        std::vector<int> out;
        for (int s = 1; s <= StorageDevice::kSlots && sd.slot(s).free; ++s) out.push_back(sd.slot(s).objectId);
        return out;
    }
    // Checks the links both ways: a slot is marked taken exactly when it names an item, that
    // item's refid points back to the slot, and the two stand at the same place. Paging and
    // compaction both have to keep this true.
    void expectConsistent() const {
        for (int s = 1; s <= StorageDevice::kSlots; ++s) {
            const auto& sl = sd.slot(s);
            EXPECT_EQ(sl.free == 1, sl.objectId != 0) << "slot " << s;
            if (sl.objectId) {
                EXPECT_EQ(sd.item(sl.objectId).refid, s);
                EXPECT_EQ(sd.itemClip(sl.objectId)->x(), sl.x) << "item " << sl.objectId << " goes with its slot";
                EXPECT_EQ(sd.itemClip(sl.objectId)->y(), sl.y);
            }
        }
    }

    // Declared before the device so that it is destroyed after it; the device and the pointers
    // below refer to clips that the stage owns.
    Stage stage;
    StorageDevice sd;
    Clip *next = nullptr, *prev = nullptr, *nhit = nullptr, *phit = nullptr;
};

// Slots 1 to 4 hold 1, 2, 3, 4. Removing item 2 moves 3 and 4 one slot down, and slot 4 must be
// cleared entirely, or item 4 would appear twice.
TEST_F(StorageTest, UsingTheSecondOfFourClosesUpTheRest) {
    pickUp(1, 4);
    sd.removeItem(2);
    EXPECT_EQ(held(), (std::vector<int>{1, 3, 4}));
    EXPECT_FALSE(sd.itemClip(2)->visible());
    EXPECT_EQ(sd.slot(4).free, 0);
    EXPECT_EQ(sd.slot(4).objectId, 0);
    EXPECT_EQ(sd.item(3).refid, 2);
    EXPECT_EQ(sd.itemClip(4)->x(), homeX(3));
    expectConsistent();
}

TEST_F(StorageTest, RemovalsAtEitherEndOfTheRun) {
    pickUp(1, 6);
    sd.removeItem(6);  // the last taken slot: nothing moves
    EXPECT_EQ(held(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(sd.itemClip(5)->x(), homeX(5));
    // Lands in slot 6, just vacated, so the run is six long again when its first item is removed.
    pickUp(7, 7);
    sd.removeItem(1);  // slot 1 of six: the other five shift by one
    EXPECT_EQ(held(), (std::vector<int>{2, 3, 4, 5, 7}));
    EXPECT_EQ(sd.itemClip(7)->x(), homeX(5));
    expectConsistent();
}

// After the first removal item 2 stands in slot 1, where item 1 used to be. If the second call
// still trusted item 1's old slot, it would take item 2 away.
TEST_F(StorageTest, ASecondRemovalOfTheSameItemLeavesTheOthersAlone) {
    pickUp(1, 3);
    sd.removeItem(1);
    sd.removeItem(1);
    EXPECT_EQ(held(), (std::vector<int>{2, 3}));
    EXPECT_TRUE(sd.itemClip(2)->visible());
    expectConsistent();
}

TEST_F(StorageTest, AFullDeviceTakesNoMoreItems) {
    pickUp(1, 30);
    // 0 means that no slot is left; otherwise the result is the number of an empty slot, counted
    // from 1.
    EXPECT_EQ(sd.getfreespace(), 0);
    sd.removeItem(30);
    EXPECT_EQ(sd.getfreespace(), 30);
}

// A page shows five slots, so on page 1 slots 6 and 7 take the places of slots 1 and 2. The five
// items of page 0 all go to one parking position, and turning back restores every home place.
TEST_F(StorageTest, SevenItemsAndNextShowTheSecondPage) {
    pickUp(1, 7);
    sd.movenext_inv();
    EXPECT_EQ(sd.scount1, 1);
    EXPECT_EQ(sd.itemClip(6)->x(), homeX(1));
    EXPECT_EQ(sd.itemClip(7)->x(), homeX(2));
    for (int n = 1; n <= 5; ++n) {
        EXPECT_DOUBLE_EQ(sd.itemClip(n)->x(), StorageDevice::kParkX) << n;
        EXPECT_DOUBLE_EQ(sd.itemClip(n)->y(), StorageDevice::kParkY) << n;
    }
    expectConsistent();
    sd.moveprev_inv();
    EXPECT_EQ(sd.scount1, 0);
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(sd.itemClip(n)->x(), homeX(n)) << n;
}

// Five items fill page 0 exactly, so neither arrow is enabled. The calls go straight to the
// device, which shows that it refuses by itself and does not rely on the blockers.
TEST_F(StorageTest, ADisabledArrowDoesNotTurnThePage) {
    pickUp(1, 5);
    sd.movenext_inv();
    sd.moveprev_inv();
    EXPECT_EQ(sd.scount1, 0);
    EXPECT_EQ(sd.itemClip(1)->x(), homeX(1));
}

// The arrows after picking up `items`, then pressing next `nexts` times, then using the items in
// `used` (by number), then pressing previous `prevs` times.
struct ArrowCase {
    const char* what;
    int items, nexts;
    std::vector<int> used;
    int prevs;
    int page;
    bool nextOn;
    // A disabled arrow is dimmed to 0.58 or 0.5, depending on how it got there: with five items
    // next has 0.58, but with six of which one is then used it has 0.5. An enabled arrow has 1.
    double nextAlpha;
    bool prevOn;
    double prevAlpha;
};
// Listed by its name, not as a dump of its bytes.
void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.what; }

class ArrowRule : public StorageTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowRule, FollowsThePageAndTheSlots) {
    const ArrowCase& c = GetParam();
    pickUp(1, c.items);
    // May ask for more pages than there are; surplus presses change nothing, as in the last case,
    // where five presses end on page 3.
    for (int i = 0; i < c.nexts; ++i) sd.movenext_inv();
    for (int n : c.used) sd.removeItem(n);
    for (int i = 0; i < c.prevs; ++i) sd.moveprev_inv();
    EXPECT_EQ(sd.scount1, c.page);
    EXPECT_EQ(sd.nextEnabled(), c.nextOn);
    EXPECT_DOUBLE_EQ(next->alpha(), c.nextAlpha);
    EXPECT_EQ(nhit->visible(), !c.nextOn) << "a disabled arrow lies under its blocker";
    EXPECT_EQ(next->currentFrame(), c.nextOn ? 1 : 2) << "a disabled arrow is drawn flat";
    EXPECT_EQ(sd.prevEnabled(), c.prevOn);
    EXPECT_DOUBLE_EQ(prev->alpha(), c.prevAlpha);
    EXPECT_EQ(phit->visible(), !c.prevOn);
    EXPECT_EQ(prev->currentFrame(), c.prevOn ? 1 : 2);
    expectConsistent();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArrowRule,
    ::testing::Values(
        ArrowCase{"level start", 0, 0, {}, 0, 0, false, 0.58, false, 0.58},
        ArrowCase{"five items", 5, 0, {}, 0, 0, false, 0.58, false, 0.58},
        ArrowCase{"a sixth enables next", 6, 0, {}, 0, 0, true, 1, false, 0.58},
        ArrowCase{"back to five on page 0", 6, 0, {6}, 0, 0, false, 0.5, false, 0.58},
        ArrowCase{"seven items, next", 7, 1, {}, 0, 1, false, 0.5, true, 1},
        ArrowCase{"page 1 emptied by a use", 6, 1, {6}, 0, 1, false, 0.5, true, 1},
        ArrowCase{"sixteen items at page 2", 16, 2, {}, 0, 2, true, 1, true, 1},
        ArrowCase{"fifteen items at page 2", 15, 2, {}, 0, 2, false, 0.58, true, 1},
        ArrowCase{"page 3 never offers next", 30, 3, {}, 0, 3, false, 0.58, true, 1},
        ArrowCase{"a use on page 2 after arriving", 15, 2, {15}, 0, 2, false, 0.5, true, 1},
        ArrowCase{"back to page 0", 7, 1, {}, 1, 0, true, 1, false, 0.5},
        ArrowCase{"next stops at page 3", 30, 5, {}, 0, 3, false, 0.58, true, 1}),
    [](const auto& p) {
        // googletest accepts only letters, digits and underscores in a test's name, so "seven
        // items, next" becomes "seven_items__next".
        std::string n = p.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// A smaller strip (level one's inventory): fifteen slots, pages 0 to 2, items named objN.
TEST(SmallStorage, FifteenSlotsEndAtPageTwoAndTakeNoSixteenth) {
    Stage stage;
    auto add = [&stage](Clip& parent, const std::string& name) {
        auto c = std::make_unique<Clip>();
        stage.adopt(*c, "plain");
        c->setName(name);
        return parent.addChild(std::move(c));
    };
    Clip* device = add(stage.root(), "inventory");
    for (int s = 1; s <= 15; ++s) add(*device, "pos" + std::to_string(s))->setPos(100.0 * s, 683);
    // One item more than there are slots, to have one left to refuse. These clips hang directly on
    // the device, without the "items" clip that StorageTest puts in between.
    for (int n = 1; n <= 16; ++n) add(*device, "obj" + std::to_string(n));
    Clip* next = add(stage.root(), "next_inv");
    StorageDevice sd(StorageShape{.slots = 15, .lastPage = 2, .itemPrefix = "obj"});
    sd.bind(device, 16, next, add(stage.root(), "prev_inv"), add(stage.root(), "nhit"), add(stage.root(), "phit"));
    sd.start();
    // Confirms that the prefix given in the shape is the one used to find the item clips.
    ASSERT_EQ(sd.itemClip(3), device->child("obj3"));
    for (int n = 1; n <= 15; ++n) {
        ASSERT_TRUE(sd.addstorage(n));
        sd.move_inv();
    }
    EXPECT_FALSE(sd.addstorage(16)) << "every slot is taken";
    sd.movenext_inv();
    sd.movenext_inv();
    EXPECT_EQ(sd.scount1, 2);
    EXPECT_FALSE(sd.nextEnabled()) << "page 2 is the last";
    EXPECT_DOUBLE_EQ(next->alpha(), 0.58);
    sd.movenext_inv();
    EXPECT_EQ(sd.scount1, 2);
    // Two pages of five come before it: 2 * 5 + 1 = 11, so it takes the place of slot 1 at x =
    // 100.
    EXPECT_DOUBLE_EQ(sd.itemClip(11)->x(), 100) << "slot 11 stands in the first place of page 2";
    // Item 1 is on a page not currently shown. Its removal still shifts all the others, which
    // moves item 15 from slot 15 to slot 14.
    sd.removeItem(1);
    EXPECT_EQ(sd.slot(14).objectId, 15) << "compaction runs over fifteen slots";
    EXPECT_EQ(sd.slot(15).free, 0);
}

TEST_F(StorageTest, HighlightsFollowTheItemAndItsSlot) {
    pickUp(1, 3);
    sd.highlight(2);
    // The glow must be known to exist before the next line reads its name.
    ASSERT_TRUE(sd.itemClip(2)->glow());
    EXPECT_EQ(sd.itemClip(2)->glow()->name, "glow");
    ASSERT_TRUE(sd.slotClip(2)->glow());
    EXPECT_EQ(sd.slotClip(2)->glow()->name, "glow1");
    EXPECT_DOUBLE_EQ(sd.slotClip(2)->glow()->blurX, 7);
    // Clears the item's glow and its slot's glow together.
    sd.fillnull();
    EXPECT_FALSE(sd.itemClip(2)->glow());
    EXPECT_FALSE(sd.slotClip(2)->glow());
}

// A removal that is no use of the selection (a puzzle taking its item, a panel's item used up):
// no slot stays lit that holds nothing, and a lit item that closes up keeps its lit slot.
TEST_F(StorageTest, ARemovalTakesItsSlotsGlowAndMovesTheOthers) {
    pickUp(1, 4);
    sd.highlight(2);
    sd.removeItem(2);
    // Item 3 has moved into slot 2 by now and must not inherit the light of the item that was
    // removed.
    for (int s = 1; s <= 4; ++s) EXPECT_FALSE(sd.slotClip(s)->glow()) << "slot " << s;

    sd.highlight(3);  // now in slot 2
    ASSERT_TRUE(sd.slotClip(2)->glow());
    // Item 3 moves from slot 2 to slot 1 while lit, so its slot's glow has to move along and slot
    // 2 has to go dark.
    sd.removeItem(1);
    EXPECT_EQ(sd.item(3).refid, 1);
    ASSERT_TRUE(sd.slotClip(1)->glow()) << "the glow went with item 3 into slot 1";
    EXPECT_EQ(sd.slotClip(1)->glow()->name, "glow1");
    EXPECT_FALSE(sd.slotClip(2)->glow());
    EXPECT_TRUE(sd.itemClip(3)->glow());
}

TEST_F(StorageTest, SlotAndItemFieldsAnswerAutomation) {
    // Item 4 takes slot 1 and item 5 slot 2, so item numbers and slot numbers differ and a mix-up
    // of the two would show.
    pickUp(4, 5);
    EXPECT_EQ(std::get<long long>(*sd.slotClip(2)->field("objectId")), 5);
    EXPECT_EQ(std::get<long long>(*sd.slotClip(2)->field("free")), 1);
    EXPECT_EQ(std::get<long long>(*sd.slotClip(3)->field("free")), 0);
    EXPECT_EQ(std::get<long long>(*sd.itemClip(5)->field("refid")), 2);
    EXPECT_EQ(std::get<long long>(*sd.itemClip(5)->field("id")), 5);
}


TEST_F(StorageTest, AShakenItemSettlesInItsSlotAndAPageMoveMidShakeWins) {
    pickUp(1, 6);
    sd.shake(2);
    stage.advanceBy(60);
    EXPECT_NE(sd.itemClip(2)->x(), homeX(2)) << "it shakes";
    // 60 ms have already passed, so this runs beyond the end of the shake.
    stage.advanceBy(StorageDevice::kShakeTime);
    EXPECT_DOUBLE_EQ(sd.itemClip(2)->x(), homeX(2));
    // Paged away while it shakes: it goes with its slot and stays there.
    sd.shake(2);
    stage.advanceBy(60);
    sd.movenext_inv();
    // Read right after the page turn, then compared again once the shake's time is over: a shake
    // still running would have drawn the item away from here.
    const double parked = sd.itemClip(2)->x();
    stage.advanceBy(StorageDevice::kShakeTime);
    EXPECT_DOUBLE_EQ(sd.itemClip(2)->x(), parked);
    EXPECT_DOUBLE_EQ(sd.itemClip(2)->x(), sd.slot(2).x);
    // An item held in no slot does not shake.
    sd.shake(7);
    EXPECT_FALSE(stage.tweens().anyRunning());
}

}  // namespace
}  // namespace lk
