// latchkey_monkey: random input against the game with its invariants checked; exits 1 on a fault.
//
//   latchkey_monkey [--events N] [--seed N] [--dir DIR] [--scripts DIR] [--check-every K]
//                   [--program PATH]
//
// --program drives that latchkey binary over its automation pipes instead of a game in this
// process (slower; the same commands and checks).
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "monkey/monkey.h"

int main(int argc, char** argv) {
    lk::MonkeyOptions opts;
    opts.scriptsDir = LATCHKEY_SCRIPTS_DIR;
    opts.log = &std::cerr;
    std::string program;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            std::cerr << "latchkey_monkey: " << a << " needs a value\n";
            return 2;
        }
        const std::string v = argv[++i];
        if (a == "--events") opts.events = std::stol(v);
        else if (a == "--seed") opts.seed = std::stoull(v);
        else if (a == "--dir") opts.workDir = v;
        else if (a == "--scripts") opts.scriptsDir = v;
        else if (a == "--check-every") opts.checkEvery = std::max(1, std::stoi(v));
        else if (a == "--program") program = v;
        else {
            std::cerr << "latchkey_monkey: unknown option " << a << "\n";
            return 2;
        }
    }
    if (opts.workDir.empty())
        opts.workDir = (std::filesystem::temp_directory_path() / ("latchkey-monkey-" + std::to_string(opts.seed))).string();
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto channels = program.empty() ? lk::inProcessChannels() : lk::processChannels(program);
    std::cerr << "latchkey_monkey: seed " << opts.seed << ", " << opts.events << " events, in " << opts.workDir << "\n";
    const lk::MonkeyReport report = lk::runMonkey(opts, channels);
    lk::printReport(report, std::cout);
    return report.failure.empty() ? 0 : 1;
}
