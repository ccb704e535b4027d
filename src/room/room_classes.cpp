/*
 * Checks a room level's tables against the wiring of its clips, then tells the stage which names
 * and labels the layouts must hold. registerRoomLevelParts() calls roomLevelFaults() first and
 * throws if it reports anything, so expectations are recorded only for tables that passed. Both
 * build short-lived clips just to read their wiring, so a clip's constructor must work without a
 * parent or a stage. Level-wide names, names tied to one scene, and labels are collected
 * separately before being handed over.
 */
#include "room/room_classes.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "room/room_level.h"
#include "room/scene_clip.h"
#include "room/storage_device.h"

namespace lk {

namespace {

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

// Every flag the tables name, with where.
void tableFlags(const RoomConfig& c, std::vector<std::pair<std::string, std::string>>& out) {
    // An empty string means the row uses no flag, so it is left out rather than reported as
    // undeclared.
    auto add = [&out](const std::string& f, std::string where) {
        if (!f.empty()) out.emplace_back(f, std::move(where));
    };
    for (const SceneRow& row : c.scenes)
        for (const ZoomButton& z : row.zoomButtons) add(z.hideFlag, "scene " + row.label + " button " + z.button);
    for (std::size_t i = 0; i < c.rules.size(); ++i) add(c.rules[i].flag, "rule " + std::to_string(i + 1));
    for (const PanelRow& p : c.panels) {
        for (const auto& f : p.consumeWhen) add(f, p.panel);
        add(p.consumeOnce, p.panel);
    }
    for (const FreefunRow& r : c.freefuns) {
        add(r.openFlag, numbered("freefun", r.n));
        add(r.once, numbered("freefun", r.n));
    }
    for (const PropLook& l : c.looks) add(l.flag, "look of " + (l.views.empty() ? std::string("?") : l.views[0]));
}

}  // namespace

void registerRoomClasses(Stage& stage) {
    std::vector<std::string> slots;
    for (int s = 1; s <= StorageDevice::kSlots; ++s) slots.push_back("pos" + std::to_string(s));
    stage.expect("room_storagedevice", slots);
}

// Faults are collected rather than stopping at the first, so one run shows them all. The rules are
// read before the clips because the target checks need the full set of rule targets.
std::vector<std::string> roomLevelFaults(const RoomConfig& config, const std::vector<PropClass>& props) {
    std::vector<std::string> faults;
    std::set<std::string> declared(config.flags.begin(), config.flags.end());
    declared.insert(config.records.begin(), config.records.end());
    // Besides declared flags and records, "thN" is accepted for each item: with 5 items "th3"
    // passes, but "th6" must be declared. "thing3" yields 0 from numberAfter, so it does not pass
    // as an item flag.
    auto isFlag = [&](const std::string& f) {
        const int n = numberAfter(f, "th");
        return declared.count(f) || (n >= 1 && n <= config.items);
    };
    auto checkItem = [&](int n, const std::string& where) {
        if (n < 1 || n > config.items)
            faults.push_back(where + ": item " + std::to_string(n) + " is not one of 1.." + std::to_string(config.items));
    };
    // A spot's number is also its item number, so "thing4" is valid only if the level has at least
    // 4 items.
    auto checkSpot = [&](const std::string& spot, const std::string& where) {
        const int n = numberAfter(spot, "thing");
        if (n == 0) faults.push_back(where + ": pick-up spot " + spot + " is not named thingN");
        else checkItem(n, where + " spot " + spot);
    };

    std::vector<std::pair<std::string, std::string>> flags;
    // Flags from the tables go in first; the clips' flags join the same list below, and all are
    // tested together at the end.
    tableFlags(config, flags);
    for (const auto& s : config.mainPickUps) checkSpot(s, "main view");
    for (const SceneRow& row : config.scenes)
        for (const auto& s : row.pickUps) checkSpot(s, "scene " + row.label);

    std::set<int> ruleTargets;
    for (std::size_t i = 0; i < config.rules.size(); ++i) {
        const ItemRule& r = config.rules[i];
        const std::string where = "rule " + std::to_string(i + 1);
        if (r.items.empty()) faults.push_back(where + ": no item");
        for (int n : r.items) checkItem(n, where);
        ruleTargets.insert(r.target);
    }
    for (const PanelRow& p : config.panels) checkItem(p.item, p.panel);
    for (const FreefunRow& r : config.freefuns) checkItem(r.item, numbered("freefun", r.n));

    std::set<int> wiredTargets;
    std::set<std::string> seenClasses;
    for (const PropClass& pc : props) {
        if (!seenClasses.insert(pc.className).second) faults.push_back("class " + pc.className + " is listed twice");
        // A throwaway instance is made to read its wiring. A clip that is not a SceneClip has none
        // to check and is skipped.
        auto probe = pc.make ? pc.make() : nullptr;
        const auto* scene = dynamic_cast<const SceneClip*>(probe.get());
        if (!scene) continue;
        const PropWiring& w = scene->wiring();
        for (const auto& s : w.pickUps) checkSpot(s, pc.className);
        for (const auto& t : w.targets) {
            const int n = numberAfter(t, "hitstobj");
            if (n == 0) {
                faults.push_back(pc.className + ": target " + t + " is not named hitstobjN");
                continue;
            }
            wiredTargets.insert(n);
            // This catches a wired target without a rule; the loop after the clips catches the
            // reverse, a rule whose target no clip wires.
            if (!ruleTargets.count(n)) faults.push_back(pc.className + ": target " + t + " has no rule");
        }
        for (const auto& f : w.flagsRead) flags.emplace_back(f, pc.className);
        for (const auto& f : w.flagsSet) flags.emplace_back(f, pc.className);
    }
    // Skipped when no clips are given, since every rule target would then be reported as unwired.
    if (!props.empty())
        for (int t : ruleTargets)
            if (!wiredTargets.count(t))
                faults.push_back("rules on target hitstobj" + std::to_string(t) + ", which no clip of the level wires");
    for (const auto& [f, where] : flags)
        if (!isFlag(f)) faults.push_back(where + ": flag " + f + " is not declared in the level's flags");
    return faults;
}

void registerRoomLevelParts(Stage& stage, const std::string& className, const RoomConfig& config,
                            const std::vector<PropClass>& props) {
    // The check comes before any clip class is registered here, and the exception text joins all
    // faults under the level's class name.
    if (auto faults = roomLevelFaults(config, props); !faults.empty()) {
        std::string text = className + ":";
        for (const auto& f : faults) text += " " + f + ";";
        throw std::logic_error(text);
    }
    for (const PropClass& pc : props) {
        stage.registerClass(pc.className, pc.make);
        auto probe = pc.make();
        // Names are expected per frame, because a scene clip may wire different children on
        // different frames.
        if (const auto* scene = dynamic_cast<const SceneClip*>(probe.get()))
            for (const auto& [frame, names] : scene->wiring().onFrame) stage.expectOnFrame(pc.className, frame, names);
    }

    // The level-wide objects anywhere; what a scene's row or a rule in a scene names, in that scene.
    std::set<std::string> names{"back_btn", "storagedevice", "next_inv", "prev_inv", "nhit",
                                "phit",     "panel_stop_mc", "stop_mc",  "levelCompleted"};
    // Keyed by scene label. Sets are used because several rows can name the same clip or label,
    // and each should be expected once.
    std::map<std::string, std::set<std::string>> inScene;
    std::set<std::string> labels{"bg1"};
    for (int n = 1; n <= config.hotspots; ++n) inScene["bg1"].insert("hit" + std::to_string(n));
    // Empty entries in bg1array name no scene, so they add no label.
    for (const auto& l : config.bg1array)
        if (!l.empty()) labels.insert(l);
    for (const auto& s : config.mainPickUps) inScene["bg1"].insert(s);
    for (const SceneRow& row : config.scenes) {
        labels.insert(row.label);
        labels.insert(row.parent);
        for (const ZoomButton& z : row.zoomButtons) {
            inScene[row.label].insert(z.button);
            labels.insert(z.target);
        }
        for (const auto& s : row.pickUps) inScene[row.label].insert(s);
    }
    for (const ItemRule& r : config.rules) {
        if (!r.when.scene.empty()) labels.insert(r.when.scene);
        if (!r.when.clip.empty()) names.insert(r.when.clip);
        for (const PropFrame& p : r.props) {
            // A rule tied to a scene expects its props in that scene; without one, they may be
            // anywhere in the level. The rule's own condition clip is expected level-wide in both
            // cases.
            if (r.when.scene.empty()) names.insert(p.clip);
            else inScene[r.when.scene].insert(p.clip);
        }
    }
    // The close button is expected as a dotted path inside its panel, not as a loose name.
    for (const PanelRow& p : config.panels) names.insert(p.panel + "." + p.close);
    for (const PropLook& l : config.looks)
        for (const auto& v : l.views) names.insert(v);
    for (const PropClass& pc : props) {
        auto probe = pc.make();
        if (const auto* scene = dynamic_cast<const SceneClip*>(probe.get()))
            for (const auto& l : scene->wiring().scenes) labels.insert(l);
    }
    // Handed over only after all tables and clips have added their names and labels.
    stage.expect(className, {names.begin(), names.end()}, {labels.begin(), labels.end()});
    for (const auto& [label, list] : inScene) stage.expectOnLabel(className, label, {list.begin(), list.end()});

    std::vector<std::string> items;
    for (int n = 1; n <= config.items; ++n) items.push_back("stobj" + std::to_string(n));
    // Without an explicit itemsClass, the items' layout class is the level's class name plus
    // "_items"; it must hold stobj1 up to the item count.
    stage.expect(config.itemsClass.empty() ? className + "_items" : config.itemsClass, items);
}

}  // namespace lk
