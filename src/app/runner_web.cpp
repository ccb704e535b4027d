// The game in a browser page. The browser owns the loop: it calls back once a frame, and each
// call takes the events that came in and draws what changed. As on the desktop, a still screen
// costs nothing: the loop stops until the next event or the next thing due.
// Progress lives in IndexedDB: the save folder is read back from it before the game starts and
// copied to it after every write. A browser that keeps nothing (no IndexedDB, site data
// blocked) leaves the game without a save folder, so every write of the progress store fails
// as it would on a full disk, and the game tells the player as it does there.
// A hidden page is an application in the background: the game is told it lost the focus.
#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/automation.h"
#include "app/game.h"
#include "app/runner.h"
#include "app/sdl_session.h"

namespace lk {

namespace {

constexpr const char* kSaveDir = "/save";

std::unique_ptr<SdlSession> session;
std::unique_ptr<Automation> probe;
std::optional<std::uint64_t> seed;  // from the page's address (?seed=N), for repeatable tests

// The game has the focus while the page is shown and the window has not lost it; it is told
// of changes of the two together only, so a hidden page that also loses the window's focus
// stops the music once and gets it back once.
bool pageShown = true;
bool windowFocused = true;
bool gameActive = true;

// The browser's frames stop while nothing moves, and come back with an event or a due step.
bool resting = false;
int wakeTimer = 0;

void wake() {
    if (wakeTimer) emscripten_clear_timeout(wakeTimer);
    wakeTimer = 0;
    if (!resting) return;
    resting = false;
    emscripten_resume_main_loop();
}

void wakeOnTimer(void*) {
    wakeTimer = 0;
    wake();
}

// SDL calls this for every event it queues, from the browser's own handler of it.
int wakeOnEvent(void*, SDL_Event*) {
    wake();
    return 0;
}

void restUntilDue() {
    const int ms = session->sleepMs();
    if (ms >= 0 && ms <= 16) return;  // something moves: on at the display's rate
    resting = true;
    emscripten_pause_main_loop();
    if (ms > 0) wakeTimer = emscripten_set_timeout(wakeOnTimer, ms, nullptr);
}

void tellFocus() {
    const bool active = pageShown && windowFocused;
    if (!session || active == gameActive) return;
    gameActive = active;
    InputEvent ev;
    ev.kind = active ? InputEvent::FocusGained : InputEvent::FocusLost;
    session->dispatch(ev);
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    pageShown = !e->hidden;
    tellFocus();
    wake();
    return EM_FALSE;
}

// Copies the save folder to IndexedDB (asynchronously; the browser's database queues a second
// copy behind one under way). A copy that fails means the browser keeps nothing more of ours.
void persist() {
    EM_ASM({
        var dir = UTF8ToString($0);
        if (Module.latchkeyStorage !== 'kept') return;
        FS.syncfs(false, function(err) {
            if (!err) return;
            console.warn('latchkey: progress cannot be kept in this browser', err);
            Module.latchkeyDropSaves(dir);
        });
    }, kSaveDir);
}

// Opens the save folder in IndexedDB, or finds there is none to be had.
void openSaves() {
    EM_ASM({
        var dir = UTF8ToString($0);
        // Nothing of ours is kept: the store counts as waiting to be written from then on (the
        // game tells the player), and without a folder (a plain file stands where it would be
        // made) its writes fail too.
        Module.latchkeyDropSaves = function(dir) {
            Module.latchkeyStorage = 'none';
            Module.latchkeyCopiesLost = true;
            try { FS.unmount(dir); } catch (e) {}
            try { FS.rmdir(dir); } catch (e) {}
            try { FS.writeFile(dir, new Uint8Array(0)); } catch (e) {}
        };
        function none(why) {
            console.warn('latchkey: progress cannot be kept in this browser:', why);
            Module.latchkeyDropSaves(dir);
            Module.latchkeySaveReady = true;
        }
        try {
            // IDBFS takes a missing database for a fault of the program and stops it.
            if (typeof indexedDB === 'undefined' || !indexedDB) return none('no IndexedDB');
            FS.mkdir(dir);
            FS.mount(IDBFS, {}, dir);
            FS.syncfs(true, function(err) {
                if (err) return none(err);
                Module.latchkeyStorage = 'kept';
                Module.latchkeySaveReady = true;
            });
        } catch (e) {
            none(e);
        }
    }, kSaveDir);
}

void frame() {
    if (!session) {
        // Wait for the save folder to come back from IndexedDB before the store is read.
        if (!EM_ASM_INT(return Module.latchkeySaveReady ? 1 : 0;)) return;
        SdlSessionOptions o;
        o.windowed = true;  // the page decides the size: the canvas fills it
        o.storePath = std::string(kSaveDir) + "/Doors.json";
        o.ratingPath = std::string(kSaveDir) + "/rating.json";
        // A page has no advert network of ours: the calls are counted and nothing covers play.
        o.adverts = false;
        o.afterFlush = persist;
        o.copiesLost = [] { return EM_ASM_INT(return Module.latchkeyCopiesLost ? 1 : 0;) != 0; };
        o.seed = seed;
        session = std::make_unique<SdlSession>(o);
        probe = std::make_unique<Automation>(session->game(), [](const std::string&) {
            return std::string("no screenshots in the browser");
        });
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
        SDL_AddEventWatch(wakeOnEvent, nullptr);
        EmscriptenVisibilityChangeEvent now{};
        if (emscripten_get_visibility_status(&now) == EMSCRIPTEN_RESULT_SUCCESS && now.hidden) {
            pageShown = false;
            tellFocus();
        }
        EM_ASM(if (Module.latchkeyStarted) Module.latchkeyStarted(););
    }
    InputEvent ev;
    while (session->video().pollEvent(ev)) {
        if (ev.kind == InputEvent::FocusGained || ev.kind == InputEvent::FocusLost) {
            windowFocused = ev.kind == InputEvent::FocusGained;
            tellFocus();
            continue;
        }
        session->dispatch(ev);
    }
    session->frame();
    restUntilDue();
}

}  // namespace

int runWeb(const RunOptions&) {
    const double given = EM_ASM_DOUBLE({ return Module.latchkeySeed === undefined ? -1 : Module.latchkeySeed; });
    if (given >= 0) seed = static_cast<std::uint64_t>(given);
    openSaves();
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}

}  // namespace lk

// For the page and its tests: one automation command against the running game, on real time
// (so `wait` is refused: the page's own clock moves), answered as the protocol answers.
extern "C" EMSCRIPTEN_KEEPALIVE const char* latchkey_command(const char* line) {
    static std::string reply;
    if (!lk::probe) return "error not started";
    const std::string text = line ? line : "";
    if (text.rfind("wait", 0) == 0 || text.rfind("shot", 0) == 0 || text.rfind("tree", 0) == 0) {
        reply = "error not in the browser";
        return reply.c_str();
    }
    lk::Stage& stage = lk::session->game().stage();
    stage.advanceTo(lk::session->now());  // the loop may be resting: the clock is still now
    auto r = lk::probe->run(text);
    reply = r ? *r : "";
    stage.settle();
    lk::wake();  // draw what the command changed
    return reply.c_str();
}

#endif
