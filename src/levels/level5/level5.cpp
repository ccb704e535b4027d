#include "levels/level5/level5.h"

#include <cmath>
#include <numbers>
#include <string>

#include "levels/level5/level5_clips.h"
#include "nature/random_number.h"
#include "room/room_classes.h"
#include "runtime/stage.h"
#include "shell/mainclass.h"

namespace lk {

namespace {

using namespace level5;

std::string named(const char* prefix, int n) { return prefix + std::to_string(n); }

// The two-stage props of "zoom9": their gear (first target) and the wrench (second target).
struct SocketRow {
    const char* prop;
    int gear, gearTarget, boltTarget;
};
constexpr SocketRow kSockets[] = {{"place4", kGearSquare, 4, 5},
                                  {"place5", kGearCircle, 6, 7},
                                  {"place6", kGearStar, 8, 9},
                                  {"place7", kGearTriangle, 10, 11}};

// The swaps a shuffle is made of: neighbours in the row trade cups, so no cup passes over a third.
constexpr std::array<std::array<int, 2>, 2> kPairs{{{1, 2}, {2, 3}}};

// "zoom10": one digit of the lock's code per bolt turned home, none once the lock is open.
void showMarks(RoomLevel& l) {
    const bool open = l.flag("open4");
    for (int n = 1; n <= 4; ++n)
        if (Clip* mark = l.levelClip(named("vi", n))) mark->setVisible(!open && l.flag(named("use", kSockets[n - 1].boltTarget)));
}

// "zoom34": the prize box stands open once the cups were won.
void showPrize(RoomLevel& l) {
    if (!l.flag("open14")) return;
    if (Clip* pc = l.levelClip("pc")) pc->gotoAndStop(2);
}

// "zoom39": the way out. The level ends here, with no way back.
void finale(RoomLevel& l) {
    if (Clip* back = l.backButton()) back->hide();
    l.startFinale();
}

}  // namespace

Level5::Level5() : RoomLevel(tables()) {}

RoomConfig Level5::tables() {
    RoomConfig c;
    c.level = 5;
    c.hotspots = 14;
    c.items = kItems;
    c.bg1array = {"",       "zoom2",  "zoom3",  "zoom5",  "zoom9",  "zoom11", "zoom19", "zoom25",
                  "zoom25", "zoom25", "zoom25", "zoom32", "zoom24", "zoom35", "zoom38"};
    c.mainPickUps = {named("thing", kOrbKey), named("thing", kCoin)};

    c.flags = {
        "use1",  "use2",  "use3",  "use4",  "use5",  "use6",  "use7",  "use8",  "use9",  "use10",
        "use11", "use12", "use13", "use14", "use15", "use16", "use17",  // the item rules, by target
        "use18", "use19", "use20",  // the winning cup of the current attempt: co1, co2, co3
        "open1",   // the room's orb has opened
        "open4",   // the safe's dial lock solved (so1)
        "open5", "open6", "open7", "open8",  // the gear sockets place4..place7 have opened
        "open12",  // the exit door has swung open
        "open13",  // the switch by the door pressed: the doorway is free
        "open14",  // the cups won
        "fr3",     // the marble taken away after the win
    };

    // The look of every prop with more than one view, and the room's decor, said once.
    c.looks = {
        {.views = {"place12"}, .flag = "use12", .frame = 57},  // the cabinet's shutter up
        {.views = {"place12"}, .flag = "use13", .frame = 72},  // its drawer out
        {.views = {"hit12"}, .flag = "use13", .frame = 2},     // and pressable from the room
        {.views = {"deco_slot"}, .flag = "use12", .frame = 2},  // the room's coin slot, lit while it waits
        {.views = {"deco_slot"}, .flag = "use13", .frame = 1},
        {.views = {"deco_wardrobe"}, .flag = "use14", .frame = 2},
        {.views = {"deco_marble", "deco_knob"}, .flag = "use14", .frame = 2},  // seen in the open wardrobe
        {.views = {"deco_marble"}, .flag = "th7", .frame = 3},                  // until taken
        {.views = {"deco_knob"}, .flag = "th3", .frame = 3},
        {.views = {"deco_case"}, .flag = "use15", .frame = 2},
        {.views = {"deco_case"}, .flag = "open14", .frame = 3},  // the prize box open on the handle
        {.views = {"deco_case"}, .flag = "th12", .frame = 4},    // and empty
        {.views = {"deco_safe"}, .flag = "open4", .frame = 2},
        {.views = {"deco_gear1"}, .flag = "use4", .frame = 2},  // each gear in its socket
        {.views = {"deco_gear2"}, .flag = "use6", .frame = 2},
        {.views = {"deco_gear3"}, .flag = "use8", .frame = 2},
        {.views = {"deco_gear4"}, .flag = "use10", .frame = 2},
        {.views = {"deco_lamp1"}, .flag = "use5", .frame = 3},  // amber: its bolt home, its opening still to see
        {.views = {"deco_lamp2"}, .flag = "use7", .frame = 3},
        {.views = {"deco_lamp3"}, .flag = "use9", .frame = 3},
        {.views = {"deco_lamp4"}, .flag = "use11", .frame = 3},
        {.views = {"deco_lamp1"}, .flag = "open5", .frame = 2},  // one lamp per socket opened, as in its close-up
        {.views = {"deco_lamp2"}, .flag = "open6", .frame = 2},
        {.views = {"deco_lamp3"}, .flag = "open7", .frame = 2},
        {.views = {"deco_lamp4"}, .flag = "open8", .frame = 2},
        {.views = {"deco_digit1"}, .flag = "open5", .frame = 2},  // its digit once its window has opened
        {.views = {"deco_digit2"}, .flag = "open6", .frame = 2},
        {.views = {"deco_digit3"}, .flag = "open7", .frame = 2},
        {.views = {"deco_digit4"}, .flag = "open8", .frame = 2},
        {.views = {"deco_nut1"}, .flag = "use5", .frame = 2},  // each socket's bolt driven home
        {.views = {"deco_nut2"}, .flag = "use7", .frame = 2},
        {.views = {"deco_nut3"}, .flag = "use9", .frame = 2},
        {.views = {"deco_nut4"}, .flag = "use11", .frame = 2},
        {.views = {"deco_door"}, .flag = "use16", .frame = 2},  // the handle on
        {.views = {"deco_door"}, .flag = "use17", .frame = 4},  // the bolt drawn
        {.views = {"deco_door"}, .flag = "open12", .frame = 3},  // open
        {.views = {"deco_bars"}, .flag = "open12", .frame = 2},  // barred in its doorway
        {.views = {"deco_bars"}, .flag = "open13", .frame = 3},  // until the switch is pressed
    };
    c.onMainEntry = [](RoomLevel& l) {
        if (l.flag("th1"))
            if (Clip* wrench = l.child("thing1")) wrench->hide();
        Clip* orb = l.levelClip("place1");
        if (orb && l.flag("use2")) {
            if (!l.flag("open1")) {
                l.setFlag("open1");
                orb->gotoAndStop(4);
            } else {
                orb->gotoAndStop(15);
            }
        }
        if (orb && l.flag("use3")) orb->gotoAndStop(19);
    };

    c.scenes = {
        {.label = "zoom2", .pickUps = {named("thing", kWrench)}},  // the wrench's hook, seen from the shelf
        {.label = "zoom3"},
        {.label = "zoom5",
         .onEntry =
             [](RoomLevel& l) {
                 // Sent here by the first bolt, the player draws the second before leaving.
                 Clip* back = l.backButton();
                 if (!back) return;
                 if (l.flag("use1")) back->hide();
                 if (l.flag("use2")) back->show();
             }},
        {.label = "zoom6", .parent = "zoom11"},
        {.label = "zoom8"},
        {.label = "zoom9"},
        {.label = "zoom10", .onEntry = showMarks},
        {.label = "zoom11", .zoomButtons = {{.button = "zss1", .target = "zoom6", .hideFlag = "open4"}}},
        {.label = "zoom18", .parent = "zoom19"},
        // the wrench's hook, seen from the cabinet
        {.label = "zoom19",
         .zoomButtons = {{.button = "zss1", .target = "zoom18"}},
         .pickUps = {named("thing", kWrench)}},
        {.label = "zoom24"},
        {.label = "zoom25"},
        {.label = "zoom29", .parent = "zoom25", .pickUps = {named("thing", kMarble)}},
        {.label = "zoom30", .parent = "zoom25", .pickUps = {named("thing", kKnob)}},
        {.label = "zoom32"},
        {.label = "zoom33", .parent = "zoom34"},
        {.label = "zoom34",
         .parent = "zoom32",
         .zoomButtons = {{.button = "zss1", .target = "zoom33", .hideFlag = "open14"}},
         .onEntry = showPrize},
        {.label = "zoom35"},
        {.label = "zoom38"},
        {.label = "zoom39", .onEntry = finale},
    };

    // Rows 1 and 2: the orb's bolts. The first sends the player round to the second, with no way
    // back; the second sends them to the room, where the orb opens.
    c.rules = {
        {.items = {kWrench}, .target = 1, .when = {.scene = "zoom3"}, .props = {{.clip = "place1", .frame = 2}},
         .flag = "use1", .removeItem = false,
         .followUp =
             [](RoomLevel& l) {
                 if (Clip* back = l.backButton()) back->hide();
                 l.showScene("zoom5");
                 l.interAdFun();
             },
         .followUpBlocker = Blocker::Stop},
        {.items = {kWrench}, .target = 2, .when = {.scene = "zoom5"}, .props = {{.clip = "place1", .frame = 3}},
         .flag = "use2", .removeItem = false,
         .then = [](RoomLevel& l) { l.showBlocker(Blocker::Stop); },
         .followUp =
             [](RoomLevel& l) {
                 l.showBlocker(Blocker::Stop);  // stays up: the main view's start takes it down
                 l.showScene("bg1");
             }},
        {.items = {kOrbKey}, .target = 3, .when = {.scene = "zoom8"}, .props = {{.clip = "place3", .frame = 2}},
         .flag = "use3"},
    };
    // Rows 4 to 11: each socket's gear (its advert before the removal), then the wrench on its bolt.
    for (const SocketRow& s : kSockets) {
        c.rules.push_back({.items = {s.gear}, .target = s.gearTarget, .when = {.scene = "zoom9"},
                           .props = {{.clip = s.prop, .frame = 2}}, .flag = named("use", s.gearTarget),
                           .advert = true, .advertFirst = true});
        c.rules.push_back({.items = {kWrench}, .target = s.boltTarget, .when = {.scene = "zoom9"},
                           .props = {{.clip = s.prop, .frame = 3}}, .flag = named("use", s.boltTarget),
                           .removeItem = false});
    }
    const std::vector<ItemRule> rest = {
        {.items = {kCrank}, .target = 12, .when = {.scene = "zoom19"},
         .props = {{.clip = "place12", .frame = 2, .play = true}}, .flag = "use12"},
        // Only the room's view of the cabinet takes the coin.
        {.items = {kCoin}, .target = 13, .when = {.scene = "bg1"},
         .props = {{.clip = "place12", .frame = 58, .play = true}}, .flag = "use13",
         .then = [](RoomLevel& l) { l.applyLooks("deco_slot"); }},  // the slot's glow goes out with the coin
        {.items = {kKey}, .target = 14, .when = {.scene = "zoom25"},
         .props = {{.clip = "place14", .frame = 2, .play = true}}, .flag = "use14", .advert = true},
        {.items = {kKnob}, .target = 15, .when = {.scene = "zoom32"}, .props = {{.clip = "place15", .frame = 2}},
         .flag = "use15"},
        {.items = {kHandle}, .target = 16, .when = {.scene = "zoom35"}, .props = {{.clip = "place16", .frame = 2}},
         .flag = "use16", .advert = true},
        // The wrench's last use: it stays in the door.
        {.items = {kWrench}, .target = 17, .when = {.scene = "zoom35"}, .props = {{.clip = "place16", .frame = 3}},
         .flag = "use17"},
    };
    c.rules.insert(c.rules.end(), rest.begin(), rest.end());
    // Rows 18 to 20: the marble under a cup; the draw, not the cup, decides the winner.
    for (int cup = 1; cup <= kCups; ++cup)
        c.rules.push_back({.items = {kMarble},
                           .target = 17 + cup,
                           .when = {.scene = "zoom33"},
                           .removeItem = false,
                           .effect = [cup](RoomLevel& l) { static_cast<Level5&>(l).placeMarble(cup); }});

    c.callsIncFunc = false;
    c.finishScreen = "escapepage";
    c.hints = level5Hints();
    return c;
}

void Level5::placeMarble(int cup) {
    hideItem(kMarble);
    Clip* clip = levelClip(named("co", cup));
    if (clip) clip->gotoAndStop(3);
    Random* source = Mainclass::randomFor(*this);
    int winner = 19;
    if (source) winner = randomNumber(*source).generateRandom(18, 20).front();
    for (int t = 18; t <= 20; ++t) setFlag(named("use", t), t == winner);
    planShuffle(cup, winner - 17);
    ++attempts_;
}

void Level5::planShuffle(int from, int to) {
    // Every run of kSwaps swaps that carries the marble's cup to the winner's place, none undoing
    // the one before where such runs exist (two swaps cannot bring a cup home otherwise: then a
    // cup goes out and comes back); the attempts take them in turn so no two shuffles look alike.
    marbleCup_ = from;
    std::vector<std::vector<std::array<int, 2>>> runs;
    std::vector<std::array<int, 2>> run;
    bool mayUndo = false;
    auto search = [&](auto& self, int at) -> void {
        if (static_cast<int>(run.size()) == kSwaps) {
            if (at == to) runs.push_back(run);
            return;
        }
        for (const auto& p : kPairs) {
            if (!mayUndo && !run.empty() && run.back() == p) continue;
            run.push_back(p);
            self(self, at == p[0] ? p[1] : at == p[1] ? p[0] : at);
            run.pop_back();
        }
    };
    search(search, from);
    if (runs.empty()) {
        mayUndo = true;
        search(search, from);
    }
    swaps_ = runs.empty() ? std::vector<std::array<int, 2>>{} : runs[static_cast<std::size_t>(attempts_) % runs.size()];
}

Level5::Offset Level5::cupOffset(int cup, int frame) const {
    // Each cup's place in the row after each swap; a swap moves two cups along opposite arcs.
    if (frame >= kShuffleEnd) return {};
    if (frame < kShuffleStart) {
        // The marble's cup comes down over it from where it stood lifted; then the beat.
        if (cup != marbleCup_ || frame >= 2 + kLowerFrames) return {};
        const double t = static_cast<double>(frame - 1) / kLowerFrames;
        return {0, -kMarbleLift * (1 + std::cos(t * std::numbers::pi)) / 2};
    }
    double pos = cup;
    int at = cup;
    const int step = (frame - kShuffleStart) / kSwapFrames;
    for (int s = 0; s < static_cast<int>(swaps_.size()); ++s) {
        const auto& p = swaps_[static_cast<std::size_t>(s)];
        const bool moves = at == p[0] || at == p[1];
        const int dest = at == p[0] ? p[1] : at == p[1] ? p[0] : at;
        if (frame >= kShuffleStart && s == step && moves) {
            const double t = static_cast<double>(frame - kShuffleStart - s * kSwapFrames + 1) / kSwapFrames;
            const double eased = (1 - std::cos(t * std::numbers::pi)) / 2;
            pos = at + (dest - at) * eased;
            const double arc = std::sin(t * std::numbers::pi) * kCupLift;
            return {(pos - cup) * kCupSpacing, dest > at ? -arc : arc};
        }
        if (frame < kShuffleStart || s >= step) break;
        at = dest;
        pos = at;
    }
    return {(pos - cup) * kCupSpacing, 0};
}

void Level5::onBackPressed() {
    if (!flag("open14")) {
        // A marble under a cup comes back to the player who leaves the game.
        if (flag("th7")) showItem(kMarble);
        // So does the cabinet: the shuffle that would have taken the blocker down leaves with the cups.
        if (scene() == "zoom33") showBlocker(Blocker::Panel, false);
        return;
    }
    if (!flag("fr3")) {
        setFlag("fr3");
        removeItem(kMarble);
    }
}

void Level5::onMainViewEntry() {
    // The crank goes into the cabinet's socket and the wrench onto the orb's bolt in their
    // close-ups only, where the orb's held bottom nut and the cabinet's shut drawer answer too: in
    // the room a press on any of them is a press on the thing, the way to its close-up.
    const struct {
        const char* prop;
        const char* target;
    } closeUpOnly[] = {{"place12", "hitstobj12"}, {"place12", "helddrawer"}, {"place1", "hitstobj1"}, {"place1", "heldbolt"}};
    for (const auto& t : closeUpOnly)
        if (Clip* prop = child(t.prop))
            if (Clip* target = prop->descendant(t.target)) target->setMouseEnabled(false);
}

std::string registerLevel5(Stage& stage) { return registerRoomLevel<Level5>(stage, Level5::kClass, level5Props()); }

}  // namespace lk
