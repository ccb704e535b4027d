/*
 * Checks that formatNumber gives plain decimals without an exponent, turns negative zero into "0",
 * and rounds away binary noise: 0.1 + 0.2 gives "0.3", and a third stops after twelve digits.
 */
#include <gtest/gtest.h>

#include "runtime/value.h"

namespace lk {
namespace {

TEST(FormatNumber, ShortestPlainDecimalWithoutBinaryNoise) {
    struct Case {
        double value;
        const char* text;
    };
    for (Case c : {Case{0, "0"}, Case{-0.0, "0"}, Case{0.58, "0.58"}, Case{-24.9, "-24.9"}, Case{-540.15, "-540.15"},
                   Case{42, "42"}, Case{-1000, "-1000"}, Case{-411.58234000000004, "-411.58234"},
                   Case{0.1 + 0.2, "0.3"}, Case{1e15, "1000000000000000"}, Case{2.5e-7, "0.00000025"},
                   Case{1.0 / 3, "0.333333333333"}})
        EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace lk
