#include "levels/levels.h"

#include "levels/level2/level2.h"
#include "levels/level4/level4.h"
#include "shell/level_catalogue.h"

namespace lk {

void registerLevels(Stage& stage, LevelCatalogue& levels) {
    levels.emptyRoom(1);
    levels.add(2, registerLevel2(stage));
    levels.emptyRoom(3);
    levels.add(4, registerLevel4(stage));
    levels.emptyRoom(5);
}

}  // namespace lk
