#include "levels/level2/level2.h"

#include "levels/level2/level2_clips.h"
#include "nature/random_number.h"
#include "platform/services.h"
#include "room/room_classes.h"
#include "runtime/stage.h"
#include "shell/mainclass.h"

namespace lk {

using namespace level2;

Level2::Level2() : RoomLevel(tables()) {}

RoomConfig Level2::tables() {
    RoomConfig c;
    c.level = 2;
    c.hotspots = 12;
    c.items = kItems;
    c.bg1array = {"",       "zoom2",  "zoom3",  "zoom6",  "zoom8",  "zoom10", "zoom11",
                  "zoom17", "zoom19", "zoom21", "zoom24", "zoom25", "zoom30"};

    c.flags = {
        "use1", "use2", "use3", "use4", "use5", "use6", "use7", "use8",  // the item rules, by target
        "open1",   // the bananas lifted
        "open2",   // the globe's picture solved (soll1): the globe open
        "open3",   // the compartment's picture solved (soll2)
        "open5",   // the dove out of its cage
        "open6",   // the alcove's curtain drawn
        "open7",   // the chest's lid open
        "open10",  // the cabinet's maze traced (soll4)
        "fr1",     // the casket used up
        "fr2", "fr3", "fr4",  // the puzzles' removals of items 1, 3 and 2
    };
    c.records = {"open4"};  // the casket's dial lock solved (soll3): its panel keeps the casket open

    // The look of every prop with more than one view, said once for all of them.
    c.looks = {
        {.views = {"box2"}, .flag = "open10", .frame = 2},  // the maze cabinet open
        {.views = {"puz", "puzz"}, .flag = "open2", .frame = 2},  // the globe open
        {.views = {"puz1"}, .flag = "open3", .frame = 2},  // the compartment open
        // The photo holder beside the compartment's tiles stays an empty outline until the
        // photograph is used up on the solved tiles; from then on it shows it in place.
        {.views = {"holder", "holderv"}, .flag = "fr3", .frame = 2},
        // A padlock on the door's tiles says they wait for the photograph until it is held.
        {.views = {"tiles_lock", "tiles_veil"}, .flag = "th3", .frame = 2},
        {.views = {"place3"}, .flag = "use3", .frame = 41},  // the cage door open
        {.views = {"dove"}, .flag = "open5", .frame = 14},  // the dove in the nest
        {.views = {"box"}, .flag = "use7", .frame = 2},  // the chest unlocked
        {.views = {"place6", "clockview"}, .flag = "use6", .frame = 4},  // the clock's door open
        {.views = {"place4", "place8"}, .flag = "use4", .frame = 6},  // the door's cover plate off
        // The main view's decor: only shows what was done in the close-ups.
        {.views = {"deco_plate"}, .flag = "use4", .frame = 2},
        {.views = {"deco_curtain"}, .flag = "open6", .frame = 2},
        {.views = {"deco_curtain"}, .flag = "use5", .frame = 3},  // the lion's jaw open on the scroll
        {.views = {"deco_curtain"}, .flag = "th2", .frame = 4},   // and empty once it is taken
        {.views = {"deco_vent"}, .flag = "use1", .frame = 2},
        {.views = {"deco_bowl"}, .flag = "open1", .frame = 2},
        {.views = {"deco_drawer"}, .flag = "use2", .frame = 2},
    };

    c.onMainEntry = [](RoomLevel& l) {
        // The first look at the room after the cage was opened lets the dove out, once.
        if (l.flag("use3") && !l.flag("open5")) {
            l.setFlag("open5");
            if (Clip* cage = l.levelClip("place3")) cage->gotoAndPlay(25);
            l.applyLooks("dove");
        }
        // The open chest gives up its key from the room too; its latches are worked up close.
        if (Clip* chest = l.levelClip("box")) chest->setMouseChildren(l.flag("open7"));
    };

    c.scenes = {
        {.label = "zoom2"},
        {.label = "zoom3"},
        {.label = "zoom5", .parent = "zoom6", .onEntry = [](RoomLevel& l) { static_cast<Level2&>(l).showGlobeLock(); }},
        {.label = "zoom6",
         .zoomButtons = {{.button = "zss1", .target = "zoom5", .hideFlag = "open2"}},
         .onEntry =
             [](RoomLevel& l) {
                 static_cast<Level2&>(l).dealBall();
                 static_cast<Level2&>(l).showGlobeLock();
             }},
        {.label = "zoom8"},
        {.label = "zoom9", .parent = "zoom10"},
        {.label = "zoom10",
         .zoomButtons = {{.button = "zss1", .target = "zoom9", .hideFlag = "open3"}},
         .onEntry = [](RoomLevel& l) { static_cast<Level2&>(l).dealDoor(); }},
        {.label = "zoom11"},
        {.label = "zoom17"},
        {.label = "zoom18", .parent = "zoom19"},
        {.label = "zoom19", .zoomButtons = {{.button = "zss1", .target = "zoom18", .hideFlag = "use4"}}},
        {.label = "zoom21"},
        {.label = "zoom24", .zoomButtons = {{.button = "zss1", .target = "zoom31", .hideFlag = "open10"}}},
        {.label = "zoom25"},
        {.label = "zoom29", .parent = "zoom30"},
        {.label = "zoom30", .zoomButtons = {{.button = "zss1", .target = "zoom29", .hideFlag = "use7"}}},
        {.label = "zoom31", .parent = "zoom24"},
    };

    c.rules = {
        {.items = {kScrewdriver}, .target = 1, .when = {.scene = "zoom3"}, .props = {{.clip = "place1", .frame = 2}},
         .flag = "use1", .advert = true},
        {.items = {kDrawerKnob}, .target = 2, .when = {.scene = "zoom8"}, .props = {{.clip = "place2", .frame = 2}},
         .flag = "use2"},
        {.items = {kWireCutters}, .target = 3, .when = {.scene = "zoom11"},
         .props = {{.clip = "place3", .frame = 2, .play = true}}, .flag = "use3", .advert = true},
        {.items = {kStar}, .target = 4, .when = {.scene = "zoom18"}, .props = {{.clip = "place4", .frame = 2}},
         .flag = "use4", .advert = true},
        {.items = {kGem}, .target = 5, .when = {.scene = "zoom21"}, .props = {{.clip = "place5.lion", .frame = 2}},
         .flag = "use5", .advert = true},
        {.items = {kMinuteHand}, .target = 6, .when = {.scene = "zoom25"}, .props = {{.clip = "place6", .frame = 2}},
         .flag = "use6"},
        // Target 7 stands only in "zoom29": no scene to test.
        {.items = {kPadlockKey}, .target = 7, .props = {{.clip = "place7", .frame = 2}}, .flag = "use7"},
        {.items = {kDoorKey}, .target = 8, .when = {.scene = "zoom19"}, .props = {{.clip = "place8.key", .frame = 2}},
         .flag = "use8", .advert = true},
    };

    c.panels = {
        {.item = kFoldedSheet, .panel = "panel1", .close = "close1"},
        {.item = kScroll, .panel = "panel2", .close = "close2"},
        {.item = kPhotograph, .panel = "panel3", .close = "close3"},
        // Closed once the minute hand was taken out of it, the casket is used up.
        {.item = kCasket, .panel = "panel4", .close = "close4", .consumeWhen = {"th4"}, .consumeOnce = "fr1"},
    };
    // The puzzles' removals: the sheet after soll1, the photograph after soll2, the scroll after
    // soll3 (no open flag to test: its consume-once flag alone guards it).
    c.freefuns = {
        {.n = 1, .openFlag = "open1", .once = "fr2", .item = kFoldedSheet},
        {.n = 2, .openFlag = "open3", .once = "fr3", .item = kPhotograph},
        {.n = 3, .once = "fr4", .item = kScroll},
    };
    c.hints = level2Hints();
    return c;
}

std::vector<int> Level2::dealTiles(Clip* holder, int tiles, RecordedRandom& deal) {
    if (!holder) return {};
    Random* source = Mainclass::randomFor(*this);
    if (!source) return {};
    deal.record(*source);
    const std::vector<int> order = randomNumber(deal).generateRandom(1, tiles);
    for (int n = 1; n <= tiles; ++n)
        if (Clip* tile = holder->child("s" + std::to_string(n))) tile->gotoAndStop(order[static_cast<std::size_t>(n - 1)]);
    return order;
}

void Level2::dealBall() { dealTiles(levelClip("puzz"), kBallTiles, ballDeal_); }

bool Level2::doorGone(Clip* door) {
    if (!flag("open3")) return false;
    // Only the tiles go: the holder beside them keeps the photograph in place.
    door->hide();
    return true;
}

void Level2::dealDoor() {
    Clip* door = levelClip("door");
    if (!door || doorGone(door)) return;
    dealTiles(door, kDoorTiles, doorDeal_);
}

void Level2::showGlobeLock() {
    Clip* lock = levelClip("globe_lock");
    if (!lock) return;
    Clip* item = storage().itemClip(level2::kFoldedSheet);
    Clip* picture = item ? item->descendant("obj1") : nullptr;
    // The sheet already unfolded, or the globe open: nothing to wait for.
    lock->gotoAndStop(flag("open2") || (picture && picture->currentFrame() == 2) ? 2 : 1);
}

Random* Level2::dealSource(std::string_view puzzle) {
    // The band in "zoom5" is the one the globe shows in "zoom6", the tiles in "zoom9" the ones the
    // compartment door shows in "zoom10": each puzzle deals what its wider view drew.
    RecordedRandom* deal = puzzle == "soll1" ? &ballDeal_ : puzzle == "soll2" ? &doorDeal_ : nullptr;
    if (!deal || deal->empty()) return nullptr;
    deal->rewind();
    return deal;
}

std::string registerLevel2(Stage& stage) { return registerRoomLevel<Level2>(stage, Level2::kClass, level2Props()); }

}  // namespace lk
