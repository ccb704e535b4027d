#include "levels/levels.h"

#include "levels/level2/level2.h"
#include "shell/level_catalogue.h"

namespace lk {

void registerLevels(Stage& stage, LevelCatalogue& levels) {
    levels.emptyRoom(1);
    levels.add(2, registerLevel2(stage));
    levels.emptyRoom(3);
    levels.emptyRoom(4);
    levels.emptyRoom(5);
}

}  // namespace lk
