/*
 * Runs the four class registrations on one stage in a fixed order; the level catalogue goes to the
 * last alone.
 */
#include "app/game.h"
#include "levels/levels.h"
#include "puzzles/puzzle_classes.h"
#include "room/room_classes.h"
#include "shell/mainclass.h"

namespace lk {

void registerAllClasses(Stage& stage, LevelCatalogue& levels) {
    Mainclass::registerClasses(stage);
    registerRoomClasses(stage);
    registerPuzzleClasses(stage);
    registerLevels(stage, levels);
}

}  // namespace lk
