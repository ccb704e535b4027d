/*
 * Ties levels one to five to their catalogue numbers, passing on what each registration returns.
 */
#include "levels/levels.h"

#include "levels/level1/level1.h"
#include "levels/level2/level2.h"
#include "levels/level3/level3.h"
#include "levels/level4/level4.h"
#include "levels/level5/level5.h"
#include "shell/level_catalogue.h"

namespace lk {

void registerLevels(Stage& stage, LevelCatalogue& levels) {
    // The inner call runs first, so a level's registration finishes before the catalogue lists it.
    levels.add(1, registerLevel1(stage));
    levels.add(2, registerLevel2(stage));
    levels.add(3, registerLevel3(stage));
    levels.add(4, registerLevel4(stage));
    levels.add(5, registerLevel5(stage));
}

}  // namespace lk
