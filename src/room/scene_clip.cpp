/*
 * Turns the frame descriptions written in a prop's constructor into lists of callbacks that run
 * when a frame is entered. A builder call does nothing to the clip's picture: it appends a block
 * to its frame and, where it names a flag, scene or child, records that name in `wiring_` at once,
 * so the names can be read without playing a frame. On entry the blocks run in the order they were
 * chained, each finding the level and the children anew. Timed steps outlive the entry that
 * scheduled them, so they hold the clip weakly and check its frame before acting.
 */
#include "room/scene_clip.h"

#include <algorithm>

#include "room/room_level.h"
#include "shell/effects.h"

namespace lk {

// ---- SceneClip ----

RoomLevel* SceneClip::findLevel() const {
    // Parents are walked from the nearest outwards, so the innermost level wins; the level host is
    // asked only when no ancestor is a level.
    for (Clip* c = parent(); c; c = c->parent())
        if (auto* l = dynamic_cast<RoomLevel*>(c)) return l;
    return dynamic_cast<RoomLevel*>(LevelHost::of(this));
}

void SceneClip::onAttached() {
    // If no level is found, `level_` stays empty and level() searches again on each call.
    if (RoomLevel* l = findLevel()) level_ = l->weakAs(l);
}

RoomLevel* SceneClip::level() const {
    if (RoomLevel* l = level_.get()) return l;
    // Not attached yet (asked before joining the tree), or standing in no level.
    return findLevel();
}

bool SceneClip::flag(std::string_view name) const {
    RoomLevel* l = level();
    return l && l->flag(name);
}

void SceneClip::addBlock(int f, std::function<void(SceneClip&)> fn) {
    auto& list = blocks_[f];
    // The script is installed with the frame's first block only; later blocks join the same list,
    // which enter() reads when the frame is entered.
    if (list.empty()) setFrameScript(f, [this, f] { enter(f); });
    list.push_back(std::move(fn));
}

void SceneClip::enter(int f) {
    auto it = blocks_.find(f);
    if (it == blocks_.end()) return;
    // A block may destroy this clip, so the token is taken beforehand and `alive` is tested before
    // currentFrame() touches a member. The list is iterated in place, so a block must not add
    // another to its own frame.
    auto t = token();
    for (const auto& block : it->second) {
        block(*this);
        if (!t->alive || currentFrame() != f) return;
    }
}

// With first 2, last 5 and delays {300, 500}, frame 2 waits 300 ms, then frames 3 and 4 wait 500
// each, the last delay repeating. Given an end scene, frame 5 waits another 500 before showing it.
// A range with last <= first declares nothing, end scene included.
void SceneClip::sequence(int first, int last, Sequence s) {
    if (last <= first) return;
    auto delayOf = [&s](int step) -> Ms {
        if (s.delays.empty()) return 300;
        return s.delays[static_cast<std::size_t>(std::min<int>(step, static_cast<int>(s.delays.size()) - 1))];
    };
    const Blockers shown = s.blockers;
    // Only blockers this sequence showed are hidden again; the back button is left out because no
    // step brings it back.
    const Blockers hidden{shown.panel && s.hideAtEnd, shown.stop && s.hideAtEnd, false};
    // Something opens: a lid, a drawer, a hatch.
    frame(first).stop().showBlockers(shown).run([](SceneClip& c) { playEffect(&c, sfx::kOpen); });
    for (int f = first; f < last; ++f) {
        const Ms d = delayOf(f - first);
        // Without an end scene, the step into `last` also lifts the blockers. It does so before
        // the move, so blockers that the last frame's own blocks show are not undone.
        if (f + 1 == last && s.endScene.empty()) {
            frame(f).stop().run([d, hidden, last](SceneClip& c) {
                c.after(d, [w = c.weakAs(&c), hidden, last, from = c.currentFrame()] {
                    SceneClip* self = w.get();
                    if (!self || self->currentFrame() != from) return;
                    if (RoomLevel* l = self->level()) {
                        if (hidden.panel) l->showBlocker(Blocker::Panel, false);
                        if (hidden.stop) l->showBlocker(Blocker::Stop, false);
                    }
                    self->gotoAndStop(last);
                });
            });
        } else {
            frame(f).stop().next(d, f + 1);
        }
    }
    if (!s.endScene.empty()) frame(last).stop().sceneAfter(delayOf(last - first), s.endScene, hidden);
}

// ---- FrameBuilder ----

FrameBuilder& FrameBuilder::add(std::function<void(SceneClip&)> fn) {
    clip_.addBlock(frame_, std::move(fn));
    return *this;
}

FrameBuilder& FrameBuilder::run(std::function<void(SceneClip&)> fn) { return add(std::move(fn)); }

FrameBuilder& FrameBuilder::stop() {
    return add([](SceneClip& c) { c.stop(); });
}

FrameBuilder& FrameBuilder::target(std::string name) {
    // The name is kept twice: by frame, for checking against the layout, and in the list of
    // targets.
    clip_.wiring_.onFrame[frame_].push_back(name);
    clip_.wiring_.targets.push_back(name);
    return add([name](SceneClip& c) {
        if (RoomLevel* l = c.level()) l->wireTarget(c.descendant(name));
    });
}

FrameBuilder& FrameBuilder::pickUps(std::initializer_list<std::string> names) {
    std::vector<std::string> list(names);
    for (const auto& n : list) {
        clip_.wiring_.onFrame[frame_].push_back(n);
        clip_.wiring_.pickUps.push_back(n);
    }
    return add([list](SceneClip& c) {
        RoomLevel* l = c.level();
        if (!l) return;
        for (const auto& n : list) l->wirePickUp(c.descendant(n));
    });
}

// A jump to another frame ends the current list, so blocks chained after this one run only when
// the flag is unset, and of several such rules the first that holds wins.
FrameBuilder& FrameBuilder::showIf(std::string flag, int frame) {
    clip_.wiring_.flagsRead.push_back(flag);
    return add([flag, frame](SceneClip& c) {
        if (c.flag(flag)) c.gotoAndStop(frame);
    });
}

FrameBuilder& FrameBuilder::showIfAll(std::vector<std::string> flags, int frame) {
    for (const auto& f : flags) clip_.wiring_.flagsRead.push_back(f);
    return add([flags, frame](SceneClip& c) {
        // An empty list counts as all set and jumps at once; outside a level any named flag reads
        // as unset.
        if (std::all_of(flags.begin(), flags.end(), [&c](const std::string& f) { return c.flag(f); }))
            c.gotoAndStop(frame);
    });
}

FrameBuilder& FrameBuilder::once(std::string trigger, std::string onceFlag, int start, int done) {
    clip_.wiring_.flagsRead.push_back(trigger);
    clip_.wiring_.flagsRead.push_back(onceFlag);
    clip_.wiring_.flagsSet.push_back(onceFlag);
    return add([trigger, onceFlag, start, done](SceneClip& c) {
        RoomLevel* l = c.level();
        if (!l || !l->flag(trigger)) return;
        if (!l->flag(onceFlag)) {
            // The flag is set before the jump, so blocks on `start` already see it, and a later
            // entry goes to `done`. While the trigger is unset the clip stays here and the
            // following blocks run.
            l->setFlag(onceFlag);
            c.gotoAndStop(start);
        } else {
            c.gotoAndStop(done);
        }
    });
}

FrameBuilder& FrameBuilder::setFlag(std::string flag) {
    clip_.wiring_.flagsSet.push_back(flag);
    return add([flag](SceneClip& c) {
        if (RoomLevel* l = c.level()) l->setFlag(flag);
    });
}

// A false field leaves that blocker as it is rather than hiding it.
FrameBuilder& FrameBuilder::showBlockers(Blockers b) {
    return add([b](SceneClip& c) {
        RoomLevel* l = c.level();
        if (!l) return;
        if (b.panel) l->showBlocker(Blocker::Panel);
        if (b.stop) l->showBlocker(Blocker::Stop);
        if (b.hideBack) l->holdBackHidden(c);
    });
}

// `hideBack` is ignored here.
FrameBuilder& FrameBuilder::hideBlockers(Blockers b) {
    return add([b](SceneClip& c) {
        RoomLevel* l = c.level();
        if (!l) return;
        if (b.panel) l->showBlocker(Blocker::Panel, false);
        if (b.stop) l->showBlocker(Blocker::Stop, false);
    });
}

FrameBuilder& FrameBuilder::hideBack() {
    return add([](SceneClip& c) {
        if (RoomLevel* l = c.level()) l->holdBackHidden(c);
    });
}

FrameBuilder& FrameBuilder::next(Ms delay, int frame) {
    // `from` is read when the step is scheduled, not when it fires.
    return add([delay, frame](SceneClip& c) {
        // A step belongs to the frame that scheduled it: once a rule has shown another frame, it is void.
        c.after(delay, [w = c.weakAs(&c), frame, from = c.currentFrame()] {
            SceneClip* self = w.get();
            if (self && self->currentFrame() == from) self->gotoAndStop(frame);
        });
    });
}

FrameBuilder& FrameBuilder::sceneAfter(Ms delay, std::string label, Blockers hide) {
    clip_.wiring_.scenes.push_back(label);
    return add([delay, label, hide](SceneClip& c) {
        c.after(delay, [w = c.weakAs(&c), label, hide, from = c.currentFrame()] {
            SceneClip* self = w.get();
            if (!self || self->currentFrame() != from) return;
            RoomLevel* l = self->level();
            if (!l) return;
            if (hide.panel) l->showBlocker(Blocker::Panel, false);
            if (hide.stop) l->showBlocker(Blocker::Stop, false);
            // Showing the scene comes last, after the blockers are lifted, because it may take
            // this clip away.
            l->showScene(label);
        });
    });
}

FrameBuilder& FrameBuilder::scene(std::string label) {
    clip_.wiring_.scenes.push_back(label);
    return add([label](SceneClip& c) {
        if (RoomLevel* l = c.level()) l->showScene(label);
    });
}

FrameBuilder& FrameBuilder::itemPicture(int item, int frame) {
    return add([item, frame](SceneClip& c) {
        if (RoomLevel* l = c.level()) l->setItemPicture(item, frame);
    });
}

FrameBuilder& FrameBuilder::click(std::string button, std::function<void(SceneClip&)> fn) {
    clip_.wiring_.onFrame[frame_].push_back(button);
    return add([button, fn](SceneClip& c) {
        Clip* b = c.descendant(button);
        // A button missing from the frame is skipped, leaving the rest of the list to run.
        if (!b) return;
        b->setButtonMode(true);
        // The button is c's descendant: it goes before c does, so `c` by reference is safe.
        b->on(PointerType::Click, [&c, fn](const PointerEvent&) {
            // The sound goes first, since `fn` may move the clip or remove it.
            playEffect(&c, sfx::kButton);
            fn(c);
        }, "click");
    });
}

FrameBuilder& FrameBuilder::clickFlag(std::string button, std::string flag, int frame) {
    clip_.wiring_.flagsSet.push_back(flag);
    return click(std::move(button), [flag, frame](SceneClip& c) {
        // Setting the flag before the move lets the entry blocks of `frame` read it as set.
        // Outside a level the frame still changes.
        if (RoomLevel* l = c.level()) l->setFlag(flag);
        c.gotoAndStop(frame);
    });
}

FrameBuilder& FrameBuilder::clickNext(std::string button) {
    return click(std::move(button), [](SceneClip& c) { c.nextFrame(); });
}

FrameBuilder& FrameBuilder::clickTo(std::string button, int frame) {
    return click(std::move(button), [frame](SceneClip& c) { c.gotoAndStop(frame); });
}

FrameBuilder& FrameBuilder::clickScene(std::string button, std::string label) {
    // Recorded at declaration, so the label is known even if the button is never clicked.
    clip_.wiring_.scenes.push_back(label);
    return click(std::move(button), [label](SceneClip& c) {
        if (RoomLevel* l = c.level()) l->showScene(label);
    });
}

FrameBuilder& FrameBuilder::hideOptions() {
    return add([](SceneClip& c) {
        if (RoomLevel* l = c.level()) l->hideOptions();
    });
}

FrameBuilder& FrameBuilder::finale() {
    return add([](SceneClip& c) {
        if (RoomLevel* l = c.level()) l->startFinale();
    });
}

}  // namespace lk
