// Registers the puzzle clips under their game names: the nine dial locks, the three tile swaps,
// the two press panels and the path trace.
#pragma once

namespace lk {

class Stage;

void registerPuzzleClasses(Stage& stage);

}  // namespace lk
