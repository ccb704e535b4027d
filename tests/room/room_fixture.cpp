/*
 * Builds a small playable level from one config table and four scene clips, and packs it into game
 * options that put it in the catalogue under the fixture's level number. The clips wire targets,
 * spots and flags on their frames, while the config's rules, panel and scenes refer to the same
 * names, so the two sides must change together. Play runs from item 1, which opens place1 for item
 * 2, through panel 1 for item 3, to place2 and its finale.
 */
#include "room/room_fixture.h"

#include <memory>

#include "room/room_classes.h"
#include "room/room_level.h"
#include "room/scene_clip.h"

namespace lk::test {

namespace {

// place1 in "zoom3": takes item 1, opens in four steps, holds item 2.
class FxBox : public SceneClip {
public:
    // Frame 5 is both the sequence's end and the frame shown for use1, so a box built again after
    // use goes straight to its opened state.
    FxBox() {
        frame(1).stop().target("hitstobj1").showIf("use1", 5);
        sequence(2, 5);
        frame(5).stop().pickUps({"thing2"});
    }
};

// In "zoom4": a click opens it and sends the player to "zoom3".
class FxSwitch : public SceneClip {
public:
    FxSwitch() {
        frame(1).stop().showIf("open1", 2).click("zs1", [](SceneClip& c) {
            c.level()->setFlag("open1");
            c.level()->showScene("zoom3");
        });
        frame(2).stop();
    }
};

// place2 in "zoom5": item 4 only shakes it; item 3 opens it and ends the level.
class FxDoor : public SceneClip {
public:
    FxDoor() {
        frame(1).stop().target("hitstobj2").showIf("open9", 3);
        // The target is wired here as well, so item 3 can interrupt the shake during its 200 ms.
        frame(2).stop().target("hitstobj2").next(200, 1);
        // The blockers stay up after the last step, because frame 4 starts the finale.
        sequence(3, 4, Sequence{.blockers = {.panel = true, .stop = false, .hideBack = true}, .hideAtEnd = false});
        frame(4).stop().finale();
    }
};

// The content of panel 1: a click opens it, which shows item 3 and marks item 2 opened.
class FxCase : public SceneClip {
public:
    FxCase() {
        frame(1).stop().clickNext("zs1");
        frame(2).stop().itemPicture(2, 2).pickUps({"thing3"});
    }
};

RoomConfig fixtureConfig() {
    RoomConfig c;
    c.level = 3;
    c.hotspots = 3;
    c.items = 4;
    c.bg1array = {"", "zoom2", "zoom3", "zoom5"};
    c.mainPickUps = {"thing4"};
    c.looks = {{.views = {"mark"}, .flag = "use1", .frame = 2}};
    c.scenes = {
        {.label = "zoom2", .parent = "bg1", .zoomButtons = {{"zss1", "zoom4", "open1"}}, .pickUps = {"thing1"}},
        {.label = "zoom3", .parent = "bg1"},
        {.label = "zoom4", .parent = "zoom2"},
        {.label = "zoom5", .parent = "bg1", .onEntry = [](RoomLevel& l) { l.setFlag("cl1"); }},
    };
    c.rules = {
        {.items = {1}, .target = 1, .when = {.scene = "zoom3"}, .props = {{"place1", 2}}, .flag = "use1",
         .advert = true},
        {.items = {4}, .target = 2, .props = {{"place2", 2}}, .removeItem = false},
        {.items = {3}, .target = 2, .when = {.scene = "zoom5"}, .props = {{"place2", 3}}, .flag = "use2",
         .advert = true},
    };
    // Closing the panel uses up item 2 once th3 is set, and fr1 keeps that from happening twice.
    c.panels = {{.item = 2, .panel = "panel1", .close = "close1", .consumeWhen = {"th3"}, .consumeOnce = "fr1"}};
    // Once open1 is set, freefun(1) removes item 4; fr2 marks it done.
    c.freefuns = {{.n = 1, .openFlag = "open1", .once = "fr2", .item = 4}};
    c.flags = {"use1", "use2", "open1", "open9", "cl1", "fr1", "fr2"};
    return c;
}

class FxLevel : public RoomLevel {
public:
    FxLevel() : RoomLevel(fixtureConfig()) {}
};

}  // namespace

void registerRoomFixture(Stage& stage) {
    registerRoomLevel<FxLevel>(stage, kRoomFixtureClass,
                               {prop<FxBox>("room_fx_box"), prop<FxSwitch>("room_fx_switch"),
                                prop<FxDoor>("room_fx_door"), prop<FxCase>("room_fx_case")});
}

GameOptions roomFixtureOptions(const std::string& storePath) {
    GameOptions o;
    o.storePath = storePath;
    o.extraLayoutDirs = {LATCHKEY_TEST_DIR "/fixtures"};
    o.registerExtra = registerRoomFixture;
    o.levels = [](LevelCatalogue& levels) { levels.replace(kRoomFixtureLevel, kRoomFixtureClass); };
    return o;
}

}  // namespace lk::test
