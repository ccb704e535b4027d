// Frames of the real screens, to be read against BM_BareClearAndPresent of the same back end and
// size in the same run: full redraws of level two's main view, the open more-games panel and the
// level select during its slide, and a steady frame of the open panel in which only the arrows'
// pulse moved (drawn as the game draws it: what changed). Each on both back ends (gpu:0 ours in
// a software surface, gpu:1 SDL's OpenGL renderer) at 1280 x 810 and a phone's 2400 x 1080.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <utility>

#include "app/automation.h"
#include "app/game.h"
#include "app/stage_shot.h"
#include "assets/layout_loader.h"

namespace {

using namespace lk;

// A game brought to a screen by automation commands, with a picture of it to draw into.
StageOutput outputOf(const benchmark::State& state) {
    return StageOutput{int(state.range(1)), int(state.range(2)), state.range(0) != 0};
}

struct Screen {
    Screen(const std::vector<std::string>& steps, const StageOutput& output)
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
        try {
            shot = std::make_unique<StageShot>(assetsDir(), output);
            shot->draw(game->stage(), true);  // every picture made once before timing
        } catch (const std::exception& e) {
            failure = e.what();  // no OpenGL here
        }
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

}  // namespace

// Both back ends at the stage's size and at a 20:9 phone's.
void outputs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"gpu", "w", "h"});
    for (int gpu : {0, 1})
        for (auto [w, h] : {std::pair{1280, 810}, std::pair{2400, 1080}}) b->Args({gpu, w, h});
}

namespace {

const std::vector<std::string> kToTitle{"wait 4500"};
const std::vector<std::string> kToLevelTwo{"wait 4500", "tap play_btn", "wait 1100", "tap nextlevel",
                                           "wait 1000", "tap levl2",    "wait 100"};
const std::vector<std::string> kToGamesPanel{"wait 4500", "tap more_btn", "wait 800"};

void fullRedraws(benchmark::State& state, const std::vector<std::string>& steps) {
    Screen s(steps, outputOf(state));
    if (s.failed(state)) return;
    Ms t = s.game->stage().now();
    for (auto _ : state) {
        t += 16;
        s.game->stage().advanceTo(t);
        s.shot->draw(s.game->stage(), true);
    }
}

void BM_FrameLevel2MainView(benchmark::State& state) { fullRedraws(state, kToLevelTwo); }
BENCHMARK(BM_FrameLevel2MainView)->Apply(outputs)->Unit(benchmark::kMillisecond);

void BM_FrameGamesPanel(benchmark::State& state) { fullRedraws(state, kToGamesPanel); }
BENCHMARK(BM_FrameGamesPanel)->Apply(outputs)->Unit(benchmark::kMillisecond);

// The level strip sliding between two pages, back and forth, every frame drawn whole.
void BM_FrameCarouselSlide(benchmark::State& state) {
    Screen s({"wait 4500", "tap play_btn", "wait 1100"}, outputOf(state));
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
BENCHMARK(BM_FrameCarouselSlide)->Apply(outputs)->Unit(benchmark::kMillisecond);

// The open panel at rest but for its arrows' endless pulse: each frame draws what moved.
void BM_FrameSteadyPulse(benchmark::State& state) {
    Screen s(kToGamesPanel, outputOf(state));
    if (s.failed(state)) return;
    Stage& stage = s.game->stage();
    Ms t = stage.now();
    for (auto _ : state) {
        t += 16;
        stage.advanceTo(t);
        s.shot->draw(stage);
    }
}
BENCHMARK(BM_FrameSteadyPulse)->Apply(outputs)->Unit(benchmark::kMillisecond);

}  // namespace
