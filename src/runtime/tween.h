// Tweens: move, scale or fade a clip over a duration with an end notification, and endless
// back-and-forth pulses with a pause at each turn. Driven by the stage clock.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/clip.h"
#include "runtime/scheduler.h"

namespace lk {

struct TweenProps {
    std::optional<double> x{}, y{}, scaleX{}, scaleY{}, alpha{};
};

enum class Ease { Linear, OutQuad, InOutQuad };

using TweenId = std::uint64_t;

class Tweens {
public:
    explicit Tweens(const Scheduler& clock) : clock_(clock) {}
    // Tweens the given properties from their current values. A new tween of a property of a clip
    // replaces any running tween of that property (the old one never notifies).
    TweenId to(Clip* clip, const TweenProps& target, Ms duration, std::function<void()> onEnd = {},
               Ease ease = Ease::OutQuad);
    // Endless: to the target over `duration`, pause, back over `duration`, pause, and again.
    TweenId pulse(Clip* clip, const TweenProps& target, Ms duration, Ms pause);
    // A short shake sideways about where the clip stands: `swings` back-and-forths that die away
    // over `duration`, ending where it began. A clip already shaking keeps its resting place; a
    // clip sliding sideways, or none, is not shaken (0, no tween).
    TweenId shake(Clip* clip, double amplitude, Ms duration, int swings = 3);
    void cancel(TweenId id);
    void cancelAll(Clip* clip);
    bool running(TweenId id) const;
    bool anyRunning() const { return !tweens_.empty(); }
    bool anyFinite() const;
    // Whether a running tween moves a clip that passes the test (one that can be seen).
    bool anyMoving(const std::function<bool(const Clip&)>& seen) const;
    std::size_t size() const { return tweens_.size(); }

    // The earliest time at which a finite tween ends.
    std::optional<Ms> nextEnd() const;
    // Brings every tween to time `now`; ends (and notifies) those that are done.
    void update(Ms now);

private:
    struct Prop {
        int which;  // 0 x, 1 y, 2 scaleX, 3 scaleY, 4 alpha
        double from, to;
        double wobble = 0;  // a shake: its amplitude about `to` (from == to)
        int swings = 0;
    };
    struct Tween {
        TweenId id;
        WeakRef<Clip> clip;
        std::vector<Prop> props;
        Ms start, duration;
        Ease ease;
        std::function<void()> onEnd;
        bool endless = false;
        Ms pause = 0;
    };
    static double read(Clip* c, int which);
    static void write(Clip* c, int which, double v);
    static double eased(Ease e, double t);
    void apply(Tween& t, Ms now, bool& finished);

    std::vector<Tween> tweens_;
    TweenId lastId_ = 0;
    const Scheduler& clock_;
};

}  // namespace lk
