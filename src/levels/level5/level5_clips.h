// The clip classes of level five (the props of its close-ups and main view), each with the
// layout class it gives behaviour to.
#pragma once

#include <vector>

#include "room/room_classes.h"

namespace lk {

std::vector<PropClass> level5Props();

}  // namespace lk
