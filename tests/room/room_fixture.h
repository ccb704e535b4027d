// A small room level for the framework's tests: five scenes, four items, four rules, one panel,
// a timed sequence and a finale. Built by the shell as "level3" once registered.
#pragma once

#include <string>

#include "app/game.h"

namespace lk::test {

// Registers the fixture's level and scene clips (for GameOptions::registerExtra).
void registerRoomFixture(Stage& stage);

// Game options that load the fixture's layout and classes, with the store in `storePath`.
GameOptions roomFixtureOptions(const std::string& storePath);

}  // namespace lk::test
