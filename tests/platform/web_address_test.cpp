// Which addresses may be handed to the external browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services.h"

namespace lk {
namespace {

// The scheme is matched whatever its case, and a host may come with user and password, a port, a
// bracketed IPv6 form or raw UTF-8 bytes, as long as it is there.
TEST(WebAddressTest, AcceptsHttpAndHttpsWithAHost) {
    for (const std::string url : {
             "http://example.com",
             "https://example.com/",
             "HTTPS://Example.com/path?q=1#frag",
             "hTtP://example.com:8080/x",
             "https://user:pw@example.com/",
             "https://[::1]:443/",
             "https://caf\xc3\xa9.example/",
             "https://www.youtube.com/watch?v=abc_DEF-123",
         })
        EXPECT_TRUE(isWebAddress(url)) << url;
}

TEST(WebAddressTest, RefusesOtherSchemesMissingHostsAndHiddenCharacters) {
    // Kept as std::string so that the last entry can hold a NUL: its 25 characters are the 19 of
    // the address, the NUL and ".evil". Taken as a plain literal it would end at the NUL.
    for (const std::string& url : std::vector<std::string>{
             "",
             "example.com",
             "ftp://example.com",
             "file:///etc/passwd",
             "javascript:alert(1)",
             "mailto:someone@example.com",
             "http:",
             "http://",
             "https:///path",
             "https://?q",
             "https://#x",
             "https://:80/",
             "https://user@/",
             "https://[]/",
             "https://[::1",
             "http:/example.com",
             " https://example.com",
             "https://example.com/a b",
             "https://example.com\n",
             "https://exa\tmple.com",
             "https://example.com/\x7f",
             "https://example.com/\xc2\x85",  // a C1 control as UTF-8
             std::string("https://example.com\0.evil", 25),
         })
        EXPECT_FALSE(isWebAddress(url)) << ::testing::PrintToString(url);
}

}  // namespace
}  // namespace lk
