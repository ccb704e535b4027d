// Frames of the real screens on the headless software renderer (1280 x 810), to be read against
// BM_BareClearAndPresent of the same run: full redraws of level two's main view, the open
// more-games panel and the level select during its slide, and a steady frame of the open panel
// in which only the arrows' pulse moved (drawn as the game draws it: what changed).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/automation.h"
#include "app/game.h"
#include "app/stage_shot.h"
#include "assets/layout_loader.h"

namespace {

using namespace lk;

// A game brought to a screen by automation commands, with a picture of it to draw into.
struct Screen {
    explicit Screen(const std::vector<std::string>& steps)
        : store((std::filesystem::temp_directory_path() / ("latchkey-frame-" + std::to_string(::getpid()) + ".json"))
                    .string()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::remove(store);
        GameOptions o;
        o.storePath = store;
        o.seed = 7;
        game = std::make_unique<Game>(o);
        Automation automation(*game, [](const std::string&) { return std::string(); });
        for (const auto& s : steps) {
            auto reply = automation.run(s);
            if (reply && reply->rfind("error", 0) == 0) failure = s + " -> " + *reply;
        }
        shot = std::make_unique<StageShot>(assetsDir());
        shot->draw(game->stage(), true);  // every picture made once before timing
    }
    ~Screen() { std::filesystem::remove(store); }
    bool failed(benchmark::State& state) const {
        if (failure.empty()) return false;
        state.SkipWithError(failure.c_str());
        return true;
    }

    std::string store;
    std::unique_ptr<Game> game;
    std::unique_ptr<StageShot> shot;
    std::string failure;
};

const std::vector<std::string> kToTitle{"wait 4500"};
const std::vector<std::string> kToLevelTwo{"wait 4500", "tap play_btn", "wait 1100", "tap nextlevel",
                                           "wait 1000", "tap levl2",    "wait 100"};
const std::vector<std::string> kToGamesPanel{"wait 4500", "tap more_btn", "wait 800"};

void fullRedraws(benchmark::State& state, const std::vector<std::string>& steps) {
    Screen s(steps);
    if (s.failed(state)) return;
    Ms t = s.game->stage().now();
    for (auto _ : state) {
        t += 16;
        s.game->stage().advanceTo(t);
        s.shot->draw(s.game->stage(), true);
    }
}

void BM_FrameLevel2MainView(benchmark::State& state) { fullRedraws(state, kToLevelTwo); }
BENCHMARK(BM_FrameLevel2MainView)->Unit(benchmark::kMillisecond);

void BM_FrameGamesPanel(benchmark::State& state) { fullRedraws(state, kToGamesPanel); }
BENCHMARK(BM_FrameGamesPanel)->Unit(benchmark::kMillisecond);

// The level strip sliding between two pages, back and forth, every frame drawn whole.
void BM_FrameCarouselSlide(benchmark::State& state) {
    Screen s({"wait 4500", "tap play_btn", "wait 1100"});
    if (s.failed(state)) return;
    Automation automation(*s.game, [](const std::string&) { return std::string(); });
    Stage& stage = s.game->stage();
    bool forward = true;
    Ms t = stage.now();
    for (auto _ : state) {
        if (!stage.animating()) {
            state.PauseTiming();
            automation.run(forward ? "tap nextlevel" : "tap prevlevel");
            forward = !forward;
            state.ResumeTiming();
        }
        t += 16;
        stage.advanceTo(t);
        s.shot->draw(stage, true);
    }
}
BENCHMARK(BM_FrameCarouselSlide)->Unit(benchmark::kMillisecond);

// The open panel at rest but for its arrows' endless pulse: each frame draws what moved.
void BM_FrameSteadyPulse(benchmark::State& state) {
    Screen s(kToGamesPanel);
    if (s.failed(state)) return;
    Stage& stage = s.game->stage();
    Ms t = stage.now();
    for (auto _ : state) {
        t += 16;
        stage.advanceTo(t);
        s.shot->draw(stage);
    }
}
BENCHMARK(BM_FrameSteadyPulse)->Unit(benchmark::kMillisecond);

}  // namespace
