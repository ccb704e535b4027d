// The monkey: random presses, drags, back keys, focus changes and waits, sent as automation
// commands to a game, over every screen and every level that is built, with the game's
// invariants checked as it goes. It finds the built levels itself (through the level select),
// and plays prefixes of the levels' walkthrough scripts to reach their later states.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "monkey/channel.h"

namespace lk {

struct MonkeyOptions {
    std::uint64_t seed = 1;
    long events = 10000;       // random events to send in all (walkthrough lines not counted)
    std::string workDir;       // the progress store and the display-tree file live here
    std::string scriptsDir;    // levelN_walkthrough.lk files, found by name; empty: none
    int checkEvery = 1;        // events between full checks of flags, slots and the store
    std::ostream* log = nullptr;  // progress lines, if wanted
    long longestSession = 20000;  // random events at most before the game is started afresh
};

struct MonkeyReport {
    long events = 0;     // random events sent
    long commands = 0;   // every line sent, checks and walkthrough lines included
    long sessions = 0;   // games started (after an exit, or to start afresh)
    long replays = 0;    // sessions that began with part of a walkthrough
    long checks = 0;
    long exits = 0;      // games left through the quit dialog's Yes
    bool sawGameComplete = false;
    std::set<int> builtLevels;
    std::map<std::string, long> eventsOnScreen;  // by screen label
    std::map<int, long> eventsInLevel;           // by level number, while its room is up
    std::set<int> levelsCompleted;               // seen recorded in the store
    std::string failure;                         // empty: no fault found
    std::vector<std::string> lastCommands;       // what led to the fault, oldest first
};

MonkeyReport runMonkey(const MonkeyOptions& options, const ChannelFactory& channels);

// One line per figure, and the fault with the commands before it.
void printReport(const MonkeyReport& report, std::ostream& out);

}  // namespace lk
