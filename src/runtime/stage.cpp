/*
 * Owns a tree of clips: builds them from layouts and registered constructors, moves game time,
 * turns pointer positions into events and draws the tree. advanceTo merges tween ends, scheduler
 * timers and timeline ticks, taking the earliest in each round. A pointer call moves the followed
 * clip, hit-tests, bubbles the event from the target up to the root and then runs the stage
 * listeners. Handlers may change the tree or the listeners while a pass runs, so passes work on
 * copied lists and check entries again where it matters.
 */
#include "runtime/stage.h"

#include <limits>
#include <stdexcept>

namespace lk {

Stage::Stage(const ClipLibrary* library, Services* services)
    : library_(library), services_(services), tweens_(scheduler_) {
    root_ = std::make_unique<Clip>();
    root_->initFromDef(this, "Stage", nullptr);
    root_->started_ = true;
    root_->frame_ = 1;
}

Stage::~Stage() {
    // Clips go here, in the body, while the scheduler, the tweens and the other members still
    // exist.
    graveyard_.clear();
    root_.reset();
}

// ---- factory ----

void Stage::registerClass(const std::string& className, Constructor ctor) {
    auto [it, fresh] = ctors_.emplace(className, std::move(ctor));
    if (!fresh) throw std::logic_error("class " + className + " is registered twice");
}

std::unique_ptr<Clip> Stage::create(const std::string& className) {
    std::unique_ptr<Clip> c;
    if (auto it = ctors_.find(className); it != ctors_.end()) c = it->second();
    auto def = library_ ? library_->find(className) : nullptr;
    // Either a constructor or a layout is enough, and an empty name gives a plain Clip.
    if (!c && !def && !className.empty())
        throw std::runtime_error("class " + className + " has neither a behaviour nor a layout");
    if (!c) c = std::make_unique<Clip>();
    c->initFromDef(this, className, std::move(def));
    return c;
}

std::unique_ptr<Clip> Stage::createFromChildDef(const ChildDef& cd) {
    std::unique_ptr<Clip> c;
    // With an inline layout an unregistered class name is no error, unlike in create(): the child
    // becomes a plain Clip.
    if (cd.inlineDef) {
        if (auto it = ctors_.find(cd.className); it != ctors_.end()) c = it->second();
        if (!c) c = std::make_unique<Clip>();
        c->initFromDef(this, cd.className, cd.inlineDef);
    } else {
        c = create(cd.className);
    }
    // Set after initFromDef, so the placement has the last word; the mouse flags and the text
    // change only where the definition gives them.
    c->setName(cd.name);
    c->x_ = cd.x;
    c->y_ = cd.y;
    c->scaleX_ = cd.scaleX;
    c->scaleY_ = cd.scaleY;
    c->alpha_ = cd.alpha;
    c->visible_ = cd.visible;
    if (cd.mouseEnabled) c->mouseEnabled_ = *cd.mouseEnabled;
    if (cd.mouseChildren) c->mouseChildren_ = *cd.mouseChildren;
    if (cd.text) c->setText(*cd.text);
    return c;
}

void Stage::adopt(Clip& clip, const std::string& className) {
    clip.initFromDef(this, className, library_ ? library_->find(className) : nullptr);
}

// ---- time ----

bool Stage::anyPlaying(const Clip& c) const {
    if (c.playing_) return true;
    for (const auto& ch : c.children_)
        if (anyPlaying(*ch)) return true;
    return false;
}

// A clip that moves where nobody can see it (hidden, or parked off the stage) needs no frames.
static bool seen(const Clip& c) {
    return c.shown() && c.stageBounds().overlaps(kStageRect);
}

static bool anyPlayingSeen(const Clip& c) {
    // A hidden clip hides its children, so the walk ends here. One that is merely off the stage
    // does not end it, as a child may still reach into view.
    if (!c.visible()) return false;
    if (c.playing() && seen(c)) return true;
    for (const auto& ch : c.children())
        if (anyPlayingSeen(*ch)) return true;
    return false;
}

bool Stage::animating() const {
    return !enterFrame_.empty() || tweens_.anyMoving(seen) || anyPlayingSeen(*root_);
}

// Empty when no timer, tween end or tick is ahead.
std::optional<Ms> Stage::nextWake() const {
    std::optional<Ms> wake = scheduler_.nextDue();
    if (auto end = tweens_.nextEnd(); end && (!wake || *end < *wake)) wake = end;
    // Frame scripts of a playing clip run even where nobody sees it, so ticks are due.
    if (animating() || anyPlaying(*root_)) {
        Ms tick = tickTime(ticks_ + 1);
        if (!wake || tick < *wake) wake = tick;
    }
    return wake;
}

void Stage::advanceTo(Ms target) {
    if (advancing_) return;  // a step asked for time to pass: it passes in the outer loop
    advancing_ = true;
    // A step that throws leaves through here too: the clock must not stay locked.
    struct Unlock {
        bool& flag;
        ~Unlock() { flag = false; }
    } unlock{advancing_};
    constexpr Ms kNever = std::numeric_limits<Ms>::max();
    for (;;) {
        Ms tweenEnd = tweens_.nextEnd().value_or(kNever);
        Ms timer = scheduler_.nextDue().value_or(kNever);
        Ms tick = tickTime(ticks_ + 1);
        // kNever stands in for a missing timer or tween end; there is a next tick in every round,
        // so t is a real time.
        Ms t = std::min({tweenEnd, timer, tick});
        if (t > target) break;
        // On a tie the tween end goes first, then the timer, then the tick; the others come up in
        // later rounds. This relies on update(t) retiring the tween that ends at t, or the loop
        // would not move on.
        if (tweenEnd == t) {
            scheduler_.setNow(t);
            tweens_.update(t);
        } else if (timer == t) {
            // One step at a time, because it may schedule or cancel something that changes what
            // comes next.
            scheduler_.runOne(t);
        } else {
            scheduler_.setNow(t);
            ++ticks_;
            if (enterFrame_.empty() && !anyPlaying(*root_)) {
                // Nothing moves: skip the empty ticks up to the next thing that happens.
                Ms until = std::min({target, tweenEnd, timer});
                // Ticks that fit into `until` milliseconds, rounded down: 2000 ms gives twice
                // kTimelineRate. Only the tick count jumps ahead; the clock stays at t.
                std::uint64_t last = static_cast<std::uint64_t>(until) * kTimelineRate / 1000;
                if (last > ticks_) ticks_ = last;
                tweens_.update(scheduler_.now());
            } else {
                // Tweens go first, so frame scripts and listeners run with them brought up to t.
                tweens_.update(t);
                timelineTick();
            }
        }
        collectGarbage();
    }
    // Nothing more is due by `target`; this brings the clock and the tweens still under way up to
    // it.
    scheduler_.setNow(target);
    tweens_.update(target);
    collectGarbage();
}

void Stage::buildPlaying(Clip& c, std::vector<WeakRef<Clip>>& out) const {
    if (c.playing_) out.push_back(c.weak());
    for (auto& ch : c.children_) buildPlaying(*ch, out);
}

void Stage::timelineTick() {
    std::vector<WeakRef<Clip>> playing;
    // The list is fixed before the first tick, so a clip that starts playing during the pass waits
    // for the next one. Each entry is checked again, as an earlier tick may have stopped or
    // removed it.
    buildPlaying(*root_, playing);
    for (auto& w : playing) {
        Clip* c = w.get();
        if (c && c->playing_ && c->onStage()) c->tick();
    }
    // Copied so that a listener may add or remove others. One removed in this round still runs,
    // unlike in runStageListeners.
    std::vector<std::function<void()>> listeners;
    for (auto& [key, fn] : enterFrame_) listeners.push_back(fn);
    for (auto& fn : listeners) fn();
}

void Stage::onEnterFrame(const std::string& key, std::function<void()> fn) { enterFrame_[key] = std::move(fn); }
void Stage::offEnterFrame(const std::string& key) { enterFrame_.erase(key); }

// ---- input ----

static Clip* hitClip(const Clip& c, Point p) {
    if (!c.visible()) return nullptr;
    // The window is in the parent's coordinates, as in renderClip. A point outside it misses the
    // clip and all its children.
    if (c.window() && c.parent() && !c.parent()->worldTransform().apply(*c.window()).contains(p)) return nullptr;
    const auto& kids = c.children();
    // Later children are drawn on top, so they are asked first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (Clip* h = hitClip(**it, p)) {
            // Without mouseChildren the clip takes the hit in its child's place. If it is not
            // mouse-enabled either, nullptr lets the caller go on to whatever lies beneath it.
            if (c.mouseChildren()) return h;
            return c.mouseEnabled() ? const_cast<Clip*>(&c) : nullptr;
        }
    }
    if (c.mouseEnabled() && c.hitsOwnArt(p)) return const_cast<Clip*>(&c);
    return nullptr;
}

Clip* Stage::hitTest(Point p) const {
    Clip* h = hitClip(*root_, p);
    // The root itself is no target, so a hit on its own art counts as a miss.
    return h == root_.get() ? nullptr : h;
}

void Stage::dispatchBubbling(Clip* target, PointerType type, Point p) {
    if (!target) return;
    // The path to the root is fixed before any handler runs, so reparenting during the event does
    // not change who hears it.
    std::vector<WeakRef<Clip>> chain;
    for (Clip* c = target; c; c = c->parent_) chain.push_back(c->weak());
    for (auto& w : chain) {
        Clip* c = w.get();
        if (!c) continue;
        PointerEvent ev{type, p, target, c};
        c->dispatch(ev);
    }
}

void Stage::runStageListeners(PointerType type, Point p, Clip* target) {
    auto it = stageListeners_.find(type);
    if (it == stageListeners_.end()) return;
    // The copy lets listeners add and remove others. One added now waits for the next event, and
    // one replaced under the same key still runs in its old form this time.
    std::vector<std::pair<std::string, PointerHandler>> fns(it->second.begin(), it->second.end());
    for (auto& [key, fn] : fns) {
        // A listener removed by an earlier one in this round does not run.
        auto again = stageListeners_.find(type);
        if (again == stageListeners_.end() || !again->second.count(key)) continue;
        fn(PointerEvent{type, p, target, root_.get()});
    }
}

void Stage::pointerDown(Point p) {
    pointer_ = p;
    // The followed clip moves before the hit test, so the test sees it at the new position.
    updateFollow();
    Clip* target = hitTest(p);
    // Kept for pointerUp, which needs it to recognise a click.
    pressTarget_ = target ? target->weak() : WeakRef<Clip>{};
    dispatchBubbling(target, PointerType::Press, p);
    runStageListeners(PointerType::Press, p, target);
    collectGarbage();
}

void Stage::pointerUp(Point p) {
    pointer_ = p;
    updateFollow();
    Clip* target = hitTest(p);
    // A weak reference, because the Release handlers may remove the target before it is used
    // again.
    WeakRef<Clip> targetRef = target ? target->weak() : WeakRef<Clip>{};
    Clip* pressed = pressTarget_.get();
    pressTarget_ = {};
    dispatchBubbling(target, PointerType::Release, p);
    runStageListeners(PointerType::Release, p, targetRef.get());
    // A click needs press and release on the same clip, and that clip must have outlived the
    // Release handlers.
    if (pressed && pressed == targetRef.get()) dispatchBubbling(pressed, PointerType::Click, p);
    collectGarbage();
}

void Stage::pointerMove(Point p) {
    pointer_ = p;
    updateFollow();
    Clip* target = hitTest(p);
    bool hand = false;
    // One ancestor in button mode is enough for the hand cursor.
    for (Clip* c = target; c; c = c->parent_)
        if (c->buttonMode_) hand = true;
    handCursor_ = hand;
    dispatchBubbling(target, PointerType::Move, p);
    runStageListeners(PointerType::Move, p, target);
    collectGarbage();
}

void Stage::addStageListener(PointerType type, const std::string& key, PointerHandler fn) {
    stageListeners_[type][key] = std::move(fn);
}

void Stage::removeStageListener(PointerType type, const std::string& key) {
    auto it = stageListeners_.find(type);
    if (it != stageListeners_.end()) it->second.erase(key);
}

bool Stage::hasStageListener(PointerType type, const std::string& key) const {
    auto it = stageListeners_.find(type);
    return it != stageListeners_.end() && it->second.count(key) != 0;
}

void Stage::startFollow(Clip* clip) {
    follow_ = clip ? clip->weak() : WeakRef<Clip>{};
    updateFollow();
}

void Stage::stopFollow(Clip* clip) {
    // nullptr ends any follow; a given clip ends only its own, so a late call cannot stop a follow
    // that has passed to another clip.
    if (!clip || follow_.get() == clip) follow_ = {};
}

void Stage::updateFollow() {
    Clip* c = follow_.get();
    if (!c || !c->parent_) return;
    // Centre the clip's bounds on the pointer, in its parent's coordinates.
    Rect local = c->localBounds();
    Point centre = local.empty() ? Point{0, 0} : local.centre();
    Point inParent = c->parent_->globalToLocal(pointer_);
    // The centre is scaled because it is in the clip's own coordinates: centre (20, 10), scale 2
    // and pointer (100, 50) put the clip at (60, 30).
    c->setX(inParent.x - centre.x * c->scaleX_);
    c->setY(inParent.y - centre.y * c->scaleY_);
}

// ---- drawing ----

void Stage::render(Renderer& r) const { renderClip(r, *root_, Transform{}, 1.0, nullptr); }

void Stage::renderClip(Renderer& r, const Clip& c, const Transform& parent, double alpha, const Rect* limit) const {
    if (!c.visible_) return;
    // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25. At 0.002 even an opaque colour
    // truncates to alpha 0 (255 * 0.002 = 0.51), so the whole subtree is skipped.
    alpha *= c.alpha_;
    if (alpha <= 0.002) return;
    const Rect* outer = limit;
    Rect inWindow;
    if (c.window_) {
        // Mapped with the parent's transform, not the clip's own, so the window stays put while
        // the clip moves behind it. Nested windows can only narrow the limit.
        inWindow = parent.apply(*c.window_);
        if (limit) inWindow = inWindow.intersected(*limit);
        // Leaves before setClip, so there is no limit to restore.
        if (inWindow.empty()) return;
        limit = &inWindow;
        r.setClip(limit);
    }
    Transform t = parent.then(c.x_, c.y_, c.scaleX_, c.scaleY_);
    // Drawn before the art, so the halo lies under it.
    if (c.glow_) {
        Rect b = c.localBounds();
        if (!b.empty()) r.glow(t.apply(b), *c.glow_, alpha);
    }
    const double sx = std::abs(t.sx), sy = std::abs(t.sy);
    // Stroke widths and corner radii are single numbers, so uneven scales are averaged: 2 and 1
    // give 1.5.
    const double s = (sx + sy) / 2;
    for (const ArtDef* a : c.currentArt()) {
        switch (a->kind) {
            case ArtKind::Rect: {
                Rect box = t.apply(a->box);
                if (a->fill) r.fillRect(box, a->fill->withAlpha(alpha), a->radius * s);
                if (a->stroke && a->strokeWidth > 0)
                    r.strokeRect(box, a->stroke->withAlpha(alpha), a->strokeWidth * s, a->radius * s);
                break;
            }
            case ArtKind::Ellipse: {
                Rect box = t.apply(a->box);
                if (a->fill) r.fillEllipse(box, a->fill->withAlpha(alpha));
                if (a->stroke && a->strokeWidth > 0) r.strokeEllipse(box, a->stroke->withAlpha(alpha), a->strokeWidth * s);
                break;
            }
            case ArtKind::Line:
                if (a->points.size() >= 2 && a->stroke)
                    for (std::size_t i = 1; i < a->points.size(); ++i)
                        r.line(t.apply(a->points[i - 1]), t.apply(a->points[i]), a->strokeWidth * s,
                               a->stroke->withAlpha(alpha));
                break;
            case ArtKind::Polygon: {
                std::vector<Point> pts;
                for (const Point& p : a->points) pts.push_back(t.apply(p));
                if (a->fill) r.fillPolygon(pts, a->fill->withAlpha(alpha));
                // The modulo closes the outline: with three points, i = 2 joins pts[2] to pts[0].
                if (a->stroke && a->strokeWidth > 0 && pts.size() > 1)
                    for (std::size_t i = 0; i < pts.size(); ++i)
                        r.line(pts[i], pts[(i + 1) % pts.size()], a->strokeWidth * s, a->stroke->withAlpha(alpha));
                break;
            }
            case ArtKind::Text: {
                // Copied because the size changes; text follows the vertical scale alone.
                TextStyle st = a->style;
                st.size *= sy;
                r.text(a->text, st, t.apply(a->box), alpha);
                break;
            }
            case ArtKind::Image: r.image(a->image, t.apply(a->box), alpha); break;
        }
    }
    if (c.text_ && !c.text_->text.empty()) {
        TextStyle st = c.text_->style;
        st.size *= sy;
        r.text(c.text_->text, st, t.apply(c.text_->box), alpha);
    }
    for (const auto& seg : c.graphics_.segments())
        r.line(t.apply(seg.a), t.apply(seg.b), seg.width * s, seg.color.withAlpha(alpha));
    // Children come after the clip's own art, text and lines, so they cover them; hitClip relies
    // on the same order.
    for (const auto& ch : c.children_) renderClip(r, *ch, t, alpha, limit);
    // Puts back the limit that held before this clip, so siblings drawn next are not cut by its
    // window; a null `outer` lifts it.
    if (c.window_) r.setClip(outer);
}

}  // namespace lk
