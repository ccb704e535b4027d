/*
 * Reads a colour from text by rejecting bad digits first and then picking the layout from the
 * digit count.
 */
#include "runtime/geometry.h"

namespace lk {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color Color::parse(std::string_view text) {
    if (text.empty() || text[0] != '#') return {};
    std::string_view h = text.substr(1);
    // Checked before the lambdas below, which would take hexDigit's -1 as a value.
    for (char c : h)
        if (hexDigit(c) < 0) return {};
    auto byte = [&](std::size_t i) { return std::uint8_t(hexDigit(h[i]) * 16 + hexDigit(h[i + 1])); };
    // One digit counts as itself doubled: 'a' gives 10 * 17 = 170, the same as "aa".
    auto nib = [&](std::size_t i) { return std::uint8_t(hexDigit(h[i]) * 17); };
    switch (h.size()) {
        case 3: return {nib(0), nib(1), nib(2), 255};
        case 4: return {nib(0), nib(1), nib(2), nib(3)};
        case 6: return {byte(0), byte(2), byte(4), 255};
        case 8: return {byte(0), byte(2), byte(4), byte(6)};
        default: return {};
    }
}

}  // namespace lk
