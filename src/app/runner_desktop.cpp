// The game in a window on real time. The loop sleeps in SDL until the next event or the next
// thing due when the stage is static, and draws at the display's rate while something moves.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/game.h"
#include "app/runner.h"
#include "assets/layout_loader.h"
#include "platform/file_store.h"
#include "platform/headless/headless_services.h"
#include "platform/random.h"
#include "platform/sdl/sdl_browser.h"
#include "platform/sdl/sdl_lifecycle.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_video.h"
#include "shell/mainclass.h"

namespace lk {

std::string defaultStorePath() {
    char* dir = SDL_GetPrefPath("Latchkey", "Latchkey");
    if (!dir) return "Doors.json";
    std::string path = std::string(dir) + "Doors.json";
    SDL_free(dir);
    return path;
}

int runDesktop(const RunOptions& opts) {
    SdlVideo video(SdlVideo::Options{SdlVideo::Mode::Desktop, opts.windowed, assetsDir()});
    SdlSound sound(assetsDir());
    SdlBrowser browser;
    SdlLifecycle lifecycle(&video);
    FileStore store(opts.storePath.empty() ? defaultStorePath() : opts.storePath);
    auto seed = opts.seedGiven ? opts.seed
                               : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    SeededRandom random(seed);
    // The advert and rating services live outside the game; until their desktop stand-ins
    // exist the recording ones answer.
    HeadlessInterstitial interstitial;
    HeadlessBanner banner;
    HeadlessCachedNetwork cached;
    HeadlessRating rating;

    Services services;
    services.sound = &sound;
    services.store = &store;
    services.browser = &browser;
    services.lifecycle = &lifecycle;
    services.random = &random;
    services.interstitial = &interstitial;
    services.banner = &banner;
    services.cached = &cached;
    services.rating = &rating;

    GameOptions gopts;
    Game game(gopts, services);
    Stage& stage = game.stage();

    const Uint64 start = SDL_GetTicks64();
    auto now = [&] { return static_cast<Ms>(SDL_GetTicks64() - start); };
    bool handCursor = false;
    while (!lifecycle.exited()) {
        stage.advanceTo(now());
        if (stage.dirty()) {
            video.beginFrame();
            video.renderer().clear(Color{0, 0, 0, 255});
            stage.render(video.renderer());
            video.present();  // paced by vsync where the display has it
            stage.clearDirty();
        }
        if (stage.handCursor() != handCursor) {
            handCursor = stage.handCursor();
            video.setHandCursor(handCursor);
        }
        // Sleep until the next event, or until the next step is due; never spin.
        int timeout = -1;
        if (auto wake = stage.nextWake()) {
            Ms wait = *wake - now();
            timeout = static_cast<int>(std::clamp<Ms>(wait, 0, 60000));
            if (stage.animating()) timeout = std::min(timeout, 16);
        }
        InputEvent ev;
        bool got = video.waitEvent(ev, timeout);
        while (got) {
            stage.advanceTo(now());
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
