// Level scores and the totals text: pure arithmetic, shared by the shell and its tests.
#pragma once

#include <string>

namespace lk {

// Score of a level finished in `seconds`: 50000 / seconds * 100 with the fraction dropped
// (5,000,000 / seconds rounded down for any realistic time); 0 for 0 s.
long long scoreFor(long long seconds);

// "mm:ss", each part at least two digits; minutes take as many digits as they need ("125:00").
std::string totalTimeText(long long seconds);

}  // namespace lk
