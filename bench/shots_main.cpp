// The headless game on an output of any size and either back end, reading automation commands
// as `latchkey --automate` does: what bench/measure.sh runs for peak memory and the start to a
// first frame on a phone's screen and on the GPU path.
//   latchkey_shots [--output WxH] [--gpu] [--whole-shots] [--store FILE] [--seed N] [--commands FILE]
// Without --commands it reads them from standard input. --whole-shots: `shot` writes the whole
// output at its size, margins and all, to look at a phone's picture.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "app/automation.h"
#include "app/game.h"
#include "app/stage_shot.h"
#include "assets/layout_loader.h"

int main(int argc, char** argv) {
    using namespace lk;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StageOutput output;
    GameOptions o;
    o.seed = 1;
    std::ifstream commands;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--gpu") == 0) {
            output.gpu = true;
        } else if (std::strcmp(argv[i], "--whole-shots") == 0) {
            output.wholeShots = true;
        } else if (std::strcmp(argv[i], "--output") == 0 && more) {
            if (std::sscanf(argv[++i], "%dx%d", &output.width, &output.height) != 2 || output.width <= 0 ||
                output.height <= 0 || output.width > 16384 || output.height > 16384) {
                std::fprintf(stderr, "latchkey_shots: --output WxH\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--store") == 0 && more) {
            o.storePath = argv[++i];
        } else if (std::strcmp(argv[i], "--commands") == 0 && more) {
            commands.open(argv[++i]);
            if (!commands) {
                std::fprintf(stderr, "latchkey_shots: cannot read %s\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--seed") == 0 && more) {
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: latchkey_shots [--output WxH] [--gpu] [--whole-shots] [--store FILE] [--seed N] [--commands FILE]\n");
            return 2;
        }
    }
    if (o.storePath.empty()) {
        std::fprintf(stderr, "latchkey_shots: --store FILE is needed\n");
        return 2;
    }
    try {
        Game game(o);
        StageShot shot(assetsDir(), output);
        Automation automation(game, [&](const std::string& file) { return shot.save(game.stage(), file); });
        std::string line;
        std::istream& in = commands.is_open() ? static_cast<std::istream&>(commands) : std::cin;
        while (std::getline(in, line))
            if (auto reply = automation.run(line)) std::cout << *reply << '\n';
    } catch (const std::exception& e) {
        std::fprintf(stderr, "latchkey_shots: %s\n", e.what());
        return 1;
    }
    return 0;
}
