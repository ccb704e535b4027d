// The SDL browser and lifecycle: only web addresses reach the system, exit is a flag for the
// game loop, and the processor is named.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_browser.h"
#include "platform/sdl/sdl_lifecycle.h"

namespace lk {
namespace {

TEST(SdlBrowser, RefusesWhatIsNotAWebAddress) {
    SdlBrowser browser;
    // Only refusals here: a real address would open a browser on the machine running the tests.
    for (const char* url : {"", "ftp://example.com/", "javascript:alert(1)", "file:///etc/passwd", "https://",
                            "http:// example.com", "mailto:someone@example.com"})
        EXPECT_FALSE(browser.open(url)) << url;
    EXPECT_EQ(browser.lastOpened(), "");
}

TEST(SdlLifecycle, ExitIsAFlagAndRequestsAreRemembered) {
    SdlLifecycle life;
    EXPECT_FALSE(life.exited());
    life.exit();
    EXPECT_TRUE(life.exited());
    life.keepAwake(true);
    EXPECT_TRUE(life.keptAwake());
    life.setFullScreen(true);
    EXPECT_TRUE(life.fullScreenAsked());
}

TEST(SdlLifecycle, NamesTheProcessor) {
    SdlLifecycle life;
    std::string arch = life.processorArchitecture();
#if defined(__arm__) || defined(__aarch64__)
    EXPECT_EQ(arch, "ARM");
#else
    EXPECT_TRUE(arch == "x86_64" || arch == "x86") << arch;
#endif
}

}  // namespace
}  // namespace lk
