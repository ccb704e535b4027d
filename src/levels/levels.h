// The levels that exist, registered by their class names ("level2") so the shell builds them.
#pragma once

namespace lk {

class Stage;

void registerLevels(Stage& stage);

}  // namespace lk
