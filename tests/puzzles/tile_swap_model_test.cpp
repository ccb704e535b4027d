/*
 * Exercises the tile swap model without a game: dealing from a scripted source, pairing presses
 * into swaps and testing for the solution. The first press of a pair marks a tile and the second
 * exchanges the two pieces; count is true while a pair is open. press also tests the tiles against
 * the target, with the prerequisite the caller passes, and returns true when that solves the
 * puzzle. swap pairs tiles in the same way but leaves the solved state alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "puzzles/scripted_random.h"
#include "puzzles/tile_swap_model.h"

namespace lk {
namespace {

const auto yes = [] { return true; };
const auto no = [] { return false; };

std::vector<int> pieces(const TileSwapModel& m) {
    std::vector<int> out;
    for (int k = 1; k <= m.tiles(); ++k) out.push_back(m.piece(k));
    return out;
}

TEST(TileSwapModel, DealIsTheShuffleInTileOrder) {
    // Three values cover six draws, as the source goes on giving 0.5.
    test::ScriptedRandom r({0.0, 0.99, 0.5});
    auto m = TileSwapModel::deal(findTileSwap("soll2")->target, r);
    // Of 1..6 index 0; of 2..6 index 3.96 -> 4; of 2..5 index 1.5 -> 2; then halves: 3, 5, 2.
    EXPECT_EQ(m.genarr, (std::vector<int>{1, 6, 4, 3, 5, 2}));
    EXPECT_EQ(pieces(m), m.genarr);
    EXPECT_FALSE(m.count);
}

TEST(TileSwapModel, SecondPressSwapsAndTheSameTileTwiceChangesNothing) {
    // The first list is the target and the second the deal, which is two swaps away: tiles 1 and
    // 2, then 5 and 6.
    TileSwapModel m({1, 2, 3, 4, 5, 6}, {2, 1, 3, 4, 6, 5});
    EXPECT_FALSE(m.press(5, yes));
    EXPECT_TRUE(m.count);
    EXPECT_EQ(m.st, 5);
    EXPECT_EQ(m.cf1, 6);
    EXPECT_FALSE(m.press(5, yes));
    EXPECT_FALSE(m.count);
    EXPECT_EQ(pieces(m), (std::vector<int>{2, 1, 3, 4, 6, 5}));
    // The next press starts a new pair.
    EXPECT_FALSE(m.press(1, yes));
    EXPECT_TRUE(m.count);
    EXPECT_EQ(m.st, 1);
    EXPECT_FALSE(m.press(2, yes));
    EXPECT_EQ(m.cf, 1);
    EXPECT_EQ(pieces(m), (std::vector<int>{1, 2, 3, 4, 6, 5}));
    m.press(6, yes);
    EXPECT_TRUE(m.press(5, yes));
    EXPECT_TRUE(m.solved());
    // Once solved, a pair of presses that would have exchanged tiles 1 and 2 is refused and the
    // pieces stay.
    EXPECT_FALSE(m.press(1, yes));
    EXPECT_FALSE(m.press(2, yes));
    EXPECT_EQ(pieces(m), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(TileSwapModel, TestRunsOnEveryPressEvenTheFirstOfAPair) {
    const auto& target = findTileSwap("soll2")->target;
    {
        TileSwapModel dealtSolved(target, target);
        EXPECT_TRUE(dealtSolved.press(4, yes));
    }
    TileSwapModel m(target, target);
    // With the prerequisite false, tiles that are on target do not solve. The two presses on one
    // tile also close the pair, so the press of 6 opens a new one.
    EXPECT_FALSE(m.press(3, no));
    EXPECT_FALSE(m.press(3, no));
    EXPECT_FALSE(m.count);
    EXPECT_TRUE(m.press(6, yes));  // the first of a new pair, once the prerequisite holds
    EXPECT_EQ(pieces(m), target);
}

// A puzzle that tests on its own clock swaps without testing: reaching the target solves nothing.
TEST(TileSwapModel, SwapAloneNeverSolves) {
    TileSwapModel m({1, 2, 3, 4}, {4, 3, 2, 1});
    // True means that the tile was accepted, not that pieces moved: the first call of a pair
    // returns it too. Tiles 1 and 4 turn 4, 3, 2, 1 into 1, 3, 2, 4, and tiles 2 and 3 finish it.
    EXPECT_TRUE(m.swap(1));
    EXPECT_TRUE(m.swap(4));
    EXPECT_TRUE(m.swap(2));
    EXPECT_TRUE(m.swap(3));
    EXPECT_EQ(pieces(m), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(m.onTarget());
    EXPECT_FALSE(m.solved());
    EXPECT_FALSE(m.swap(5)) << "a tile the puzzle does not have";
    EXPECT_TRUE(m.swap(2));
    EXPECT_TRUE(m.swap(2));
    EXPECT_EQ(pieces(m), (std::vector<int>{1, 2, 3, 4})) << "the same tile twice changes nothing";
}

TEST(TileSwapModel, RefusesDealsThatAreNotOnePiecePerTile) {
    // The three refusals are a deal of the wrong length, a piece dealt twice and a piece outside 1
    // to 3.
    EXPECT_THROW(TileSwapModel({1, 2, 3}, {1, 2}), std::invalid_argument);
    EXPECT_THROW(TileSwapModel({1, 2, 3}, {1, 1, 3}), std::invalid_argument);
    EXPECT_THROW(TileSwapModel({1, 2, 3}, {0, 1, 2}), std::invalid_argument);
    TileSwapModel m({1, 2}, {2, 1});
    EXPECT_FALSE(m.press(0, yes));
    EXPECT_FALSE(m.press(3, yes));
    // A press on a tile that does not exist opens no pair, so the next valid press would still be
    // a first one.
    EXPECT_FALSE(m.count);
}

}  // namespace
}  // namespace lk
