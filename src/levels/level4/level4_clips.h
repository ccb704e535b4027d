// The clip classes of level four (props of its close-ups and main view, the lamp, the exit door
// and the finale, and its panel contents), each with the layout class it gives behaviour to.
#pragma once

#include <vector>

#include "room/room_classes.h"

namespace lk {

std::vector<PropClass> level4Props();

}  // namespace lk
