/*
 * Exercises a puzzle in which pressing one tile and then another swaps their pieces, with the
 * parameterised tests fed from the rows of kTiles. Actions go in as script commands through ok(),
 * and results are read back through get() and the level's log. Solving counts an advert at once,
 * but the flag, item removal and scene change reach the log only 300 ms later. A row's
 * prerequisite has to hold before the puzzle can open; if it comes true after solving, one more
 * press is needed.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "puzzles/puzzle_test.h"

namespace lk::test {
namespace {

struct TileCase {
    const char* name;
    const char* prerequisite;  // hub button, or "" for none
    // The length matters too, since tiles() takes the number of tiles from it: 9 for soll1, 6 for
    // the other two.
    std::vector<int> target;
    const char* flag;
    // 0 stands for no removal, and then no freefun entry is expected in the log.
    int removal;
    const char* scene;  // outcome scene, or "" for `pux` showing frame 3
};

// googletest finds this by argument-dependent lookup and shows the row's name in its messages
// instead of dumping the struct's bytes.
void PrintTo(const TileCase& c, std::ostream* os) { *os << c.name; }

const TileCase kTiles[] = {
    {"soll1", "pic_1_2", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "open2", 1, "zoom6"},
    {"soll2", "set_th3", {6, 5, 4, 2, 3, 1}, "open3", 2, "zoom10"},
    {"solu4", "", {1, 2, 3, 4, 5, 6}, "open4", 0, ""},
};

class TileSwapTest : public PuzzleTest, public ::testing::WithParamInterface<TileCase> {
protected:
    std::string tile(int k) { return "@" + std::string(GetParam().name) + ".s" + std::to_string(k); }
    int piece(int k) { return getInt(tile(k) + ".frame"); }
    int tiles() { return static_cast<int>(GetParam().target.size()); }
    // Joins the frames with commas and no spaces, as in "6,5,4,2,3,1", so that the result can be
    // compared as text with the puzzle's genarr.
    std::string pieces() {
        std::string out;
        for (int k = 1; k <= tiles(); ++k) out += (k > 1 ? "," : "") + std::to_string(piece(k));
        return out;
    }
    // A result of 0 means the deal was already in order and nothing was pressed, so a caller that
    // needs the puzzle to open must then press a tile itself.
    int solve() { return solveTiles(GetParam().name, GetParam().target); }
    // Rebuilds the whole expected log and compares it in one go, so a missing, repeated or
    // reordered entry fails. For soll2 that is "flag open3", "freefun 2", "scene zoom10"; for
    // solu4 it is "flag open4" alone, with pux on frame 3 in place of a scene change.
    void expectOutcome() {
        const TileCase& c = GetParam();
        std::vector<std::string> log{std::string("flag ") + c.flag};
        if (c.removal) log.push_back("freefun " + std::to_string(c.removal));
        if (*c.scene) {
            log.push_back(std::string("scene ") + c.scene);
            EXPECT_EQ(get("scene"), c.scene);
        } else {
            EXPECT_EQ(get("pux.frame"), "3");
        }
        EXPECT_EQ(level().log, log);
    }
};

TEST_P(TileSwapTest, DealtAtOnceAndSolvedBySwaps) {
    const TileCase& c = GetParam();
    // Has to come before solving, or the solved puzzle would stay shut until a further press.
    if (*c.prerequisite) ok(std::string("tap ") + c.prerequisite);
    go(c.name, 0);
    // The deal shows at creation, tile K on the K-th piece dealt, and takes presses at once.
    EXPECT_EQ(pieces(), get("@" + std::string(c.name) + ".genarr"));
    EXPECT_EQ(get("@" + std::string(c.name) + ".count"), "false");
    if (solve() == 0) ok("tap " + tile(1));  // dealt solved: the first press opens
    EXPECT_EQ(adverts(), 1);
    EXPECT_TRUE(level().log.empty());
    // Solved tiles take no more presses.
    const std::string solved = pieces();
    // On unsolved tiles these two presses would swap the pieces of tiles 1 and 2.
    ok("tap " + tile(1) + "\ntap " + tile(2));
    EXPECT_EQ(pieces(), solved);
    // Waiting 299 ms and then 1 more pins the outcome to the 300 ms mark.
    ok("wait 299");
    EXPECT_TRUE(level().log.empty());
    ok("wait 1");
    expectOutcome();
    // A new visit deals afresh.
    ok("tap home");
    go(c.name, 0);
    EXPECT_EQ(get("@" + std::string(c.name) + ".solved"), "false");
}

// A press is seen as a short dip of the tile pressed, the first of a pair too; once it springs
// back the waiting tile looks like every other (no mark), and the second press still swaps.
TEST_P(TileSwapTest, APressDipsTheTileAndLeavesItAsItWas) {
    go(GetParam().name, 0);
    const double rest = std::stod(get(tile(1) + ".scaleX"));
    const std::string p1 = get(tile(1) + ".frame"), p2 = get(tile(2) + ".frame");
    ok("tap " + tile(1));
    ok("wait 40");
    EXPECT_LT(std::stod(get(tile(1) + ".scaleX")), rest);
    // Tile 3 has not been pressed, so it serves as the reference for a tile at rest.
    EXPECT_EQ(get(tile(2) + ".scaleX"), get(tile(3) + ".scaleX")) << "only the tile pressed moves";
    ok("wait 200");
    EXPECT_EQ(std::stod(get(tile(1) + ".scaleX")), rest);
    EXPECT_EQ(std::stod(get(tile(1) + ".scaleY")), rest);
    EXPECT_EQ(get(tile(1) + ".glow"), "none");
    EXPECT_EQ(get(tile(1) + ".frame"), p1);
    // Pressed twice in quick succession it still comes back to rest, not to a dipped size.
    ok("tap " + tile(2) + "\nwait 30\ntap " + tile(1) + "\nwait 30\ntap " + tile(1) + "\nwait 300");
    EXPECT_EQ(std::stod(get(tile(1) + ".scaleX")), rest);
    EXPECT_EQ(std::stod(get(tile(2) + ".scaleX")), rest);
    // Over the whole test the presses run 1, 2, 1, 1. The first two make the pair that swaps; the
    // last two hit the same tile and cancel out, so tile 1 keeps tile 2's old piece.
    EXPECT_EQ(get(tile(1) + ".frame"), p2) << "the pair swapped";
}

INSTANTIATE_TEST_SUITE_P(Tiles, TileSwapTest, ::testing::ValuesIn(kTiles),
                         [](const auto& p) { return std::string(p.param.name); });

using TilePrerequisiteTest = TileSwapTest;

// Solves with the condition unmet, checks that even 1000 ms later nothing has happened, then
// writes the condition straight into the level's state and expects the next press to open the
// puzzle.
TEST_P(TilePrerequisiteTest, ComingTrueOpensOnTheNextPressOfAnyTile) {
    const TileCase& c = GetParam();
    go(c.name, 0);
    solve();
    ok("wait 1000");
    EXPECT_EQ(adverts(), 0);
    EXPECT_TRUE(level().log.empty());
    const std::string need = c.prerequisite;
    // rfind with position 0 is a prefix test; "set_th3" sets the flag "th3".
    if (need.rfind("set_", 0) == 0) {
        level().flags[need.substr(4)] = true;
    } else {
        // "pic_1_2" sets picture 1 to 2. The fixed positions 4 and 6 only work while both numbers
        // have a single digit.
        level().pictures[need[4] - '0'] = need[6] - '0';
    }
    ok("tap " + tile(tiles()));  // the first of a pair
    EXPECT_EQ(adverts(), 1);
    ok("wait 300");
    expectOutcome();
}

// The third row stays out: its prerequisite is empty, so nothing could come true, and the test
// indexes into that string.
INSTANTIATE_TEST_SUITE_P(Tiles, TilePrerequisiteTest, ::testing::Values(kTiles[0], kTiles[1]),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PuzzleTest, TileSwapSameTileTwiceChangesNothingAndTheNextPressStartsAPair) {
    go("soll1", 0);
    const std::string dealt = get("@soll1.genarr");
    ok("tap @soll1.s4");
    EXPECT_EQ(get("@soll1.count"), "true");
    EXPECT_EQ(get("@soll1.st"), "4");
    EXPECT_EQ(get("@soll1.s4.glow"), "none") << "no tile is marked while it waits for its partner";
    // A second press on the waiting tile lets it go instead of pairing it with itself.
    ok("tap @soll1.s4");
    EXPECT_EQ(get("@soll1.count"), "false");
    std::string now;
    for (int k = 1; k <= 9; ++k) now += (k > 1 ? "," : "") + get("@soll1.s" + std::to_string(k) + ".frame");
    EXPECT_EQ(now, dealt);
    ok("tap @soll1.s7");
    EXPECT_EQ(get("@soll1.count"), "true");
    EXPECT_EQ(get("@soll1.st"), "7");
    const std::string p7 = get("@soll1.s7.frame"), p2 = get("@soll1.s2.frame");
    ok("tap @soll1.s2");
    EXPECT_EQ(get("@soll1.s7.frame"), p2);
    EXPECT_EQ(get("@soll1.s2.frame"), p7);
}

TEST_F(PuzzleTest, TileSwapLeftWithinTheDelayDropsItsStep) {
    go("solu4", 0);
    if (solveTiles("solu4", {1, 2, 3, 4, 5, 6}) == 0) ok("tap @solu4.s1");
    ASSERT_EQ(get("@solu4.solved"), "true");
    // Leaves 200 ms into the 300 ms delay. The second wait runs past the 300 ms mark, so a step
    // that outlived the exit would show in the log.
    ok("wait 200\ntap home\nwait 200");
    EXPECT_FALSE(level().flag("open4"));
    EXPECT_TRUE(level().log.empty());
    // The advert was counted at the moment of solving, so leaving does not take it back.
    EXPECT_EQ(adverts(), 1);
}

}  // namespace
}  // namespace lk::test
