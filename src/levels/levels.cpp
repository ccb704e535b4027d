#include "levels/levels.h"

#include "levels/level2/level2.h"
#include "levels/level5/level5.h"

namespace lk {

void registerLevels(Stage& stage) {
    registerLevel2(stage);
    registerLevel5(stage);
}

}  // namespace lk
