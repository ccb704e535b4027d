/*
 * Keeps a list of running tweens, each with a weak reference to its clip, the properties it drives
 * and their end values. Starting a tween appends it to the list; update() then works out its
 * progress from the time given, writes the values and drops it once finished. Pulses and shakes
 * are ordinary tweens made by to() and altered in place afterwards. A property of a clip belongs
 * to one tween at a time, because to() first takes it from the older ones.
 */
#include "runtime/tween.h"

#include <algorithm>
#include <cmath>

namespace lk {

// The numbers must agree with write() and collect(); one outside 0 to 3 falls through to alpha.
double Tweens::read(Clip* c, int which) {
    switch (which) {
        case 0: return c->x();
        case 1: return c->y();
        case 2: return c->scaleX();
        case 3: return c->scaleY();
        default: return c->alpha();
    }
}

void Tweens::write(Clip* c, int which, double v) {
    switch (which) {
        case 0: c->setX(v); break;
        case 1: c->setY(v); break;
        case 2: c->setScaleX(v); break;
        case 3: c->setScaleY(v); break;
        default: c->setAlpha(v); break;
    }
}

// Maps linear progress 0..1 to eased progress, keeping both ends fixed. At t = 0.25 OutQuad gives
// 0.4375 and InOutQuad 0.125.
double Tweens::eased(Ease e, double t) {
    switch (e) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

// Properties left unset are skipped, so a tween neither moves them nor takes them from another.
static void collect(const TweenProps& p, std::vector<std::pair<int, double>>& out) {
    if (p.x) out.emplace_back(0, *p.x);
    if (p.y) out.emplace_back(1, *p.y);
    if (p.scaleX) out.emplace_back(2, *p.scaleX);
    if (p.scaleY) out.emplace_back(3, *p.scaleY);
    if (p.alpha) out.emplace_back(4, *p.alpha);
}

TweenId Tweens::to(Clip* clip, const TweenProps& target, Ms duration, std::function<void()> onEnd, Ease ease) {
    std::vector<std::pair<int, double>> wanted;
    collect(target, wanted);
    // A new tween takes over the properties it moves from any running tween of the clip.
    for (auto& t : tweens_) {
        if (t.clip.get() != clip) continue;
        // A tween that loses only some properties goes on with the rest and still calls its onEnd;
        // one left with none is dropped below without notifying.
        t.props.erase(std::remove_if(t.props.begin(), t.props.end(),
                                     [&](const Prop& p) {
                                         return std::any_of(wanted.begin(), wanted.end(),
                                                            [&](auto& w) { return w.first == p.which; });
                                     }),
                      t.props.end());
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.props.empty(); }),
                  tweens_.end());

    Tween t;
    t.id = ++lastId_;
    t.clip = clip->weak();
    // The start is read now, so a clip cut off in mid-move continues from where it stands, without
    // a jump.
    for (auto& [which, to] : wanted) t.props.push_back({which, read(clip, which), to});
    t.start = clock_.now();
    t.duration = std::max<Ms>(0, duration);
    t.ease = ease;
    t.onEnd = std::move(onEnd);
    tweens_.push_back(std::move(t));
    return tweens_.back().id;
}

TweenId Tweens::pulse(Clip* clip, const TweenProps& target, Ms duration, Ms pause) {
    TweenId id = to(clip, target, duration, {}, Ease::InOutQuad);
    // to() has just appended the tween, so back() is the one to alter.
    Tween& t = tweens_.back();
    t.endless = true;
    t.pause = std::max<Ms>(0, pause);
    // At least 1, since apply() divides by the duration and takes the time modulo the cycle.
    t.duration = std::max<Ms>(1, duration);
    return id;
}

TweenId Tweens::shake(Clip* clip, double amplitude, Ms duration, int swings) {
    if (!clip) return 0;
    double home = clip->x();
    for (const auto& t : tweens_)
        if (t.clip.get() == clip)
            for (const Prop& p : t.props) {
                if (p.which != 0) continue;
                // A clip on its way somewhere keeps going: taking its x over would leave it
                // where the slide was cut and drop what was to happen at the slide's end.
                if (p.wobble == 0) return 0;
                // A running shake keeps its resting place in `to`. The current x may be in
                // mid-swing, and resting there would let repeated shakes push the clip away.
                home = p.to;
            }
    // Back to rest before to() reads x, so that `from` equals `to`.
    clip->setX(home);
    TweenId id = to(clip, TweenProps{.x = home}, duration, {}, Ease::Linear);
    Prop& p = tweens_.back().props.front();
    p.wobble = amplitude;
    p.swings = std::max(1, swings);
    return id;
}

// The clip stays where the last update put it, and onEnd is not called.
void Tweens::cancel(TweenId id) {
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id; }),
                  tweens_.end());
}

void Tweens::cancelAll(Clip* clip) {
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.clip.get() == clip; }),
        tweens_.end());
}

// Ids count up from 1, so the 0 of a refused shake is never running.
bool Tweens::running(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id; });
}

bool Tweens::anyFinite() const {
    return std::any_of(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.endless; });
}

bool Tweens::anyMoving(const std::function<bool(const Clip&)>& seen) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) {
        const Clip* c = t.clip.get();
        return c && seen(*c);
    });
}

std::optional<Ms> Tweens::nextEnd() const {
    std::optional<Ms> best;
    for (const auto& t : tweens_) {
        if (t.endless) continue;
        Ms end = t.start + t.duration;
        if (!best || end < *best) best = end;
    }
    return best;
}

void Tweens::apply(Tween& t, Ms now, bool& finished) {
    Clip* c = t.clip.get();
    finished = false;
    if (!c) return;
    double k;
    if (t.endless) {
        // One cycle: out (duration), pause, back (duration), pause.
        Ms cycle = 2 * (t.duration + t.pause);
        // With duration 500 and pause 200 the cycle is 1400: at 600 the clip rests at the target,
        // and at 950 it is halfway back, k = 1 - 250 / 500 = 0.5.
        Ms in = (now - t.start) % cycle;
        if (in < t.duration) k = double(in) / double(t.duration);
        else if (in < t.duration + t.pause) k = 1;
        else if (in < 2 * t.duration + t.pause) k = 1 - double(in - t.duration - t.pause) / double(t.duration);
        else k = 0;
        k = eased(t.ease, k);
    } else if (t.duration == 0 || now >= t.start + t.duration) {
        k = 1;
        finished = true;
    } else {
        k = eased(t.ease, double(now - t.start) / double(t.duration));
    }
    for (const Prop& p : t.props) {
        if (p.wobble != 0 && !finished) {
            // A sine of `swings` whole turns: it starts and ends at rest, dying away as it goes.
            const double pi = 3.14159265358979323846;
            // With amplitude 10, 3 swings and k = 0.25 the sine is -1 and the offset -7.5.
            write(c, p.which, p.to + p.wobble * (1 - k) * std::sin(2 * pi * p.swings * k));
            continue;
        }
        // The last write uses `to` itself, so no rounding is left in the final value.
        write(c, p.which, finished ? p.to : p.from + (p.to - p.from) * k);
    }
}

void Tweens::update(Ms now) {
    // Notifications run after the pass: they may start new tweens.
    std::vector<std::function<void()>> ends;
    // The index moves on only when the tween stays, since an erase brings the next one into the
    // same place.
    for (std::size_t i = 0; i < tweens_.size();) {
        bool finished = false;
        // A tween whose clip is gone ends without notifying.
        if (!tweens_[i].clip.get()) {
            tweens_.erase(tweens_.begin() + static_cast<long>(i));
            continue;
        }
        apply(tweens_[i], now, finished);
        if (finished) {
            // Moved out before the erase destroys the tween that holds it.
            if (tweens_[i].onEnd) ends.push_back(std::move(tweens_[i].onEnd));
            tweens_.erase(tweens_.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
    for (auto& fn : ends) fn();
}

}  // namespace lk
