// randomNumber: deals the integers lo..hi once each in a random order (tile deals, level two's
// ball picture, level five's cups). Holds no state of its own beyond the source it draws from.
#pragma once

#include <vector>

#include "platform/services.h"

namespace lk {

class randomNumber {
public:
    explicit randomNumber(Random& random) : random_(random) {}

    // Every integer from lo to hi once; empty when hi is below lo. Each draw picks the pool entry
    // at u x (pool size - 1) rounded half up, so the pool's first and last entries come up half as
    // often as the ones between them — the deal the players know.
    std::vector<int> generateRandom(int lo, int hi) const;

private:
    Random& random_;
};

// A source that keeps what it draws from another: after rewind() it gives the same numbers again,
// then draws on. A wider view deals with it first, and the close-up that deals next makes the
// very deal the view showed.
class RecordedRandom : public Random {
public:
    // Starts a new recording from `source`, which must outlive the draws.
    void record(Random& source);
    void rewind() { at_ = 0; }
    bool empty() const { return drawn_.empty(); }
    double next() override;

private:
    Random* source_ = nullptr;
    std::vector<double> drawn_;
    std::size_t at_ = 0;
};

}  // namespace lk
