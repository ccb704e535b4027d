// libFuzzer target: the automation front end. Each input is a few command lines run against one
// headless game (built afresh now and then, so states pile up but do not drift forever). Every
// line that is not blank or a comment gets exactly one reply, "ok", "ok VALUE" or "error
// MESSAGE", with no control character in it, and nothing the game throws.
//
// Left out, by the harness only: `shot` and `tree` (they write files wherever the input says)
// and waits beyond 5 s (hours of game time make slow inputs, not new ones).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/automation.h"
#include "app/game.h"

namespace {

struct Session {
    Session() : game(options()), automation(game, [](const std::string&) { return std::string("no screenshots here"); }) {}
    ~Session() { std::filesystem::remove(storePath()); }
    static std::string storePath() {
        return (std::filesystem::temp_directory_path() / ("latchkey-fuzz-" + std::to_string(::getpid()) + ".json")).string();
    }
    static lk::GameOptions options() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        lk::GameOptions o;
        o.storePath = storePath();
        return o;
    }
    lk::Game game;
    lk::Automation automation;
};

bool leftOut(const std::string& line) {
    std::istringstream words(line);
    std::string cmd, arg;
    words >> cmd >> arg;
    if (cmd == "shot" || cmd == "tree") return true;
    if (cmd == "wait") {
        char* end = nullptr;
        const long long ms = std::strtoll(arg.c_str(), &end, 10);
        return ms > 5000;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<Session> session;
    static int runs = 0;
    if (!session || ++runs % 500 == 0) {
        session.reset();
        session = std::make_unique<Session>();
    }
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    int lines = 0;
    for (std::string line; std::getline(in, line) && lines < 64; ++lines) {
        if (leftOut(line)) continue;
        const auto reply = session->automation.run(line);
        std::string bare = line;
        if (!bare.empty() && bare.back() == '\r') bare.pop_back();
        const bool silent = bare.empty() || bare[0] == '#' || bare.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
        if (silent != !reply.has_value()) __builtin_trap();
        if (!reply) continue;
        const std::string& r = *reply;
        if (!(r == "ok" || r.rfind("ok ", 0) == 0 || r.rfind("error ", 0) == 0)) __builtin_trap();
        if (r.rfind("error internal", 0) == 0) __builtin_trap();
        for (char c : r)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) __builtin_trap();
    }
    return 0;
}
