/*
 * Feeds known draws to the shuffle and checks the order that comes out. A draw u picks index u x
 * (size - 1), rounded half up, from the numbers still left, and the picked number leaves the pool.
 * This rounding gives the two ends of the pool half the share of an inner number, which a long
 * seeded run confirms. The last test covers RecordedRandom, which keeps the draws of a source so
 * that a second deal can repeat the first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "nature/random_number.h"
#include "platform/random.h"
#include "puzzles/scripted_random.h"

namespace lk {
namespace {

using test::ScriptedRandom;

std::vector<int> deal(std::vector<double> us, int lo, int hi) {
    ScriptedRandom r(std::move(us));
    return randomNumber(r).generateRandom(lo, hi);
}

TEST(RandomNumber, IndexIsRoundedHalfUpNotTruncated) {
    struct Case {
        double u;
        int first;  // first entry drawn from 1..3 (index u x 2, rounded)
    };
    // The edges lie where u x 2 crosses a half: 0.2499 gives 0.4998 and index 0, 0.25 gives 0.5
    // and index 1. Truncation would leave both at 0.
    const Case cases[] = {{0.0, 1}, {0.2499, 1}, {0.25, 2}, {0.5, 2}, {0.7499, 2}, {0.75, 3}, {0.9999, 3}};
    for (const auto& c : cases) EXPECT_EQ(deal({c.u}, 1, 3).front(), c.first) << "u = " << c.u;
    // Each draw works on what is left: 0.75 picks the last of three, then 0.25 of {1, 2} rounds to 1.
    EXPECT_EQ(deal({0.75, 0.25}, 1, 3), (std::vector<int>{3, 1, 2}));
    // Index 1.5 rounds to 2 and gives 12; of 10, 11, 13 index 1 gives 11; of 10, 13 index 0.5
    // rounds to 1 and gives 13; 10 is left.
    EXPECT_EQ(deal({0.5, 0.5, 0.5, 0.5}, 10, 13), (std::vector<int>{12, 11, 13, 10}));
}

TEST(RandomNumber, EveryIntegerOnceAndEmptyBelow) {
    EXPECT_EQ(deal({0.99}, 1, 1), std::vector<int>{1});
    EXPECT_TRUE(deal({0.3}, 5, 4).empty());
    auto p = deal({0.9, 0.1, 0.6}, 18, 20);
    std::sort(p.begin(), p.end());
    EXPECT_EQ(p, (std::vector<int>{18, 19, 20}));
    auto neg = deal({0.4}, -2, 2);
    std::sort(neg.begin(), neg.end());
    EXPECT_EQ(neg, (std::vector<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomNumber, SourceOutsideTheUnitRangeStaysInThePool) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is in the list because each ordered comparison with it is false, so it can slip past a
    // simple range check. The order dealt is left open; only the set of numbers counts.
    for (double bad : {1.0, 7.5, -0.5, nan}) {
        auto p = deal({bad}, 1, 6);
        std::sort(p.begin(), p.end());
        EXPECT_EQ(p, (std::vector<int>{1, 2, 3, 4, 5, 6})) << bad;
    }
}

TEST(RandomNumber, EndsOfThePoolComeUpHalfAsOften) {
    SeededRandom source(20240611);
    randomNumber shuffle(source);
    std::map<int, int> first;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) ++first[shuffle.generateRandom(1, 3).front()];
    // Number 2 comes up for u from 0.25 to 0.75, half the range, and the ends get a quarter each.
    // The fixed seed makes the result repeatable.
    EXPECT_NEAR(first[2] / double(draws), 0.5, 0.02);
    EXPECT_NEAR(first[1] / double(draws), 0.25, 0.02);
    EXPECT_NEAR(first[3] / double(draws), 0.25, 0.02);
}

// A wider view deals first, the close-up after it: the close-up's deal must be the view's, and a
// new recording must not replay the old one.
TEST(RecordedRandom, RewindReplaysTheRecordedDrawsThenDrawsOnAndRecordStartsAfresh) {
    ScriptedRandom source({0.75, 0.25, 0.5, 0.9, 0.1});
    RecordedRandom deal;
    EXPECT_TRUE(deal.empty());
    deal.record(source);
    const std::vector<int> shown = randomNumber(deal).generateRandom(1, 3);
    EXPECT_FALSE(deal.empty());
    deal.rewind();
    EXPECT_EQ(randomNumber(deal).generateRandom(1, 3), shown) << "the same deal again";
    deal.rewind();
    // Of 1..4 index 2.25 gives 3; of 1, 2, 4 index 0.5 rounds to 1 and gives 2; of 1, 4 the same
    // gives 4. The last number also takes a draw, 0.9, which is why 0.1 comes next below.
    EXPECT_EQ(randomNumber(deal).generateRandom(1, 4), (std::vector<int>{3, 2, 4, 1}))
        << "three replayed draws, then one new one from the source";
    deal.record(source);
    EXPECT_DOUBLE_EQ(deal.next(), 0.1) << "a new recording draws on from where the source stands";
}

}  // namespace
}  // namespace lk
