// The game in a window on real time. The loop sleeps in SDL until the next event or the next
// thing due when the stage is static, and draws at the display's rate while something moves.
// The advert stand-ins and the rating dialog are drawn over the stage and see input first.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <optional>

#include "app/game.h"
#include "app/runner.h"
#include "assets/layout_loader.h"
#include "platform/file_store.h"
#include "platform/random.h"
#include "platform/sdl/sdl_adverts.h"
#include "platform/sdl/sdl_browser.h"
#include "platform/sdl/sdl_lifecycle.h"
#include "platform/sdl/sdl_rating.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_video.h"
#include "shell/mainclass.h"

namespace lk {

namespace {

// The game's own folder under the user's data folder, with a trailing slash; empty if there is none.
std::string dataFolder() {
    char* dir = SDL_GetPrefPath("Latchkey", "Latchkey");
    if (!dir) return "";
    std::string path = dir;
    SDL_free(dir);
    return path;
}

}  // namespace

std::string defaultStorePath() { return dataFolder() + "Doors.json"; }

std::string ratingAnswerPath() {
    // Always the game's folder, whatever --store names: the folder of a store given by hand is
    // the user's, and files there are none of the game's business.
    const std::string dir = dataFolder();
    return dir.empty() ? "" : dir + "rating.json";
}

int runDesktop(const RunOptions& opts) {
    SdlVideo video(SdlVideo::Options{SdlVideo::Mode::Desktop, opts.windowed, assetsDir()});
    SdlSound sound(assetsDir());
    SdlBrowser browser;
    SdlLifecycle lifecycle(&video);
    const std::string storePath = opts.storePath.empty() ? defaultStorePath() : opts.storePath;
    FileStore store(storePath);
    auto seed = opts.seedGiven ? opts.seed
                               : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    SeededRandom random(seed);
    // The advert and rating services live outside the game; on desktop local stand-ins show
    // where and when they would appear.
    DesktopAdverts adverts;
    DesktopRating rating(ratingAnswerPath());
    // Drawn in this order; input goes to the top-most first.
    SdlOverlay* const overlays[] = {&adverts, &rating};

    Services services;
    services.sound = &sound;
    services.store = &store;
    services.browser = &browser;
    services.lifecycle = &lifecycle;
    services.random = &random;
    services.interstitial = &adverts.interstitial();
    services.banner = &adverts.banner();
    services.cached = &adverts.cached();
    services.rating = &rating;

    GameOptions gopts;
    Game game(gopts, services);
    Stage& stage = game.stage();

    const Uint64 start = SDL_GetTicks64();
    auto now = [&] { return static_cast<Ms>(SDL_GetTicks64() - start); };
    // A service told the game something outside its own steps: let the game react at once.
    auto updateOverlays = [&] {
        for (SdlOverlay* o : overlays)
            if (o->update(now())) stage.settle();
    };
    auto modal = [&]() -> SdlOverlay* {
        for (auto it = std::rbegin(overlays); it != std::rend(overlays); ++it)
            if ((*it)->active()) return *it;
        return nullptr;
    };
    bool handCursor = false;
    while (!lifecycle.exited()) {
        stage.advanceTo(now());
        updateOverlays();
        bool overlaysDirty = false;
        for (SdlOverlay* o : overlays) overlaysDirty = overlaysDirty || o->dirty();
        if (stage.dirty() || overlaysDirty) {
            video.beginFrame();
            video.renderer().clear(Color{0, 0, 0, 255});
            stage.render(video.renderer());
            for (SdlOverlay* o : overlays) o->draw(video.renderer());
            video.present();  // paced by vsync where the display has it
            stage.clearDirty();
            for (SdlOverlay* o : overlays) o->clearDirty();
        }
        SdlOverlay* top = modal();
        bool hand = top ? top->handCursor() : stage.handCursor();
        if (hand != handCursor) {
            handCursor = hand;
            video.setHandCursor(handCursor);
        }
        // Sleep until the next event, or until the next step is due; never spin.
        std::optional<Ms> wake = stage.nextWake();
        for (SdlOverlay* o : overlays)
            if (auto w = o->nextWake()) wake = wake ? std::min(*wake, *w) : *w;
        int timeout = -1;
        if (wake) {
            Ms wait = *wake - now();
            timeout = static_cast<int>(std::clamp<Ms>(wait, 0, 60000));
            if (stage.animating()) timeout = std::min(timeout, 16);
        }
        InputEvent ev;
        bool got = video.waitEvent(ev, timeout);
        while (got) {
            stage.advanceTo(now());
            updateOverlays();
            bool taken = false;
            for (auto it = std::rbegin(overlays); it != std::rend(overlays) && !taken; ++it)
                taken = (*it)->handle(ev);
            if (taken) {
                stage.settle();
                got = video.pollEvent(ev);
                continue;
            }
            switch (ev.kind) {
                case InputEvent::PointerDown: game.down({ev.x, ev.y}); break;
                case InputEvent::PointerUp: game.up({ev.x, ev.y}); break;
                case InputEvent::PointerMove: game.move({ev.x, ev.y}); break;
                case InputEvent::Back: game.backKey(); break;
                case InputEvent::FocusGained: game.focus(true); break;
                case InputEvent::FocusLost: game.focus(false); break;
                case InputEvent::Quit: lifecycle.exit(); break;
                case InputEvent::Resized: stage.markDirty(); break;
                case InputEvent::None: break;
            }
            got = video.pollEvent(ev);
        }
    }
    sound.stopAll();
    return 0;
}

}  // namespace lk
