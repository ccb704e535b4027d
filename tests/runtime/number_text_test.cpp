// Number text: the portable forms give what the standard library's shortest forms give, and the
// reader takes exactly what they take.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/number_text.h"

namespace lk {
namespace {

// Each value goes through both implementations in both styles, so a difference in rounding,
// exponent form or sign of zero shows up as a text mismatch. The shortest text is then read back,
// and must give the same double.
TEST(NumberText, PortableFormsMatchTheLibrary) {
    // The list leans on the ends of the range: 5e-324 is the smallest subnormal double, and
    // 9007199254740993 is 2^53 + 1, which a double can't hold and which becomes 9007199254740992.
    const double values[] = {0.0,     -0.0,   1.0,    -24.9,   0.58,  0.1,     1.0 / 3,   123456.789,
                             1e15,    1e16,   1e20,   1e21,    1e-7,  1.5e-10, 5e-324,    2.5e300,
                             -1e-300, 4096.5, 0.0001, 9007199254740993.0, std::numeric_limits<double>::max()};
    for (double v : values) {
        EXPECT_EQ(portable::shortestNumber(v), shortestNumber(v)) << v;
        EXPECT_EQ(portable::shortestFixedNumber(v), shortestFixedNumber(v)) << v;
        double back = 0;
        ASSERT_TRUE(portable::readNumber(portable::shortestNumber(v), back)) << v;
        EXPECT_EQ(back, v);
    }
}

TEST(NumberText, ReadersTakeTheWholeTextAndNothingElse) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Leading or trailing space, a plus sign, hex and out-of-range values such as 1e999 are
    // refused.
    const Case cases[] = {{"12", true, 12},    {"-0.5", true, -0.5}, {"1e3", true, 1000}, {".5", true, 0.5},
                          {"1E-2", true, 0.01}, {"", false, 0},       {" 1", false, 0},    {"1 ", false, 0},
                          {"+1", false, 0},     {"0x10", false, 0},   {"1-2", false, 0},   {"-", false, 0},
                          {"1e999", false, 0},  {"abc", false, 0},    {"1.2.3", false, 0}};
    for (const Case& c : cases) {
        for (auto read : {&readNumber, &portable::readNumber}) {
            // Starting at 42 shows that a refused text leaves the output as it was.
            double v = 42;
            EXPECT_EQ(read(c.text, v), c.ok) << '"' << c.text << '"';
            EXPECT_EQ(v, c.ok ? c.value : 42) << '"' << c.text << '"';
        }
    }
}

}  // namespace
}  // namespace lk
