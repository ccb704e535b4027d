/*
 * Holds the tile-swap definitions and the state of one dealt puzzle. The constructor rejects an
 * invalid deal, swap() carries out the two-press exchange, and press() adds the target and
 * prerequisite tests. Setting solved_ stops further swaps, so press() returns true at most once
 * per model.
 */
#include "puzzles/tile_swap_model.h"

#include <algorithm>
#include <stdexcept>

#include "nature/random_number.h"

namespace lk {

const std::vector<TileSwapDef>& tileSwapTable() {
    static const std::vector<TileSwapDef> table = {
        {"soll1", {1, 2, 3, 4, 5, 6, 7, 8, 9}, Prerequisite{{}, 1, 2}, {"open2", 1, Outcome{"zoom6", {}, 0}}},
        {"soll2", {6, 5, 4, 2, 3, 1}, Prerequisite{{"th3"}, 0, 0}, {"open3", 2, Outcome{"zoom10", {}, 0}}},
        {"solu4", {1, 2, 3, 4, 5, 6}, Prerequisite{}, {"open4", 0, Outcome{{}, "pux", 3}}},
    };
    return table;
}

const TileSwapDef* findTileSwap(std::string_view name) {
    for (const auto& d : tileSwapTable())
        if (d.name == name) return &d;
    return nullptr;
}

// Members are initialised in declaration order, genarr first, so it copies dealt before pieces_
// moves from it.
TileSwapModel::TileSwapModel(std::vector<int> target, std::vector<int> dealt)
    : genarr(dealt), target_(std::move(target)), pieces_(std::move(dealt)) {
    std::vector<int> sorted = pieces_;
    std::sort(sorted.begin(), sorted.end());
    // Sorted pieces must read 1..N: a deal of 3, 1, 3 sorts to 1, 3, 3 and fails at the second
    // place, where 2 is required.
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != static_cast<int>(i) + 1) throw std::invalid_argument("a deal must hold every piece once");
    if (pieces_.size() != target_.size()) throw std::invalid_argument("a deal must give one piece per tile");
}

TileSwapModel TileSwapModel::deal(std::vector<int> target, Random& random) {
    // The size is read before target is moved into the constructor call.
    const int n = static_cast<int>(target.size());
    return TileSwapModel(std::move(target), randomNumber(random).generateRandom(1, n));
}

int TileSwapModel::piece(int tile) const {
    if (tile < 1 || tile > tiles()) return 0;
    return pieces_[static_cast<std::size_t>(tile - 1)];
}

bool TileSwapModel::onTarget() const { return pieces_ == target_; }

bool TileSwapModel::press(int tile, const std::function<bool()>& prerequisite) {
    if (!swap(tile)) return false;
    // The test also runs on the first press of a pair, so if the prerequisite failed on the
    // completing swap, the next press can solve the puzzle once it holds.
    if (!onTarget() || (prerequisite && !prerequisite())) return false;
    solved_ = true;
    return true;
}

bool TileSwapModel::swap(int tile) {
    if (solved_ || piece(tile) == 0) return false;
    cf = piece(tile);
    if (!count) {
        st = tile;
        cf1 = cf;
        count = true;
    } else {
        count = false;
        // If tile 2 shows 5 and tile 4 shows 1, pressing 2 then 4 stores st 2, cf1 5 and cf 1,
        // then writes 1 to tile 2 and 5 to tile 4. Pressing the same tile twice just cancels the
        // choice.
        pieces_[static_cast<std::size_t>(st - 1)] = cf;
        pieces_[static_cast<std::size_t>(tile - 1)] = cf1;
    }
    return true;
}

}  // namespace lk
