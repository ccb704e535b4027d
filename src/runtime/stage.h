// The stage: the root of the display tree, the game clock with its scheduler, tweens and
// timeline ticks, pointer input with hit testing and bubbling, and the clip factory.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/clip_def.h"
#include "runtime/renderer.h"
#include "runtime/scheduler.h"
#include "runtime/tween.h"

namespace lk {

struct Services;

class Stage {
public:
    using Constructor = std::function<std::unique_ptr<Clip>()>;
    static constexpr int kTimelineRate = 30;  // frames per second

    explicit Stage(const ClipLibrary* library = nullptr, Services* services = nullptr);
    ~Stage();

    Services* services() const { return services_; }
    const ClipLibrary* library() const { return library_; }
    Scheduler& scheduler() { return scheduler_; }
    Tweens& tweens() { return tweens_; }
    Ms now() const { return scheduler_.now(); }

    // The top container; the game's root clip is its child.
    Clip& root() { return *root_; }

    // ---- factory ----
    // One behaviour per class name: registering a name again is an error (std::logic_error), so
    // two levels or a fixture and a level can never take each other's place unseen.
    void registerClass(const std::string& className, Constructor ctor);
    // Puts a behaviour in place of the one registered under the name, or adds it (test fixtures).
    void replaceClass(const std::string& className, Constructor ctor) { ctors_[className] = std::move(ctor); }
    bool hasBehaviour(const std::string& className) const { return ctors_.count(className) != 0; }
    const std::map<std::string, Constructor>& behaviours() const { return ctors_; }
    // Builds a clip of the class: its registered behaviour (or a plain clip) with its layout.
    // It starts (builds frame 1, runs its entry) when first added to a parent. A class with
    // neither a behaviour nor a layout is an error (std::runtime_error naming it).
    std::unique_ptr<Clip> create(const std::string& className);
    std::unique_ptr<Clip> createFromChildDef(const ChildDef& def);
    // What the code looks up in the layout of a class: instance names of descendants (a dotted
    // chain for nested ones) and frame labels. The asset check test holds the layouts to it.
    struct Expectation {
        std::string className;
        std::vector<std::string> names;
        std::vector<std::string> labels;
        int frame = 0;        // > 0: the names stand on this frame of the class (a child on a span over it)
        std::string label{};  // not empty: the names stand on the frame of this label
    };
    void expect(const std::string& className, std::vector<std::string> names, std::vector<std::string> labels = {}) {
        expectations_.push_back({className, std::move(names), std::move(labels), 0, {}});
    }
    void expectOnFrame(const std::string& className, int frame, std::vector<std::string> names) {
        expectations_.push_back({className, std::move(names), {}, frame, {}});
    }
    void expectOnLabel(const std::string& className, const std::string& label, std::vector<std::string> names) {
        expectations_.push_back({className, std::move(names), {label}, 0, label});
    }
    const std::vector<Expectation>& expectations() const { return expectations_; }
    // Sets up a clip made elsewhere (the game's root) with the layout of `className`.
    void adopt(Clip& clip, const std::string& className);

    // ---- time ----
    // Moves the clock to `target`, running every step, tween end and timeline tick due on the way.
    void advanceTo(Ms target);
    void advanceBy(Ms ms) { advanceTo(now() + ms); }
    // Runs what is due now (0 ms delays scheduled by the last step).
    void settle() { advanceTo(now()); }
    // When something should happen next: a timer, a tween end, or the next tick if anything
    // animates. Empty when the stage is static.
    std::optional<Ms> nextWake() const;
    bool animating() const;
    // Timeline ticks so far.
    std::uint64_t ticks() const { return ticks_; }

    // Stage-wide per-frame listeners (run on every timeline tick).
    void onEnterFrame(const std::string& key, std::function<void()> fn);
    void offEnterFrame(const std::string& key);

    // ---- input ----
    void pointerDown(Point p);
    void pointerUp(Point p);
    void pointerMove(Point p);
    // Stage-wide listeners: called for every event of the type, after the target's bubbling.
    void addStageListener(PointerType type, const std::string& key, PointerHandler fn);
    void removeStageListener(PointerType type, const std::string& key);
    bool hasStageListener(PointerType type, const std::string& key) const;
    Point pointer() const { return pointer_; }
    // Top-most clip that takes input under the point, or null.
    Clip* hitTest(Point p) const;
    bool handCursor() const { return handCursor_; }
    // A clip that follows the pointer, centred on it, until stopFollow.
    void startFollow(Clip* clip);
    void stopFollow(Clip* clip = nullptr);
    Clip* following() const { return follow_.get(); }

    // ---- drawing ----
    void render(Renderer& r) const;
    bool dirty() const { return dirty_; }
    void markDirty() { dirty_ = true; }
    void clearDirty() { dirty_ = false; }

    // Clips removed during a step are destroyed once the step is over.
    void bury(std::unique_ptr<Clip> clip) { graveyard_.push_back(std::move(clip)); }
    void collectGarbage() { graveyard_.clear(); }

private:
    void timelineTick();
    Ms tickTime(std::uint64_t n) const { return static_cast<Ms>((n * 1000) / kTimelineRate); }
    void dispatchBubbling(Clip* target, PointerType type, Point p);
    void runStageListeners(PointerType type, Point p, Clip* target);
    void updateFollow();
    void renderClip(Renderer& r, const Clip& c, const Transform& parent, double alpha, const Rect* limit) const;
    void buildPlaying(Clip& c, std::vector<WeakRef<Clip>>& out) const;
    bool anyPlaying(const Clip& c) const;

    const ClipLibrary* library_;
    Services* services_;
    Scheduler scheduler_;
    Tweens tweens_;
    std::unique_ptr<Clip> root_;
    std::map<std::string, Constructor> ctors_;
    std::vector<Expectation> expectations_;
    std::map<std::string, std::function<void()>> enterFrame_;
    std::map<PointerType, std::map<std::string, PointerHandler>> stageListeners_;
    std::vector<std::unique_ptr<Clip>> graveyard_;

    std::uint64_t ticks_ = 0;  // ticks done; tick n falls at tickTime(n)
    bool advancing_ = false;
    Point pointer_;
    WeakRef<Clip> pressTarget_;
    WeakRef<Clip> follow_;
    bool handCursor_ = false;
    bool dirty_ = true;
};

}  // namespace lk
