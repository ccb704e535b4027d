/*
 * Picks the hint to show by testing a level's flags against its table of steps. Table order
 * decides between steps that are ready at once.
 */
#include "shell/hints.h"

#include <variant>

#include "runtime/clip.h"

namespace lk {

const HintStep* nextHint(const HintTable& table, const FlagTest& holds) {
    for (const HintStep& step : table) {
        if (holds(step.done)) continue;
        bool ready = true;
        for (const std::string& need : step.needs) ready = ready && holds(need);
        // Points into the table, so it is good only while the table stays unchanged.
        if (ready) return &step;
    }
    return nullptr;
}

bool levelFlagHolds(const Clip& level, std::string_view flag) {
    const auto v = level.field(flag);
    // A field that is missing or not a bool counts as not set.
    return v && std::holds_alternative<bool>(*v) && std::get<bool>(*v);
}

bool hasHints(const Clip* level) {
    const auto* hinted = dynamic_cast<const HintedLevel*>(level);
    return hinted && !hinted->hints().empty();
}

const HintStep* nextHintOf(const Clip* level) {
    const auto* hinted = dynamic_cast<const HintedLevel*>(level);
    if (!hinted) return nullptr;
    return nextHint(hinted->hints(), [level](std::string_view f) { return levelFlagHolds(*level, f); });
}

}  // namespace lk
