// Whether a level's data can be built before the player is taken into it: its layout file reads,
// defines the level, and every class it places exists.
#pragma once

#include <string>

namespace lk {

class Stage;

// "" when `className` and everything it places can be built on `stage`; else what is wrong,
// naming the file where the layouts say.
std::string levelDataFault(const Stage& stage, const std::string& className);

}  // namespace lk
