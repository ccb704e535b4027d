/*
 * Cuts the telling part out of a stored string, a host name or a run of digits, and tests that
 * part, so a path or a unit number does not sway the answer. Empty parts are ruled out before the
 * tests on their characters. The values come from a list of macro calls expanded inside builtIn(),
 * which returns a fresh object; the other two members only read theirs.
 */
#include "shell/settings.h"

#include <algorithm>
#include <cctype>

namespace lk {

namespace {
// The host of an http or https address, lower case; empty for anything else.
std::string hostOf(const std::string& address) {
    std::string rest;
    for (const char* scheme : {"http://", "https://"}) {
        const std::string s = scheme;
        if (address.size() > s.size() && address.compare(0, s.size(), s) == 0) rest = address.substr(s.size());
    }
    std::string host;
    for (char c : rest) {
        if (c == '/' || c == ':' || c == '?' || c == '#') break;
        host += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // user@host: the host is after the last '@'.
    if (auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    return host;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test comes first: with a longer tail the unsigned subtraction would wrap round.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "ca-app-pub-" then the publisher's 16 digits, "/" and the unit's 10.
bool zeroPublisher(const std::string& unit) {
    const std::string prefix = "ca-app-pub-";
    if (unit.rfind(prefix, 0) != 0) return false;
    const std::size_t slash = unit.find('/');  // never inside the prefix
    // With 16 digits the slash stands at 27, and 27 - 11 leaves those 16; without a slash the
    // count is npos, which takes the rest.
    const std::string digits = unit.substr(prefix.size(), slash == std::string::npos ? slash : slash - prefix.size());
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

}  // namespace

bool Settings::hasWalkthrough(int n) const {
    if (n < 1 || n >= static_cast<int>(walkthrough.size())) return false;
    const std::string host = hostOf(walkthrough[static_cast<std::size_t>(n)]);
    if (host.empty()) return false;
    for (const char* kept : {"example.com", "example.org", "example.net"})
        if (host == kept || endsWith(host, std::string(".") + kept)) return false;
    return true;
}

bool Settings::placeholderAdverts() const {
    const std::string key = cachedPublisherKey.substr(0, cachedPublisherKey.find('-'));
    // all_of is true for an empty range, so an unset key has to be ruled out first.
    const bool zeroKey = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c == '0'; });
    return zeroPublisher(bannerUnit) || zeroPublisher(interstitialUnit) || zeroKey || interstitialZone == "1234567";
}

Settings Settings::builtIn() {
    Settings s;
// Each macro brings its own semicolon and writes to the local `s`, so the included list has to
// expand inside this function, with level 1..5.
#define LK_WALKTHROUGH(level, address) s.walkthrough[level] = address;
#define LK_STORE_PAGE(n, title, address) \
    s.storeNames[n] = title;             \
    s.storePages[n] = address;
#define LK_INTERSTITIAL_ZONE(id) s.interstitialZone = id;
#define LK_BANNER_UNITS(banner, inter) \
    s.bannerUnit = banner;             \
    s.interstitialUnit = inter;
#define LK_CACHED_PUBLISHER_KEY(key) s.cachedPublisherKey = key;
// The package's metadata reads these; the game has no use for them.
#define LK_HOMEPAGE(address)
#define LK_SCREENSHOT(address)
#include "../../settings/latchkey_settings.inc"
#undef LK_WALKTHROUGH
#undef LK_STORE_PAGE
#undef LK_INTERSTITIAL_ZONE
#undef LK_BANNER_UNITS
#undef LK_CACHED_PUBLISHER_KEY
#undef LK_HOMEPAGE
#undef LK_SCREENSHOT
    return s;
}

}  // namespace lk
