/*
 * Scales engine draws to doubles; the largest, 2^53 - 1, stays below 1.
 */
#include "platform/random.h"

namespace lk {

double SeededRandom::next() {
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace lk
