// SDL input turned into stage events on the offscreen driver: mouse and the first finger map
// to stage units through the same fit as the picture, touch-made mouse events and other
// fingers are ignored, the back key and focus changes come through once.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/stage_fit.h"

namespace lk {
namespace {

void mouseAt(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// The helpers push raw events into SDL's event queue, and drain() reads back what SdlVideo makes
// of them, so each test compares a list of raw events with the shorter list that comes out. The
// queue belongs to the whole process, not to video_, which is why SetUp has to leave it empty.
class SdlVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before SdlVideo is built, because SDL reads the variable when its video part starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            video_ = std::make_unique<SdlVideo>(SdlVideo::Options{SdlVideo::Mode::Headless, false, ""});
        } catch (const std::exception& e) {
            // A skip in SetUp keeps the test body from running, so the tests use video_ without
            // checking for null.
            GTEST_SKIP() << "SDL cannot open the offscreen display: " << e.what();
        }
        // Pumping first brings whatever opening the display caused into the queue, where the flush
        // can drop it. Left there, such events could come out of drain() and upset the exact
        // counts.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union: motion and button events lay out their fields differently, so each
        // type must be filled through its own member.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // x and y are fractions of the window from 0 to 1, not pixels as in mouse(). On the 1280 by
    // 810 stage, 0.5 and 0.25 become 640 and 202.5.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void key(SDL_Scancode sc, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = sc;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    }
    static void window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    // Empties the queue through pollEvent. A raw event that is ignored leaves no entry, so the
    // size of the result shows what was filtered out.
    std::vector<InputEvent> drain() {
        std::vector<InputEvent> out;
        InputEvent e;
        while (video_->pollEvent(e)) out.push_back(e);
        return out;
    }

    std::unique_ptr<SdlVideo> video_;
};

TEST_F(SdlVideoTest, MouseMapsToTheStage) {
    mouse(SDL_MOUSEBUTTONDOWN, 640, 405);
    mouse(SDL_MOUSEMOTION, 650, 400);
    mouse(SDL_MOUSEBUTTONUP, 660, 395);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT);  // only the main button counts
    auto ev = drain();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, InputEvent::PointerDown);
    EXPECT_DOUBLE_EQ(ev[0].x, 640);
    EXPECT_DOUBLE_EQ(ev[0].y, 405);
    EXPECT_EQ(ev[1].kind, InputEvent::PointerMove);
    EXPECT_EQ(ev[2].kind, InputEvent::PointerUp);
    EXPECT_DOUBLE_EQ(ev[2].x, 660);
}

TEST_F(SdlVideoTest, TouchFollowsTheFirstFingerOnly) {
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    mouse(SDL_MOUSEBUTTONDOWN, 640, 202, SDL_TOUCH_MOUSEID);  // what SDL makes up from the touch
    finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
    finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);
    finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f);
    // Finger 8 was never followed, so lifting it must not end the press that finger 7 still holds.
    finger(SDL_FINGERUP, 8, 0.2f, 0.2f);
    finger(SDL_FINGERUP, 7, 0.75f, 0.5f);
    mouse(SDL_MOUSEBUTTONUP, 960, 405, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERDOWN, 8, 1.0f, 1.0f);  // a new press after the first finger left
    auto ev = drain();
    // Nine events went in; what remains is finger 7's down, move and up, then finger 8's second
    // down.
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].kind, InputEvent::PointerDown);
    EXPECT_NEAR(ev[0].x, 640, 1e-3);
    EXPECT_NEAR(ev[0].y, 202.5, 1e-3);
    EXPECT_EQ(ev[1].kind, InputEvent::PointerMove);
    EXPECT_NEAR(ev[1].x, 960, 1e-3);
    EXPECT_NEAR(ev[1].y, 405, 1e-3);
    EXPECT_EQ(ev[2].kind, InputEvent::PointerUp);
    EXPECT_EQ(ev[3].kind, InputEvent::PointerDown);
    EXPECT_NEAR(ev[3].x, 1280, 1e-3);
    EXPECT_NEAR(ev[3].y, 810, 1e-3);
}

TEST_F(SdlVideoTest, BackKeyFocusAndQuit) {
    key(SDL_SCANCODE_AC_BACK);
    key(SDL_SCANCODE_ESCAPE);
    key(SDL_SCANCODE_ESCAPE, 1);  // held down: not another press
    key(SDL_SCANCODE_A);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_Event bg{};
    // Going to the background after focus is already lost adds nothing: this and the two losses
    // above give a single FocusLost.
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&bg);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    auto ev = drain();
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].kind, InputEvent::Back);
    EXPECT_EQ(ev[1].kind, InputEvent::Back);
    EXPECT_EQ(ev[2].kind, InputEvent::FocusLost);
    EXPECT_EQ(ev[3].kind, InputEvent::FocusGained);
    EXPECT_EQ(ev[4].kind, InputEvent::Quit);
}

TEST_F(SdlVideoTest, WaitEventTimesOutAndWakesForInput) {
    InputEvent e;
    Uint64 t0 = SDL_GetTicks64();
    EXPECT_FALSE(video_->waitEvent(e, 30));
    // Five milliseconds of slack below the 30 asked for, as timers are not exact.
    EXPECT_GE(SDL_GetTicks64() - t0, 25u);
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(video_->waitEvent(e, 1000));
    EXPECT_EQ(e.kind, InputEvent::Back);
}

TEST_F(SdlVideoTest, HeadlessWindowIsTheStage) {
    // Here window and stage units are the same, which is why the mouse test expects the very
    // numbers it pushed.
    Point p = video_->toStage(320, 810);
    EXPECT_DOUBLE_EQ(p.x, 320);
    EXPECT_DOUBLE_EQ(p.y, 810);
    video_->setHandCursor(true);  // no cursor to change offscreen; it must simply not fail
    video_->setHandCursor(false);
    video_->keepAwake(true);
    video_->keepAwake(false);
}

TEST(StageFitTest, TheStageIsScaledUniformlyAndCentredUnlessTheOutputIsOfItsShape) {
    struct Case {
        int w, h;
        int x, y, sw, sh;  // where the stage lands
    };
    const Case cases[] = {
        {1280, 810, 0, 0, 1280, 810},     // the stage itself
        {1320, 810, 0, 0, 1320, 810},     // 3 % wider: stretched, as it always was
        {2400, 1080, 346, 0, 1707, 1080}, // a 20:9 phone
        {1920, 1080, 106, 0, 1707, 1080}, // 16:9
        {1024, 768, 0, 60, 1024, 648},    // 4:3: bars above and below
        {2360, 1640, 0, 73, 2360, 1493},  // a tablet
    };
    for (const Case& c : cases) {
        const StageFit f = StageFit::of(c.w, c.h);
        EXPECT_EQ(f.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(f.y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(f.w, c.sw) << c.w << "x" << c.h;
        EXPECT_EQ(f.h, c.sh) << c.w << "x" << c.h;
        if (f.hasMargins()) {
            EXPECT_NEAR(f.sx / f.sy, 1.0, 0.002) << c.w << "x" << c.h;
        }
        // The corners of the stage land on the corners of its area, and come back.
        const Point br = f.toOutput({1280, 810});
        EXPECT_NEAR(br.x, c.x + c.sw, 1e-9);
        EXPECT_NEAR(br.y, c.y + c.sh, 1e-9);
        const Point back = f.toStage(f.toOutput({123.5, 456.25}));
        EXPECT_NEAR(back.x, 123.5, 1e-9);
        EXPECT_NEAR(back.y, 456.25, 1e-9);
    }
}

TEST(SdlVideoDesktop, ATapAtADrawnEdgeLandsOnItInAWindowOfAnotherShape) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a real window, on the invisible driver
    std::unique_ptr<SdlVideo> video;
    try {
        video = std::make_unique<SdlVideo>(SdlVideo::Options{SdlVideo::Mode::Desktop, true, ""});
    } catch (const std::exception& e) {
        GTEST_SKIP() << "SDL cannot open an offscreen window: " << e.what();
    }
    EXPECT_TRUE(video->windowedByChoice());
    EXPECT_FALSE(video->fullScreen());
    // 20:9, a phone's shape: the stage is 1707 x 1080 in the middle, 346 px in from the left.
    SDL_SetWindowSize(video->window(), 2400, 1080);
    int w = 0, h = 0;
    SDL_GetWindowSize(video->window(), &w, &h);
    if (w != 2400 || h != 1080) GTEST_SKIP() << "the offscreen window keeps its size";
    SDL_PumpEvents();

    SdlRenderer& r = video->sdlRenderer();
    video->beginFrame();
    r.beginCanvas();
    r.clear({0, 0, 0, 255});
    r.fillRect({0, 0, 1280, 810}, {0, 0, 90, 255}, 0);
    r.fillRect({640, 405, 640, 405}, {255, 0, 0, 255}, 0);
    r.showCanvas();
    const std::string file = "/tmp/lk_sdl_desktop_" + std::to_string(getpid()) + ".png";
    std::string error;
    ASSERT_TRUE(video->savePng(file, &error)) << error;
    // The window's own pixels: the red block's left edge, and the margins.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 2400, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(SDL_RenderReadPixels(video->sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch), 0);
    video->present();
    auto px = [&](int x, int y) { return reinterpret_cast<const Uint32*>(static_cast<const char*>(out->pixels) + y * out->pitch)[x]; };
    auto red = [&](int x, int y) { return (px(x, y) >> 16) & 0xff; };
    const int edge = 346 + 1707 / 2;  // the block's left edge on the window
    EXPECT_GT(red(edge + 1, 800), 200u);
    EXPECT_LT(red(edge - 2, 800), 30u);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the resize's own notices
    mouseAt(edge + 1, 800);
    mouseAt(edge - 2, 800);
    InputEvent in, outside;
    ASSERT_TRUE(video->pollEvent(in));
    ASSERT_TRUE(video->pollEvent(outside));
    EXPECT_GE(in.x, 640);
    EXPECT_LT(outside.x, 640);
    EXPECT_NEAR(in.y, 600, 1);
    // The margins show the screen's background, the blue wall: not the block at its edge.
    EXPECT_EQ(px(10, 100) & 0xffffff, 0x00005au);
    EXPECT_EQ(px(2390, 1000) & 0xffffff, 0x00005au);
    SDL_FreeSurface(out);

    // The saved picture is the stage alone, whatever the window's shape.
    SDL_Surface* raw = IMG_Load(file.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1280);
    EXPECT_EQ(shot->h, 810);
    auto shotRed = [&](int x, int y) {
        return (reinterpret_cast<const Uint32*>(static_cast<const char*>(shot->pixels) + y * shot->pitch)[x] >> 16) & 0xff;
    };
    EXPECT_GT(shotRed(900, 600), 200u);
    EXPECT_LT(shotRed(300, 200), 30u);
    EXPECT_LT(shotRed(630, 600), 30u);
    SDL_FreeSurface(shot);
    std::remove(file.c_str());
}

}  // namespace
}  // namespace lk
