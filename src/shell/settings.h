// Settings of the build: the addresses and advert identifiers the shell hands to the device.
#pragma once

#include <array>
#include <string>

namespace lk {

struct Settings {
    std::array<std::string, 6> walkthrough;  // [1]..[5]: walkthrough video of each level
    std::array<std::string, 18> storePages;  // [1]..[17]: the more-games entries
    std::array<std::string, 18> storeNames;  // [1]..[17]: their titles
    std::string interstitialZone;            // 7 decimal digits
    std::string bannerUnit;                  // 38 characters
    std::string interstitialUnit;            // 38 characters
    std::string cachedPublisherKey;          // 8-4-4-4-12 hexadecimal

    // Whether level n has a walkthrough address of its own: set, and not a placeholder under one
    // of the names kept for examples (example.com, .org, .net and their subdomains).
    bool hasWalkthrough(int n) const;

    // The advert identifiers are the settings file's stand-ins (an all-zero publisher in the
    // banner units or the publisher key, or the sample zone): no network would serve them.
    bool placeholderAdverts() const;

    // The values compiled in from the project's settings file.
    static Settings builtIn();
};

}  // namespace lk
