#include "shell/settings.h"

namespace lk {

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
