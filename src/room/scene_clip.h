// Base of the props placed in the scenes and panels of a room level: each frame's entry is a short
// list of building blocks (rest with a use target, pick-up spots, skips on flags, timed sequences,
// brief reactions, clip buttons, the finale) declared in the class's constructor.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "room/room_config.h"
#include "runtime/clip.h"

namespace lk {

class RoomLevel;
class SceneClip;

// Which blockers a sequence shows at its first frame and hides on its last step.
struct Blockers {
    bool panel = true;      // panel_stop_mc
    bool stop = false;      // stop_mc
    bool hideBack = false;  // back_btn hidden at the first frame (never shown again by the sequence)
};

// A timed sequence: frames first..last, one step per delay.
struct Sequence {
    std::vector<Ms> delays{300};  // ms per step; the last one repeats for the remaining steps
    Blockers blockers{};
    bool hideAtEnd = true;  // false: the finale leaves its blockers shown
    // Non-empty: after the last frame one more step hides the blockers and shows this scene.
    std::string endScene{};
};

class FrameBuilder {
public:
    FrameBuilder(SceneClip& clip, int frame) : clip_(clip), frame_(frame) {}

    FrameBuilder& stop();
    // Wires a use target `hitstobjN` of this frame to the level's hitobject.
    FrameBuilder& target(std::string name);
    // Wires pick-up spots `thingN`, each hidden once its item was taken.
    FrameBuilder& pickUps(std::initializer_list<std::string> names);
    // Shows `frame` at once when the flag is set (or all of them are).
    FrameBuilder& showIf(std::string flag, int frame);
    FrameBuilder& showIfAll(std::vector<std::string> flags, int frame);
    // One-time follow-up: trigger set and `once` not yet: set `once`, show `start`; both set: show `done`.
    FrameBuilder& once(std::string trigger, std::string onceFlag, int start, int done);
    FrameBuilder& setFlag(std::string flag);
    FrameBuilder& showBlockers(Blockers b = {});
    FrameBuilder& hideBlockers(Blockers b = {});
    FrameBuilder& hideBack();
    // After `delay` ms (dropped once this clip has left the stage): show `frame`.
    FrameBuilder& next(Ms delay, int frame);
    // After `delay` ms: the level shows a scene.
    FrameBuilder& sceneAfter(Ms delay, std::string label, Blockers hide = {false, false, false});
    // The level shows a scene now.
    FrameBuilder& scene(std::string label);
    // The picture `objN` of item N shows a frame (panel contents show the item's state on it).
    FrameBuilder& itemPicture(int item, int frame);
    // A clip button of this frame (on click).
    FrameBuilder& click(std::string button, std::function<void(SceneClip&)> fn);
    FrameBuilder& clickNext(std::string button);
    FrameBuilder& clickTo(std::string button, int frame);
    FrameBuilder& clickScene(std::string button, std::string label);
    // On click: sets the flag and shows `frame` (a curtain drawn, bananas lifted).
    FrameBuilder& clickFlag(std::string button, std::string flag, int frame);
    // The first step of the finale's last sequence: the shell's options hidden for good.
    FrameBuilder& hideOptions();
    // The finale's last frame: the shell's options hidden, the completion 400 ms later.
    FrameBuilder& finale();
    // Anything else, in order with the rest.
    FrameBuilder& run(std::function<void(SceneClip&)> fn);

private:
    FrameBuilder& add(std::function<void(SceneClip&)> fn);
    SceneClip& clip_;
    int frame_;
};

// What a scene clip's blocks name, as its constructor declared them: the registration of its
// level holds these names to the clip's layout (each on the frame that wires it) and to the
// level's tables (pick-up spots of existing items, targets with a rule, declared flags).
struct PropWiring {
    std::map<int, std::vector<std::string>> onFrame{};  // frame -> instance names it wires
    std::vector<std::string> pickUps{};                  // `thingN`
    std::vector<std::string> targets{};                  // `hitstobjN`
    std::vector<std::string> flagsRead{};
    std::vector<std::string> flagsSet{};
    std::vector<std::string> scenes{};  // labels it shows
};

class SceneClip : public Clip {
public:
    SceneClip() = default;

    // The level this clip stands in (null outside one), found once as the clip joins the tree.
    RoomLevel* level() const;
    bool flag(std::string_view name) const;
    const PropWiring& wiring() const { return wiring_; }

protected:
    // Finds the level. A class that overrides this calls SceneClip::onAttached() first.
    void onAttached() override;

    // The building blocks of frame `f`, run in order on its entry; a block that moves the clip to
    // another frame (or takes it off the stage) ends the list.
    FrameBuilder frame(int f) { return FrameBuilder(*this, f); }
    // Frames first..last as one timed sequence (see Sequence).
    void sequence(int first, int last, Sequence s = {});

private:
    friend class FrameBuilder;
    void addBlock(int f, std::function<void(SceneClip&)> fn);
    void enter(int f);
    RoomLevel* findLevel() const;
    std::map<int, std::vector<std::function<void(SceneClip&)>>> blocks_;
    PropWiring wiring_;
    WeakRef<RoomLevel> level_;
};

}  // namespace lk
