/*
 * Ties each puzzle's class name to a factory and tells the stage which child names its layout must
 * contain. For the table-driven puzzles both come from the same row, so the expected names follow
 * the row's counts.
 */
#include "puzzles/puzzle_classes.h"

#include <memory>
#include <string>
#include <vector>

#include "puzzles/dial_lock.h"
#include "puzzles/path_trace.h"
#include "puzzles/press_panel.h"
#include "puzzles/tile_swap.h"
#include "runtime/stage.h"

namespace lk {

namespace {

std::vector<std::string> numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n) out.push_back(prefix + std::to_string(n));
    return out;
}

}  // namespace

void registerPuzzleClasses(Stage& stage) {
    for (const auto& def : dialLockTable()) {
        // The factory captures the address of the table row, not of a loop copy, so the row must
        // outlive every clip made from it.
        stage.registerClass(def.name, [d = &def] { return std::make_unique<DialLock>(*d); });
        stage.expect(def.name, numbered("s", 1, def.dials));
    }
    for (const auto& def : tileSwapTable()) {
        stage.registerClass(def.name, [d = &def] { return std::make_unique<TileSwap>(*d); });
        stage.expect(def.name, numbered("s", 1, static_cast<int>(def.target.size())));
    }
    for (const auto& def : pressPanelTable()) {
        stage.registerClass(def.name, [d = &def] { return std::make_unique<PressPanel>(*d); });
        // Buttons inside a child clip get a dotted path: solu6 expects "puc.s1" to "puc.s9", while
        // solu5 expects plain "s1" to "s10".
        const std::string holder = def.buttonParent.empty() ? "s" : def.buttonParent + ".s";
        stage.expect(def.name, numbered(holder, 1, def.buttons));
    }
    stage.registerClass("soll4", [] { return std::make_unique<PathTrace>(); });
    auto names = numbered("r", 1, PathTraceModel::kCheckpoints);
    for (auto& n : numbered("rt", 1, PathTraceModel::kFailZones)) names.push_back(n);
    for (const char* n : {"tiger", "ball", "mc"}) names.emplace_back(n);
    stage.expect("soll4", std::move(names));
}

}  // namespace lk
