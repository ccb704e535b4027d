// The game in a window on real time. The loop sleeps in SDL until the next event or the next
// thing due when the stage is static, and draws at the display's rate while something moves.
// The advert stand-ins and the rating dialog are drawn over the stage and see input first.
#include <SDL.h>

#include <cstdio>

#include "app/game.h"
#include "app/runner.h"
#include "app/sdl_session.h"
#include "platform/data_folder.h"

namespace lk {

namespace {

// The game's own data folder, or "" when there is none; the reason is told once, whichever of
// progress or the rating answer asks first.
std::string dataFolder(const char* lost) {
    std::string why;
    const std::string dir = gameDataFolder(UserFolders::current(), why);
    static bool said = false;
    if (dir.empty() && !said) {
        said = true;  // once, however often it is asked
        std::fprintf(stderr, "latchkey: no folder to keep %s in (%s); playing on without saving\n", lost, why.c_str());
    }
    return dir;
}

}  // namespace

std::string defaultStorePath() {
    const std::string dir = dataFolder("progress");
    return dir.empty() ? "" : dir + "Doors.json";
}

std::string ratingAnswerPath() {
    // Always the game's folder, whatever --store names: the folder of a store given by hand is
    // the user's, and files there are none of the game's business.
    const std::string dir = dataFolder("the rating answer");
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
    // The last chance for progress a failed save left waiting.
    if (KeyValueStore* store = session.game().services().store) store->retry();
    return 0;
}

}  // namespace lk
