// The rules of a tile-swap puzzle without drawing: the dealt pieces, pairs of presses that swap
// two tiles, and the test after every press. Also the table of the three tile-swap puzzles.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzles/puzzle_terms.h"

namespace lk {

class Random;

struct TileSwapDef {
    std::string name;
    std::vector<int> target;  // the piece each tile s1..sN must show; N = target.size()
    Prerequisite prerequisite;
    Payoff payoff;
};

// soll1, soll2, solu4.
const std::vector<TileSwapDef>& tileSwapTable();
const TileSwapDef* findTileSwap(std::string_view name);

class TileSwapModel {
public:
    // `dealt` gives the piece of each tile in order; it must hold every piece 1..N once.
    TileSwapModel(std::vector<int> target, std::vector<int> dealt);
    // Deals by generateRandom(1, N).
    static TileSwapModel deal(std::vector<int> target, Random& random);

    int tiles() const { return static_cast<int>(pieces_.size()); }
    // Piece shown by tile k (1..N); 0 for a tile the puzzle does not have.
    int piece(int tile) const;
    bool solved() const { return solved_; }
    bool onTarget() const;

    // click_fun: the first press of a pair remembers the tile, the second swaps the two. The test
    // follows every press; true on the press that solves. Presses after that do nothing.
    bool press(int tile, const std::function<bool()>& prerequisite);
    // The pair step alone, for a puzzle that tests later than the press; false when it does nothing.
    bool swap(int tile);

    // Run-time state under the names the game uses.
    bool count = false;       // a first tile waits for its partner
    int st = 0;               // that first tile
    int cf1 = 0;              // the piece it showed when chosen
    int cf = 0;               // the piece of the tile pressed last
    std::vector<int> genarr;  // the dealt order

private:
    std::vector<int> target_;
    std::vector<int> pieces_;
    bool solved_ = false;
};

}  // namespace lk
