// A level's walkthrough script as commands, for tests that play it where the store may be unable
// to keep what it records: its checks of the store are left out.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace lk::test {

// The commands of tests/scripts/NAME, without comments, blank lines and `expect store.` checks.
inline std::vector<std::string> walkthroughWithoutStoreChecks(const std::string& name) {
    std::ifstream in(std::string(LATCHKEY_TEST_DIR) + "/scripts/" + name);
    std::vector<std::string> commands;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#' && line.rfind("expect store.", 0) != 0) commands.push_back(line);
    return commands;
}

}  // namespace lk::test
