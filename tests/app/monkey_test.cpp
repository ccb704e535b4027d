// A short seeded run of the monkey (tools/monkey) in every build, the sanitizer build included:
// random input over every screen and every built level, with the game's invariants checked.
// The long run is `latchkey_monkey --events 1000000` (see README).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "monkey/monkey.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

MonkeyOptions shortRun(long events, const std::string& name) {
    MonkeyOptions o;
    o.seed = 16;
    o.events = events;
    o.workDir = (fs::temp_directory_path() / ("latchkey-monkey-test-" + name + "-" + std::to_string(::getpid()))).string();
    o.scriptsDir = std::string(LATCHKEY_TEST_DIR) + "/scripts";
    // Sessions short enough that a short run starts the game again, whatever the walk meets.
    o.longestSession = events / 3;
    return o;
}

void expectClean(const MonkeyReport& r) {
    std::ostringstream said;
    printReport(r, said);
    EXPECT_EQ(r.failure, "") << said.str();
    EXPECT_FALSE(r.builtLevels.empty()) << said.str();
    // Every level found built was played in, and the sessions went back in through the menus.
    for (int n : r.builtLevels) EXPECT_GT(r.eventsInLevel.count(n) ? r.eventsInLevel.at(n) : 0, 0) << "level " << n;
    for (const char* screen : {"loading", "playPage", "levelpage", "addlevel"})
        EXPECT_GT(r.eventsOnScreen.count(screen) ? r.eventsOnScreen.at(screen) : 0, 0) << screen;
    EXPECT_GT(r.sessions, 1);
}

TEST(Monkey, ShortSeededRunInProcess) {
    const MonkeyOptions o = shortRun(6000, "inprocess");
    const MonkeyReport r = runMonkey(o, inProcessChannels());
    EXPECT_GE(r.events, o.events);
    expectClean(r);
    fs::remove_all(o.workDir);
}

// The same over the program's own pipes: main(), the reading loop and the replies as they go out.
TEST(Monkey, ShortSeededRunAgainstTheProgram) {
    const MonkeyOptions o = shortRun(1500, "program");
    const MonkeyReport r = runMonkey(o, processChannels(LATCHKEY_BIN));
    expectClean(r);
    fs::remove_all(o.workDir);
}

}  // namespace
}  // namespace lk
