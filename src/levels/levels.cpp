#include "levels/levels.h"

#include "levels/level1/level1.h"
#include "levels/level2/level2.h"

namespace lk {

void registerLevels(Stage& stage) {
    registerLevel1(stage);
    registerLevel2(stage);
}

}  // namespace lk
