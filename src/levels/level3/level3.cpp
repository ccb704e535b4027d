#include "levels/level3/level3.h"

#include "levels/level3/level3_clips.h"
#include "room/room_classes.h"
#include "runtime/stage.h"

namespace lk {

using namespace level3;

namespace {


// A picture of item n standing in a scene before it is taken: hidden once it was.
void hideMirror(RoomLevel& l, int n) {
    if (!l.flag("th" + std::to_string(n))) return;
    if (Clip* c = l.levelClip("thing" + std::to_string(n))) c->hide();
}

// Items 11, 12 and 13 in the ball door: once all three sit in it, it opens 300 ms later.
void ballDoorTest(RoomLevel& l) {
    if (!l.flag("use6") || !l.flag("use7") || !l.flag("use8")) return;
    l.later(300, [&l] {
        if (Clip* door = l.levelClip("place6")) door->gotoAndStop(2);
    });
    l.interAdFun();
}

ItemRule use(std::vector<int> items, int target, std::string scene, std::string prop, int frame, std::string flag,
             bool advert) {
    return {.items = std::move(items),
            .target = target,
            .when = {.scene = std::move(scene)},
            .props = {{.clip = std::move(prop), .frame = frame}},
            .flag = std::move(flag),
            .advert = advert};
}

}  // namespace

Level3::Level3() : RoomLevel(tables()) {}

RoomConfig Level3::tables() {
    RoomConfig c;
    c.level = 3;
    c.hotspots = kHotspots;
    c.items = kItems;
    c.bg1array = {"",       "zoom2",  "zoom5",  "zoom9",  "zoom18", "zoom19",
                  "zoom29", "zoom31", "zoom32", "zoom34", "zoom36"};
    c.flags = {
        "use1", "use2", "use3", "use4", "use5", "use6", "use7", "use8", "use9", "use10", "use12",  // the item rules
        "open1", "open2", "open3", "open4",  // the dial locks puzz1..puzz4 solved
        "open6",  // the paper flower opened
        "open7",  // the umbrella opened
        "open8",  // the juggler's crank turned
        "open9",  // the juggler's act begun (once)
        "fr1", "fr2", "fr8",  // the tin, the jack-in-the-box and the popcorn box used up
        "fr4", "fr5",         // the removals of the top hat and the ticket
        "fr9", "fr10",        // the clubs gone from the popcorn box's picture
    };
    c.records = {"use11"};  // the torch at the fuse: the finale plays, nothing reads it after

    c.onMainEntry = [](RoomLevel& l) {
        hideMirror(l, kMoon);
        hideMirror(l, kJackBox);
    };

    c.scenes = {
        {.label = "zoom2"},
        {.label = "zoom3", .parent = "zoom5"},
        // The zoom-in buttons (zsssfun12, zsssfun122, zsssfun124, zsssfun127, zsssf12 by their
        // handlers' names) are the rows' zoomButtons.
        {.label = "zoom5",
         .zoomButtons = {{.button = "zss1", .target = "zoom3", .hideFlag = "open1"},
                         {.button = "zss2", .target = "zoom11"}},
         .onEntry = [](RoomLevel& l) { hideMirror(l, kJackBox); }},
        {.label = "zoom6", .parent = "zoom9"},
        {.label = "zoom9"},
        {.label = "zoom10", .parent = "zoom11"},
        {.label = "zoom11",
         .parent = "zoom5",
         .zoomButtons = {{.button = "zss1", .target = "zoom10", .hideFlag = "open2"}},
         .pickUps = {"thing3"}},
        {.label = "zoom17", .parent = "zoom18"},
        {.label = "zoom18", .zoomButtons = {{.button = "zss1", .target = "zoom17", .hideFlag = "open3"}}},
        {.label = "zoom19"},
        {.label = "zoom25", .parent = "zoom29"},
        {.label = "zoom29", .pickUps = {"thing12", "thing8"}},
        {.label = "zoom30", .parent = "zoom31"},
        {.label = "zoom31", .zoomButtons = {{.button = "zss1", .target = "zoom30", .hideFlag = "open4"}}},
        {.label = "zoom32"},
        {.label = "zoom34"},
        {.label = "zoom36"},
    };

    ItemRule refusal = use({kKey}, 4, "zoom29", "place4", 2, "", false);
    refusal.removeItem = false;  // the lion only shakes its head: the key stays
    ItemRule star = use({kStar}, 6, "zoom34", "place6.s1", 2, "use6", false);
    ItemRule moon = use({kMoon}, 7, "zoom34", "place6.s2", 2, "use7", false);
    ItemRule sun = use({kSun}, 8, "zoom34", "place6.s3", 2, "use8", false);
    star.then = moon.then = sun.then = ballDoorTest;
    ItemRule firstClub = use({kRedClub, kBlueClub}, 2, "zoom19", "place2", 2, "use2", true);
    // Before the juggler's new frame: its pictures show the club given, whichever it was.
    firstClub.effect = [](RoomLevel& l) { static_cast<Level3&>(l).leftClub_ = l.dummy; };
    c.rules = {
        use({kOilCan}, 1, "zoom9", "place1", 2, "use1", true),
        use({kMatches}, 12, "zoom9", "place1", 3, "use12", true),
        firstClub,
        use({kRedClub, kBlueClub}, 3, "zoom19", "place2", 3, "use3", false),
        use({kMeat}, 4, "zoom29", "place4", 3, "use4", true),
        refusal,
        use({kKey}, 5, "zoom25", "place5", 2, "use5", true),
        star,
        moon,
        sun,
        use({kPowder}, 9, "zoom36", "place9", 2, "use9", true),
        use({kCannonball}, 10, "zoom36", "place9", 5, "use10", false),
        use({kTorch}, 11, "zoom36", "place9", 8, "use11", true),
    };

    c.panels = {
        {.item = kTin, .panel = "panel1", .close = "close1", .consumeWhen = {"th2"}, .consumeOnce = "fr1"},
        {.item = kTicket, .panel = "panel2", .close = "close2"},
        {.item = kJackBox, .panel = "panel3", .close = "close3", .consumeWhen = {"th9"}, .consumeOnce = "fr2"},
        {.item = kTopHat, .panel = "panel4", .close = "close4"},
        {.item = kPopcorn, .panel = "panel5", .close = "close5", .consumeWhen = {"th5", "th6"}, .consumeOnce = "fr8"},
    };
    c.freefuns = {{.n = 1, .openFlag = "open3", .once = "fr4", .item = kTopHat},
                  {.n = 2, .openFlag = "open4", .once = "fr5", .item = kTicket}};
    c.hints = level3Hints();
    return c;
}

void Level3::afterPickUp(int) {
    struct Mirror {
        int item;
        const char* taken;
        const char* once;
    };
    for (const Mirror m : {Mirror{kRedClub, "th5", "fr9"}, Mirror{kBlueClub, "th6", "fr10"}}) {
        if (!flag(m.taken) || flag(m.once)) continue;
        setFlag(m.once);
        Clip* box = storage().itemClip(kPopcorn);
        if (Clip* picture = box ? box->descendant("thing" + std::to_string(m.item)) : nullptr) picture->hide();
        // The box's copy in its slot, while the panel is open, loses the club too.
        storage().refreshInspecting();
    }
}

void Level3::onMainViewEntry() {
    for (const char* button : {"place1.zss1", "place4.zss1"})
        if (Clip* b = levelClip(button)) b->hide();
    if (Clip* meat = child("deco_meat"); meat && flag("th8")) meat->hide();
}

std::string registerLevel3(Stage& stage) { return registerRoomLevel<Level3>(stage, Level3::kClass, level3Props()); }

}  // namespace lk
