// The level catalogue of the game: one line per level, either the level's registration (its
// classes, checked tables and layout expectations) or an empty room for a level not built yet.
#pragma once

namespace lk {

class LevelCatalogue;
class Stage;

void registerLevels(Stage& stage, LevelCatalogue& levels);

}  // namespace lk
