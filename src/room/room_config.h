// The tables a room level is made of: its sizes, hotspots, scenes, item rules, item panels and
// removal rows. RoomLevel runs them; a level fills them in and adds hooks only where they fall short.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/scheduler.h"
#include "shell/hints.h"

namespace lk {

class RoomLevel;

using LevelStep = std::function<void(RoomLevel&)>;

// A zoom-in button of a close-up (on click): the deeper close-up it shows, hidden once its flag is set.
struct ZoomButton {
    std::string button{};    // instance name in the scene, usually "zss1" or "zss2"
    std::string target{};    // label shown on click
    std::string hideFlag{};  // empty: never hidden
};

// One close-up: the label its entry pushes on the back stack, its buttons and entry rules.
struct SceneRow {
    std::string label{};
    std::string parent = "bg1";
    std::vector<ZoomButton> zoomButtons{};
    std::vector<std::string> pickUps{};  // pick-up spots `thingN` standing directly in the scene
    LevelStep onEntry{};                 // the scene's entry rules, after the framework's steps
};

// Where a rule applies: a scene shown, a clip at a frame (a target inside an item panel), or anywhere.
struct RuleContext {
    std::string scene{};
    std::string clip{};  // a path of instance names, "panel6.objj"
    int frame = 0;
};

// A prop set to a frame by a rule: shown and stopped there, or played from there.
struct PropFrame {
    std::string clip{};  // a path of instance names, "place5.lion"
    int frame = 1;
    bool play = false;
};

enum class Blocker { None, Panel, Stop };

// One row of the item rule table. Effects run in this order: effect, props, flag, removal and
// advert (advert first when advertFirst), then, and the follow-up after its delay.
struct ItemRule {
    std::vector<int> items{};  // the selected item's number (any of these)
    int target = 0;          // the use target's number (`hitstobjN`)
    RuleContext when{};
    std::vector<PropFrame> props{};
    std::string flag{};          // set when the rule fires, usually "useN"; empty: none
    bool removeItem = true;    // false: a tool that stays in the storage device
    bool advert = false;       // ask the shell for an interstitial
    bool advertFirst = false;  // the advert before the removal
    LevelStep effect{};          // runs first, for what the other columns cannot say
    LevelStep then{};            // runs after the removal and the advert
    Ms followUpDelay = 300;    // ms
    LevelStep followUp{};        // runs after followUpDelay, while the level lives
    Blocker followUpBlocker = Blocker::None;  // shown until the follow-up runs
};

// An item that opens a panel instead of being selected, and when closing the panel uses it up.
struct PanelRow {
    int item = 0;
    std::string panel{};                     // "panel1"
    std::string close{};                     // "close1"
    std::vector<std::string> consumeWhen{};  // all set: the item is used up on closing; empty: never
    std::string consumeOnce{};               // consume-once flag, "fr1"
};

// freefunN: a puzzle's removal of the item it needed, guarded by an open flag and a consume-once flag.
struct FreefunRow {
    int n = 1;
    std::string openFlag{};  // empty: only the consume-once flag guards it
    std::string once{};
    int item = 0;
};

// How a prop rests by the flags, the same in every view of it: as a scene is built, each view
// of the prop standing in it shows `frame` when `flag` is set (rows in order, before the scene's
// entry rules). One row says it for every scene, so no view can show it otherwise.
struct PropLook {
    std::vector<std::string> views{};  // the prop's instance names in the scenes ("box"; "place6", "clockview")
    std::string flag{};
    int frame = 1;
};

struct RoomConfig {
    int level = 2;      // the shell's clock and score number
    int hotspots = 0;   // hit1..hitN on the main view
    int items = 0;      // stobj1..stobjN
    std::vector<std::string> bg1array{};  // entry N: the scene of hotspot hitN; entry 0 unused
    std::vector<std::string> mainPickUps{};  // pick-up spots standing directly in the main view
    LevelStep onMainEntry{};                 // main-view entry rules
    std::vector<SceneRow> scenes{};
    std::vector<ItemRule> rules{};
    std::vector<PanelRow> panels{};
    std::vector<FreefunRow> freefuns{};
    std::vector<PropLook> looks{};
    // Every flag of the level besides the pick-up flags thN (declared by `items`): the tables, the
    // scene clips and the puzzles may name no other, and each is set and read in a play-through.
    std::vector<std::string> flags{};
    // Flags set for the record only (a puzzle's outcome nothing in the level asks about; automation
    // and tests read them): each is set in a play-through and never read by the level.
    std::vector<std::string> records{};
    bool callsIncFunc = true;               // the completion records progress
    std::string finishScreen = "levelpage";  // shown after the level-complete banner
    std::string itemsClass{};  // layout class holding the item pictures; default "<level class>_items"
    // The steps of the level in the order a player meets them, for the hint card: each row's
    // flags are held to `flags`, `records` and the pick-up flags.
    HintTable hints{};
};

}  // namespace lk
