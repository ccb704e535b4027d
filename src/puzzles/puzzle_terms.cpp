/*
 * Tests a puzzle's prerequisite against the level, applies its payoff there, and reads the number
 * out of an instance name.
 */
#include "puzzles/puzzle_terms.h"

#include <charconv>

#include "room/level_host.h"
#include "runtime/clip.h"

namespace lk {

bool Prerequisite::holds(const LevelHost* level) const {
    if (flags.empty() && item == 0) return true;
    if (!level) return false;
    // All flags must be set before the picture test counts; with item 1 and frame 2, item 1's
    // picture must also show frame 2.
    for (const auto& f : flags)
        if (!level->flag(f)) return false;
    return item == 0 || level->itemPictureFrame(item) == frame;
}

void Outcome::apply(LevelHost& level) const {
    if (!scene.empty()) {
        level.showScene(scene);
        return;
    }
    if (clip.empty()) return;
    // For "panel4.objj" the level finds "panel4", then the loop looks for "objj" inside it. A
    // missing link ends the walk with no effect.
    const auto dot = clip.find('.');
    Clip* c = level.levelClip(clip.substr(0, dot));
    for (auto from = dot; c && from != std::string::npos;) {
        const auto next = clip.find('.', from + 1);
        c = c->descendant(clip.substr(from + 1, next == std::string::npos ? std::string::npos : next - from - 1));
        from = next;
    }
    if (c) c->gotoAndStop(frame);
}

void Payoff::apply(LevelHost& level) const {
    if (!flag.empty()) level.setFlag(flag);
    if (removal > 0) level.freefun(removal);
    outcome.apply(level);
}

int numberAfter(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    int n = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    auto [end, ec] = std::from_chars(first, last, n);
    // Trailing text, overflow and negatives all give 0, so "s10x" and "s-3" count as having no
    // number.
    if (ec != std::errc() || end != last || n < 0) return 0;
    return n;
}

}  // namespace lk
