// Checks every room level takes from one play-through of its walkthrough script: each flag of its
// tables is set and read, no other flag is named, and all views of a prop show the same frame in
// every scene for every state the play-through passed. A level's test derives from
// RoomLevelCheck, names its script and catalogue number, and asserts the two fault lists empty.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "room/room_level.h"
#include "room/scene_clip.h"
#include "shell/mainclass.h"
#include "support/scripted_game_test.h"

namespace lk::test {

// The close-ups ("zoomN" labels) of a room level's layout class that have no scene row in its
// tables: such a scene would take the main view as its parent, with no zoom-in buttons and no
// entry rules, and say nothing. `closeUps` counts the close-ups seen.
inline std::vector<std::string> closeUpsWithoutRow(const ClipLibrary& library, const std::string& className,
                                                   const RoomConfig& config, int* closeUps = nullptr) {
    std::vector<std::string> out;
    auto def = library.find(className);
    if (!def) return {className + " has no layout"};
    for (const auto& [label, frame] : def->labels) {
        if (label.rfind("zoom", 0) != 0) continue;
        if (closeUps) ++*closeUps;
        bool found = false;
        for (const SceneRow& row : config.scenes) found = found || row.label == label;
        if (!found) out.push_back(label);
    }
    return out;
}

// A picture of a prop drawn with frames of its own in another scene (the room's lamp of a
// close-up's socket): while `prop` stands at frame f as its scene is built, `decor` shows one of
// `frames[f]`. viewFaults holds each to its prop in every state; a frame of the prop left out of
// the map is a fault too, so a new state of the prop needs its picture said.
struct Depiction {
    std::string decor, prop;
    std::map<int, std::set<int>> frames;
};

class RoomLevelCheck : public ScriptedGameTest {
protected:
    using FlagState = std::map<std::string, bool>;

    // Plays the script (from the title on) and notes what the room level read and set, and each
    // distinct state of its declared flags, while it ran.
    void playThrough(const std::string& script) {
        playScript(script, [this] { note(); });
    }

    // Declared flags never set or never read, and flags named that the tables do not declare.
    std::vector<std::string> flagFaults() const {
        std::vector<std::string> out;
        if (!seen_) return {"the play-through never ran a room level"};
        for (const auto& f : declared_) {
            if (!set_.count(f) && !read_.count(f)) out.push_back(f + " is declared but never set nor read");
            else if (!set_.count(f)) out.push_back(f + " is read but never set");
            else if (!read_.count(f)) out.push_back(f + " is set but never read");
        }
        for (const auto& f : strays_) out.push_back(f + " is used but not declared in the level's flags");
        for (const auto& f : records_) {
            if (!set_.count(f)) out.push_back(f + " is recorded but never set");
            if (read_.count(f)) out.push_back(f + " is read: it belongs with the level's flags, not its records");
        }
        return out;
    }

    // Builds level `number` afresh and, for each flag state the play-through passed, shows every
    // scene and lets it come to rest: each prop (an instance name of the level standing in more
    // than one scene, or the views of one looks row) must show one frame in all of them.
    std::vector<std::string> viewFaults(int number) {
        std::vector<std::string> out;
        RoomLevel* level = enter(number);
        if (!level) return {"level " + std::to_string(number) + " is not a room level"};
        // The groups of views: one per name, joined by the looks table's rows.
        std::map<std::string, std::string> groupOf;
        for (const PropLook& look : level->config().looks)
            for (const auto& v : look.views) groupOf[v] = look.views.front();
        // The level-wide objects (on every frame) are one clip in every scene, not views.
        std::set<std::string> levelWide;
        if (const ClipDef* def = level->def())
            for (const ChildDef& c : def->children)
                if (c.frames.first <= 1 && c.frames.last >= def->frames) levelWide.insert(c.name);
        for (const FlagState& state : states_) {
            std::map<std::string, std::map<std::string, int>> frames;  // group -> scene -> frame
            std::map<std::string, std::set<std::string>> scenesOf;     // name -> scenes it stands in
            std::map<std::string, int> builtAt;  // name -> its frame as its scene was built, before it played
            std::map<std::string, std::string> builtIn;
            std::map<std::string, int> restsAt;  // name -> its frame at rest where first seen
            // The state once, then the scenes in order: what an entry sets (a one-time event) holds
            // for the scenes after it, as in play.
            for (const auto& [name, value] : state) level->setFlag(name, value);
            for (int f = 1; f <= level->totalFrames(); ++f) {
                level->gotoAndStop(f);
                const std::string scene = level->currentLabel();
                for (const auto& c : level->children())
                    if (!c->name().empty() && !builtAt.count(c->name())) {
                        builtAt[c->name()] = c->currentFrame();
                        builtIn[c->name()] = scene;
                    }
                WeakRef<Clip> alive = level->weak();
                settle();
                if (!alive.get() || game().shell().bgClip() != level) {
                    // The scene ended the level (the exit): go on in a fresh one.
                    level = enter(number);
                    if (!level) return out;
                    for (const auto& [name, value] : state) level->setFlag(name, value);
                    continue;
                }
                if (level->currentFrame() != f) continue;  // the scene moved on by itself
                for (const auto& c : level->children()) {
                    if (c->name().empty()) continue;
                    const std::string group = groupOf.count(c->name()) ? groupOf[c->name()] : c->name();
                    frames[group][scene + ":" + c->name()] = c->currentFrame();
                    restsAt.emplace(c->name(), c->currentFrame());
                    scenesOf[group].insert(scene);
                    if (!c->className().empty() && !levelWide.count(c->name())) {
                        standsAs_[c->className()][group].insert(scene);
                        scenesOfClass_[c->className()].insert(scene);
                    }
                }
                // Below those, the named scene clips of a prop (a part with a state of its own, a
                // view standing on another prop): one name, one state, wherever it stands.
                for (const auto& c : level->children())
                    if (!c->name().empty() && !levelWide.count(c->name()))
                        forEachPart(*c, c->name(), [&](const Clip& part, const std::string& path) {
                            const std::string group = groupOf.count(part.name()) ? groupOf[part.name()] : part.name();
                            frames[group][scene + ":" + path] = part.currentFrame();
                            scenesOf[group].insert(scene);
                        });
            }
            for (const auto& [group, seen] : frames) {
                if (scenesOf[group].size() < 2) continue;
                std::set<int> distinct;
                for (const auto& [where, frame] : seen) distinct.insert(frame);
                if (distinct.size() < 2) continue;
                std::string text = "prop " + group + " disagrees with flags {" + describe(state) + "}:";
                for (const auto& [where, frame] : seen) text += " " + where + "=" + std::to_string(frame);
                out.push_back(text);
            }
            // A picture of a prop with frames of its own (a lamp of the room standing for a
            // close-up's socket) shows what the prop shows as the player meets it: the scenes
            // are built in order, the main view first, before any close-up's entry moved on.
            for (const Depiction& d : depictions) {
                if (!restsAt.count(d.decor) || !builtAt.count(d.prop)) continue;
                const int propFrame = builtAt[d.prop];
                const int decorFrame = restsAt[d.decor];
                auto want = d.frames.find(propFrame);
                if (want != d.frames.end() && want->second.count(decorFrame)) continue;
                out.push_back("picture " + d.decor + " shows frame " + std::to_string(decorFrame) + " while " + d.prop +
                              " stands at frame " + std::to_string(propFrame) + " in " + builtIn[d.prop] +
                              " with flags {" + describe(state) + "}");
            }
        }
        // One prop, one name: a class standing in several scenes under names no looks row joins
        // is a view renamed (and so left out of the checks above), unless the level says those
        // are distinct props.
        for (const auto& [cls, groups] : standsAs_) {
            if (groups.size() < 2 || scenesOfClass_[cls].size() < 2 || distinctProps.count(cls)) continue;
            std::string text = "class " + cls + " stands under names no looks row joins:";
            for (const auto& [group, scenes] : groups) {
                text += " " + group + " in";
                for (const auto& sc : scenes) text += " " + sc;
                text += ";";
            }
            out.push_back(text + " one prop has one name (or a row of views), distinct props go in distinctProps");
        }
        return out;
    }

    // The close-ups of level `number`'s layout that have no scene row in its tables: such a scene
    // would fall back to the main view as its parent, with no zoom-in buttons and no entry rules,
    // and say nothing.
    std::vector<std::string> closeUpsWithoutRow(int number) {
        RoomLevel* level = enter(number);
        if (!level) return {"level " + std::to_string(number) + " is not a room level"};
        return test::closeUpsWithoutRow(game_->library(), level->className(), level->config());
    }

    // The props with a state (scene clips of more than one frame) that stand in a close-up a
    // main-view hotspot leads to but have no view in the main view, by name or looks row: a thing
    // the room draws into its background picture, which can never follow the prop's state.
    // `roomless` names the props that the room cannot show (a doorway seen from beyond the door).
    std::vector<std::string> propsTheRoomDoesNotShow(int number, const std::set<std::string>& roomless = {}) {
        RoomLevel* level = enter(number);
        if (!level) return {"level " + std::to_string(number) + " is not a room level"};
        std::map<std::string, std::string> groupOf;
        for (const PropLook& look : level->config().looks)
            for (const auto& v : look.views) groupOf[v] = look.views.front();
        auto groupFor = [&](const std::string& name) { return groupOf.count(name) ? groupOf[name] : name; };
        std::set<std::string> inRoom;
        for (const auto& c : level->children()) {
            if (c->name().empty()) continue;
            inRoom.insert(groupFor(c->name()));
            forEachPart(*c, c->name(), [&](const Clip& part, const std::string&) { inRoom.insert(groupFor(part.name())); });
        }
        std::vector<std::string> out;
        const auto& scenes = level->config().bg1array;
        const std::set<std::string> closeUps(scenes.begin() + 1, scenes.end());
        for (const std::string& label : closeUps) {
            level->gotoAndStop(level->frameOfLabel(label));
            game_->wait(20);
            for (const auto& c : level->children()) {
                if (c->name().empty() || !dynamic_cast<const SceneClip*>(c.get()) || c->totalFrames() < 2) continue;
                if (roomless.count(c->name()) || inRoom.count(groupFor(c->name()))) continue;
                out.push_back(label + ":" + c->name() + " has no view in the main view");
            }
        }
        return out;
    }

    const std::vector<FlagState>& states() const { return states_; }

    // The level's pictures of props with frames of their own, held to their props by viewFaults.
    std::vector<Depiction> depictions;

    // Layout classes of the level that stand for distinct props of the same kind in several
    // scenes (two identical drawers): viewFaults does not take them for one prop's views.
    std::set<std::string> distinctProps;

private:
    RoomLevel* running() const { return dynamic_cast<RoomLevel*>(game_->shell().bgClip()); }

    void note() {
        RoomLevel* level = running();
        if (!level) return;
        if (!seen_) {
            seen_ = true;
            declared_.insert(level->config().flags.begin(), level->config().flags.end());
            records_.insert(level->config().records.begin(), level->config().records.end());
            for (int n = 1; n <= level->config().items; ++n) declared_.insert("th" + std::to_string(n));
        }
        read_.insert(level->flagsRead().begin(), level->flagsRead().end());
        set_.insert(level->flagsSet().begin(), level->flagsSet().end());
        strays_.insert(level->strayFlags().begin(), level->strayFlags().end());
        FlagState state;
        for (const auto& f : declared_) state[f] = level->peekFlag(f);
        if (states_.empty() || states_.back() != state) states_.push_back(state);
    }

    RoomLevel* enter(int number) {
        Mainclass& shell = game_->shell();
        shell.selectCnt = std::max(shell.selectCnt, static_cast<double>(number));
        shell.showScreen("levelpage");
        shell.levelSelected(number);
        game_->wait(20);
        return running();
    }

    // Calls `fn` for each named scene clip below `parent` (whose path is `at`).
    template <typename Fn>
    static void forEachPart(const Clip& parent, const std::string& at, Fn&& fn) {
        for (const auto& c : parent.children()) {
            const bool part = !c->name().empty() && dynamic_cast<const SceneClip*>(c.get());
            const std::string path = part ? at + "." + c->name() : at;
            if (part) fn(*c, path);
            forEachPart(*c, path, fn);
        }
    }

    static bool playing(const Clip& c) {
        if (c.playing()) return true;
        for (const auto& ch : c.children())
            if (playing(*ch)) return true;
        return false;
    }
    // Lets what a scene set going (a played prop, a sequence, a tween) come to rest, for up to 5 s.
    void settle() {
        game_->wait(100);
        for (int i = 0; i < 50 && (game_->stage().animating() || playing(game_->stage().root())); ++i)
            game_->wait(100);
        game_->wait(1000);  // the steps of a sequence are timers
    }

    static std::string describe(const FlagState& state) {
        std::string out;
        for (const auto& [f, v] : state)
            if (v) out += (out.empty() ? "" : " ") + f;
        return out;
    }

    bool seen_ = false;
    std::set<std::string> declared_, records_, read_, set_, strays_;
    std::vector<FlagState> states_;
    std::map<std::string, std::map<std::string, std::set<std::string>>> standsAs_;  // class -> group -> scenes
    std::map<std::string, std::set<std::string>> scenesOfClass_;
};

}  // namespace lk::test
