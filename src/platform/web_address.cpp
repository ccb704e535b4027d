#include <cctype>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace lk {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Spaces, C0 controls, DEL and the C1 controls as UTF-8 (U+0080..U+009F) would let an address
// carry something other than what the player was shown.
bool hasControlOrSpace(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c == 0x7f) return true;
        if (c == 0xc2 && i + 1 < text.size()) {
            auto n = static_cast<unsigned char>(text[i + 1]);
            if (n >= 0x80 && n <= 0x9f) return true;
        }
    }
    return false;
}

}  // namespace

bool isWebAddress(const std::string& url) {
    if (hasControlOrSpace(url)) return false;
    std::string_view rest = url;
    if (startsWithNoCase(rest, "https://")) rest.remove_prefix(8);
    else if (startsWithNoCase(rest, "http://")) rest.remove_prefix(7);
    else return false;

    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[') {
        // An IPv6 literal: the host is what stands between the brackets.
        auto close = host.find(']');
        if (close == std::string_view::npos) return false;
        host = host.substr(1, close - 1);
    } else if (auto colon = host.find(':'); colon != std::string_view::npos) {
        host = host.substr(0, colon);
    }
    return !host.empty();
}

}  // namespace lk
