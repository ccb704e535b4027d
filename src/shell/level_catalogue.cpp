/*
 * Keeps at most one entry for each level number 1..5 and checks the entries against a stage. The
 * two listing calls append after the range and duplicate checks, while replacing rewrites an entry
 * in place; a refused call throws before it changes anything. The stage check throws nothing: it
 * collects its findings as text in level order, so one call reports them all.
 */
#include "shell/level_catalogue.h"

#include <stdexcept>

#include "runtime/stage.h"

namespace lk {

namespace {

std::string levelName(int n) { return "level" + std::to_string(n); }

void checkNumber(int n) {
    if (n < 1 || n > LevelCatalogue::kLevels)
        throw std::logic_error("level catalogue: no level " + std::to_string(n) + " (the game has 1..5)");
}

}  // namespace

LevelCatalogue::Entry* LevelCatalogue::slot(int n) {
    for (Entry& e : entries_)
        if (e.number == n) return &e;
    return nullptr;
}

const LevelCatalogue::Entry* LevelCatalogue::find(int n) const {
    for (const Entry& e : entries_)
        if (e.number == n) return &e;
    return nullptr;
}

void LevelCatalogue::add(int n, std::string className) {
    checkNumber(n);
    if (slot(n)) throw std::logic_error("level catalogue: level " + std::to_string(n) + " is listed twice");
    if (className.empty()) throw std::logic_error("level catalogue: level " + std::to_string(n) + " has no class");
    entries_.push_back({n, std::move(className), true});
}

void LevelCatalogue::emptyRoom(int n) {
    checkNumber(n);
    if (slot(n)) throw std::logic_error("level catalogue: level " + std::to_string(n) + " is listed twice");
    entries_.push_back({n, levelName(n), false});
}

// Also turns an empty room into a built level: after emptyRoom(3), replace(3, "x") changes {3,
// "level3", false} to {3, "x", true}.
void LevelCatalogue::replace(int n, std::string className) {
    checkNumber(n);
    Entry* e = slot(n);
    if (!e) throw std::logic_error("level catalogue: level " + std::to_string(n) + " is not listed, nothing to replace");
    e->className = std::move(className);
    e->built = true;
}

std::vector<std::string> LevelCatalogue::faults(const Stage& stage) const {
    std::vector<std::string> out;
    for (int n = 1; n <= kLevels; ++n) {
        const Entry* e = find(n);
        if (!e) {
            out.push_back("level " + std::to_string(n) + " is not listed (an unbuilt level is an empty room)");
            continue;
        }
        const bool behaviour = stage.hasBehaviour(e->className);
        // With no library on the stage, only a registered behaviour can vouch for a built class.
        const bool layout = stage.library() && stage.library()->provides(e->className);
        // Either of the two is enough. An empty room with a layout but no behaviour passes both
        // tests.
        if (e->built && !behaviour && !layout)
            out.push_back("level " + std::to_string(n) + ": class " + e->className + " has neither a behaviour nor a layout");
        if (!e->built && behaviour)
            out.push_back("level " + std::to_string(n) + ": class " + e->className +
                          " is registered but the catalogue lists an empty room");
    }
    return out;
}

}  // namespace lk
