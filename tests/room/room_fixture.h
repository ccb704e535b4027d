// A small room level for the framework's tests: five scenes, four items, four rules, one panel,
// a timed sequence and a finale. The shell builds it for door 3 in place of what the game lists.
#pragma once

#include <string>

#include "app/game.h"

namespace lk::test {

inline constexpr const char* kRoomFixtureClass = "room_fx_level";
inline constexpr int kRoomFixtureLevel = 3;

// Registers the fixture's level and scene clips (for GameOptions::registerExtra).
void registerRoomFixture(Stage& stage);

// Game options that load the fixture's layout and classes, with the store in `storePath`.
GameOptions roomFixtureOptions(const std::string& storePath);

}  // namespace lk::test
