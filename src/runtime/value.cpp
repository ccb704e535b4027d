#include "runtime/value.h"

#include "runtime/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lk {

std::string formatNumber(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    // Twelve significant digits: what a tween or a sum of tenths leaves in the last binary
    // places (-411.58234000000004) is noise, not a value anyone set.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.12g", d);
    d = std::strtod(buf, nullptr);
    if (d == 0) return "0";
    if (std::abs(d) < 1e15 && d == std::floor(d)) return std::to_string(static_cast<long long>(d));
    // Never an exponent: 1e+15 reads as text, not as a number of the game.
    return shortestFixedNumber(d);
}

std::string formatValue(const Value& v) {
    switch (v.index()) {
        case 0: return std::get<bool>(v) ? "true" : "false";
        case 1: return std::to_string(std::get<long long>(v));
        case 2: return formatNumber(std::get<double>(v));
        default: return std::get<std::string>(v);
    }
}

}  // namespace lk
