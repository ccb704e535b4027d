#include "app/sdl_session.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iterator>

#include "app/game.h"
#include "assets/layout_loader.h"
#include "platform/file_store.h"
#include "platform/random.h"
#include "platform/state_file.h"
#include "platform/sdl/sdl_adverts.h"
#include "platform/sdl/sdl_browser.h"
#include "platform/sdl/sdl_lifecycle.h"
#include "platform/sdl/sdl_rating.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_sound.h"
#include "runtime/display_list.h"
#include "shell/settings.h"

namespace lk {

namespace {

// The progress store, telling someone after each write (the browser copies it to lasting storage),
// and waiting to be written while those copies are lost.
class NotifyingStore : public KeyValueStore {
public:
    NotifyingStore(KeyValueStore& inner, std::function<void()> after, std::function<bool()> lost)
        : inner_(inner), after_(std::move(after)), lost_(std::move(lost)) {}
    std::optional<double> getNumber(const std::string& key) const override { return inner_.getNumber(key); }
    void setNumber(const std::string& key, double value) override { inner_.setNumber(key, value); }
    bool has(const std::string& key) const override { return inner_.has(key); }
    bool flush() override {
        const bool ok = inner_.flush();
        if (after_) after_();
        return ok;
    }
    bool pending() const override { return inner_.pending() || (lost_ && lost_()); }
    std::optional<double> flushedNumber(const std::string& key) const override { return inner_.flushedNumber(key); }

private:
    KeyValueStore& inner_;
    std::function<void()> after_;
    std::function<bool()> lost_;
};

std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

struct SdlSession::Parts {
    explicit Parts(const SdlSessionOptions& o)
        : video(SdlVideo::Options{SdlVideo::Mode::Desktop, o.windowed, assetsDir()}),
          sound(assetsDir()),
          lifecycle(&video),
          fileStore(o.storePath),
          store(fileStore, o.afterFlush, o.copiesLost),
          levelState(FileStateFile::besideStore(o.storePath), o.afterFlush),
          random(o.seed ? *o.seed : clockSeed()),
          // Stand-in identifiers: the adverts run unseen, so no player meets a placeholder.
          adverts(o.adverts && kAdvertsBuiltIn, !Settings::builtIn().placeholderAdverts()),
          rating(o.ratingPath),
          game(GameOptions{}, services()),
          start(SDL_GetTicks64()) {}

    Services services() {
        Services s;
        s.sound = &sound;
        s.store = &store;
        s.levelState = &levelState;
        s.browser = &browser;
        s.lifecycle = &lifecycle;
        s.random = &random;
        // The advert and rating services live outside the game; local stand-ins show where and
        // when they would appear.
        s.interstitial = &adverts.interstitial();
        s.banner = &adverts.banner();
        s.cached = &adverts.cached();
        s.rating = &rating;
        return s;
    }

    // start is set after game is built, so the time spent loading does not count.
    Ms now() const { return static_cast<Ms>(SDL_GetTicks64() - start); }

    // Each frame is listed, compared with the last one, and only what differs is drawn again.
    DisplayList frame;
    Painter painter;

    // A service told the game something outside its own steps: let the game react at once.
    void updateOverlays() {
        for (SdlOverlay* o : overlays)
            if (o->update(now())) game.stage().settle();
    }

    // The top-most active overlay, or null: the walk runs against the drawing order, so the rating
    // dialog wins over the adverts.
    SdlOverlay* modal() const {
        for (auto it = std::rbegin(overlays); it != std::rend(overlays); ++it)
            if ((*it)->active()) return *it;
        return nullptr;
    }

    SdlVideo video;
    SdlSound sound;
    SdlBrowser browser;
    SdlLifecycle lifecycle;
    FileStore fileStore;
    NotifyingStore store;
    FileStateFile levelState;  // beside the store, copied to lasting storage after each change too
    SeededRandom random;
    DesktopAdverts adverts;
    DesktopRating rating;
    Game game;
    Uint64 start;
    // Drawn in this order; input goes to the top-most first.
    SdlOverlay* const overlays[2] = {&adverts, &rating};
    bool handCursor = false;
};

SdlSession::SdlSession(SdlSessionOptions options) : p_(std::make_unique<Parts>(options)) {}

SdlSession::~SdlSession() = default;

SdlVideo& SdlSession::video() { return p_->video; }
Game& SdlSession::game() { return p_->game; }
Ms SdlSession::now() const { return p_->now(); }
bool SdlSession::exited() const { return p_->lifecycle.exited(); }
void SdlSession::stopSound() { p_->sound.stopAll(); }

void SdlSession::frame() {
    Stage& stage = p_->game.stage();
    stage.advanceTo(p_->now());
    p_->updateOverlays();
    bool overlaysDirty = false;
    for (SdlOverlay* o : p_->overlays) overlaysDirty = overlaysDirty || o->dirty();
    if (stage.dirty() || overlaysDirty) {
        SdlVideo& video = p_->video;
        video.beginFrame();
        if (!video.sdlRenderer().beginCanvas()) p_->painter.invalidate();
        p_->frame.reset(&video.renderer());
        p_->frame.clear(Color{0, 0, 0, 255});
        stage.render(p_->frame);
        for (SdlOverlay* o : p_->overlays) o->draw(p_->frame);
        p_->painter.paint(p_->frame, video.renderer());
        // Nothing in sight changed (a tween at its pause, or off the stage): the window keeps
        // its picture.
        const bool changed = !p_->painter.damage().empty();
        video.sdlRenderer().showCanvas(changed);
        if (changed) video.present();  // paced by vsync where the display has it
        stage.clearDirty();
        for (SdlOverlay* o : p_->overlays) o->clearDirty();
    }
    SdlOverlay* top = p_->modal();
    const bool hand = top ? top->handCursor() : stage.handCursor();
    if (hand != p_->handCursor) {
        p_->handCursor = hand;
        p_->video.setHandCursor(hand);
    }
}

int SdlSession::sleepMs() {
    Stage& stage = p_->game.stage();
    std::optional<Ms> wake = stage.nextWake();
    for (SdlOverlay* o : p_->overlays)
        if (auto w = o->nextWake()) wake = wake ? std::min(*wake, *w) : *w;
    if (!wake) return -1;
    // Overdue work gives 0, and the cap of one minute keeps the value well inside int. With the
    // wake at 5000 and now at 4000 the result is 1000, or 16 while the stage animates.
    int timeout = static_cast<int>(std::clamp<Ms>(*wake - p_->now(), 0, 60000));
    if (stage.animating()) timeout = std::min(timeout, 16);
    return timeout;
}

void SdlSession::dispatch(const InputEvent& ev) {
    Game& game = p_->game;
    // Steps due before the event run first, so the game meets the input in the state of this
    // moment.
    game.stage().advanceTo(p_->now());
    p_->updateOverlays();
    for (auto it = std::rbegin(p_->overlays); it != std::rend(p_->overlays); ++it) {
        if ((*it)->handle(ev)) {
            game.stage().settle();
            return;
        }
    }
    switch (ev.kind) {
        case InputEvent::PointerDown: game.down({ev.x, ev.y}); break;
        case InputEvent::PointerUp: game.up({ev.x, ev.y}); break;
        case InputEvent::PointerMove: game.move({ev.x, ev.y}); break;
        case InputEvent::Back: game.backKey(); break;
        case InputEvent::FocusGained: game.focus(true); break;
        case InputEvent::FocusLost: game.focus(false); break;
        case InputEvent::Quit: p_->lifecycle.exit(); break;
        case InputEvent::Resized:
            // Both are needed: the painter must forget its picture, and a clean stage could keep
            // frame from drawing at all.
            p_->painter.invalidate();
            game.stage().markDirty();
            break;
        case InputEvent::None: break;
    }
}

}  // namespace lk
