// Entry point: the game in a window, or headless under the automation protocol.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/runner.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: latchkey [--windowed] [--store FILE]\n"
                 "       latchkey --automate [--store FILE] [--seed N]\n"
                 "       latchkey --script FILE [--store FILE] [--seed N]\n");
}

// A folder, or a name that can only be one ("saves/", "saves/.", ".."): no file can be kept there.
bool namesAFolder(const std::string& path) {
    if (path.back() == '/') return true;
    const std::size_t slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (last == "." || last == "..") return true;
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

#ifndef __EMSCRIPTEN__
// A closed terminal or a logout (SIGHUP) ends the game as SIGTERM does: through the loop, so that
// what waits to be saved is written on the way out. kill() is safe in a signal handler.
void hangUp(int) { ::kill(::getpid(), SIGTERM); }
#endif

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures of a whole stage come and go with the scenes: blocks that large are mapped on
    // their own, so that a freed one goes back to the system instead of staying in the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    lk::RunOptions opts;
#ifndef __EMSCRIPTEN__
    // Left alone when it is ignored already (nohup): that was somebody's choice.
    struct sigaction was {};
    if (::sigaction(SIGHUP, nullptr, &was) == 0 && was.sa_handler == SIG_DFL) {
        struct sigaction hup {};
        hup.sa_handler = hangUp;
        sigemptyset(&hup.sa_mask);
        ::sigaction(SIGHUP, &hup, nullptr);
    }
#endif
#ifdef __EMSCRIPTEN__
    (void)argc;
    (void)argv;
    return lk::runWeb(opts);
#endif
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "latchkey: %s needs a value\n", what);
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--automate") {
            opts.mode = lk::RunOptions::Mode::Automate;
        } else if (a == "--script") {
            opts.mode = lk::RunOptions::Mode::Script;
            opts.script = value("--script");
        } else if (a == "--store") {
            opts.storePath = value("--store");
            if (opts.storePath.empty()) {
                std::fprintf(stderr, "latchkey: --store needs a file name\n");
                return 2;
            }
            if (namesAFolder(opts.storePath)) {
                std::fprintf(stderr, "latchkey: --store needs a file name, not a folder: %s\n", opts.storePath.c_str());
                return 2;
            }
        } else if (a == "--seed") {
            std::string s = value("--seed");
            char* end = nullptr;
            errno = 0;
            unsigned long long seed = std::strtoull(s.c_str(), &end, 10);
            // strtoull takes "-5" and wraps it, and saturates what is too big: neither is a seed.
            if (s.empty() || *end || s[0] == '-' || s[0] == '+' || errno == ERANGE) {
                std::fprintf(stderr, "latchkey: --seed needs a number\n");
                return 2;
            }
            opts.seed = seed;
            opts.seedGiven = true;
        } else if (a == "--windowed") {
            opts.windowed = true;
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "latchkey: unknown option %s\n", a.c_str());
            usage();
            return 2;
        }
    }
    try {
        switch (opts.mode) {
            case lk::RunOptions::Mode::Automate: return lk::runAutomation(opts, std::cin, std::cout);
            case lk::RunOptions::Mode::Script: return lk::runScript(opts, std::cout);
            case lk::RunOptions::Mode::Desktop: return lk::runDesktop(opts);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "latchkey: %s\n", e.what());
        return 1;
    }
    return 0;
}
