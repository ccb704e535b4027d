// The game in a browser page. The browser owns the loop: it calls back once a frame, and each
// call takes the events that came in and draws what changed. Progress lives in IndexedDB: the
// save folder is read back from it before the game starts and copied to it after every write.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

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

void persist() {
    // Asynchronous; a second write while one is under way is queued by the browser's database.
    EM_ASM(FS.syncfs(false, function(err) {
        if (err) console.error('latchkey: progress not saved', err);
    }););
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
        o.seed = seed;
        session = std::make_unique<SdlSession>(o);
        probe = std::make_unique<Automation>(session->game(), [](const std::string&) {
            return std::string("no screenshots in the browser");
        });
        EM_ASM(if (Module.latchkeyStarted) Module.latchkeyStarted(););
    }
    InputEvent ev;
    while (session->video().pollEvent(ev)) session->dispatch(ev);
    session->frame();
}

}  // namespace

int runWeb(const RunOptions&) {
    const double given = EM_ASM_DOUBLE({ return Module.latchkeySeed === undefined ? -1 : Module.latchkeySeed; });
    if (given >= 0) seed = static_cast<std::uint64_t>(given);
    EM_ASM({
        FS.mkdir(UTF8ToString($0));
        FS.mount(IDBFS, {}, UTF8ToString($0));
        FS.syncfs(true, function(err) {
            if (err) console.error('latchkey: saved progress unreadable', err);
            Module.latchkeySaveReady = true;
        });
    }, kSaveDir);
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
    auto r = lk::probe->run(text);
    reply = r ? *r : "";
    lk::session->game().stage().settle();
    return reply.c_str();
}

#endif
