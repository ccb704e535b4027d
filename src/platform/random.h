// The game's uniform random source: a seeded Mersenne Twister, so a run can be replayed from its seed.
#pragma once

#include <cstdint>
#include <random>

#include "platform/services.h"

namespace lk {

class SeededRandom : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    // Uniform in [0, 1), from the top 53 bits of the engine (all a double can hold).
    double next() override;

private:
    std::mt19937_64 engine_;
};

}  // namespace lk
