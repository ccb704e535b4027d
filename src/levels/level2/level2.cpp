#include "levels/level2/level2.h"

#include "levels/level2/level2_clips.h"
#include "nature/random_number.h"
#include "platform/services.h"
#include "room/room_classes.h"
#include "runtime/stage.h"
#include "shell/mainclass.h"

namespace lk {

namespace {

// A close-up rule: when `flagName` is set, the clip shows `frame`.
LevelStep showWhen(std::string flagName, std::string clip, int frame) {
    return [flagName, clip, frame](RoomLevel& l) {
        if (!l.flag(flagName)) return;
        if (Clip* c = l.levelClip(clip)) c->gotoAndStop(frame);
    };
}

SceneRow closeUp(std::string label, std::string parent, LevelStep onEntry = {}) {
    SceneRow r;
    r.label = std::move(label);
    r.parent = std::move(parent);
    r.onEntry = std::move(onEntry);
    return r;
}

SceneRow zoomScene(std::string label, std::string target, std::string hideFlag, LevelStep onEntry = {}) {
    SceneRow r = closeUp(std::move(label), "bg1", std::move(onEntry));
    r.zoomButtons.push_back({"zss1", std::move(target), std::move(hideFlag)});
    return r;
}

ItemRule rule(int item, int target, std::string sceneLabel, std::string prop, int frame, bool advert,
              bool play = false) {
    ItemRule r;
    r.items = {item};
    r.target = target;
    r.when.scene = std::move(sceneLabel);
    r.props = {{std::move(prop), frame, play}};
    r.flag = "use" + std::to_string(target);
    r.advert = advert;
    return r;
}

}  // namespace

Level2::Level2() : RoomLevel(tables()) {}

RoomConfig Level2::tables() {
    RoomConfig c;
    c.level = 2;
    c.hotspots = 12;
    c.items = 12;
    c.bg1array = {"",       "zoom2",  "zoom3",  "zoom6",  "zoom8",  "zoom10", "zoom11",
                  "zoom17", "zoom19", "zoom21", "zoom24", "zoom25", "zoom30"};

    c.onMainEntry = [](RoomLevel& l) {
        showWhen("open10", "box2", 2)(l);
        showWhen("open2", "puz", 2)(l);
        showWhen("open3", "puz1", 2)(l);
        // The first look at the room after the cage was opened lets the dove out, once.
        if (l.flag("use3") && !l.flag("open5")) {
            l.setFlag("open5");
            if (Clip* cage = l.levelClip("place3")) cage->gotoAndPlay(25);
        }
        showWhen("open5", "dove", 14)(l);
        showWhen("use7", "box", 2)(l);
        // The open chest gives up its key from the room too; its latches are worked up close.
        if (Clip* chest = l.levelClip("box")) chest->setMouseChildren(l.flag("open7"));
    };

    c.scenes = {
        closeUp("zoom2", "bg1"),
        closeUp("zoom3", "bg1"),
        closeUp("zoom5", "zoom6"),
        zoomScene("zoom6", "zoom5", "open2",
                  [](RoomLevel& l) {
                      static_cast<Level2&>(l).dealBall();
                      showWhen("open2", "puzz", 2)(l);
                  }),
        closeUp("zoom8", "bg1", showWhen("open10", "box2", 2)),
        // The holder beside the tiles shows the photograph once it is held (in "zoom10" too): the
        // tiles wait for it.
        closeUp("zoom9", "zoom10", showWhen("th3", "holder", 2)),
        zoomScene("zoom10", "zoom9", "open3",
                  [](RoomLevel& l) {
                      static_cast<Level2&>(l).dealDoor();
                      showWhen("th3", "holder", 2)(l);
                      showWhen("open3", "puz1", 2)(l);
                  }),
        closeUp("zoom11", "bg1", showWhen("use7", "box", 2)),
        closeUp("zoom17", "bg1", showWhen("open5", "dove", 14)),
        closeUp("zoom18", "zoom19"),
        zoomScene("zoom19", "zoom18", "use4"),
        closeUp("zoom21", "bg1"),
        zoomScene("zoom24", "zoom31", "open10", showWhen("open10", "box2", 2)),
        closeUp("zoom25", "bg1", showWhen("use7", "box", 2)),
        closeUp("zoom29", "zoom30"),
        zoomScene("zoom30", "zoom29", "use7", showWhen("use7", "box", 2)),
        closeUp("zoom31", "zoom24"),
    };

    ItemRule anywhere = rule(9, 7, "", "place7", 2, false);  // target 7 stands only in "zoom29"
    c.rules = {
        rule(7, 1, "zoom3", "place1", 2, true),
        rule(6, 2, "zoom8", "place2", 2, false),
        rule(8, 3, "zoom11", "place3", 2, true, /*play=*/true),
        rule(5, 4, "zoom18", "place4", 2, true),
        rule(12, 5, "zoom21", "place5.lion", 2, true),
        rule(4, 6, "zoom25", "place6", 2, false),
        anywhere,
        rule(10, 8, "zoom19", "place8.key", 2, true),
    };

    c.panels = {
        {1, "panel1", "close1", {}, ""},
        {2, "panel2", "close2", {}, ""},
        {3, "panel3", "close3", {}, ""},
        {11, "panel4", "close4", {"th4"}, "fr1"},
    };
    // soll3 removes item 2 with no open flag to test: its consume-once flag alone guards it.
    c.freefuns = {{1, "open1", "fr2", 1}, {2, "open3", "fr3", 3}, {3, "", "fr4", 2}};
    return c;
}

void Level2::dealTiles(Clip* holder, int tiles, RecordedRandom& deal) {
    if (!holder) return;
    Random* source = Mainclass::randomFor(*this);
    if (!source) return;
    deal.record(*source);
    const std::vector<int> order = randomNumber(deal).generateRandom(1, tiles);
    for (int n = 1; n <= tiles; ++n)
        if (Clip* tile = holder->child("s" + std::to_string(n))) tile->gotoAndStop(order[static_cast<std::size_t>(n - 1)]);
}

void Level2::dealBall() { dealTiles(levelClip("puzz"), kBallTiles, ballDeal_); }

void Level2::dealDoor() {
    Clip* door = levelClip("door");
    if (!door) return;
    if (flag("open3")) {
        door->hide();
        if (Clip* holder = levelClip("holder")) holder->hide();
        return;
    }
    dealTiles(door, kDoorTiles, doorDeal_);
}

Random* Level2::dealSource(std::string_view puzzle) {
    // The band in "zoom5" is the one the globe shows in "zoom6", the tiles in "zoom9" the ones the
    // compartment door shows in "zoom10": each puzzle deals what its wider view drew.
    RecordedRandom* deal = puzzle == "soll1" ? &ballDeal_ : puzzle == "soll2" ? &doorDeal_ : nullptr;
    if (!deal || deal->empty()) return nullptr;
    deal->rewind();
    return deal;
}

void Level2::onMainViewEntry() {
    // Frame 2 once `flagName` is set; frame 3 once `laterFlag` is set too (the lion's open jaw).
    const struct {
        const char* clip;
        const char* flagName;
        const char* laterFlag;
    } decor[] = {{"deco_plate", "use4", nullptr},  {"deco_curtain", "open6", "use5"},
                 {"deco_vent", "use1", nullptr},   {"deco_bowl", "open1", nullptr},
                 {"deco_drawer", "use2", nullptr}};
    for (const auto& d : decor) {
        Clip* c = child(d.clip);
        if (!c) continue;
        int frame = 1;
        if (flag(d.flagName)) frame = d.laterFlag && flag(d.laterFlag) ? 3 : 2;
        c->gotoAndStop(frame);
    }
}

void registerLevel2(Stage& stage) {
    registerRoomLevel<Level2>(stage, "level2");
    registerLevel2Clips(stage);
}

}  // namespace lk
