#include "shell/refusal_mark.h"

#include <algorithm>

#include "runtime/stage.h"

namespace lk {

namespace {

// The strip at the bottom where a level keeps its items (stage units), and the stage's edges.
constexpr Rect kItemStrip{258, 626, 824, 114};
constexpr double kStageW = 1280, kStageH = 810;
constexpr double kGap = 6;  // between the mark and the strip's top
constexpr double kPopFrom = 0.55;  // the mark's size as it appears
constexpr const char* kListener = "shell.refusalMark";

}  // namespace

Point refusalMarkPlace(Point p) {
    const double r = refusal::kRadius;
    // Beside the press, up and to the right, so it covers neither the finger nor the thing the
    // finger pressed (a lock's face, a digit just shown); turned back where the stage ends.
    const double beside = r + refusal::kClear;
    const double x = p.x + beside + r <= kStageW ? p.x + beside : p.x - beside;
    const double y = p.y - beside - r >= 0 ? p.y - beside : p.y + beside;
    Point at{std::clamp(x, r, kStageW - r), std::clamp(y, r, kStageH - r)};
    const bool overStrip = at.x + r > kItemStrip.x && at.x - r < kItemStrip.x + kItemStrip.w &&
                           at.y + r > kItemStrip.y && at.y - r < kItemStrip.y + kItemStrip.h;
    if (overStrip) at.y = kItemStrip.y - kGap - r;
    return at;
}

void showRefusalMark(Clip& shell, Point stagePoint) {
    Stage* stage = shell.stage();
    if (!stage || !stage->library() || !stage->library()->provides(refusal::kClass)) return;
    // One mark at a time: a second refusal moves the answer to the new press.
    if (Clip* old = shell.child(refusal::kName)) shell.removeChild(old);

    std::unique_ptr<Clip> made = stage->create(refusal::kClass);
    made->setName(refusal::kName);
    made->setMouseEnabled(false);
    made->setMouseChildren(false);
    const Point at = shell.globalToLocal(refusalMarkPlace(stagePoint));
    made->setPos(at.x, at.y);
    Clip* mark = shell.addChild(std::move(made));
    // Driven frame by frame, not by timers or tweens: those are the level's steps, and a level
    // that waits for its own steps to end (to keep its state) must not wait for this mark.
    const Ms start = stage->now();
    auto look = [stage, start](Clip& m) {
        const double t = static_cast<double>(stage->now() - start);
        const double pop = std::min(1.0, t / static_cast<double>(refusal::kPopIn));
        m.setScale(kPopFrom + (1 - kPopFrom) * (1 - (1 - pop) * (1 - pop)));
        const double fade = (t - static_cast<double>(refusal::kHold)) / static_cast<double>(refusal::kFade);
        m.setAlpha(1 - std::clamp(fade, 0.0, 1.0));
        return t >= static_cast<double>(refusal::kHold + refusal::kFade);
    };
    look(*mark);
    stage->onEnterFrame(kListener, [stage, look, w = mark->weak()] {
        Clip* m = w.get();
        if (!m || look(*m)) {
            if (m)
                if (Clip* parent = m->parent()) parent->removeChild(m);
            stage->offEnterFrame(kListener);
        }
    });
}

}  // namespace lk
