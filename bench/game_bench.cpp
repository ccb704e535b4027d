// Whole-game costs: start-up to the first drawn frame, and the scripted walkthroughs of the levels
// in virtual time (no drawing), with the peak memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/automation.h"
#include "app/game.h"
#include "app/stage_shot.h"
#include "assets/layout_loader.h"

namespace {

using namespace lk;

std::string storePath() {
    return (std::filesystem::temp_directory_path() / ("latchkey-bench-" + std::to_string(::getpid()) + ".json"))
        .string();
}

void reportPeakMemory(benchmark::State& state) {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_MiB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}

// Loading the layouts, building the shell and drawing its first frame.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::string store = storePath();
    for (auto _ : state) {
        std::filesystem::remove(store);
        GameOptions o;
        o.storePath = store;
        Game game(o);
        StageShot shot(assetsDir());
        shot.draw(game.stage());
    }
    std::filesystem::remove(store);
    reportPeakMemory(state);
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

std::vector<std::string> readScript(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A level's walkthrough script, from the title to the level select, in virtual time.
void BM_WalkthroughVirtualTime(benchmark::State& state, const char* scriptName) {
    const auto script = readScript(std::string(LATCHKEY_BENCH_SCRIPTS) + "/" + scriptName);
    if (script.empty()) {
        state.SkipWithError(("no walkthrough script " + std::string(scriptName)).c_str());
        return;
    }
    const std::string store = storePath();
    for (auto _ : state) {
        std::filesystem::remove(store);
        GameOptions o;
        o.storePath = store;
        o.seed = 7;
        Game game(o);
        Automation automation(game, [](const std::string&) { return std::string(); });
        for (const auto& line : script) {
            auto reply = automation.run(line);
            if (reply && reply->rfind("error", 0) == 0) {
                state.SkipWithError(("walkthrough failed: " + line + " -> " + *reply).c_str());
                return;
            }
        }
        state.counters["virtual_s"] = static_cast<double>(game.stage().now()) / 1000.0;
    }
    std::filesystem::remove(store);
    reportPeakMemory(state);
}
BENCHMARK_CAPTURE(BM_WalkthroughVirtualTime, level1, "level1_walkthrough.lk")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WalkthroughVirtualTime, level2, "level2_walkthrough.lk")->Unit(benchmark::kMillisecond);

}  // namespace
