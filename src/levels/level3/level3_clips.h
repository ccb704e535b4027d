// The clip classes of level three (props of its close-ups and main view, and its panel contents),
// each with the layout class it gives behaviour to.
#pragma once

#include <vector>

#include "room/room_classes.h"

namespace lk {

std::vector<PropClass> level3Props();

}  // namespace lk
