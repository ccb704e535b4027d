#include "levels/levels.h"

namespace lk {

void registerLevels(Stage&) {}

}  // namespace lk
