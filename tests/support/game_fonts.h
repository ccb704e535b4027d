// Where the faces the game writes with are kept, for tests that measure or check its text.
#pragma once

#include <string>

#include "assets/layout_loader.h"

namespace lk::test {

inline const char* gameFontFile(bool bold) { return bold ? "LatchkeySans-Bold.ttf" : "LatchkeySans.ttf"; }

inline std::string gameFontPath(bool bold) { return assetsDir() + "/fonts/" + gameFontFile(bold); }

}  // namespace lk::test
