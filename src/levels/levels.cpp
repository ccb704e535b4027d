#include "levels/levels.h"

#include "levels/level2/level2.h"

namespace lk {

void registerLevels(Stage& stage) { registerLevel2(stage); }

}  // namespace lk
