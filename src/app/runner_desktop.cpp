// The game in a window on real time. The loop sleeps in SDL until the next event or the next
// thing due when the stage is static, and draws at the display's rate while something moves.
// The advert stand-ins and the rating dialog are drawn over the stage and see input first.
#include <SDL.h>

#include <filesystem>

#include "app/runner.h"
#include "app/sdl_session.h"

namespace lk {

std::string defaultStorePath() {
    char* dir = SDL_GetPrefPath("Latchkey", "Latchkey");
    if (!dir) return "Doors.json";
    std::string path = std::string(dir) + "Doors.json";
    SDL_free(dir);
    return path;
}

namespace {

// The rating answer lives next to the progress store, in a file of its own.
std::string ratingPathBeside(const std::string& storePath) {
    return (std::filesystem::path(storePath).parent_path() / "rating.json").string();
}

}  // namespace

int runDesktop(const RunOptions& opts) {
    SdlSessionOptions o;
    o.windowed = opts.windowed;
    o.storePath = opts.storePath.empty() ? defaultStorePath() : opts.storePath;
    o.ratingPath = ratingPathBeside(o.storePath);
    if (opts.seedGiven) o.seed = opts.seed;
    SdlSession session(o);
    while (!session.exited()) {
        session.frame();
        // Sleep until the next event, or until the next step is due; never spin.
        InputEvent ev;
        bool got = session.video().waitEvent(ev, session.sleepMs());
        while (got) {
            session.dispatch(ev);
            got = session.video().pollEvent(ev);
        }
    }
    session.stopSound();
    return 0;
}

}  // namespace lk
