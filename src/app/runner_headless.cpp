// Headless runs: no window, no audio device; the virtual clock moves only by `wait`.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/automation.h"
#include "app/game.h"
#include "app/runner.h"
#include "app/stage_shot.h"
#include "assets/layout_loader.h"

namespace lk {

namespace {

GameOptions headlessOptions(const RunOptions& opts) {
    // Screenshots render offscreen; nothing may open a window or a sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    GameOptions g;
    g.storePath = opts.storePath.empty() ? defaultStorePath() : opts.storePath;
    g.seed = opts.seed;
    return g;
}

struct Session {
    explicit Session(const RunOptions& opts)
        : game(headlessOptions(opts)),
          shot(assetsDir()),
          automation(game, [this](const std::string& file) { return shot.save(game.stage(), file); }) {}
    // The end of the run is the last chance for progress a failed save left waiting.
    ~Session() {
        if (KeyValueStore* store = game.services().store) store->retry();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    Game game;
    StageShot shot;
    Automation automation;
};

}  // namespace

int runAutomation(const RunOptions& opts, std::istream& in, std::ostream& out) {
    Session s(opts);
    std::string line;
    while (std::getline(in, line)) {
        if (auto reply = s.automation.run(line)) out << *reply << std::endl;
    }
    s.game.close();
    return 0;
}

int runScript(const RunOptions& opts, std::ostream& out) {
    std::error_code ec;
    std::ifstream file;
    // A folder opens as a stream that reads nothing: it would pass as an empty script.
    if (std::filesystem::is_regular_file(opts.script, ec)) file.open(opts.script);
    if (!file.is_open()) {
        out << "FAIL line 0: cannot read " << opts.script << std::endl;
        return 1;
    }
    Session s(opts);
    std::string line;
    int n = 0;
    while (std::getline(file, line)) {
        ++n;
        auto reply = s.automation.run(line);
        if (!reply) continue;
        out << *reply << std::endl;
        if (reply->rfind("error", 0) == 0) {
            out << "FAIL line " << n << ": " << reply->substr(reply->size() > 6 ? 6 : reply->size()) << std::endl;
            return 1;
        }
    }
    if (file.bad()) {
        out << "FAIL line " << n + 1 << ": cannot read " << opts.script << std::endl;
        return 1;
    }
    s.game.close();
    return 0;
}

}  // namespace lk
