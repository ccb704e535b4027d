#include "nature/random_number.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lk {

std::vector<int> randomNumber::generateRandom(int lo, int hi) const {
    std::vector<int> out;
    if (hi < lo) return out;
    // 64-bit count: hi - lo overflows an int for the widest ranges.
    const std::int64_t n = static_cast<std::int64_t>(hi) - lo + 1;
    std::vector<int> pool;
    pool.reserve(static_cast<std::size_t>(n));
    for (std::int64_t v = lo; v <= hi; ++v) pool.push_back(static_cast<int>(v));
    out.reserve(pool.size());
    while (!pool.empty()) {
        const double scaled = random_.next() * static_cast<double>(pool.size() - 1);
        // Halves up, exactly: floor(x + 0.5) misrounds just below one half.
        const double whole = std::floor(scaled);
        double rounded = scaled - whole >= 0.5 ? whole + 1 : whole;
        // A source that strays outside [0, 1) must not read past the pool.
        if (std::isnan(rounded)) rounded = 0;
        rounded = std::clamp(rounded, 0.0, static_cast<double>(pool.size() - 1));
        const auto index = static_cast<std::size_t>(rounded);
        out.push_back(pool[index]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return out;
}

void RecordedRandom::record(Random& source) {
    source_ = &source;
    drawn_.clear();
    at_ = 0;
}

double RecordedRandom::next() {
    if (at_ < drawn_.size()) return drawn_[at_++];
    const double u = source_ ? source_->next() : 0.0;
    drawn_.push_back(u);
    at_ = drawn_.size();
    return u;
}

}  // namespace lk
