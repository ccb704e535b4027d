// The shell's part of the hints: which step the card points at, and how its text is broken.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <set>
#include <string>

#include "shell/hint_card.h"
#include "shell/hints.h"

namespace lk {
namespace {

struct PickCase {
    const char* what;
    std::set<std::string> set;  // flags that hold
    std::string pick;           // the step pointed at, "none" for none
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.what; }

class NextHint : public ::testing::TestWithParam<PickCase> {};

TEST_P(NextHint, PointsAtTheFirstStepNotDoneWhoseNeedsHold) {
    // Row b waits for a, and d for both b and c, while a and c have no needs. With a and c done, a
    // is passed over and b's need holds, so b is picked.
    const HintTable table = {
        {.done = "a", .where = "1", .what = "2", .answer = "3"},
        {.done = "b", .needs = {"a"}, .where = "1", .what = "2", .answer = "3"},
        {.done = "c", .where = "1", .what = "2", .answer = "3"},
        {.done = "d", .needs = {"b", "c"}, .where = "1", .what = "2", .answer = "3"},
    };
    const auto& set = GetParam().set;
    // The flag is copied into a string because this set cannot be searched by string_view.
    const HintStep* step = nextHint(table, [&](std::string_view f) { return set.count(std::string(f)) != 0; });
    // A null step means there is nothing to point at; it is compared as "none".
    EXPECT_EQ(step ? step->done : "none", GetParam().pick);
}

INSTANTIATE_TEST_SUITE_P(Cases, NextHint,
                         ::testing::Values(PickCase{"the start: the first row", {}, "a"},
                                           PickCase{"done rows are passed over", {"a"}, "b"},
                                           PickCase{"a row whose need is unmet waits", {"c"}, "a"},
                                           PickCase{"a later row done out of order", {"a", "c"}, "b"},
                                           PickCase{"all needs of the last row", {"a", "b", "c"}, "d"},
                                           PickCase{"a row with one need unmet", {"b"}, "a"},
                                           PickCase{"everything done", {"a", "b", "c", "d"}, "none"}),
                         [](const auto& p) {
                             // Test names may hold just letters, digits and underscores, so "the
                             // start: the first row" becomes the_start__the_first_row. The names
                             // must still differ after this.
                             std::string n = p.param.what;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(HintCardWrap, BreaksBetweenWordsAndNeverInsideOne) {
    // The width is inclusive: "one two" is exactly 7 characters and stays on one line.
    EXPECT_EQ(HintCard::wrap("one two three", 7), "one two\nthree");
    EXPECT_EQ(HintCard::wrap("one two three", 13), "one two three");
    EXPECT_EQ(HintCard::wrap("  spaced   out  ", 20), "spaced out");
    // A word of 17 characters cannot fit a width of 5, so it takes a line of its own and runs over
    // the width.
    EXPECT_EQ(HintCard::wrap("a averyverylongword b", 5), "a\naveryverylongword\nb");
    EXPECT_EQ(HintCard::wrap("", 10), "");
}

}  // namespace
}  // namespace lk
