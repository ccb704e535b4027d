// The three ways to run the game: in a window on real time, headless reading automation
// commands, and headless playing an automation script.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace lk {

struct RunOptions {
    enum class Mode { Desktop, Automate, Script };
    Mode mode = Mode::Desktop;
    std::string script;
    std::string storePath;  // empty: the user's data folder
    std::uint64_t seed = 1;
    bool seedGiven = false;
    bool windowed = false;
};

// The progress store file in the user's data folder; empty when there is no usable folder (the
// game then keeps nothing, and says so once on stderr).
std::string defaultStorePath();
// The file of the desktop rating prompt's answer, in the same folder; empty when the user has
// no data folder (the answer then lasts one run).
std::string ratingAnswerPath();

int runDesktop(const RunOptions& opts);
int runAutomation(const RunOptions& opts, std::istream& in, std::ostream& out);
// Prints every reply; at the first error prints "FAIL line N: MESSAGE" and returns 1.
int runScript(const RunOptions& opts, std::ostream& out);
// The game in a browser page: the browser drives the loop (web builds only).
int runWeb(const RunOptions& opts);

}  // namespace lk
