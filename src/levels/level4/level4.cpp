#include "levels/level4/level4.h"

#include "levels/level4/level4_clips.h"
#include "room/room_classes.h"

namespace lk {

using namespace level4;

namespace {

constexpr int kLampWarming = 2;  // the first frame of its warm-up
constexpr int kLampLit = 7;

// A use of `item` on target `target` in `scene`: the prop `place` shows `frame`, `useN` is set,
// the item is used up.
ItemRule use(int item, int target, const char* scene, const char* place, int frame, bool advert) {
    return {.items = {item},
            .target = target,
            .when = {.scene = scene},
            .props = {{.clip = place, .frame = frame}},
            .flag = "use" + std::to_string(target),
            .advert = advert};
}

// A gem set into the medallion (target 11 inside panel 6): only onto the frame before its own.
ItemRule gem(int item, int medallionFrame) {
    return {.items = {item},
            .target = 11,
            .when = {.clip = "panel6.objj", .frame = medallionFrame},
            .props = {{.clip = "panel6.objj", .frame = medallionFrame + 1}},
            .flag = "use11"};
}

PanelRow panel(int item, int n, std::vector<std::string> consumeWhen, std::string once) {
    const std::string num = std::to_string(n);
    return {.item = item,
            .panel = "panel" + num,
            .close = "close" + num,
            .consumeWhen = std::move(consumeWhen),
            .consumeOnce = std::move(once)};
}

}  // namespace

Level4::Level4() : RoomLevel(tables()) {}

RoomConfig Level4::tables() {
    RoomConfig c;
    c.level = 4;
    c.hotspots = 16;
    c.items = kItemCount;
    c.bg1array = {"",       "zoom2",  "zoom3",  "zoom6",  "zoom8",  "zoom10", "zoom11", "zoom17", "zoom19",
                  "zoom24", "zoom25", "zoom29", "zoom31", "zoom33", "zoom36", "zoom38", "zoom39"};
    c.flags = {
        "use1", "use2", "use3", "use4", "use5", "use6", "use7", "use8", "use9", "use10",  // by target
        "open1",   // the cabinet's digit lock (solu1)
        "open2",   // the chest's six dials (solu2)
        "open3",   // the cupboard's symbol lock (solu3)
        "open4",   // the star map's tiles (solu4)
        "open5",   // the switchboard (solu5): the lamp is on
        "open6",   // the lamp's warm-up played on the main view
        "open7",   // the bookshelf cabinet's buttons (solu6)
        "open8",   // the inlaid box's lid lifted
        "open9",   // the orrery's crank turned
        "open10",  // the exit door opened
        "cl1",     // the lamp's shade seen from close ("zoom34")
        "fr1", "fr2", "fr3", "fr4", "fr5", "fr6",  // the containers used up (panels 1-5, 7)
        "fr10", "fr11",  // the puzzles' removals of the medallion and the punched card
    };
    c.records = {"use11"};  // a gem set into the medallion: its picture is what the lock reads

    c.onMainEntry = [](RoomLevel& l) { static_cast<Level4&>(l).lightRule(); };

    c.scenes = {
        {.label = "zoom2"},
        {.label = "zoom3"},
        {.label = "zoom5", .parent = "zoom6"},
        {.label = "zoom6", .zoomButtons = {{.button = "zss1", .target = "zoom5", .hideFlag = "open1"}}},
        {.label = "zoom8"},
        {.label = "zoom9", .parent = "zoom10"},
        {.label = "zoom10", .zoomButtons = {{.button = "zss1", .target = "zoom9", .hideFlag = "open2"}}},
        {.label = "zoom11"},
        {.label = "zoom17"},
        {.label = "zoom19"},
        {.label = "zoom21", .parent = "zoom24"},
        {.label = "zoom24", .zoomButtons = {{.button = "zss1", .target = "zoom21", .hideFlag = "open3"}}},
        {.label = "zoom25"},
        {.label = "zoom29"},
        {.label = "zoom31"},
        {.label = "zoom33"},
        {.label = "zoom34", .onEntry = [](RoomLevel& l) { l.setFlag("cl1"); }},
        {.label = "zoom35", .parent = "zoom36"},
        {.label = "zoom36", .zoomButtons = {{.button = "zss1", .target = "zoom35", .hideFlag = "open7"}}},
        {.label = "zoom38"},
        {.label = "zoom39"},
        {.label = "zoom40", .parent = "zoom3"},
    };

    c.rules = {
        use(kLens, 1, "zoom3", "place1", 2, true),
        use(kChalk, 2, "zoom8", "place2", 2, false),
        use(kMusicBoxKey, 3, "zoom11", "place3", 2, true),
        use(kGear, 4, "zoom17", "place4", 2, true),
        use(kDrawerKnob, 5, "zoom19", "place5", 2, false),
        use(kCoin, 6, "zoom24", "place6", 3, false),  // frame 2 is the parrot's opened rest
        use(kShutterKey, 7, "zoom25", "pux", 2, false),
        use(kHammer, 8, "zoom29", "place8", 2, true),
        use(kSafeWheel, 9, "zoom31", "place9", 2, true),
        use(kDoorKey, 10, "zoom38", "place10", 2, true),
        gem(kRedGem, 1),
        gem(kBlueGem, 2),
        gem(kGreenGem, 3),
    };

    c.panels = {
        panel(kTin, 1, {"th6"}, "fr1"),      panel(kCasket, 2, {"th9"}, "fr2"),
        panel(kPouch, 3, {"th10"}, "fr3"),   panel(kMatchbox, 4, {"th11"}, "fr4"),
        panel(kEnvelope, 5, {"th13"}, "fr5"), panel(kMedallion, 6, {}, ""),
        panel(kFolder, 7, {"th12"}, "fr6"),  panel(kPunchCard, 8, {}, ""),
    };
    c.freefuns = {{.n = 1, .openFlag = "open3", .once = "fr10", .item = kMedallion},
                  {.n = 2, .openFlag = "open5", .once = "fr11", .item = kPunchCard}};
    c.hints = level4Hints();
    return c;
}

void Level4::lightRule() {
    if (!flag("open5")) return;
    Clip* lamp = levelClip("lig");
    if (!flag("open6")) {
        setFlag("open6");
        if (lamp) lamp->gotoAndStop(kLampWarming);
    } else if (lamp) {
        lamp->gotoAndStop(kLampLit);
    }
}

std::string registerLevel4(Stage& stage) { return registerRoomLevel<Level4>(stage, Level4::kClass, level4Props()); }

}  // namespace lk
