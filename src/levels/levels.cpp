#include "levels/levels.h"

#include "levels/level2/level2.h"
#include "levels/level4/level4.h"

namespace lk {

void registerLevels(Stage& stage) {
    registerLevel2(stage);
    registerLevel4(stage);
}

}  // namespace lk
