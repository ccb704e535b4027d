// Hints: each level lists its steps (the flag that marks one done, the flags it needs first, and
// three texts from a nudge to the answer); the shell picks the step to hint at from the running
// level's flags and shows it on the hint card.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lk {

class Clip;

struct HintStep {
    std::string done{};                  // the flag that marks the step done
    std::vector<std::string> needs{};    // flags that must all hold before the step can be done
    std::string where{};                 // tier 1: where to look
    std::string what{};                  // tier 2: what to do there
    std::string answer{};                // tier 3: the exact answer
    std::vector<std::string> alsoSets{}; // flags the step sets on its way besides `done`
};

using HintTable = std::vector<HintStep>;

// A level that carries hints: its table and the name of every flag it has, so a table can be
// held to the level.
class HintedLevel {
public:
    virtual ~HintedLevel() = default;
    virtual const HintTable& hints() const = 0;
    virtual std::vector<std::string> flagNames() const = 0;
};

using FlagTest = std::function<bool(std::string_view)>;

// The first step of the table not yet done whose needed flags all hold; null when none is left.
const HintStep* nextHint(const HintTable& table, const FlagTest& holds);

// Whether a level's flag is set, read as automation reads it (without noting a read).
bool levelFlagHolds(const Clip& level, std::string_view flag);

// Whether a level carries a table of hints.
bool hasHints(const Clip* level);

// The step the running level's card would point at, or null (no level, no table, nothing left).
const HintStep* nextHintOf(const Clip* level);

}  // namespace lk
