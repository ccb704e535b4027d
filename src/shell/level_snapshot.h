// The state of a level in play as it is kept across runs (flags, inventory, scene and back route,
// clock, the pictures of level-wide clips that no flag decides), its versioned text form, and
// the face a level shows the shell so that it can be kept and taken up again.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/clip.h"
#include "runtime/scheduler.h"

namespace lk {

struct LevelSnapshot {
    // Raised whenever the meaning of a field changes; a text of another version is not applied.
    static constexpr int kVersion = 1;

    int level = 0;
    std::string scene{};
    std::vector<std::string> back{};  // the back route, bottom first; its top is the scene's parent
    long long clock = 0;              // seconds on the level's clock
    Ms clockPhase = 1000;             // ms from the moment kept to the clock's next tick
    std::vector<std::string> flags{};  // the flags that are set
    struct Inventory {
        std::vector<int> slots{};   // the item in slot 1, 2, ...: the taken slots, from slot 1 on
        int page = 0;
        int selected = 0;           // item selected for use, 0 none
        int last = 0;               // item pressed last, 0 none
        std::vector<int> hidden{};  // items holding a slot with their picture out of sight
        int panel = 0;              // item whose panel is open, 0 none
        // The page arrows' look: next and previous untouched since the start (1 or 0), then
        // their opacities in hundredths; empty: as the page and the slots make them.
        std::vector<int> arrows{};
        bool operator==(const Inventory&) const = default;
    } inventory{};
    // Frames of clips no flag decides by their path of instance names from the level: the
    // level-wide ones kept part by part (panels and their contents, item pictures:
    // "panel1.objj") and the props of the scene shown ("box"); parents sort before children.
    std::map<std::string, int> pictures{};
    // Of the level-wide clips kept part by part, the paths of those hidden...
    std::vector<std::string> outOfSight{};
    // ... and the highlight each of them wears, by its look's name ("glow", "glow1").
    std::map<std::string, std::string> highlights{};

    bool operator==(const LevelSnapshot&) const = default;
};

std::string writeSnapshot(const LevelSnapshot& s);
// The snapshot a text holds; none, with the reason, for a text that is not one of this version
// (damaged, cut short, another build's, a value of the wrong type or out of range).
std::optional<LevelSnapshot> readSnapshot(std::string_view text, std::string& why);

// Keeps `root` and everything under it part by part, keyed `prefix.name...`: the frame of each
// that has more than one, which of them are hidden, and their highlights.
void recordParts(const Clip& root, const std::string& prefix, LevelSnapshot& s);
// The clip at a path of instance names below `from`, each a direct child of the one before.
Clip* clipAtPath(const Clip& from, std::string_view path);
// Shows the kept frames again, then under each of `roots` (paths from the level, as recorded)
// hides what was hidden and shows the rest, and gives each clip its highlight again from
// `looks` (the level's highlights, found by name). A path, frame or look the level does not
// have is passed over: a picture only, which nothing of the level's logic reads.
void applyParts(Clip& level, const std::vector<std::string>& roots, const LevelSnapshot& s,
                const std::vector<Glow>& looks = {});

// What the shell needs of a level to keep it: implemented by the levels.
class ResumableLevel {
public:
    virtual ~ResumableLevel() = default;
    // The level's state now (the clock left to the shell), or none while there is nothing to
    // keep (before its first start).
    virtual std::optional<LevelSnapshot> snapshot() const = 0;
    // Before the level joins the stage: every flag, item, slot and scene the snapshot names is
    // checked against the level first; only when all are its own does the level take the state,
    // to start from it. False, with the reason, leaves the level as built.
    virtual bool resumeFrom(const LevelSnapshot& s, std::string& why) = 0;
};

}  // namespace lk
