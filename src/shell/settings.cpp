#include "shell/settings.h"

#include <algorithm>

namespace lk {

namespace {

// "ca-app-pub-" then the publisher's 16 digits, "/" and the unit's 10.
bool zeroPublisher(const std::string& unit) {
    const std::string prefix = "ca-app-pub-";
    if (unit.rfind(prefix, 0) != 0) return false;
    const std::size_t slash = unit.find('/');  // never inside the prefix
    const std::string digits = unit.substr(prefix.size(), slash == std::string::npos ? slash : slash - prefix.size());
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

}  // namespace

bool Settings::placeholderAdverts() const {
    const std::string key = cachedPublisherKey.substr(0, cachedPublisherKey.find('-'));
    const bool zeroKey = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c == '0'; });
    return zeroPublisher(bannerUnit) || zeroPublisher(interstitialUnit) || zeroKey || interstitialZone == "1234567";
}

Settings Settings::builtIn() {
    Settings s;
#define LK_WALKTHROUGH(level, address) s.walkthrough[level] = address;
#define LK_STORE_PAGE(n, title, address) \
    s.storeNames[n] = title;             \
    s.storePages[n] = address;
#define LK_INTERSTITIAL_ZONE(id) s.interstitialZone = id;
#define LK_BANNER_UNITS(banner, inter) \
    s.bannerUnit = banner;             \
    s.interstitialUnit = inter;
#define LK_CACHED_PUBLISHER_KEY(key) s.cachedPublisherKey = key;
#include "../../settings/latchkey_settings.inc"
#undef LK_WALKTHROUGH
#undef LK_STORE_PAGE
#undef LK_INTERSTITIAL_ZONE
#undef LK_BANNER_UNITS
#undef LK_CACHED_PUBLISHER_KEY
    return s;
}

}  // namespace lk
