#include "runtime/value.h"

#include <charconv>
#include <cmath>

namespace lk {

std::string formatNumber(double d) {
    if (std::isnan(d)) return "nan";
    if (d == 0) return "0";
    if (std::abs(d) < 1e15 && d == std::floor(d)) return std::to_string(static_cast<long long>(d));
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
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
