#include "app/game.h"
#include "shell/mainclass.h"

namespace lk {

void registerAllClasses(Stage& stage) { Mainclass::registerClasses(stage); }

}  // namespace lk
