/*
 * Turns whole seconds into a score and into a clock text, with no shared state.
 */
#include "shell/scores.h"

#include <cmath>

namespace lk {

long long scoreFor(long long seconds) {
    // Keeps zero and negative times away from the division; 7 s gives 714285.
    if (seconds < 1) return 0;
    return static_cast<long long>(std::floor(50000.0 / static_cast<double>(seconds) * 100.0));
}

static std::string twoDigits(long long v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

std::string totalTimeText(long long seconds) {
    if (seconds < 0) seconds = 0;
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

}  // namespace lk
