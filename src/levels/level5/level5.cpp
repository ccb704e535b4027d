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

SceneRow closeUp(std::string label, std::string parent = "bg1", LevelStep onEntry = {}) {
    return SceneRow{.label = std::move(label), .parent = std::move(parent), .onEntry = std::move(onEntry)};
}

// A close-up with the pick-up spot of `item` standing in it.
SceneRow holding(SceneRow r, int item) {
    r.pickUps = {named("thing", item)};
    return r;
}

SceneRow zoomScene(std::string label, std::string parent, std::string target, std::string hideFlag,
                   LevelStep onEntry = {}) {
    SceneRow r = closeUp(std::move(label), std::move(parent), std::move(onEntry));
    r.zoomButtons.push_back({.button = "zss1", .target = std::move(target), .hideFlag = std::move(hideFlag)});
    return r;
}

// Item `item` on use target `target` in `scene`: the prop shows `frame` (or plays from it).
ItemRule use(int item, int target, std::string scene, std::string prop, int frame, bool advert,
             bool play = false) {
    return ItemRule{.items = {item},
                    .target = target,
                    .when = {.scene = std::move(scene)},
                    .props = {{.clip = std::move(prop), .frame = frame, .play = play}},
                    .flag = named("use", target),
                    .advert = advert};
}

// The wrench on target `target`: kept, whatever it turned.
ItemRule turn(int target, std::string scene, std::string prop, int frame) {
    ItemRule r = use(kWrench, target, std::move(scene), std::move(prop), frame, false);
    r.removeItem = false;
    return r;
}

// The two-stage props of "zoom9": their gear (first target) and the wrench (second target).
struct SocketRow {
    const char* prop;
    int gear, gearTarget, boltTarget;
};
constexpr SocketRow kSockets[] = {{"place4", kGearSquare, 4, 5},
                                  {"place5", kGearCircle, 6, 7},
                                  {"place6", kGearStar, 8, 9},
                                  {"place7", kGearTriangle, 10, 11}};

// The three swaps a shuffle is made of: the row positions that trade cups.
constexpr std::array<std::array<int, 2>, 3> kPairs{{{1, 2}, {2, 3}, {1, 3}}};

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
        {.views = {"deco_wardrobe"}, .flag = "use14", .frame = 2},
        {.views = {"deco_marble", "deco_knob"}, .flag = "use14", .frame = 2},  // seen in the open wardrobe
        {.views = {"deco_marble"}, .flag = "th7", .frame = 3},                  // until taken
        {.views = {"deco_knob"}, .flag = "th3", .frame = 3},
        {.views = {"deco_case"}, .flag = "use15", .frame = 2},
        {.views = {"deco_case"}, .flag = "open14", .frame = 3},  // the prize box open on the handle
        {.views = {"deco_case"}, .flag = "th12", .frame = 4},    // and empty
        {.views = {"deco_safe"}, .flag = "open4", .frame = 2},
        {.views = {"deco_lamp1"}, .flag = "use5", .frame = 2},  // one lamp per bolt driven home
        {.views = {"deco_lamp2"}, .flag = "use7", .frame = 2},
        {.views = {"deco_lamp3"}, .flag = "use9", .frame = 2},
        {.views = {"deco_lamp4"}, .flag = "use11", .frame = 2},
        {.views = {"deco_door"}, .flag = "use16", .frame = 2},  // the handle on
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

    SceneRow zoom5 = closeUp("zoom5", "bg1", [](RoomLevel& l) {
        // Sent here by the first bolt, the player turns the second before leaving.
        Clip* back = l.backButton();
        if (!back) return;
        if (l.flag("use1")) back->hide();
        if (l.flag("use2")) back->show();
    });
    c.scenes = {
        holding(closeUp("zoom2", "bg1"), kWrench),
        closeUp("zoom3", "bg1"),
        zoom5,
        closeUp("zoom6", "zoom11"),
        closeUp("zoom8", "bg1"),
        closeUp("zoom9", "bg1"),
        closeUp("zoom10", "bg1", showMarks),
        zoomScene("zoom11", "bg1", "zoom6", "open4"),
        closeUp("zoom18", "zoom19"),
        // the wrench's hook shows in both views
        holding(zoomScene("zoom19", "bg1", "zoom18", ""), kWrench),
        closeUp("zoom24", "bg1"),
        closeUp("zoom25", "bg1"),
        holding(closeUp("zoom29", "zoom25"), kMarble),
        holding(closeUp("zoom30", "zoom25"), kKnob),
        closeUp("zoom32", "bg1"),
        closeUp("zoom33", "zoom34"),
        zoomScene("zoom34", "zoom32", "zoom33", "open14", showPrize),
        closeUp("zoom35", "bg1"),
        closeUp("zoom38", "bg1"),
        closeUp("zoom39", "bg1", finale),
    };

    ItemRule firstBolt = turn(1, "zoom3", "place1", 2);
    firstBolt.followUpBlocker = Blocker::Stop;
    firstBolt.followUp = [](RoomLevel& l) {
        if (Clip* back = l.backButton()) back->hide();
        l.showScene("zoom5");
        l.interAdFun();
    };
    ItemRule secondBolt = turn(2, "zoom5", "place1", 3);
    secondBolt.then = [](RoomLevel& l) { l.showBlocker(Blocker::Stop); };
    secondBolt.followUp = [](RoomLevel& l) {
        l.showBlocker(Blocker::Stop);  // stays up; the main view's start takes it down
        l.showScene("bg1");
    };

    c.rules = {firstBolt, secondBolt, use(kOrbKey, 3, "zoom8", "place3", 2, false)};
    for (const SocketRow& s : kSockets) {
        ItemRule gear = use(s.gear, s.gearTarget, "zoom9", s.prop, 2, true);
        gear.advertFirst = true;
        c.rules.push_back(gear);
        c.rules.push_back(turn(s.boltTarget, "zoom9", s.prop, 3));
    }
    // The gear rows stand in the order of their targets: 4 and 5, 6 and 7, 8 and 9, 10 and 11.
    c.rules.push_back(use(kCrank, 12, "zoom19", "place12", 2, false, true));
    c.rules.push_back(use(kCoin, 13, "bg1", "place12", 58, false, true));
    c.rules.push_back(use(kKey, 14, "zoom25", "place14", 2, true, true));
    c.rules.push_back(use(kKnob, 15, "zoom32", "place15", 2, false));
    c.rules.push_back(use(kHandle, 16, "zoom35", "place16", 2, true));
    c.rules.push_back(use(kWrench, 17, "zoom35", "place16", 3, false));  // the wrench's last use
    for (int cup = 1; cup <= kCups; ++cup)
        c.rules.push_back(ItemRule{.items = {kMarble},
                                   .target = 17 + cup,
                                   .when = {.scene = "zoom33"},
                                   .removeItem = false,
                                   .effect = [cup](RoomLevel& l) { static_cast<Level5&>(l).placeMarble(cup); }});

    c.callsIncFunc = false;
    c.finishScreen = "escapepage";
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
    marbleCup_ = cup;
    planShuffle(cup, winner - 17);
    ++attempts_;
}

void Level5::planShuffle(int from, int to) {
    // Every run of kSwaps swaps, no swap undoing the one before, that carries the marble's cup
    // to the winner's place; the attempts take them in turn so that no two shuffles look alike.
    std::vector<std::vector<std::array<int, 2>>> runs;
    std::vector<std::array<int, 2>> run;
    auto search = [&](auto& self, int at) -> void {
        if (static_cast<int>(run.size()) == kSwaps) {
            if (at == to) runs.push_back(run);
            return;
        }
        for (const auto& p : kPairs) {
            if (!run.empty() && run.back() == p) continue;
            run.push_back(p);
            self(self, at == p[0] ? p[1] : at == p[1] ? p[0] : at);
            run.pop_back();
        }
    };
    search(search, from);
    swaps_ = runs.empty() ? std::vector<std::array<int, 2>>{} : runs[static_cast<std::size_t>(attempts_) % runs.size()];
}

Level5::Offset Level5::cupOffset(int cup, int frame) const {
    // Each cup's place in the row after each swap; a swap moves two cups along opposite arcs.
    double pos = cup;
    int at = cup;
    const int step = (frame - 2) / kSwapFrames;
    for (int s = 0; s < static_cast<int>(swaps_.size()); ++s) {
        const auto& p = swaps_[static_cast<std::size_t>(s)];
        const bool moves = at == p[0] || at == p[1];
        const int dest = at == p[0] ? p[1] : at == p[1] ? p[0] : at;
        if (frame >= 2 && s == step && moves) {
            const double t = static_cast<double>(frame - 2 - s * kSwapFrames + 1) / kSwapFrames;
            const double eased = (1 - std::cos(t * std::numbers::pi)) / 2;
            pos = at + (dest - at) * eased;
            const double arc = std::sin(t * std::numbers::pi) * kCupLift;
            return {(pos - cup) * kCupSpacing, dest > at ? -arc : arc};
        }
        if (frame < 2 || s >= step) break;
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
    // close-ups only: in the room a press on either is a press on the thing, the way to its
    // close-up.
    const struct {
        const char* prop;
        const char* target;
    } closeUpOnly[] = {{"place12", "hitstobj12"}, {"place1", "hitstobj1"}};
    for (const auto& t : closeUpOnly)
        if (Clip* prop = child(t.prop))
            if (Clip* target = prop->descendant(t.target)) target->setMouseEnabled(false);
}

std::string registerLevel5(Stage& stage) { return registerRoomLevel<Level5>(stage, Level5::kClass, level5Props()); }

}  // namespace lk
