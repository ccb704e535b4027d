/*
 * Implements the node of the display tree: a clip owns its children, steps through frames, runs
 * frame scripts, handles pointer events and measures itself. Joining a parent starts a clip once,
 * and from then on goTo() is the path for frame changes: it sets the frame, swaps the children
 * whose frame span begins or ends, then runs the script. Scripts and handlers may move or remove
 * the very clip that is running, so the code checks its frame or its shared token again after such
 * calls. Removed clips are marked dead at once but handed to the stage for later destruction.
 */
#include "runtime/clip.h"

#include <algorithm>
#include <deque>

#include "runtime/stage.h"

namespace lk {

// The token is shared, so a holder can still ask whether the clip is alive after the clip itself
// is gone.
Clip::Clip() : token_(std::make_shared<ClipToken>()) { token_->clip = this; }

Clip::~Clip() {
    token_->alive = false;
    token_->clip = nullptr;
    // Children go first so that none of them outlives its parent pointer.
    children_.clear();
}

// The text is copied out of the shared definition, so changing it affects this instance alone. A
// frame count below 1 is raised to 1, which keeps the clamp in goTo() valid.
void Clip::initFromDef(Stage* stage, std::string className, std::shared_ptr<const ClipDef> def) {
    stage_ = stage;
    className_ = std::move(className);
    def_ = std::move(def);
    if (def_) {
        totalFrames_ = std::max(1, def_->frames);
        mouseEnabled_ = def_->mouseEnabled;
        mouseChildren_ = def_->mouseChildren;
        if (def_->textField) text_ = TextField{def_->textField->box, def_->textField->style, def_->textField->text};
    }
}

// Having a stage pointer is not enough: the topmost ancestor must be the stage's root, so a clip
// in a detached subtree answers false.
bool Clip::onStage() const {
    if (!stage_ || !token_->alive) return false;
    const Clip* c = this;
    while (c->parent_) c = c->parent_;
    return c == &stage_->root();
}

bool Clip::shown() const {
    for (const Clip* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return onStage();
}

// ---- tree ----

Clip* Clip::insertChild(std::unique_ptr<Clip> child, long depth) {
    Clip* raw = child.get();
    raw->parent_ = this;
    if (!raw->stage_) raw->stage_ = stage_;
    // depths_ runs parallel to children_ and stays sorted. A child of equal depth goes after those
    // already there, hence above them.
    auto pos = std::upper_bound(depths_.begin(), depths_.end(), depth);
    auto index = pos - depths_.begin();
    depths_.insert(pos, depth);
    children_.insert(children_.begin() + index, std::move(child));
    markDirty();
    // Starts only after the child is linked in, because its entry code may look up its parents. A
    // clip started earlier is not started again when it is inserted anew.
    if (!raw->started_) raw->started();
    return raw;
}

Clip* Clip::addChild(std::unique_ptr<Clip> child) {
    if (!child) return nullptr;
    return insertChild(std::move(child), nextDynamicDepth_++);
}

void Clip::removeChild(Clip* child) {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() != child) continue;
        std::unique_ptr<Clip> owned = std::move(children_[i]);
        children_.erase(children_.begin() + static_cast<long>(i));
        depths_.erase(depths_.begin() + static_cast<long>(i));
        // Without this the span table would keep a pointer to a dead clip. If the current span
        // still covers the next frame entered, syncSpanChildren() creates a new instance there.
        for (auto it = spanChildren_.begin(); it != spanChildren_.end(); ++it) {
            if (it->second == child) {
                spanChildren_.erase(it);
                break;
            }
        }
        owned->retire();
        owned->parent_ = nullptr;
        markDirty();
        // The clip may be running code right now (a handler that changed the scene): it is
        // destroyed once the current step is over.
        if (stage_)
            stage_->bury(std::move(owned));
        return;
    }
}

// Marks the whole subtree dead while its memory is still valid, so onStage() turns false for every
// clip in it. Nothing here revives a token.
void Clip::retire() {
    token_->alive = false;
    if (stage_) {
        if (stage_->following() == this) stage_->stopFollow(this);
    }
    for (auto& c : children_) c->retire();
}

// Searches from the top down, so of two children with the same name the upper one is found.
Clip* Clip::child(std::string_view n) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if ((*it)->name_ == n) return it->get();
    return nullptr;
}

// Goes level by level, so a match nearer to this clip wins over a deeper one. The clip itself is
// not tested.
Clip* Clip::descendant(std::string_view n) const {
    std::deque<const Clip*> queue{this};
    while (!queue.empty()) {
        const Clip* c = queue.front();
        queue.pop_front();
        for (auto it = c->children_.rbegin(); it != c->children_.rend(); ++it) {
            if ((*it)->name_ == n) return it->get();
            queue.push_back(it->get());
        }
    }
    return nullptr;
}

// ---- properties ----

void Clip::markDirty() {
    if (stage_) stage_->markDirty();
}

// Setters of plain numbers and flags ask for a redraw only on a real change; those for glow,
// window and text do so on each call.
void Clip::setX(double v) {
    if (x_ != v) {
        x_ = v;
        markDirty();
    }
}
void Clip::setY(double v) {
    if (y_ != v) {
        y_ = v;
        markDirty();
    }
}
void Clip::setScaleX(double v) {
    if (scaleX_ != v) {
        scaleX_ = v;
        markDirty();
    }
}
void Clip::setScaleY(double v) {
    if (scaleY_ != v) {
        scaleY_ = v;
        markDirty();
    }
}
void Clip::setAlpha(double v) {
    if (alpha_ != v) {
        alpha_ = v;
        markDirty();
    }
}
void Clip::setVisible(bool v) {
    if (visible_ != v) {
        visible_ = v;
        markDirty();
    }
}
void Clip::setGlow(std::optional<Glow> g) {
    glow_ = std::move(g);
    markDirty();
}

void Clip::setWindow(std::optional<Rect> w) {
    window_ = w;
    markDirty();
}

void Clip::setText(std::string t) {
    // A clip without a text field gets one of 300 by 40 centred on its origin.
    if (!text_) text_ = TextField{Rect{-150, -20, 300, 40}, TextStyle{}, {}};
    text_->text = std::move(t);
    markDirty();
}

void Clip::setTextField(TextField tf) {
    text_ = std::move(tf);
    markDirty();
}

// ---- frames ----

std::string Clip::currentLabel() const {
    if (!def_) return {};
    std::string best;
    int bestFrame = 0;
    for (const auto& [label, f] : def_->labels) {
        // The nearest label at or before the current frame wins: with labels on frames 1 and 10,
        // frame 12 reports the one on 10. Before the first label the result is empty.
        if (f <= frame_ && f > bestFrame) {
            best = label;
            bestFrame = f;
        }
    }
    return best;
}

// Frames count from 1, so 0 can stand for an unknown label; the label forms of gotoAndStop() and
// gotoAndPlay() then do nothing.
int Clip::frameOfLabel(std::string_view label) const {
    if (!def_) return 0;
    auto it = def_->labels.find(std::string(label));
    return it == def_->labels.end() ? 0 : it->second;
}

void Clip::setFrameScript(std::string_view label, std::function<void()> fn) {
    labelScripts_[std::string(label)] = std::move(fn);
}

void Clip::started() {
    // Set before any child or hook runs, so a goto made by one of them is carried out at once
    // rather than just remembered.
    started_ = true;
    const int first = frame_ > 0 ? frame_ : 1;  // a goto before joining the tree picks the start
    frame_ = first;
    if (def_ && def_->playing && totalFrames_ > 1) playing_ = true;
    // Children exist before onAttached() and the first script, which can therefore look them up by
    // name.
    syncSpanChildren();
    onAttached();
    // If the hook moved the clip, goTo() has already run the script of the new frame.
    if (frame_ == first) runScript(first);
}

void Clip::runScript(int frame) {
    // Works on a copy, since a script may replace its own entry while it runs. A script set by
    // frame number takes precedence over one set by label.
    std::function<void()> script;
    if (auto it = scripts_.find(frame); it != scripts_.end()) {
        script = it->second;
    } else {
        for (const auto& [label, fn] : labelScripts_)
            if (frameOfLabel(label) == frame) script = fn;
    }
    if (script) script();
}

void Clip::goTo(int frame) {
    frame = std::clamp(frame, 1, totalFrames_);
    if (!started_) {
        // Not in the tree yet: remember where to start.
        frame_ = frame;
        return;
    }
    // Going to the current frame does not run its script again or rebuild its children.
    if (frame == frame_) return;
    frame_ = frame;
    markDirty();
    syncSpanChildren();
    if (frame_ != frame) return;  // a new child's entry moved us on; that entry ran already
    runScript(frame);
}

// spanChildren_ maps an index in the definition's child list to the live clip, and the same index
// serves as its depth. A child whose span covers both the old and the new frame is kept, with its
// state.
void Clip::syncSpanChildren() {
    if (!def_ || !stage_) return;
    const int frame = frame_;
    // Leaving children first, then the new ones in depth order.
    for (std::size_t i = 0; i < def_->children.size(); ++i) {
        auto it = spanChildren_.find(i);
        if (it != spanChildren_.end() && !def_->children[i].frames.contains(frame)) {
            Clip* gone = it->second;
            spanChildren_.erase(it);
            removeChild(gone);
        }
    }
    for (std::size_t i = 0; i < def_->children.size(); ++i) {
        const ChildDef& cd = def_->children[i];
        if (!cd.frames.contains(frame) || spanChildren_.count(i)) continue;
        auto made = stage_->createFromChildDef(cd);
        Clip* raw = made.get();
        // Recorded before insertion, because the child's start may send this clip to another frame
        // and so enter this method again; the nested call must see the child as present.
        spanChildren_[i] = raw;
        insertChild(std::move(made), static_cast<long>(i));
        // After such a move the nested call has already set up the children of the new frame, so
        // continuing would add those of the old one.
        if (frame_ != frame || !token_->alive) return;
    }
}

void Clip::gotoAndStop(int frame) {
    // Set before goTo(), so that a play() in the target frame's script still has effect;
    // gotoAndPlay() keeps the same order for stop().
    playing_ = false;
    goTo(frame);
}

void Clip::gotoAndStop(std::string_view label) {
    if (int f = frameOfLabel(label)) gotoAndStop(f);
}

void Clip::gotoAndPlay(int frame) {
    playing_ = totalFrames_ > 1;
    goTo(frame);
}

void Clip::gotoAndPlay(std::string_view label) {
    if (int f = frameOfLabel(label)) gotoAndPlay(f);
}

void Clip::play() { playing_ = totalFrames_ > 1; }
void Clip::stop() { playing_ = false; }

void Clip::nextFrame() { gotoAndStop(std::min(frame_ + 1, totalFrames_)); }
void Clip::prevFrame() { gotoAndStop(std::max(frame_ - 1, 1)); }

// Past the last frame a playing clip wraps to frame 1.
void Clip::tick() {
    if (!playing_) return;
    goTo(frame_ >= totalFrames_ ? 1 : frame_ + 1);
}

// ---- input ----

void Clip::on(PointerType type, PointerHandler fn, std::string key) { handlers_[type][std::move(key)] = std::move(fn); }

void Clip::off(PointerType type, std::string_view key) {
    auto it = handlers_.find(type);
    if (it == handlers_.end()) return;
    auto h = it->second.find(key);
    if (h != it->second.end()) it->second.erase(h);
}

void Clip::offAll(PointerType type) { handlers_.erase(type); }

bool Clip::hasHandler(PointerType type) const {
    auto it = handlers_.find(type);
    return it != handlers_.end() && !it->second.empty();
}

void Clip::dispatch(const PointerEvent& ev) {
    auto it = handlers_.find(ev.type);
    if (it == handlers_.end()) return;
    // The keys as the dispatch starts: a handler installed by another runs from the next event
    // on, one removed (or replaced) by another is not called in this one.
    std::vector<std::string> keys;
    for (const auto& [key, fn] : it->second) keys.push_back(key);
    // A handler may get this clip destroyed; the local share of the token stays readable, while
    // members would not.
    auto token = token_;
    for (const auto& key : keys) {
        if (!token->alive) return;
        // Looked up anew for each key, since a handler that calls offAll() erases the entry `it`
        // points to.
        auto type = handlers_.find(ev.type);
        if (type == handlers_.end()) return;
        auto h = type->second.find(key);
        if (h == type->second.end()) continue;
        PointerHandler fn = h->second;  // a copy: the handler may remove itself while it runs
        PointerEvent e = ev;
        e.currentTarget = this;
        fn(e);
    }
}

// ---- geometry ----

Transform Clip::worldTransform() const {
    if (!parent_) return Transform{}.then(x_, y_, scaleX_, scaleY_);
    return parent_->worldTransform().then(x_, y_, scaleX_, scaleY_);
}

static Rect artBox(const ArtDef& a) {
    if (a.kind == ArtKind::Line || a.kind == ArtKind::Polygon) {
        if (a.points.empty()) return {};
        double l = a.points[0].x, t = a.points[0].y, r = l, b = t;
        for (const Point& p : a.points) {
            l = std::min(l, p.x);
            t = std::min(t, p.y);
            r = std::max(r, p.x);
            b = std::max(b, p.y);
        }
        // The padding gives a straight line an area to hit: from (0,0) to (100,0) with stroke 4
        // the box is (-2,-2), 104 by 4. Thin strokes still get 1 on each side.
        double pad = a.kind == ArtKind::Line ? std::max(1.0, a.strokeWidth / 2) : 0;
        return {l - pad, t - pad, r - l + 2 * pad, b - t + 2 * pad};
    }
    return a.box;
}

std::vector<const ArtDef*> Clip::currentArt() const {
    std::vector<const ArtDef*> out;
    if (!def_) return out;
    for (const ArtDef& a : def_->art)
        if (a.frames.contains(frame_)) out.push_back(&a);
    return out;
}

// In the clip's own coordinates, so its position and scale are not applied. Art not marked as hit
// and invisible children do not count.
Rect Clip::localBounds() const {
    Rect r;
    for (const ArtDef* a : currentArt())
        if (a->hit) r = r.united(artBox(*a));
    if (text_) r = r.united(text_->box);
    for (const auto& s : graphics_.segments()) {
        double pad = std::max(1.0, s.width / 2);
        Rect seg{std::min(s.a.x, s.b.x) - pad, std::min(s.a.y, s.b.y) - pad, std::abs(s.a.x - s.b.x) + 2 * pad,
                 std::abs(s.a.y - s.b.y) + 2 * pad};
        r = r.united(seg);
    }
    for (const auto& c : children_) {
        if (!c->visible_) continue;
        Rect cb = c->localBounds();
        if (cb.empty()) continue;
        r = r.united(Transform{c->x_, c->y_, c->scaleX_, c->scaleY_}.apply(cb));
    }
    return r;
}

Rect Clip::stageBounds() const {
    Rect local = localBounds();
    // With nothing to measure, the result is a zero-sized box at the clip's origin on the stage.
    if (local.empty()) {
        Point p = localToGlobal({0, 0});
        return {p.x, p.y, 0, 0};
    }
    return worldTransform().apply(local);
}

// Tests bounding boxes, not outlines, so a point in the empty corner of a polygon's box counts as
// a hit. Children and drawn segments are not looked at.
bool Clip::hitsOwnArt(Point stagePoint) const {
    Point p = globalToLocal(stagePoint);
    for (const ArtDef* a : currentArt()) {
        if (!a->hit) continue;
        if (artBox(*a).contains(p)) return true;
    }
    return text_ && text_->box.contains(p);
}

// ---- timers ----

TimerId Clip::after(Ms delay, std::function<void()> fn) {
    // The guard holds a weak reference because the clip may be gone when the timer is due. The
    // clip needs its stage before a timer can be set.
    auto w = weak();
    return stage_->scheduler().after(delay, std::move(fn), [w] {
        Clip* c = w.get();
        return c && c->onStage();
    });
}

TimerId Clip::every(Ms interval, std::function<void()> fn) {
    auto w = weak();
    return stage_->scheduler().every(interval, std::move(fn), [w] {
        Clip* c = w.get();
        return c && c->onStage();
    });
}

std::optional<Value> Clip::field(std::string_view n) const { return fields_.get(n); }

}  // namespace lk
