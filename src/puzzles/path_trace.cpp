/*
 * Runs a drag puzzle in which a line is drawn from a start clip through numbered checkpoints. A
 * press on the start puts the model into tracing and hangs move and release listeners on the
 * stage, which stay until the release. Moves extend the line and tell the model what the ball
 * overlaps; the release asks it for the verdict. A failed try wipes the line and sends the ball
 * home, while a solved one disables the start and runs the payoff after a delay.
 */
#include "puzzles/path_trace.h"

#include <cstdint>

#include "room/level_host.h"
#include "runtime/stage.h"
#include "shell/effects.h"
#include "shell/mainclass.h"

namespace lk {

namespace {
std::uint64_t nextTraceId = 0;
}

// The counter goes up before it is read, so the first instance gets soll4#1 and the second
// soll4#2.
PathTrace::PathTrace() : listenerKey_("soll4#" + std::to_string(++nextTraceId)) {
    fields().add("count", [this]() -> Value { return static_cast<long long>(model_.count()); });
    fields().add("tracing", [this]() -> Value { return model_.tracing(); });
    fields().add("solved", [this]() -> Value { return model_.state() == PathTraceModel::State::Solved; });
}

PathTrace::~PathTrace() { stopListening(); }

void PathTrace::onAttached() {
    if (Clip* ball = child("ball")) ball->hide();
    after(PathTraceModel::kArmDelay, [this] { startfun(); });
}

void PathTrace::startfun() {
    model_.arm();
    enableButton(child("tiger"), [this](const PointerEvent& ev) { click_fun(ev); });
}

// A missing clip counts as no overlap, so an absent zone can neither fail nor advance a trace.
bool PathTrace::overlapsBall(const std::string& name) const {
    const Clip* ball = child("ball");
    const Clip* other = child(name);
    return ball && other && ball->hitTestObject(*other);
}

void PathTrace::click_fun(const PointerEvent& ev) {
    Clip* mc = child("mc");
    Clip* ball = child("ball");
    // The model is asked last, so a missing clip leaves its state untouched.
    if (!mc || !ball || !model_.press()) return;
    // A ball still on its way home from the last try starts this one from the finger.
    stage()->tweens().cancelAll(ball);
    playEffect(this, sfx::kButton);
    auto& g = mc->graphics();
    g.lineStyle(kLineWidth, kLineColour);
    g.moveTo(mc->globalToLocal(ev.stage));
    ball->show();
    stage()->startFollow(ball);
    listen();
}

void PathTrace::move_fun(const PointerEvent& ev) {
    Clip* mc = child("mc");
    if (!mc || !model_.tracing()) return;
    mc->graphics().lineTo(mc->globalToLocal(ev.stage));
    const bool failed = overlapsBall("rt1") || overlapsBall("rt2") || overlapsBall("rt3");
    model_.move([this](int i) { return overlapsBall("r" + std::to_string(i)); }, failed);
}

void PathTrace::up_fun(const PointerEvent&) {
    if (!model_.tracing()) return;
    Clip* ball = child("ball");
    // kCheckpoints is 12, so this tests r12, and it must read the ball before the steps below hide
    // it or send it home.
    const bool solved = model_.release(overlapsBall("r" + std::to_string(PathTraceModel::kCheckpoints)));
    if (ball) stage()->stopFollow(ball);
    stopListening();
    if (!solved) {
        if (Clip* mc = child("mc")) mc->graphics().clear();
        // The try counted and failed: the ball goes back to the start before it hides.
        playEffect(this, sfx::kRefuse);
        slideBallHome();
        return;
    }
    playEffect(this, sfx::kOpen);
    if (ball) ball->hide();
    disableButton(child("tiger"));
    after(PathTraceModel::kPayoffDelay, [this] { payoff(); });
}

void PathTrace::slideBallHome() {
    Clip* ball = child("ball");
    const Clip* tiger = child("tiger");
    Clip* holder = ball ? ball->parent() : nullptr;
    if (!ball || !tiger || !holder) {
        if (ball) ball->hide();
        return;
    }
    // Centred on the start as it was centred on the finger.
    const Point at = holder->globalToLocal(tiger->stageBounds().centre());
    const Rect own = ball->localBounds();
    const Point centre = own.empty() ? Point{0, 0} : own.centre();
    // The tween moves the ball's origin, so the scaled offset of its centre is taken off: with
    // at.x 300, centre.x 10 and scaleX 2 the origin goes to 280.
    const TweenProps home{.x = at.x - centre.x * ball->scaleX(), .y = at.y - centre.y * ball->scaleY()};
    stage()->tweens().to(ball, home, kSlideBack, [w = ball->weak()] {
        if (Clip* b = w.get()) b->hide();
    }, Ease::InOutQuad);
}

void PathTrace::listen() {
    // The stage holds these handlers, so they keep only a weak reference and do nothing once the
    // puzzle is gone.
    auto self = weakAs(this);
    stage()->addStageListener(PointerType::Move, listenerKey_, [self](const PointerEvent& ev) {
        if (PathTrace* p = self.get()) p->move_fun(ev);
    });
    stage()->addStageListener(PointerType::Release, listenerKey_, [self](const PointerEvent& ev) {
        if (PathTrace* p = self.get()) p->up_fun(ev);
    });
}

void PathTrace::stopListening() {
    if (!stage()) return;
    stage()->removeStageListener(PointerType::Move, listenerKey_);
    stage()->removeStageListener(PointerType::Release, listenerKey_);
}

void PathTrace::payoff() {
    // Both are taken before the scene changes: once it has, this clip is out of the tree.
    Mainclass* shell = Mainclass::of(this);
    LevelHost* host = level();
    if (host) {
        // The flag goes first so that the scene's entry already finds it set.
        host->setFlag("open10");
        host->showScene("zoom24");
    }
    if (shell) shell->interAdFun();
}

}  // namespace lk
