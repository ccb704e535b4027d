// The item rule table and the level hooks on a bare stage (no shell), and the layout expectations
// that registering a room level adds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/layout_loader.h"
#include "room/room_classes.h"
#include "room/room_fixture.h"
#include "room/room_level.h"
#include "runtime/stage.h"
#include "support/layout_expectations.h"

namespace lk {
namespace {

// The spots and hit1 exist on frame 1 (bg1) alone, the box and its target on frame 2 (zoom2)
// alone, and parts with no frame range on both. A test must therefore be in the right scene before
// it asks for a child by name.
const char* kLayout = R"({"classes": {
  "rules_fx": {"frames": 2, "labels": {"bg1": 1, "zoom2": 2}, "children": [
    {"name": "hit1", "def": {"art": [{"rect": [0, 0, 100, 100]}]}, "frames": [1, 1]},
    {"name": "thing1", "def": {"art": [{"rect": [0, 0, 90, 90]}]}, "frames": [1, 1]},
    {"name": "thing2", "def": {"art": [{"rect": [0, 0, 90, 90]}]}, "frames": [1, 1]},
    {"name": "box", "def": {"frames": 3}, "frames": [2, 2]},
    {"name": "hitstobj1", "def": {"art": [{"rect": [0, 0, 100, 100]}]}, "frames": [2, 2]},
    {"name": "panel_stop_mc", "class": "room_panel_stop_mc", "visible": false},
    {"name": "back_btn", "class": "room_back_btn", "x": 80, "y": 730},
    {"name": "storagedevice", "class": "room_storagedevice"},
    {"name": "prev_inv", "class": "room_prev_inv", "x": 320, "y": 683},
    {"name": "next_inv", "class": "room_next_inv", "x": 1020, "y": 683},
    {"name": "phit", "class": "room_arrow_blocker", "x": 320, "y": 683},
    {"name": "nhit", "class": "room_arrow_blocker", "x": 1020, "y": 683},
    {"name": "stop_mc", "class": "room_stop_mc", "visible": false}
  ]},
  "rules_fx_items": {"children": [
    {"name": "stobj1", "def": {"art": [{"ellipse": [-40, -40, 80, 80]}]}},
    {"name": "stobj2", "def": {"art": [{"ellipse": [-40, -40, 80, 80]}]}}
  ]}
}})";

// Kept outside the level, so the hooks and the rule functions write into one list in the order
// they run.
struct Trace {
    std::vector<std::string> steps;
};

class RulesLevel : public RoomLevel {
public:
    RulesLevel(RoomConfig c, Trace& t, bool stopMcEveryEntry)
        : RoomLevel(std::move(c)), t_(t), every_(stopMcEveryEntry) {}

protected:
    void onBackPressed() override { t_.steps.push_back("back in " + scene()); }
    bool hidesStopMcOnEveryMainEntry() const override { return every_; }
    // The suffixes record the state at the moment of the call: " flagged" if the item's flag is
    // already set, " stored" if storage already holds it. The text alone then proves where in the
    // pick-up the hook runs.
    void afterPickUp(int n) override {
        t_.steps.push_back("picked " + std::to_string(n) + (flag("th" + std::to_string(n)) ? " flagged" : "") +
                           (storage().holds(n) ? " stored" : ""));
    }

private:
    Trace& t_;
    bool every_;
};

class RulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        library = loadLayouts(assetsDir() + "/layouts");
        ClipLibrary extra = loadLayoutsFromString(kLayout, "rules");
        // The library refuses a class name it already holds, so the names in kLayout must not
        // clash with those in the shipped layouts.
        for (const auto& [name, def] : extra.all()) library.add(def);
        stage = std::make_unique<Stage>(&library);
    }
    RoomConfig base() {
        RoomConfig c;
        c.hotspots = 1;
        c.items = 2;
        // The entry at index n is the scene that hitn opens; index 0 is a placeholder.
        c.bg1array = {"", "zoom2"};
        c.mainPickUps = {"thing1", "thing2"};
        c.scenes = {{.label = "zoom2"}};
        return c;
    }
    // May be called once per test, since registering rules_fx again on the same stage throws. The
    // config is captured by value because the maker runs later, inside create, and the cast holds
    // because that maker returns a RulesLevel.
    RulesLevel& build(RoomConfig c, bool stopMcEveryEntry = true) {
        stage->registerClass("rules_fx", [this, c, stopMcEveryEntry] {
            return std::make_unique<RulesLevel>(c, trace, stopMcEveryEntry);
        });
        level = static_cast<RulesLevel*>(stage->root().addChild(stage->create("rules_fx")));
        stage->settle();
        return *level;
    }
    // Both items picked up, the player in "zoom2" with item n selected.
    void holdAndSelect(int n) {
        // The spots are used up while the level is still in bg1, where they exist, so this must
        // come before the scene change. Item 1 lands in slot 1 and item 2 in slot 2.
        level->addstoragefunction(*level->child("thing1"));
        level->addstoragefunction(*level->child("thing2"));
        level->showScene("zoom2");
        level->selectfun(n);
    }

    // The stage is given a pointer to this library, and members are destroyed in reverse order, so
    // it must stay declared above the stage.
    ClipLibrary library;
    std::unique_ptr<Stage> stage;
    RulesLevel* level = nullptr;
    Trace trace;
};

TEST_F(RulesTest, EveryMatchingRuleFiresInOrderWithTheSameItem) {
    RoomConfig c = base();
    // Reads num when the rule fires, which shows that the selected item is still known to the
    // later rows after an earlier row has matched.
    auto note = [this](const char* what) {
        return [this, what](RoomLevel& l) {
            trace.steps.push_back(std::string(what) + " num " + std::to_string(l.num));
        };
    };
    // With item 1 selected in zoom2, the second row fails on the item and the third on the scene.
    // The first and the fourth fire, in table order, and both ask for item 1 to be used up.
    c.rules = {
        {.items = {1}, .target = 1, .flag = "use1", .then = note("first")},
        {.items = {2}, .target = 1, .then = note("other item")},
        {.items = {1}, .target = 1, .when = {.scene = "bg1"}, .then = note("other scene")},
        {.items = {1, 2}, .target = 1, .when = {.scene = "zoom2"}, .flag = "use2", .then = note("second")},
    };
    build(c);
    holdAndSelect(1);
    // The pick-ups in holdAndSelect have already written to the trace.
    trace.steps.clear();
    level->hitobject(*level->child("hitstobj1"));
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"first num 1", "second num 1"}));
    EXPECT_TRUE(level->flag("use1") && level->flag("use2"));
    EXPECT_EQ(level->storage().slot(1).objectId, 2) << "item 1 used up once; item 2 closed up, untouched";
    EXPECT_TRUE(level->storage().itemClip(2)->visible());
    EXPECT_EQ(level->dummy, 0);
}

TEST_F(RulesTest, AClipFrameContextIsTestedAtEachRowsTurn) {
    RoomConfig c = base();
    c.rules = {
        {.items = {1}, .target = 1, .when = {.clip = "box", .frame = 1}, .props = {{"box", 2}}, .removeItem = false},
        {.items = {2}, .target = 1, .when = {.clip = "box", .frame = 2}, .props = {{"box", 3}}, .removeItem = false},
    };
    build(c);
    // The second row needs the box on frame 2, but it is still on frame 1, so item 2 does nothing
    // yet.
    holdAndSelect(2);
    level->hitobject(*level->child("hitstobj1"));
    EXPECT_EQ(level->child("box")->currentFrame(), 1) << "out of turn: refused";
    // Each attempt ends the selection, so the item is selected anew every time; removeItem is
    // false so that both stay available.
    level->selectfun(1);
    level->hitobject(*level->child("hitstobj1"));
    EXPECT_EQ(level->child("box")->currentFrame(), 2);
    level->selectfun(2);
    level->hitobject(*level->child("hitstobj1"));
    EXPECT_EQ(level->child("box")->currentFrame(), 3);
}

TEST_F(RulesTest, ALaterRowSeesWhatAnEarlierOneDidInTheSameAttempt) {
    RoomConfig c = base();
    c.rules = {
        {.items = {1}, .target = 1, .when = {.clip = "box", .frame = 1}, .props = {{"box", 2}}, .removeItem = false},
        {.items = {1}, .target = 1, .when = {.clip = "box", .frame = 2}, .props = {{"box", 3}}, .removeItem = false},
    };
    build(c);
    holdAndSelect(1);
    // One attempt takes the box from 1 to 2 by the first row and from 2 to 3 by the second. If all
    // conditions were tested up front, the second row would not match and the box would stop at 2.
    level->hitobject(*level->child("hitstobj1"));
    EXPECT_EQ(level->child("box")->currentFrame(), 3);
}

TEST_F(RulesTest, AFollowUpRunsLaterBehindItsBlocker) {
    RoomConfig c = base();
    c.rules = {{.items = {1},
                .target = 1,
                .followUpDelay = 300,
                .followUp = [](RoomLevel& l) { l.showScene("bg1"); },
                .followUpBlocker = Blocker::Stop}};
    build(c);
    holdAndSelect(1);
    level->hitobject(*level->child("hitstobj1"));
    EXPECT_TRUE(level->child("stop_mc")->visible());
    // One millisecond short of the 300 ms delay the scene must be unchanged; the next one triggers
    // the follow-up and lifts the blocker.
    stage->advanceBy(299);
    EXPECT_EQ(level->scene(), "zoom2");
    stage->advanceBy(1);
    EXPECT_EQ(level->scene(), "bg1");
    EXPECT_FALSE(level->child("stop_mc")->visible());
}

TEST_F(RulesTest, HooksRunWhereLevelsNeedThem) {
    // Passing false keeps stop_mc from being hidden on later entries to the main view.
    build(base(), false);
    level->addstoragefunction(*level->child("thing1"));
    EXPECT_EQ(trace.steps.back(), "picked 1 flagged") << "after the flag, before the item is stored";
    EXPECT_TRUE(level->storage().holds(1));
    level->showScene("zoom2");
    level->backfun();
    // The hook still sees zoom2 as the scene, so a level can react to what the player is leaving.
    EXPECT_EQ(trace.steps.back(), "back in zoom2") << "before the pop";
    EXPECT_EQ(level->scene(), "bg1");

    // stop_mc hidden at the first start only
    level->showScene("zoom2");
    level->showBlocker(Blocker::Stop);
    level->showBlocker(Blocker::Panel);
    // The first start happened in build, so this is a later entry: panel_stop_mc is hidden as on
    // each return, while stop_mc stays up.
    level->backfun();
    stage->settle();
    EXPECT_TRUE(level->child("stop_mc")->visible());
    EXPECT_FALSE(level->child("panel_stop_mc")->visible());
}

// What registering a room level expects of its layout is there in the fixture's layout.
TEST(RoomExpectations, TheFixtureLayoutHoldsWhatItsTablesName) {
    ClipLibrary lib = loadLayouts(assetsDir() + "/layouts");
    ClipLibrary fixtures = loadLayouts(LATCHKEY_TEST_DIR "/fixtures");
    for (const auto& [name, def] : fixtures.all()) lib.add(def);
    Stage stage(&lib);
    registerRoomClasses(stage);
    test::registerRoomFixture(stage);
    // An empty list of expectations would pass the next check without testing anything.
    ASSERT_GE(stage.expectations().size(), 3u);
    EXPECT_EQ(test::expectationFaults(lib, stage.expectations()), std::vector<std::string>{});
}

}  // namespace
}  // namespace lk
