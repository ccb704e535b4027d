// The desktop advert stand-ins and rating dialog: loads complete after their delay, adverts come
// up one at a time and close by their button, a modal takes all pointer input, the rating answer
// outlives the run, adverts switched off never show, and each overlay draws where it should.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file_store.h"
#include "platform/sdl/sdl_adverts.h"
#include "platform/sdl/sdl_rating.h"
#include "platform/sdl/sdl_video.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

// Checks the desktop advert and rating overlays through their public calls, with times and input
// events handed in by the tests, so nothing sleeps or needs a real pointer. Events built here go
// to an overlay's `handle`, and its `draw` goes to `RecordingRenderer`, which answers what was
// written. `AdLog` turns listener callbacks into an ordered list that the advert tests compare
// whole. The rating tests run in a folder of their own, where a second `DesktopRating` on the same
// path stands for the next run. The picture tests build on that folder, draw through a headless
// `SdlVideo`, and sample pixels of the PNG it saves.
InputEvent ev(InputEvent::Kind kind, Point p = {}) { return InputEvent{kind, p.x, p.y}; }

// A press and release at `p`; true when both were taken.
bool tap(SdlOverlay& o, Point p) {
    // Both events are sent before the results are joined: written as one `&&` expression, a press
    // that was not taken would skip the release.
    bool down = o.handle(ev(InputEvent::PointerDown, p));
    bool up = o.handle(ev(InputEvent::PointerUp, p));
    return down && up;
}

// Keeps every text drawn and counts everything else.
class RecordingRenderer : public NullRenderer {
public:
    // Filled rectangles and ellipses are what `shapes` counts. Other non-text calls go to the base
    // class and leave no trace here, so `shapes == 0` speaks for these two alone.
    void fillRect(const Rect&, Color, double) override { ++shapes; }
    void fillEllipse(const Rect&, Color) override { ++shapes; }
    void text(const std::string& t, const TextStyle&, const Rect&, double) override { texts.push_back(t); }
    // Matches a part of a drawn string, so a caller can look for an identifier inside a longer
    // line.
    bool drew(const std::string& t) const {
        for (const auto& s : texts)
            if (s.find(t) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> texts;
    int shapes = 0;
};

// The listener the game gives: show the interstitial as soon as it is loaded; every call logged.
struct AdLog {
    // Tests compare the whole list, so an extra, repeated or misplaced call fails just as a
    // missing one does.
    std::vector<std::string> calls;
    void attach(DesktopAdverts& ads) {
        // The callbacks keep this pointer and `this`, not copies. The log must stay at its
        // address, and the adverts must exist, for as long as a callback can run.
        InterstitialService* inter = &ads.interstitial();
        // The callbacks are given by position. The third is an empty function, so a call to it
        // would not appear in the log.
        ads.interstitial().setListener(InterstitialListener{[this, inter] {
                                                                calls.push_back("loaded");
                                                                // Shows from inside the loaded callback, so the
                                                                // service is re-entered while it reports. "loaded"
                                                                // is pushed first, which keeps it ahead of the
                                                                // "opened" this call brings.
                                                                inter->show();
                                                            },
                                                            [this] { calls.push_back("loadFailed"); }, [] {},
                                                            [this] { calls.push_back("opened"); },
                                                            [this] { calls.push_back("closed"); }});
        ads.cached().setListener(CachedAdListener{[this] { calls.push_back("shown"); },
                                                  [this] { calls.push_back("hidden"); }});
    }
};

using Calls = std::vector<std::string>;

TEST(DesktopAdverts, InterstitialLoadsAfterItsDelayThenOpensAndClosesByItsButton) {
    DesktopAdverts ads(true);
    AdLog log;
    log.attach(ads);
    ads.update(1000);
    ads.interstitial().load("1234567");
    EXPECT_EQ(ads.interstitial().requests(), 1);
    // The delay starts when the loop next comes round, which it is asked to do at once.
    ASSERT_TRUE(ads.nextWake());
    // The ASSERT above ends the test when there is no wake time, so the optional can be
    // dereferenced here.
    EXPECT_LE(*ads.nextWake(), 1000);
    EXPECT_FALSE(ads.update(1000));
    EXPECT_EQ(ads.nextWake(), std::optional<Ms>(1000 + DesktopAdverts::kLoadDelayMs));
    // The deadline is exact: one millisecond early the update reports no change and calls nobody,
    // and at the deadline itself it returns true with the callbacks already run.
    EXPECT_FALSE(ads.update(1000 + DesktopAdverts::kLoadDelayMs - 1));
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(ads.update(1000 + DesktopAdverts::kLoadDelayMs));
    EXPECT_EQ(log.calls, (Calls{"loaded", "opened"}));
    EXPECT_EQ(ads.showing(), DesktopAdverts::Showing::Interstitial);
    // An open advert waits for input, not for time, so no wake is asked for.
    EXPECT_FALSE(ads.nextWake());

    RecordingRenderer shot;
    ads.draw(shot);
    EXPECT_TRUE(shot.drew("Advert placeholder \u2014 interstitial"));
    EXPECT_TRUE(shot.drew("1234567"));

    EXPECT_TRUE(tap(ads, ads.closeBox().centre()));
    EXPECT_EQ(log.calls, (Calls{"loaded", "opened", "closed"}));
    EXPECT_FALSE(ads.active());
    EXPECT_EQ(ads.interstitialShows(), 1);
}

TEST(DesktopAdverts, OnlyALoadedInterstitialShowsAndOnlyOnce) {
    DesktopAdverts ads(true);
    AdLog log;
    // Nothing comes up, yet the call is counted; see the total at the end of the test.
    ads.interstitial().show();  // nothing loaded yet
    EXPECT_FALSE(ads.active());
    ads.interstitial().load("1");
    // The first update starts the delay at 0 and the second reaches its end. With a single update
    // the advert would still be loading.
    ads.update(0);
    ads.update(DesktopAdverts::kLoadDelayMs);  // loaded, nobody listening
    ASSERT_TRUE(ads.interstitialLoaded());
    // Attached only after the load has completed, so the log lacks "loaded" and its callback
    // cannot show the advert by itself.
    log.attach(ads);
    ads.interstitial().show();
    ads.close();
    ads.interstitial().show();  // the advert was used up
    EXPECT_EQ(log.calls, (Calls{"opened", "closed"}));
    // Requests are counted, not appearances: one before the load, one that opened, and one after
    // the advert was used up make 3.
    EXPECT_EQ(ads.interstitialShows(), 3);
}

TEST(DesktopAdverts, ListenerMayReplaceItselfFromItsOwnCallback) {
    DesktopAdverts ads(true);
    int loaded = 0;
    InterstitialService& inter = ads.interstitial();
    // The service has to keep the running callback alive while its listener is replaced, because
    // the `inter.show()` after the replacement still reads a capture of this lambda.
    inter.setListener(InterstitialListener{[&] {
                                               ++loaded;
                                               inter.setListener({});  // destroys the running callback
                                               inter.show();
                                           },
                                           {}, {}, {}, {}});
    inter.load("1");
    ads.update(0);
    ads.update(DesktopAdverts::kLoadDelayMs);
    EXPECT_EQ(loaded, 1);
    // The show made after the listener was cleared still took effect, though nobody was left to be
    // told.
    EXPECT_TRUE(ads.active());
}

TEST(DesktopAdverts, CachedAdvertReportsShownAtOnceAndHiddenWhenItsCloseButtonIsTapped) {
    DesktopAdverts ads(true);
    AdLog log;
    log.attach(ads);
    ads.cached().setPublisherKey("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    ads.cached().show();
    EXPECT_EQ(log.calls, (Calls{"shown"}));
    EXPECT_EQ(ads.showing(), DesktopAdverts::Showing::Cached);
    RecordingRenderer shot;
    ads.draw(shot);
    EXPECT_TRUE(shot.drew("cached advert"));

    const Point close = ads.closeBox().centre();
    // Must lie outside the close button. The picture test holds that button to the right quarter
    // of the stage, x above 960 of 1280, so 300 is well clear.
    const Point elsewhere{300, 400};
    // The tap is taken although it closes nothing, which keeps it from reaching the game
    // underneath.
    EXPECT_TRUE(tap(ads, elsewhere));
    // A press that leaves the button before it is released does nothing.
    EXPECT_TRUE(ads.handle(ev(InputEvent::PointerDown, close)));
    EXPECT_TRUE(ads.handle(ev(InputEvent::PointerMove, elsewhere)));
    EXPECT_TRUE(ads.handle(ev(InputEvent::PointerUp, elsewhere)));
    // Nor does a release on it of a press that began elsewhere.
    EXPECT_TRUE(ads.handle(ev(InputEvent::PointerDown, elsewhere)));
    EXPECT_TRUE(ads.handle(ev(InputEvent::PointerUp, close)));
    EXPECT_EQ(log.calls, (Calls{"shown"}));

    EXPECT_TRUE(tap(ads, close));
    // Exactly one "hidden" after all the attempts above shows that only a press and release both
    // on the button close the advert.
    EXPECT_EQ(log.calls, (Calls{"shown", "hidden"}));
    ads.cached().hide();  // nothing left to close
    EXPECT_EQ(log.calls, (Calls{"shown", "hidden"}));
    EXPECT_EQ(ads.cached().shows(), 1);
}

TEST(DesktopAdverts, OneAdvertAtATime) {
    DesktopAdverts ads(true);
    AdLog log;
    log.attach(ads);
    ads.cached().show();
    // A second show while the advert is up is dropped without another "shown".
    ads.cached().show();
    ads.interstitial().load("1");
    ads.update(0);
    ads.update(DesktopAdverts::kLoadDelayMs);  // loaded, but the cached advert is up
    // The loaded callback did call `show`, but with the cached advert up it was refused, hence no
    // "opened". A refused show does not use the advert up, so it can still open below.
    EXPECT_EQ(log.calls, (Calls{"shown", "loaded"}));
    ads.cached().hide();
    ads.interstitial().show();  // the loaded one is still there
    ads.cached().hide();        // the network closes only its own
    EXPECT_EQ(log.calls, (Calls{"shown", "loaded", "hidden", "opened"}));
    EXPECT_EQ(ads.showing(), DesktopAdverts::Showing::Interstitial);
}

TEST(DesktopAdverts, AModalTakesEveryPointerEventAndTheBackKey) {
    DesktopAdverts ads(true);
    AdLog log;
    log.attach(ads);
    ads.banner().showSmartBannerBottomCentre();
    struct Case {
        InputEvent::Kind kind;
        bool takenWhileUp;
    };
    const Case cases[] = {{InputEvent::PointerDown, true}, {InputEvent::PointerMove, true},
                          {InputEvent::PointerUp, true},   {InputEvent::FocusLost, false},
                          {InputEvent::FocusGained, false}, {InputEvent::Resized, false},
                          {InputEvent::Quit, false}};
    // The second point lies on the banner, which is showing throughout: the banner must neither
    // take input itself nor let it past a modal.
    for (Point p : {Point{640, 400}, DesktopAdverts::bannerBox().centre()}) {
        for (const Case& c : cases) EXPECT_FALSE(ads.handle(ev(c.kind, p))) << "nothing up, kind " << c.kind;
        EXPECT_FALSE(ads.handle(ev(InputEvent::Back)));
        ads.cached().show();
        // The cases run as press, move, release at one point, a complete tap. Neither point is on
        // the close button, so the advert has to be still up afterwards. Focus, resize and quit
        // events are left for the game.
        for (const Case& c : cases) EXPECT_EQ(ads.handle(ev(c.kind, p)), c.takenWhileUp) << "kind " << c.kind;
        EXPECT_TRUE(ads.active());
        // Back closes the advert, as on a phone.
        EXPECT_TRUE(ads.handle(ev(InputEvent::Back)));
        EXPECT_FALSE(ads.active());
    }
    // One pair for each point of the outer loop: closing by Back reports "hidden" just as the
    // button does.
    EXPECT_EQ(log.calls, (Calls{"shown", "hidden", "shown", "hidden"}));
}

TEST(DesktopAdverts, BannerStaysInTheStripKeptForItFromItsFirstShow) {
    DesktopAdverts ads(true);
    RecordingRenderer before;
    ads.draw(before);
    // Until its first show the banner draws nothing, not even an empty strip.
    EXPECT_EQ(before.shapes, 0);
    EXPECT_FALSE(ads.banner().bannerShown());

    ads.banner().setUnitIds("banner-unit", "inter-unit");
    ads.banner().showSmartBannerBottomCentre();
    EXPECT_TRUE(ads.banner().bannerShown());
    EXPECT_EQ(ads.bannerUnit(), "banner-unit");
    RecordingRenderer after;
    ads.draw(after);
    EXPECT_TRUE(after.drew("Advert placeholder \u2014 banner"));
    // Bottom centre, 700 x 70 at most: the strip the game keeps free of hotspots.
    const Rect b = DesktopAdverts::bannerBox();
    EXPECT_GE(b.x, 290);
    EXPECT_LE(b.right(), 990);
    EXPECT_GE(b.y, 740);
    EXPECT_DOUBLE_EQ(b.bottom(), kStageHeight);
    EXPECT_DOUBLE_EQ(b.centre().x, kStageWidth / 2);
    // The shape is that of a 728 x 90 banner, about 8.09 to 1. The height is what binds: 70 units
    // high gives a width of about 566, well inside the 700 allowed.
    EXPECT_NEAR(b.w / b.h, 728.0 / 90.0, 1e-9);
    // Never hidden: an advert over it and gone again leaves it.
    ads.cached().show();
    ads.close();
    EXPECT_TRUE(ads.banner().bannerShown());
}

TEST(DesktopAdverts, SwitchedOffNothingEverShowsAndCallsAreOnlyCounted) {
    DesktopAdverts ads(false);
    AdLog log;
    log.attach(ads);
    ads.banner().showSmartBannerBottomCentre();
    ads.interstitial().load("1234567");
    ads.update(0);
    ads.update(60000);
    // A load asked for while switched off must not leave a timer behind, or the loop would be
    // woken for nothing.
    EXPECT_FALSE(ads.nextWake());
    ads.interstitial().show();
    ads.cached().show();
    ads.cached().hide();

    EXPECT_TRUE(log.calls.empty());
    EXPECT_FALSE(ads.active());
    EXPECT_FALSE(ads.banner().bannerShown());
    // A press where the close button would be goes through to the game, since no modal is up.
    EXPECT_FALSE(ads.handle(ev(InputEvent::PointerDown, ads.closeBox().centre())));
    EXPECT_EQ(ads.interstitial().requests(), 1);
    EXPECT_EQ(ads.interstitialShows(), 1);
    EXPECT_EQ(ads.cached().shows(), 1);
    EXPECT_EQ(ads.bannerShows(), 1);
    RecordingRenderer shot;
    ads.draw(shot);
    EXPECT_EQ(shot.shapes, 0);
    EXPECT_TRUE(shot.texts.empty());
}

// Built with stand-in identifiers the adverts run and report as on screen, but nothing is drawn
// and nothing waits to be closed.
TEST(DesktopAdverts, UnseenTheyRunAndReportButNeverDrawOrWait) {
    // The second argument turns off showing while the first leaves the adverts enabled.
    DesktopAdverts ads(true, false);
    AdLog log;
    log.attach(ads);
    ads.banner().showSmartBannerBottomCentre();
    ads.update(0);
    ads.interstitial().load("1234567");
    ads.update(0);
    EXPECT_TRUE(ads.update(DesktopAdverts::kLoadDelayMs));
    ads.cached().show();
    // Each modal closes as soon as it opens, so the interstitial is out of the way when the cached
    // advert is shown, and a caller waiting for "closed" or "hidden" is not left hanging.
    EXPECT_EQ(log.calls, (Calls{"loaded", "opened", "closed", "shown", "hidden"}));
    EXPECT_FALSE(ads.active());
    // Reports the banner as shown even though the drawing below stays empty: this tells of the
    // request, not of pixels.
    EXPECT_TRUE(ads.banner().bannerShown());
    EXPECT_EQ(ads.interstitialShows(), 1);
    EXPECT_EQ(ads.cached().shows(), 1);
    EXPECT_EQ(ads.bannerShows(), 1);
    EXPECT_FALSE(ads.handle(ev(InputEvent::PointerDown, ads.closeBox().centre())));
    RecordingRenderer shot;
    ads.draw(shot);
    EXPECT_EQ(shot.shapes, 0);
    EXPECT_TRUE(shot.texts.empty());
}

// No argument is passed, so the constructor's own default is under test, and the macro picks which
// value to expect.
TEST(DesktopAdverts, DefaultFollowsTheBuild) {
    DesktopAdverts ads;
#ifdef LATCHKEY_ADS
    EXPECT_TRUE(ads.enabled());
#else
    EXPECT_FALSE(ads.enabled());
#endif
}

// ---- rating ----

class DesktopRatingTest : public ::testing::Test {
protected:
    // The process id and the test name keep runs side by side apart. The folder is emptied first
    // in case an earlier process had the same id, and `path_` is only named, so each test starts
    // with no answer file.
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("latchkey_rating_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "rating.json").string();
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static RatingConfig config() {
        RatingConfig c;
        c.title = "Rate This App";
        c.message = "If you like this app, please rate it!";
        c.rateButton = "Rate Now";
        c.laterButton = "Ask Me Later";
        c.neverButton = "Don't ask again";
        c.b = 6;
        return c;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(DesktopRatingTest, DialogShowsTheTitleTheMessageAndTheThreeButtons) {
    DesktopRating rating(path_);
    rating.create(config());
    // This message differs from the one in `config()`. The text given to `prompt` is the one that
    // has to appear.
    rating.prompt("Rate This App", "Please rate my app!");
    EXPECT_TRUE(rating.active());
    EXPECT_EQ(rating.prompts(), 1);
    RecordingRenderer shot;
    rating.draw(shot);
    for (const char* t : {"Rate This App", "Please rate my app!", "Rate Now", "Ask Me Later", "Don't ask again"})
        EXPECT_TRUE(shot.drew(t)) << t;
    // The buttons are big enough and apart.
    for (int i = 0; i < 3; ++i) {
        Rect b = DesktopRating::buttonBox(i);
        EXPECT_GE(b.w, 80);
        EXPECT_GE(b.h, 80);
        // The first button has no left neighbour. The gap runs from the previous button's right
        // edge to this one's left, so the boxes must be numbered from left to right.
        if (i > 0) {
            EXPECT_GE(b.x - DesktopRating::buttonBox(i - 1).right(), 20);
        }
    }
}

TEST_F(DesktopRatingTest, EachButtonAnswersAndOnlyRatingOrRefusingIsKeptForTheNextRun) {
    struct Case {
        int button;
        bool rated;
    };
    // Button 0 rates, 1 puts the question off and 2 refuses. Refusing counts as rated, since
    // either way the question is settled.
    for (Case c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.button);
        // Without this, a rating kept by the previous case would make the "later" case start as
        // rated.
        fs::remove(path_);
        {
            DesktopRating rating(path_);
            rating.create(config());
            rating.prompt("Rate This App", "Please rate my app!");
            EXPECT_TRUE(tap(rating, DesktopRating::buttonBox(c.button).centre()));
            EXPECT_FALSE(rating.active());
            EXPECT_EQ(rating.ratedThisVersion(), c.rated);
            // True for "later" as well, where there is no rating to keep.
            EXPECT_TRUE(rating.saved());
        }
        DesktopRating next(path_);
        EXPECT_EQ(next.ratedThisVersion(), c.rated);
        // A settled answer is stored as the number 1. Putting it off leaves the key absent rather
        // than 0.
        EXPECT_EQ(FileStore(path_).getNumber("rated"), c.rated ? std::optional<double>(1) : std::nullopt);
    }
}

TEST_F(DesktopRatingTest, AnswerWorksOnlyOnAnOpenDialogAndKnownChoices) {
    DesktopRating rating(path_);
    EXPECT_FALSE(rating.answer("now"));
    EXPECT_FALSE(rating.ratedThisVersion());
    rating.prompt("Rate This App", "Please rate my app!");
    // An unknown choice is refused and leaves the dialog open, so a valid answer can still follow.
    EXPECT_FALSE(rating.answer("sometime"));
    EXPECT_TRUE(rating.active());
    EXPECT_TRUE(rating.answer("later"));
    EXPECT_FALSE(rating.ratedThisVersion());
    rating.prompt("Rate This App", "Please rate my app!");
    EXPECT_TRUE(rating.answer("never"));
    EXPECT_TRUE(rating.ratedThisVersion());
    // Read by a new object while `rating` is still alive, so the answer must be written when it is
    // given, not when the object goes.
    EXPECT_TRUE(DesktopRating(path_).ratedThisVersion());
    EXPECT_EQ(rating.prompts(), 2);
}

TEST_F(DesktopRatingTest, WhileOpenItTakesPointerInputAndBackMeansLater) {
    DesktopRating rating(path_);
    // With no dialog open the tap is not taken and belongs to the game.
    EXPECT_FALSE(tap(rating, {640, 400}));
    rating.reportLaunch();
    rating.reportLaunch();
    EXPECT_EQ(rating.launches(), 2);
    rating.prompt("Rate This App", "Please rate my app!");
    EXPECT_TRUE(tap(rating, {640, 60}));  // off the dialog: taken, nothing answered
    EXPECT_TRUE(rating.active());
    EXPECT_FALSE(rating.handle(ev(InputEvent::FocusLost)));
    EXPECT_TRUE(rating.handle(ev(InputEvent::Back)));
    EXPECT_FALSE(rating.active());
    EXPECT_FALSE(rating.ratedThisVersion());
}

TEST_F(DesktopRatingTest, AnUnreadableAnswerFileMeansNotRated) {
    for (const char* content : {"{\"rated\": 0}", "{\"rated\": \"yes\"}", "not json"}) {
        { std::ofstream(path_) << content; }
        // The stream above is a temporary, so the file is flushed and closed before it is read
        // here. None of the three contents may throw or count as rated: a zero, a value of the
        // wrong type, and text that does not parse.
        EXPECT_FALSE(DesktopRating(path_).ratedThisVersion()) << content;
    }
}

// ---- pictures ----

struct Rgb {
    // Signed and wider than a byte, so differences between channels can go below zero.
    int r = 0, g = 0, b = 0;
};

// The saved stage, read back.
class Shot {
public:
    // If loading or converting fails, `s_` stays null. Callers must check `ok()` before `at()`,
    // which dereferences it.
    explicit Shot(const std::string& file) {
        if (SDL_Surface* raw = IMG_Load(file.c_str())) {
            // Converted to one fixed pixel format, whatever the PNG held, because `at()` takes the
            // channels out by fixed shifts.
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Shot() {
        if (s_) SDL_FreeSurface(s_);
    }
    // Two copies would free the same surface.
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool ok() const { return s_ != nullptr; }
    Rgb at(Point p) const {
        // Fractions are cut off and the range is not checked, so the point must lie within the
        // picture. Rows are `pitch` bytes apart, hence the step in bytes before indexing whole
        // pixels: {10.9, 2} reads pixel 10 of the row starting at 2 * pitch.
        const int x = int(p.x), y = int(p.y);
        Uint32 v = reinterpret_cast<const Uint32*>(static_cast<const char*>(s_->pixels) + y * s_->pitch)[x];
        return {int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)};
    }

private:
    SDL_Surface* s_ = nullptr;
};

::testing::AssertionResult near(Rgb got, Color want, int tolerance = 16) {
    // Each channel is judged by itself: with the default tolerance a wanted 0x2b (43) accepts 27
    // to 59.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want ("
                                         << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

// Draws a plain stage and the overlays over it. Pictures go to $LATCHKEY_SHOT_DIR when set
// (to look at them), else to a folder removed afterwards.
class DesktopAdvertsPicture : public DesktopRatingTest {
protected:
    void SetUp() override {
        DesktopRatingTest::SetUp();
        // Set before `SdlVideo` is built, because SDL chooses its video driver when it is
        // initialised.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            video_ = std::make_unique<SdlVideo>(SdlVideo::Options{SdlVideo::Mode::Headless, false, LATCHKEY_ASSETS_DIR});
        } catch (const std::exception& e) {
            // Skipping leaves `video_` null. The test body does not run, but `TearDown` still
            // does, and resetting a null pointer is harmless.
            GTEST_SKIP() << "SDL cannot open the offscreen display: " << e.what();
        }
        const char* keep = std::getenv("LATCHKEY_SHOT_DIR");
        shots_ = keep ? fs::path(keep) : dir_;
        fs::create_directories(shots_);
    }
    void TearDown() override {
        // The video goes before the base class removes the folder it may have drawn into.
        video_.reset();
        DesktopRatingTest::TearDown();
    }
    std::string frame(const std::string& name, const std::vector<const SdlOverlay*>& overlays) {
        video_->beginFrame();
        Renderer& r = video_->renderer();
        r.clear(kStage);
        r.fillRect({200, 200, 300, 300}, Color{0x2e, 0x6f, 0x73, 255}, 20);  // something of the game
        // Overlays are drawn in the order given, so a later one covers an earlier one.
        for (const SdlOverlay* o : overlays) o->draw(r);
        const std::string file = (shots_ / (name + ".png")).string();
        std::string error;
        // Saved before `present`, since SDL does not promise the contents of the back buffer
        // afterwards.
        EXPECT_TRUE(video_->savePng(file, &error)) << error;
        video_->present();
        return file;
    }

    static constexpr Color kStage{0x1b, 0x24, 0x38, 255};
    std::unique_ptr<SdlVideo> video_;
    fs::path shots_;
};

TEST_F(DesktopAdvertsPicture, EachOverlayDrawsWhereItShould) {
    DesktopAdverts ads(true);
    ads.banner().showSmartBannerBottomCentre();
    const Rect banner = DesktopAdverts::bannerBox();
    // Close to the left edge at mid height, where the banner must show plain paper rather than its
    // centred label.
    const Point bannerPaper{banner.x + 8, banner.centre().y};
    {
        Shot s(frame("banner", {&ads}));
        ASSERT_TRUE(s.ok());
        EXPECT_TRUE(near(s.at(bannerPaper), Color{0xee, 0xf0, 0xf3, 255}));
        EXPECT_TRUE(near(s.at({100, 100}), kStage));  // the game is not covered
    }

    ads.interstitial().setListener(InterstitialListener{[&] { ads.interstitial().show(); }, {}, {}, {}, {}});
    ads.interstitial().load("1234567");
    ads.update(0);
    ads.update(DesktopAdverts::kLoadDelayMs);
    ASSERT_TRUE(ads.active());
    const Rect close = DesktopAdverts::closeBox();
    EXPECT_GE(close.w, 96);
    EXPECT_GE(close.h, 96);
    // On the 1280 x 810 stage this puts the button's left edge beyond 960 and its top above 202.5:
    // the top right corner.
    EXPECT_GT(close.x, kStageWidth * 0.75);
    EXPECT_LT(close.y, kStageHeight * 0.25);
    {
        Shot s(frame("interstitial", {&ads}));
        ASSERT_TRUE(s.ok());
        EXPECT_TRUE(near(s.at({close.x + 20, close.centre().y}), Color{0x2b, 0x2f, 0x36, 255}));
        // The stage colour scaled by about 0.64: 27, 36, 56 become 17, 23, 36. Only 10 is allowed,
        // so an undimmed stage fails, its green 13 off and its blue 20.
        EXPECT_TRUE(near(s.at({10, 10}), Color{0x11, 0x17, 0x24, 255}, 10));  // the dimmed stage
    }
    ads.close();
    ads.cached().show();
    { Shot s(frame("cached", {&ads})); ASSERT_TRUE(s.ok()); }
    ads.close();

    DesktopRating rating(path_);
    rating.create(config());
    rating.prompt("Rate This App", "Please rate my app!");
    const Rect rate = DesktopRating::buttonBox(0), later = DesktopRating::buttonBox(1);
    {
        // The closed adverts still draw their banner, and the dialog is listed second so that it
        // lies on top.
        Shot s(frame("rating", {&ads, &rating}));
        ASSERT_TRUE(s.ok());
        EXPECT_TRUE(near(s.at({rate.x + 12, rate.y + 30}), Color{0xe8, 0xb0, 0x4a, 255}));
        EXPECT_TRUE(near(s.at({later.x + 12, later.y + 30}), Color{0x33, 0x44, 0x6a, 255}));
        EXPECT_TRUE(near(s.at(DesktopRating::panelBox().centre()), Color{0x26, 0x32, 0x4d, 255}));
    }
    // Held down, a button looks pressed.
    rating.handle(ev(InputEvent::PointerDown, rate.centre()));
    {
        // Only the press has been sent. A release on the button would answer and close the dialog
        // before it could be drawn.
        Shot s(frame("rating_pressed", {&ads, &rating}));
        ASSERT_TRUE(s.ok());
        EXPECT_TRUE(near(s.at({rate.x + 12, rate.y + 30}), Color{0x9c, 0x6b, 0x1d, 255}));
    }
}

}  // namespace
}  // namespace lk
