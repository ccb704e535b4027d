// The headless services answer at once and keep what the game asked of them; these are the parts
// that do more than record.
#include "platform/headless/headless_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lk {
namespace {

// Each answer is paired by index with whether it is accepted. "now" and "never" both count as
// rated, while "later" closes the prompt without that. Matching is exact, so "Now" is refused.
TEST(HeadlessRatingTest, AnswersToAnOpenPrompt) {
    struct Case {
        std::vector<std::string> answers;
        std::vector<bool> accepted;
        bool rated;
    };
    const Case cases[] = {
        {{"now"}, {true}, true},
        {{"never"}, {true}, true},
        {{"later"}, {true}, false},
        {{"soon"}, {false}, false},
        {{"Now"}, {false}, false},
        {{""}, {false}, false},
        {{"soon", "now"}, {false, true}, true},  // a refused answer leaves the prompt open
        {{"later", "now"}, {true, false}, false},  // an answered prompt is closed
        {{"now", "never"}, {true, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.answers));
        HeadlessRating rating;
        rating.prompt("Rate This App", "Please rate my app!");
        for (std::size_t i = 0; i < c.answers.size(); ++i)
            EXPECT_EQ(rating.answer(c.answers[i]), c.accepted[i]) << c.answers[i];
        EXPECT_EQ(rating.ratedThisVersion(), c.rated);
        // Refused and repeated answers leave the count at 1, since it counts prompts and not
        // answers.
        EXPECT_EQ(rating.prompts(), 1);
    }
}

// An answer before the first prompt is refused and changes nothing. "later" closes the first
// prompt, yet a second one can be opened, raises the count to 2 and replaces the stored message.
TEST(HeadlessRatingTest, NoAnswerWithoutAPromptAndEachPromptCounts) {
    HeadlessRating rating;
    EXPECT_FALSE(rating.answer("now"));
    EXPECT_FALSE(rating.ratedThisVersion());

    rating.prompt("Rate This App", "Please rate my app!");
    EXPECT_TRUE(rating.answer("later"));
    rating.prompt("Rate This App", "Again?");
    EXPECT_TRUE(rating.promptOpen());
    EXPECT_EQ(rating.prompts(), 2);
    EXPECT_EQ(rating.lastMessage(), "Again?");
    EXPECT_TRUE(rating.answer("never"));
    EXPECT_TRUE(rating.ratedThisVersion());
    EXPECT_FALSE(rating.promptOpen());
}

TEST(HeadlessCachedNetworkTest, ReportsShownAtOnceAndHiddenOnlyForAnAdvertOnScreen) {
    HeadlessCachedNetwork network;
    std::vector<std::string> events;
    // The callbacks run inside show and hide themselves, so the events can be checked right after
    // each call without waiting.
    network.setListener({[&] { events.push_back("shown"); }, [&] { events.push_back("hidden"); }});

    network.hide();  // nothing on screen yet
    EXPECT_TRUE(events.empty());

    network.show();
    EXPECT_EQ(events, std::vector<std::string>{"shown"});
    EXPECT_TRUE(network.showing());
    network.hide();
    // The second hide finds nothing on screen and reports nothing; otherwise the list below would
    // hold "hidden" twice.
    network.hide();
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "hidden"}));
    network.show();
    EXPECT_EQ(network.shows(), 2);
    EXPECT_EQ(events.size(), 3u);
}

// A listener is optional: showing and hiding keep their own state and count without one.
TEST(HeadlessCachedNetworkTest, WorksWithoutAListener) {
    HeadlessCachedNetwork network;
    network.show();
    network.hide();
    EXPECT_EQ(network.shows(), 1);
    EXPECT_FALSE(network.showing());
}

TEST(HeadlessInterstitialTest, LoadReportsLoadedAtOnceAndShowOnlyOpens) {
    HeadlessInterstitial ads;
    std::vector<std::string> events;
    InterstitialListener listener;
    listener.loaded = [&] {
        events.push_back("loaded");
        // Calls back into the service while load is still running, so load must cope with
        // re-entry. The expected order is "loaded", then "opened" from the nested show, with no
        // "closed" because showing does not also close the advert.
        ads.show();  // the game shows an interstitial as soon as it has loaded
    };
    listener.loadFailed = [&] { events.push_back("loadFailed"); };
    listener.leftApplication = [&] { events.push_back("leftApplication"); };
    listener.opened = [&] { events.push_back("opened"); };
    listener.closed = [&] { events.push_back("closed"); };
    ads.setListener(listener);

    ads.load("1234567");
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened"}));
    EXPECT_EQ(ads.requests(), 1);
    EXPECT_EQ(ads.shows(), 1);
    EXPECT_EQ(ads.lastLoadZone(), "1234567");
}

// Replacing the listener can destroy the callback that is running at that moment, so the service
// must keep it alive until it returns. The first load runs the old callback and the second load
// the new one, which leaves both counters at 1.
TEST(HeadlessInterstitialTest, ListenerMayReplaceItselfWhileCalled) {
    HeadlessInterstitial ads;
    int first = 0, second = 0;
    ads.setListener({[&] {
        ++first;
        ads.setListener({[&] { ++second; }, {}, {}, {}, {}});
    }, {}, {}, {}, {}});
    ads.load("z");
    ads.load("z");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    HeadlessInterstitial silent;  // no listener at all
    silent.load("z");
    silent.show();
    EXPECT_EQ(silent.requests(), 1);
}

TEST(HeadlessBrowserTest, RefusedAddressesLeaveTheLastOpenedOne) {
    HeadlessBrowser browser;
    EXPECT_TRUE(browser.open("https://example.com/walkthrough1"));
    EXPECT_FALSE(browser.open("file:///etc/passwd"));
    EXPECT_FALSE(browser.open("https://"));
    EXPECT_EQ(browser.lastOpened(), "https://example.com/walkthrough1");
    EXPECT_EQ(browser.opened(), 1);
}

TEST(SeededRandomTest, SameSeedSameSequenceAndAlwaysBelowOne) {
    SeededRandom a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 10000; ++i) {
        double x = a.next();
        ASSERT_EQ(x, b.next());
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        // Once a difference is found, the || stops drawing from c. That does no harm, because c
        // serves just to show that another seed gives another sequence.
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(HeadlessPlatformTest, ServicesPointAtItsOwnMembers) {
    // Nothing is expected at this path, so the store starts empty, and no flush is called here.
    const auto path = std::filesystem::temp_directory_path() / "lk-headless-platform-none" / "doors.json";
    HeadlessPlatform platform(path.string(), 3);
    // The services are pointers to members of platform, so they are valid only while platform
    // lives.
    Services s = platform.services();
    EXPECT_EQ(s.sound, &platform.sound);
    EXPECT_EQ(s.store, &platform.store);
    EXPECT_EQ(s.browser, &platform.browser);
    EXPECT_EQ(s.lifecycle, &platform.lifecycle);
    EXPECT_EQ(s.random, &platform.random);
    EXPECT_EQ(s.interstitial, &platform.interstitial);
    EXPECT_EQ(s.banner, &platform.banner);
    EXPECT_EQ(s.cached, &platform.cached);
    EXPECT_EQ(s.rating, &platform.rating);
    EXPECT_EQ(s.lifecycle->processorArchitecture(), "x86_64");
    // Holds because nothing has drawn from platform.random before: both sides are the first number
    // for seed 3.
    EXPECT_EQ(s.random->next(), SeededRandom(3).next());
}

}  // namespace
}  // namespace lk
