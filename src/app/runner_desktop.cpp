// The game in a window on real time. The loop sleeps in SDL until the next event or the next
// thing due when the stage is static, and draws at the display's rate while something moves.
// The advert stand-ins and the rating dialog are drawn over the stage and see input first.
#include <SDL.h>

#include "app/game.h"
#include "app/runner.h"
#include "app/sdl_session.h"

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
    SdlSessionOptions o;
    o.windowed = opts.windowed;
    o.storePath = opts.storePath.empty() ? defaultStorePath() : opts.storePath;
    o.ratingPath = ratingAnswerPath();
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
    session.game().close();
    session.stopSound();
    return 0;
}

}  // namespace lk
