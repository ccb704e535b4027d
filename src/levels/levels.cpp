#include "levels/levels.h"

#include "levels/level2/level2.h"
#include "levels/level3/level3.h"

namespace lk {

void registerLevels(Stage& stage) {
    registerLevel2(stage);
    registerLevel3(stage);
}

}  // namespace lk
