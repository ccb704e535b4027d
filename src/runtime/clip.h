// A display clip: a node of the display tree with numbered frames, labels, children placed on
// frame spans, frame entry actions, input handlers and the look given by its ClipDef.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/clip_def.h"
#include "runtime/geometry.h"
#include "runtime/scheduler.h"
#include "runtime/value.h"

namespace lk {

class Stage;
class Clip;

enum class PointerType { Press, Release, Click, Move };

struct PointerEvent {
    PointerType type = PointerType::Press;
    Point stage;                    // stage coordinates
    Clip* target = nullptr;         // top-most clip under the pointer
    Clip* currentTarget = nullptr;  // the clip whose handler runs
};

using PointerHandler = std::function<void(const PointerEvent&)>;

// Glow highlight around a clip (outer unless `inner`).
struct Glow {
    std::string name;  // how the game calls this look ("glow", "glow1")
    Color color{255, 255, 255, 255};
    double alpha = 1, blurX = 5, blurY = 5, strength = 4;
    int quality = 4;
    bool inner = false;
};

struct TextField {
    Rect box;
    TextStyle style;
    std::string text;
};

// A vector drawing layer: line style, move-to, line-to, clear.
class Graphics {
public:
    struct Segment {
        Point a, b;
        double width;
        Color color;
    };
    void lineStyle(double width, std::uint32_t rgb) {
        width_ = width;
        color_ = Color::fromRgb(rgb);
    }
    void moveTo(Point p) { pen_ = p; }
    void lineTo(Point p) {
        segments_.push_back({pen_, p, width_, color_});
        pen_ = p;
    }
    void clear() {
        segments_.clear();
        width_ = 0;
    }
    const std::vector<Segment>& segments() const { return segments_; }
    Point pen() const { return pen_; }
    Color lineColor() const { return color_; }
    double lineWidth() const { return width_; }

private:
    std::vector<Segment> segments_;
    Point pen_;
    double width_ = 0;
    Color color_;
};

// Shared liveness flag: cleared when the clip leaves the tree for good.
struct ClipToken {
    Clip* clip = nullptr;
    bool alive = true;
};

// A checked reference to a clip: null once the clip has been removed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::shared_ptr<ClipToken> token, T* p) : token_(std::move(token)), p_(p) {}
    T* get() const {
        auto t = token_.lock();
        return (t && t->alive) ? p_ : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

private:
    std::weak_ptr<ClipToken> token_;
    T* p_ = nullptr;
};

class Clip {
public:
    Clip();
    virtual ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    // ---- identity and tree ----
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& className() const { return className_; }
    Clip* parent() const { return parent_; }
    Stage* stage() const { return stage_; }
    bool onStage() const;
    // Visible itself and every ancestor, and on the stage.
    bool shown() const;

    Clip* addChild(std::unique_ptr<Clip> child);
    // Takes a child out of the tree and destroys it (at the end of the current step).
    void removeChild(Clip* child);
    // A direct child by instance name (the top-most one when several share it).
    Clip* child(std::string_view name) const;
    template <class T>
    T* childAs(std::string_view n) const {
        return dynamic_cast<T*>(child(n));
    }
    // First descendant with this instance name, breadth first.
    Clip* descendant(std::string_view name) const;
    const std::vector<std::unique_ptr<Clip>>& children() const { return children_; }

    // ---- display properties ----
    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v);
    void setY(double v);
    void setPos(double px, double py) {
        setX(px);
        setY(py);
    }
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v) {
        setScaleX(v);
        setScaleY(v);
    }
    void setAlpha(double v);
    void setVisible(bool v);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    const std::optional<Glow>& glow() const { return glow_; }
    void setGlow(std::optional<Glow> g);

    // A window in the parent's coordinates: this clip and its children are drawn and hit only
    // inside it, so a list can scroll under a fixed frame.
    const std::optional<Rect>& window() const { return window_; }
    void setWindow(std::optional<Rect> w);

    // Text field: present when the layout gives one or setText is called.
    bool hasText() const { return text_.has_value(); }
    std::string text() const { return text_ ? text_->text : std::string(); }
    void setText(std::string t);
    const std::optional<TextField>& textField() const { return text_; }
    void setTextField(TextField tf);

    Graphics& graphics() {
        markDirty();
        return graphics_;
    }
    const Graphics& graphics() const { return graphics_; }

    // ---- frames ----
    int currentFrame() const { return frame_; }
    int totalFrames() const { return totalFrames_; }
    // The label of the current frame, or of the nearest labelled frame before it; "" if none.
    std::string currentLabel() const;
    int frameOfLabel(std::string_view label) const;  // 0 when unknown
    bool hasLabel(std::string_view label) const { return frameOfLabel(label) != 0; }
    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);
    void play();
    void stop();
    void nextFrame();
    void prevFrame();
    bool playing() const { return playing_; }
    // Timeline tick while playing: next frame, looping to 1 after the last.
    void tick();

    // ---- input ----
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    // Installing again under the same key replaces the handler, so a repeated entry installs once.
    // A handler removed (or replaced) while an event is dispatched is not called for that event;
    // one installed meanwhile runs from the next event on.
    //
    // What a handler may capture: a handler lives in the clip it is installed on and goes with it
    // (when the clip leaves the tree for good, none of its handlers runs again). So it may capture
    // `this` or a reference to that clip or to one of its ancestors (the level, the shell), which
    // outlive it. Anything else (a sibling, a clip of another scene, a panel it opens) is captured
    // as a WeakRef and checked when the handler runs, never as a raw pointer.
    void on(PointerType type, PointerHandler fn, std::string key = "");
    void off(PointerType type, std::string_view key = "");
    void offAll(PointerType type);
    bool hasHandler(PointerType type) const;
    // Runs this clip's handlers for the event (used by the stage's dispatch).
    void dispatch(const PointerEvent& ev);

    // ---- geometry ----
    Transform worldTransform() const;
    Point localToGlobal(Point p) const { return worldTransform().apply(p); }
    Point globalToLocal(Point p) const { return worldTransform().invert(p); }
    // Bounds of the art of the current frame, text and children, in this clip's coordinates.
    Rect localBounds() const;
    // The same bounds in stage coordinates.
    Rect stageBounds() const;
    bool hitTestObject(const Clip& other) const { return stageBounds().overlaps(other.stageBounds()); }
    // Whether this clip's own art (not its children) covers a stage point.
    bool hitsOwnArt(Point stagePoint) const;

    // ---- timers bound to this clip: dropped once it has left the stage ----
    TimerId after(Ms delay, std::function<void()> fn);
    TimerId every(Ms interval, std::function<void()> fn);

    // ---- look ----
    const ClipDef* def() const { return def_.get(); }
    // Art elements of the current frame.
    std::vector<const ArtDef*> currentArt() const;

    // ---- fields for automation and tests ----
    virtual std::optional<Value> field(std::string_view name) const;
    FieldTable& fields() { return fields_; }
    const FieldTable& fields() const { return fields_; }

    WeakRef<Clip> weak() { return WeakRef<Clip>(token_, this); }
    template <class T>
    WeakRef<T> weakAs(T* self) {
        return WeakRef<T>(token_, self);
    }
    std::shared_ptr<ClipToken> token() const { return token_; }

    // Set up by the factory before the clip is first added.
    void initFromDef(Stage* stage, std::string className, std::shared_ptr<const ClipDef> def);

protected:
    // Frame entry action of this clip's class.
    void setFrameScript(int frame, std::function<void()> fn) { scripts_[frame] = std::move(fn); }
    void setFrameScript(std::string_view label, std::function<void()> fn);
    // Called once, after the clip joined the tree and built its first frame, before its entry.
    virtual void onAttached() {}

private:
    friend class Stage;
    void goTo(int frame);
    void syncSpanChildren();
    void started();
    void runScript(int frame);
    void markDirty();
    void retire();  // leaves the tree for good: token dead, handlers dropped
    Clip* insertChild(std::unique_ptr<Clip> child, long depth);

    std::string name_;
    std::string className_;
    Clip* parent_ = nullptr;
    Stage* stage_ = nullptr;
    std::shared_ptr<ClipToken> token_;
    std::shared_ptr<const ClipDef> def_;

    std::vector<std::unique_ptr<Clip>> children_;
    std::vector<long> depths_;  // parallel to children_: layout index, or above all layout children
    std::map<std::size_t, Clip*> spanChildren_;  // layout child index -> live child
    long nextDynamicDepth_ = 1L << 30;

    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, alpha_ = 1;
    bool visible_ = true;
    std::optional<Glow> glow_;
    std::optional<Rect> window_;
    std::optional<TextField> text_;
    Graphics graphics_;

    int frame_ = 0;  // 0 until started
    int totalFrames_ = 1;
    bool playing_ = false;
    bool started_ = false;
    std::map<int, std::function<void()>> scripts_;
    std::map<std::string, std::function<void()>, std::less<>> labelScripts_;

    bool mouseEnabled_ = true;
    bool mouseChildren_ = true;
    bool buttonMode_ = false;
    std::map<PointerType, std::map<std::string, PointerHandler, std::less<>>> handlers_;

    FieldTable fields_;
};

}  // namespace lk
