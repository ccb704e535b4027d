// The checks a room level's registration makes of its tables and clips, each fault named, and the
// hard errors of the class factory, the layout library and the level catalogue.
#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>
#include <string>
#include <vector>

#include "room/room_classes.h"
#include "room/room_level.h"
#include "room/scene_clip.h"
#include "runtime/stage.h"
#include "shell/level_catalogue.h"

namespace lk {
namespace {

// A prop of the check's small level: a target and a spot on their frames.
class KitBox : public SceneClip {
public:
    // Frame 1 carries the target that the config's rule acts on, and the flag that rule sets leads
    // on to frame 2, where item 2 waits. Target, flag and item number must agree with kitConfig
    // below.
    KitBox() {
        frame(1).stop().target("hitstobj1").showIf("use1", 2);
        frame(2).stop().pickUps({"thing2"});
    }
};

// The baseline that yields no faults: the rule's target 1 is the hitstobj1 wired by KitBox, its
// item lies in 1..2, and both flags in use are declared. Each fault case starts from this, so a
// new inconsistency here would add a second fault to every case that expects one.
RoomConfig kitConfig() {
    RoomConfig c;
    c.items = 2;
    c.mainPickUps = {"thing1"};
    c.rules = {{.items = {1}, .target = 1, .props = {{.clip = "box", .frame = 2}}, .flag = "use1"}};
    c.flags = {"use1", "open1"};
    c.looks = {{.views = {"lid"}, .flag = "open1", .frame = 2}};
    return c;
}

struct FaultCase {
    const char* name;
    // Changes the config or the class list in place before the check runs. It is a plain function
    // pointer, so the lambdas in the table cannot capture anything.
    void (*spoil)(RoomConfig&, std::vector<PropClass>&);
    const char* fault;  // "" for none; else a part of the one fault expected
};
// Listed by its name, not as a dump of its bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class Faults : public ::testing::TestWithParam<FaultCase> {};

// Each case builds its own config and class list, so one case's damage never reaches another. A
// non-empty expectation demands exactly one fault, which also shows that a single mistake is not
// reported twice under different names.
TEST_P(Faults, NameWhatIsWrong) {
    RoomConfig c = kitConfig();
    std::vector<PropClass> props{prop<KitBox>("kit_box")};
    GetParam().spoil(c, props);
    const auto faults = roomLevelFaults(c, props);
    // An empty string starts with its terminator, so this tests for the case that expects no
    // fault. The list is compared whole, so that a failure prints the faults found.
    if (!*GetParam().fault) {
        EXPECT_EQ(faults, std::vector<std::string>{});
        return;
    }
    // The assertion ends the test when the count is wrong, so faults[0] is not read from an empty
    // list below; the message guards against the same thing.
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0]);
    EXPECT_NE(faults[0].find(GetParam().fault), std::string::npos) << faults[0];
}

// Keeps hitstobj1 so that the rule still has its target; the one thing wrong is spot 9 in a level
// of two items.
class KitSpotOfNoItem : public SceneClip {
public:
    KitSpotOfNoItem() {
        frame(1).stop().target("hitstobj1");
        frame(2).stop().pickUps({"thing9"});
    }
};
// The config has a rule for target 1 and none for target 4, so the second target is the stray one.
class KitStrayTarget : public SceneClip {
public:
    KitStrayTarget() { frame(1).stop().target("hitstobj1").target("hitstobj4"); }
};
// The config declares use1, not use11, so a check that matched by prefix would miss this.
class KitTypoFlag : public SceneClip {
public:
    KitTypoFlag() { frame(1).stop().target("hitstobj1").showIf("use11", 2); }
};

// The spoiled clips go in under the same class name, kit_box, so that the config stays valid
// around them and one fault remains. The added rule on target 3 uses the valid item 2 and no flag,
// leaving the unwired target as its sole fault.
const FaultCase kFaults[] = {
    {"sound", [](RoomConfig&, std::vector<PropClass>&) {}, ""},
    {"spot_of_no_item", [](RoomConfig&, std::vector<PropClass>& p) { p = {prop<KitSpotOfNoItem>("kit_box")}; },
     "item 9 is not one of 1..2"},
    {"main_spot_misnamed", [](RoomConfig& c, std::vector<PropClass>&) { c.mainPickUps = {"thng1"}; },
     "not named thingN"},
    {"target_with_no_rule", [](RoomConfig&, std::vector<PropClass>& p) { p = {prop<KitStrayTarget>("kit_box")}; },
     "hitstobj4 has no rule"},
    {"rule_on_a_target_nothing_wires",
     [](RoomConfig& c, std::vector<PropClass>&) { c.rules.push_back({.items = {2}, .target = 3}); },
     "hitstobj3, which no clip"},
    {"rule_of_no_item", [](RoomConfig& c, std::vector<PropClass>&) { c.rules[0].items = {5}; }, "item 5"},
    {"undeclared_flag_in_a_clip", [](RoomConfig&, std::vector<PropClass>& p) { p = {prop<KitTypoFlag>("kit_box")}; },
     "flag use11 is not declared"},
    {"undeclared_flag_in_a_table", [](RoomConfig& c, std::vector<PropClass>&) { c.looks[0].flag = "opne1"; },
     "flag opne1 is not declared"},
    {"class_listed_twice",
     [](RoomConfig&, std::vector<PropClass>& p) { p.push_back(prop<KitBox>("kit_box")); }, "listed twice"},
};

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Registration, Faults, ::testing::ValuesIn(kFaults),
                         [](const auto& p) { return std::string(p.param.name); });

class KitLevel : public RoomLevel {
public:
    KitLevel() : RoomLevel(kitConfig()) {}
};

// The records are searched instead of being compared by position, so their order and any extra
// ones do not matter.
TEST(Registration, RecordsEachClipsNamesOnTheirFramesAndTheLevelsLooks) {
    Stage stage;
    registerRoomLevel<KitLevel>(stage, "kit_level", {prop<KitBox>("kit_box")});
    bool target = false, spot = false, look = false, mainSpot = false;
    for (const auto& e : stage.expectations()) {
        auto has = [&e](const char* n) { return std::find(e.names.begin(), e.names.end(), n) != e.names.end(); };
        if (e.className == "kit_box" && e.frame == 1 && has("hitstobj1")) target = true;
        if (e.className == "kit_box" && e.frame == 2 && has("thing2")) spot = true;
        // A look is recorded with an empty label, not under one scene, whereas the main-view spot
        // below is tied to bg1.
        if (e.className == "kit_level" && e.label.empty() && has("lid")) look = true;
        if (e.className == "kit_level" && e.label == "bg1" && has("thing1")) mainSpot = true;
    }
    EXPECT_TRUE(target);
    EXPECT_TRUE(spot);
    EXPECT_TRUE(look);
    EXPECT_TRUE(mainSpot) << "a main-view spot stands in bg1";
    EXPECT_TRUE(stage.hasBehaviour("kit_box"));
}

TEST(Registration, AFaultStopsTheRegistrationWithTheLevelsName) {
    Stage stage;
    try {
        registerRoomLevel<KitLevel>(stage, "kit_level", {prop<KitSpotOfNoItem>("kit_box")});
        // FAIL returns from the test, so a registration that wrongly succeeds is reported instead
        // of passing unnoticed.
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("kit_level:"), std::string::npos) << e.what();
    }
}

// ---- hard errors of the factory, the library and the catalogue ----

TEST(HardErrors, AClassRegisteredTwiceIsAnErrorUnlessReplacedOnPurpose) {
    // The refused second registration must leave the stage usable: replaceClass then swaps the
    // maker, and the clip created is a KitBox, not the plain Clip registered first.
    Stage stage;
    stage.registerClass("thing", [] { return std::make_unique<Clip>(); });
    EXPECT_THROW(stage.registerClass("thing", [] { return std::make_unique<Clip>(); }), std::logic_error);
    EXPECT_NO_THROW(stage.replaceClass("thing", [] { return std::make_unique<KitBox>(); }));
    EXPECT_NE(dynamic_cast<KitBox*>(stage.create("thing").get()), nullptr);
}

TEST(HardErrors, AClassWithNeitherBehaviourNorLayoutCannotBeBuilt) {
    Stage stage;
    EXPECT_THROW(stage.create("nothing_of_that_name"), std::runtime_error);
}

TEST(HardErrors, ALayoutClassDefinedTwiceIsAnErrorUnlessReplacedOnPurpose) {
    ClipLibrary lib;
    auto def = std::make_shared<ClipDef>();
    def->className = "room_x";
    lib.add(def);
    // Even the very same definition object is refused a second time, so a repeated add is never
    // silently ignored.
    EXPECT_THROW(lib.add(def), std::logic_error);
    auto other = std::make_shared<ClipDef>();
    // The replacement carries the same class name, and its three frames tell it apart from the
    // first definition when it is looked up.
    other->className = "room_x";
    other->frames = 3;
    lib.replace(other);
    EXPECT_EQ(lib.find("room_x")->frames, 3);
}

TEST(HardErrors, TheCatalogueListsEachLevelOnceAndReplacesOnlyWhatItLists) {
    LevelCatalogue levels;
    levels.add(2, "kit_level");
    EXPECT_THROW(levels.add(2, "kit_other"), std::logic_error);
    EXPECT_THROW(levels.emptyRoom(2), std::logic_error);
    // Level 6 is refused although nothing has been listed under that number.
    EXPECT_THROW(levels.add(6, "kit_other"), std::logic_error);
    EXPECT_THROW(levels.replace(3, "kit_other"), std::logic_error) << "level 3 is not listed";
    // An empty room counts as listed, so it can now be replaced, and replacing it turns its entry
    // into a built level.
    levels.emptyRoom(3);
    levels.replace(3, "kit_other");
    EXPECT_EQ(levels.find(3)->className, "kit_other");
    EXPECT_TRUE(levels.find(3)->built);
}

TEST(HardErrors, TheCatalogueNamesEveryFaultAgainstTheStage) {
    Stage stage;
    stage.registerClass("kit_level", [] { return std::make_unique<KitLevel>(); });
    stage.registerClass("level3", [] { return std::make_unique<Clip>(); });  // built, not listed so
    LevelCatalogue levels;
    levels.emptyRoom(1);
    levels.add(2, "kit_level");
    levels.emptyRoom(3);
    levels.add(4, "kit_missing");
    // Level 1 is a plain empty room and level 2 has its class, so neither is a fault. The three
    // left come in level order: 3 is listed as empty yet has a class, 4 names a class nobody
    // registered, and 5 was not listed.
    const auto faults = levels.faults(stage);
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_NE(faults[0].find("level 3: class level3 is registered but the catalogue lists an empty room"),
              std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("kit_missing has neither"), std::string::npos) << faults[1];
    EXPECT_NE(faults[2].find("level 5 is not listed"), std::string::npos) << faults[2];
}

}  // namespace
}  // namespace lk
