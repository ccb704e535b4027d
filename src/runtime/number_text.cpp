/*
 * Writes doubles as text and reads them back, in two implementations. The portable one prints with
 * growing precision until strtod returns the same double, and reads through strtod behind a
 * character filter. Where the library's feature macro reports floating-point to_chars and
 * from_chars, the public functions use those; elsewhere they forward to the portable ones. The
 * portable namespace is compiled either way, as shortestFixedNumber may fall back on it.
 */
#include "runtime/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace lk {

namespace portable {

namespace {

bool readsBackAs(const char* text, double v) { return std::strtod(text, nullptr) == v; }

}  // namespace

std::string shortestNumber(double v) {
    if (!std::isfinite(v)) return std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    // The fewest significant digits that read back, then whichever of the plain and the
    // exponent form is shorter (the plain one on a tie).
    char buf[64];
    int digits = 1;
    // 17 significant digits identify any double, so that last count needs no test and is simply
    // printed after the loop.
    for (; digits < 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
        if (readsBackAs(buf, v)) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
    const std::string text = buf;
    const bool negative = text[0] == '-';
    const std::size_t e = text.find('e');
    // 1234.5 is printed as "1.2345e+03", which leaves d = "12345", n = 5 and exponent = 3.
    std::string mantissa = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string d;  // the digits alone
    for (char c : mantissa)
        if (c != '.') d += c;
    const int n = static_cast<int>(d.size());

    std::string exp = std::to_string(exponent < 0 ? -exponent : exponent);
    if (exp.size() < 2) exp = "0" + exp;
    std::string sci = d.substr(0, 1) + (n > 1 ? "." + d.substr(1) : "") + "e" + (exponent < 0 ? "-" : "+") + exp;

    std::string plain;
    // Places the decimal point by exponent: 1500 is "15" plus two zeros, 1234.5 is split after
    // four digits, and 0.001 is "0." plus two zeros and "1".
    if (exponent >= n - 1) plain = d + std::string(static_cast<std::size_t>(exponent - (n - 1)), '0');
    else if (exponent >= 0) plain = d.substr(0, static_cast<std::size_t>(exponent) + 1) + "." + d.substr(static_cast<std::size_t>(exponent) + 1);
    else plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + d;

    // 0.001 ties with "1e-03" at five characters and stays plain; 100000 loses to "1e+05".
    const std::string& best = plain.size() <= sci.size() ? plain : sci;
    return negative ? "-" + best : best;
}

std::string shortestFixedNumber(double v) {
    if (!std::isfinite(v)) return std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf";
    std::string s;
    // The smallest double, 2^-1074, is written exactly with 1074 decimals, so the loop finds a
    // match before its bound.
    for (int decimals = 0; decimals <= 1100; ++decimals) {
        // The first call only measures; the extra character holds the terminator snprintf writes
        // and is popped afterwards.
        const int n = std::snprintf(nullptr, 0, "%.*f", decimals, v);
        s.assign(static_cast<std::size_t>(n) + 1, '\0');
        std::snprintf(s.data(), s.size(), "%.*f", decimals, v);
        s.pop_back();
        if (readsBackAs(s.c_str(), v)) break;
    }
    return s;
}

bool readNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    // What the library's reader refuses: a leading '+' or space, hex, inf and nan spelled out.
    const char first = text[0];
    if (!(first == '-' || first == '.' || (first >= '0' && first <= '9'))) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
    // strtod needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(copy.c_str(), &end);
    // The filter lets through misplaced characters such as "1-2"; strtod stops early on those, so
    // the end must match.
    if (end != copy.c_str() + copy.size()) return false;
    // Out of range is what cannot be held at all; a tiny value held as a subnormal is fine.
    if (errno == ERANGE && (v == 0 || std::isinf(v))) return false;
    out = v;
    return true;
}

}  // namespace portable

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::string shortestNumber(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string shortestFixedNumber(double v) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    // If the text does not fit the buffer, the portable form takes over with a string it sizes
    // itself.
    return r.ec == std::errc() ? std::string(buf, r.ptr) : portable::shortestFixedNumber(v);
}

bool readNumber(std::string_view text, double& out) {
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}

#else

std::string shortestNumber(double v) { return portable::shortestNumber(v); }
std::string shortestFixedNumber(double v) { return portable::shortestFixedNumber(v); }
bool readNumber(std::string_view text, double& out) { return portable::readNumber(text, out); }

#endif

}  // namespace lk
