#include "levels/level5/level5.h"

namespace lk {

HintTable level5Hints() { return {}; }

}  // namespace lk
