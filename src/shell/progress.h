// Reading the progress store "Doors" with every value checked: a value of the wrong kind or out
// of range reads as absent, so a hand-edited or damaged store can only fall back to defaults.
#pragma once

#include <optional>
#include <string>

#include "platform/services.h"

namespace lk {

class ProgressStore {
public:
    static constexpr double kMaxUnlock = 1000;
    static constexpr long long kMaxScore = 5'000'000;
    static constexpr long long kMaxTime = 1'000'000'000;  // s

    explicit ProgressStore(KeyValueStore* store) : store_(store) {}

    static std::string unlockKey() { return "selectCnt"; }
    static std::string scoreKey(int n) { return "gameScore" + std::to_string(n); }
    static std::string timeKey(int n) { return "timeCount" + std::to_string(n); }

    std::optional<double> unlock() const;    // an integer 1..1000
    std::optional<long long> score(int n) const;  // an integer 0..5,000,000
    std::optional<long long> time(int n) const;   // an integer 0..1,000,000,000 (s)

    void setUnlock(double v);
    void setScore(int n, long long v);
    void setTime(int n, long long v);
    bool flush();

private:
    std::optional<long long> integerIn(const std::string& key, long long lo, long long hi) const;
    KeyValueStore* store_;
};

}  // namespace lk
