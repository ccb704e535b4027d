// Numbers to and from text, the same on every standard library the game is built with (some
// lack the floating-point forms of std::to_chars and std::from_chars): the shortest text that
// reads back to the same double, and a strict reader of a whole text.
#pragma once

#include <string>
#include <string_view>

namespace lk {

// Shortest round-trip text, in exponent form where that is shorter ("1e+20").
std::string shortestNumber(double v);
// Shortest round-trip text that never uses an exponent ("0.1", "100000000000000000000").
std::string shortestFixedNumber(double v);
// The whole of `text` as a number: no spaces, no leading '+', no hex, no locale. False otherwise,
// and then `out` is left alone.
bool readNumber(std::string_view text, double& out);

// The portable forms themselves, so tests can hold them against the library's where it has one.
namespace portable {
std::string shortestNumber(double v);
std::string shortestFixedNumber(double v);
bool readNumber(std::string_view text, double& out);
}  // namespace portable

}  // namespace lk
