/*
 * Reads and writes numbers in a key-value store that may be null: reads then give nullopt, writes
 * do nothing and flush returns false. Ranges are checked on reading, not on writing.
 */
#include "shell/progress.h"

#include <cmath>

namespace lk {

std::optional<long long> ProgressStore::integerIn(const std::string& key, long long lo, long long hi) const {
    if (!store_) return std::nullopt;
    std::optional<double> v = store_->getNumber(key);
    if (!v || !std::isfinite(*v) || std::floor(*v) != *v) return std::nullopt;
    // Compared before the cast, because converting a double beyond the range of long long is
    // undefined. Both bounds are included: for the unlock value 1000 passes and 1001 reads as
    // absent.
    if (*v < static_cast<double>(lo) || *v > static_cast<double>(hi)) return std::nullopt;
    return static_cast<long long>(*v);
}

std::optional<double> ProgressStore::unlock() const {
    auto v = integerIn(unlockKey(), 1, static_cast<long long>(kMaxUnlock));
    if (!v) return std::nullopt;
    return static_cast<double>(*v);
}

std::optional<long long> ProgressStore::score(int n) const { return integerIn(scoreKey(n), 0, kMaxScore); }
std::optional<long long> ProgressStore::time(int n) const { return integerIn(timeKey(n), 0, kMaxTime); }

void ProgressStore::setUnlock(double v) {
    if (store_) store_->setNumber(unlockKey(), v);
}
void ProgressStore::setScore(int n, long long v) {
    if (store_) store_->setNumber(scoreKey(n), static_cast<double>(v));
}
void ProgressStore::setTime(int n, long long v) {
    if (store_) store_->setNumber(timeKey(n), static_cast<double>(v));
}
bool ProgressStore::flush() { return store_ && store_->flush(); }

}  // namespace lk
