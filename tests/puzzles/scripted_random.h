// A random source that returns a given sequence, for deals that must come out a known way.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/services.h"

namespace lk::test {

class ScriptedRandom : public Random {
public:
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
    // Repeats the last value once the sequence is used up.
    double next() override {
        if (values_.empty()) return 0;
        double v = values_[std::min(i_, values_.size() - 1)];
        ++i_;
        return v;
    }

private:
    std::vector<double> values_;
    std::size_t i_ = 0;
};

}  // namespace lk::test
