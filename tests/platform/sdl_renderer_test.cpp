// The SDL renderer on the offscreen driver: shapes, art and text land where the stage says,
// art and text are rasterised once, and a missing picture is a magenta box, not a crash.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/stage_fit.h"
#include "runtime/clip.h"
#include "runtime/display_list.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 12) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// A picture read back from a PNG file (or straight from a surface).
class Picture {
public:
    explicit Picture(SDL_Surface* s) : s_(s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr) {}
    static Picture load(const std::string& file) {
        SDL_Surface* raw = IMG_Load(file.c_str());
        Picture p(raw);
        if (raw) SDL_FreeSurface(raw);
        return p;
    }
    ~Picture() {
        if (s_) SDL_FreeSurface(s_);
    }
    Picture(Picture&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
    bool ok() const { return s_ != nullptr; }
    int width() const { return s_->w; }
    int height() const { return s_->h; }
    Rgb at(int x, int y) const {
        Uint32 v = reinterpret_cast<const Uint32*>(static_cast<const char*>(s_->pixels) + y * s_->pitch)[x];
        return {int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)};
    }
    // Pixels in the rectangle further than `threshold` from `background`.
    int inkIn(int x0, int y0, int x1, int y1, Rgb background, int threshold = 60) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height()); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width()); ++x) n += distance(at(x, y), background) > threshold;
        return n;
    }
    // The leftmost and rightmost columns with ink in rows y0..y1 (and columns up to x1).
    std::pair<int, int> inkColumns(int y0, int y1, Rgb background, int x1 = 1 << 20) const {
        int lo = width(), hi = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < std::min(x1, width()); ++x)
                if (distance(at(x, y), background) > 60) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return {lo, hi};
    }
    std::pair<int, int> inkRows(int x0, int x1, Rgb background) const {
        int lo = height(), hi = -1;
        for (int y = 0; y < height(); ++y)
            for (int x = x0; x < x1; ++x)
                if (distance(at(x, y), background) > 60) {
                    lo = std::min(lo, y);
                    hi = std::max(hi, y);
                }
        return {lo, hi};
    }

private:
    SDL_Surface* s_;
};

const char* kHalvesSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' viewBox='0 0 200 100'>"
    "<rect x='0' y='0' width='100' height='100' fill='#ff0000'/>"
    "<rect x='100' y='0' width='100' height='100' fill='#0000ff'/></svg>";

// Stripes a unit wide: no stretch of one colour to keep as a run, so its pixels are kept.
std::string stripesSvg() {
    std::string s = "<svg xmlns='http://www.w3.org/2000/svg' width='1200' height='600' viewBox='0 0 1200 600'>"
                    "<rect x='-10' y='-10' width='1220' height='620' fill='#f0e0c0'/>";
    for (int x = 0; x < 1200; x += 2) s += "<rect x='" + std::to_string(x) + "' width='1' height='600' fill='#203040'/>";
    return s + "</svg>";
}

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = fs::temp_directory_path() / ("lk_sdl_renderer_" + std::to_string(getpid()));
        fs::create_directories(dir_ / "art" / "test");
        std::ofstream(dir_ / "art" / "test" / "halves.svg") << kHalvesSvg;
        std::ofstream(dir_ / "art" / "test" / "stripes.svg") << stripesSvg();
        try {
            video_ = std::make_unique<SdlVideo>(SdlVideo::Options{SdlVideo::Mode::Headless, false, dir_.string()});
        } catch (const std::exception& e) {
            GTEST_SKIP() << "SDL cannot open the offscreen display: " << e.what();
        }
    }
    void TearDown() override {
        video_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    Renderer& r() { return video_->renderer(); }
    SdlRenderer& sdl() { return video_->sdlRenderer(); }
    Picture shot() {
        std::string file = (dir_ / "shot.png").string();
        std::string error;
        EXPECT_TRUE(video_->savePng(file, &error)) << error;
        Picture p = Picture::load(file);
        EXPECT_TRUE(p.ok());
        return p;
    }

    fs::path dir_;
    std::unique_ptr<SdlVideo> video_;
};

const Rgb kBg{10, 20, 30};
const Color kBgColor{10, 20, 30, 255};

TEST_F(SdlRendererTest, AClipLimitCutsEverythingDrawnUntilItIsLifted) {
    video_->beginFrame();
    r().clear(kBgColor);
    const Rect limit{100, 100, 200, 100};
    r().setClip(&limit);
    r().fillRect({0, 0, 1280, 810}, {255, 0, 0, 255}, 0);
    r().image("test/halves.svg", {600, 100, 200, 100}, 1.0);  // wholly outside: nothing shows
    r().setClip(nullptr);
    r().fillRect({600, 400, 100, 100}, {0, 255, 0, 255}, 0);
    Picture p = shot();
    ASSERT_TRUE(p.ok());
    EXPECT_TRUE(near(p.at(150, 150), {255, 0, 0}));
    EXPECT_TRUE(near(p.at(298, 198), {255, 0, 0}));
    EXPECT_TRUE(near(p.at(50, 50), kBg));
    EXPECT_TRUE(near(p.at(302, 150), kBg));
    EXPECT_TRUE(near(p.at(150, 202), kBg));
    EXPECT_EQ(p.inkIn(600, 100, 800, 200, kBg), 0);
    EXPECT_TRUE(near(p.at(650, 450), {0, 255, 0}));

    // A limit left set at the end of a frame does not reach into the next one.
    r().setClip(&limit);
    video_->beginFrame();
    r().clear(kBgColor);
    r().fillRect({600, 400, 100, 100}, {0, 0, 255, 255}, 0);
    Picture q = shot();
    EXPECT_TRUE(near(q.at(650, 450), {0, 0, 255}));
}

TEST_F(SdlRendererTest, ShapesLandWhereTheStageSays) {
    video_->beginFrame();
    r().clear(kBgColor);
    r().fillRect({100, 100, 200, 100}, {255, 0, 0, 255}, 0);
    r().fillRect({400, 100, 200, 200}, {0, 0, 255, 255}, 60);
    r().fillEllipse({700, 100, 200, 200}, {0, 255, 0, 255});
    r().line({100, 400}, {500, 400}, 10, {255, 255, 0, 255});
    r().fillPolygon({{700, 400}, {900, 400}, {800, 600}}, {255, 0, 255, 255});
    r().strokeRect({100, 500, 300, 200}, {255, 255, 255, 255}, 8, 0);
    r().strokeEllipse({1000, 500, 200, 200}, {0, 255, 255, 255}, 10);
    r().fillRect({1000, 100, 200, 100}, {255, 255, 255, 128}, 0);  // half see-through
    Picture p = shot();
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p.width(), 1280);
    ASSERT_EQ(p.height(), 810);

    EXPECT_TRUE(near(p.at(5, 5), kBg));
    EXPECT_TRUE(near(p.at(200, 150), {255, 0, 0}));
    EXPECT_TRUE(near(p.at(95, 150), kBg));
    EXPECT_TRUE(near(p.at(305, 150), kBg));
    // Rounded corners cut the corner pixel but not the edge middles.
    EXPECT_TRUE(near(p.at(500, 200), {0, 0, 255}));
    EXPECT_TRUE(near(p.at(403, 103), kBg));
    EXPECT_TRUE(near(p.at(402, 200), {0, 0, 255}));
    EXPECT_TRUE(near(p.at(500, 297), {0, 0, 255}));
    // The ellipse fills its middle, not the corners of its box.
    EXPECT_TRUE(near(p.at(800, 200), {0, 255, 0}));
    EXPECT_TRUE(near(p.at(710, 110), kBg));
    EXPECT_TRUE(near(p.at(800, 105), {0, 255, 0}));
    // The line is 10 units thick about its axis.
    EXPECT_TRUE(near(p.at(300, 400), {255, 255, 0}));
    EXPECT_TRUE(near(p.at(300, 403), {255, 255, 0}));
    EXPECT_TRUE(near(p.at(300, 408), kBg));
    // The triangle.
    EXPECT_TRUE(near(p.at(800, 450), {255, 0, 255}));
    EXPECT_TRUE(near(p.at(720, 580), kBg));
    // The stroke straddles the edge and leaves the inside alone.
    EXPECT_TRUE(near(p.at(250, 500), {255, 255, 255}));
    EXPECT_TRUE(near(p.at(100, 600), {255, 255, 255}));
    EXPECT_TRUE(near(p.at(250, 600), kBg));
    EXPECT_TRUE(near(p.at(1000, 600), {0, 255, 255}));
    EXPECT_TRUE(near(p.at(1100, 600), kBg));
    // Alpha blends over what is below.
    EXPECT_TRUE(near(p.at(1100, 150), {132, 137, 142}, 6));
}

TEST_F(SdlRendererTest, SvgFillsItsBoxAndIsRasterisedOnce) {
    for (int frame = 0; frame < 5; ++frame) {
        video_->beginFrame();
        r().clear(kBgColor);
        for (int i = 0; i < 3; ++i) r().image("art/test/halves.svg", {200, 300, 400, 200}, 1.0);
    }
    EXPECT_EQ(sdl().stats().svgRasterised, 1);
    Picture p = shot();
    ASSERT_TRUE(p.ok());
    EXPECT_TRUE(near(p.at(300, 400), {255, 0, 0}));
    EXPECT_TRUE(near(p.at(500, 400), {0, 0, 255}));
    EXPECT_TRUE(near(p.at(205, 305), {255, 0, 0}));
    EXPECT_TRUE(near(p.at(595, 495), {0, 0, 255}));
    EXPECT_TRUE(near(p.at(195, 400), kBg));
    EXPECT_TRUE(near(p.at(400, 505), kBg));

    // Another size is another rasterisation; the first stays cached.
    video_->beginFrame();
    r().image("art/test/halves.svg", {0, 0, 100, 50}, 1.0);
    r().image("art/test/halves.svg", {200, 300, 400, 200}, 1.0);
    EXPECT_EQ(sdl().stats().svgRasterised, 2);
}

TEST_F(SdlRendererTest, SvgDrawnIntoABoxOfAnotherShapeIsStretched) {
    video_->beginFrame();
    r().clear(kBgColor);
    r().image("art/test/halves.svg", {100, 100, 200, 400}, 1.0);  // the art is 2:1, the box 1:2
    Picture p = shot();
    EXPECT_TRUE(near(p.at(150, 110), {255, 0, 0}));
    EXPECT_TRUE(near(p.at(150, 490), {255, 0, 0}));
    EXPECT_TRUE(near(p.at(250, 490), {0, 0, 255}));
}

TEST_F(SdlRendererTest, ASoftPictureIsKeptAtItsShareAndStretchedAsItIsDrawn) {
    std::ofstream(dir_ / "art" / "test" / "soft.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' data-raster=\"0.5\" width='1280' height='810'>"
           "<rect width='1280' height='810' fill='#ff0000'/><rect x='640' width='640' height='810' fill='#0000ff'/></svg>";
    video_->beginFrame();
    r().clear(kBgColor);
    r().image("art/test/soft.svg", kStageRect, 1.0);
    Picture p = shot();
    for (int y : {0, 400, 809}) {
        EXPECT_TRUE(near(p.at(0, y), {255, 0, 0}));
        EXPECT_TRUE(near(p.at(600, y), {255, 0, 0}));
        EXPECT_TRUE(near(p.at(680, y), {0, 0, 255}));
        EXPECT_TRUE(near(p.at(1279, y), {0, 0, 255}));
    }
    // A quarter of the stage's pixels are kept, not the whole stage's.
    EXPECT_LE(sdl().stats().bytes, std::size_t(640 * 405 * 4 + 4096));
}

TEST_F(SdlRendererTest, ImagePathsResolveUnderTheArtFolderToo) {
    video_->beginFrame();
    r().clear(kBgColor);
    r().image("test/halves.svg", {0, 0, 200, 100}, 1.0);
    Picture p = shot();
    EXPECT_TRUE(near(p.at(50, 50), {255, 0, 0}));
    EXPECT_EQ(sdl().stats().missingImages, 0);
}

TEST_F(SdlRendererTest, PngIsLoadedOnceAndStretched) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 200, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / "art" / "test" / "green.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    for (int frame = 0; frame < 3; ++frame) {
        video_->beginFrame();
        r().clear(kBgColor);
        r().image("art/test/green.png", {100, 100, 400, 200}, 1.0);
        r().image("art/test/green.png", {600, 100, 40, 20}, 1.0);
    }
    EXPECT_EQ(sdl().stats().pngLoaded, 1);
    Picture p = shot();
    EXPECT_TRUE(near(p.at(300, 200), {0, 200, 0}));
    EXPECT_TRUE(near(p.at(620, 110), {0, 200, 0}));
}

TEST_F(SdlRendererTest, MissingImageIsAMagentaBoxReportedOnce) {
    for (int frame = 0; frame < 3; ++frame) {
        video_->beginFrame();
        r().clear(kBgColor);
        r().image("art/none/such.svg", {100, 100, 100, 100}, 1.0);
        r().image("art/none/such.png", {300, 100, 100, 100}, 1.0);
    }
    EXPECT_EQ(sdl().stats().missingImages, 2);
    Picture p = shot();
    EXPECT_TRUE(near(p.at(150, 150), {255, 0, 255}));
    EXPECT_TRUE(near(p.at(350, 150), {255, 0, 255}));
}

TEST_F(SdlRendererTest, ResizingPicturesAreStretchedUntilTheyHoldStill) {
    sdl().setDeferResizes(true);
    video_->beginFrame();
    r().image("art/test/halves.svg", {0, 0, 200, 100}, 1.0);
    EXPECT_EQ(sdl().stats().svgRasterised, 1);
    // A new size on each of the next frames, as a scale tween gives.
    video_->beginFrame();
    r().image("art/test/halves.svg", {0, 0, 210, 105}, 1.0);
    video_->beginFrame();
    r().image("art/test/halves.svg", {0, 0, 220, 110}, 1.0);
    EXPECT_EQ(sdl().stats().svgRasterised, 1);
    // It comes to rest: the size it rests at is rasterised on the following frame.
    video_->beginFrame();
    r().image("art/test/halves.svg", {0, 0, 220, 110}, 1.0);
    EXPECT_EQ(sdl().stats().svgRasterised, 2);
    video_->beginFrame();
    r().image("art/test/halves.svg", {0, 0, 220, 110}, 1.0);
    EXPECT_EQ(sdl().stats().svgRasterised, 2);
}

TEST_F(SdlRendererTest, TextIsAlignedCentredAndCached) {
    if (!sdl().fontAvailable()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    TextStyle st;
    st.size = 40;
    st.color = {255, 255, 255, 255};
    for (int frame = 0; frame < 4; ++frame) {
        video_->beginFrame();
        r().clear(kBgColor);
        st.align = "left";
        r().text("Latchkey", st, {100, 100, 600, 100}, 1.0);
        st.align = "center";
        r().text("Latchkey", st, {100, 250, 600, 100}, 1.0);
        st.align = "right";
        r().text("Latchkey", st, {100, 400, 600, 100}, 1.0);
        st.align = "center";
        r().text("one\ntwo", st, {800, 200, 400, 300}, 1.0);
    }
    // One texture per line of text, whatever the number of frames.
    EXPECT_EQ(sdl().stats().textRendered, 3);
    Picture p = shot();

    auto [l0, l1] = p.inkColumns(100, 200, kBg, 760);
    auto [c0, c1] = p.inkColumns(250, 350, kBg, 760);
    auto [r0, r1] = p.inkColumns(400, 500, kBg, 760);
    EXPECT_NEAR(l0, 100, 6);
    EXPECT_NEAR((c0 + c1) / 2.0, 400, 6);
    EXPECT_NEAR(r1, 700, 6);
    EXPECT_NEAR(l1 - l0, c1 - c0, 2);
    EXPECT_GT(l1 - l0, 100);  // 8 letters at 40 units
    // Vertically centred in its box; nothing drawn outside it.
    auto [t0, t1] = p.inkRows(100, 700, kBg);
    EXPECT_GE(t0, 100);
    EXPECT_LE(t1, 500);
    auto [m0, m1] = p.inkRows(800, 1200, kBg);
    EXPECT_NEAR((m0 + m1) / 2.0, 350, 12);
    EXPECT_GT(m1 - m0, 60);  // two lines
    EXPECT_EQ(p.inkIn(0, 0, 1280, 90, kBg), 0);
}

TEST_F(SdlRendererTest, TextFollowsAlphaAndColour) {
    if (!sdl().fontAvailable()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    TextStyle st;
    st.size = 80;
    st.bold = true;
    st.color = {255, 0, 0, 255};
    video_->beginFrame();
    r().clear({0, 0, 0, 255});
    r().text("\xE2\x96\xA0", st, {0, 0, 400, 400}, 1.0);    // a black square glyph, U+25A0
    r().text("\xE2\x96\xA0", st, {400, 0, 400, 400}, 0.5);
    Picture p = shot();
    EXPECT_TRUE(near(p.at(200, 200), {255, 0, 0}, 20));
    EXPECT_TRUE(near(p.at(600, 200), {128, 0, 0}, 20));
}

TEST_F(SdlRendererTest, GlowIsPlainOnDarkAndLightBackgrounds) {
    Glow g;
    g.color = {255, 255, 0, 255};
    g.blurX = g.blurY = 10;
    g.strength = 4;
    for (Rgb bg : {Rgb{0, 0, 0}, Rgb{250, 250, 250}, Rgb{255, 255, 0}}) {
        video_->beginFrame();
        r().clear({std::uint8_t(bg.r), std::uint8_t(bg.g), std::uint8_t(bg.b), 255});
        r().glow({500, 300, 200, 200}, g, 1.0);
        Picture p = shot();
        // On every side, within a few units of the box, a strong change from the background.
        struct Side {
            int x, y, dx, dy;
        };
        for (Side side : {Side{499, 400, -1, 0}, Side{700, 400, 1, 0}, Side{600, 299, 0, -1}, Side{600, 500, 0, 1}}) {
            int strongest = 0;
            for (int d = 0; d < 8; ++d) strongest = std::max(strongest, distance(p.at(side.x + d * side.dx, side.y + d * side.dy), bg));
            EXPECT_GT(strongest, 150) << "beside " << side.x << "," << side.y << " on " << bg.r;
        }
        EXPECT_GT(p.inkIn(485, 285, 715, 515, bg) - p.inkIn(500, 300, 700, 500, bg), 1000);
        EXPECT_EQ(p.inkIn(0, 0, 400, 810, bg), 0);
        // The inside is left to the clip's own art.
        EXPECT_TRUE(near(p.at(600, 400), bg));
        // Its corners are round, as the slots it marks are: off the box's corner, where a square
        // frame's band would be as strong as beside a side, it is far fainter.
        if (bg.b != 0) {  // (on the glow's own yellow nothing of it shows anywhere)
            EXPECT_LT(2 * distance(p.at(496, 296), bg), distance(p.at(600, 296), bg)) << "corner on " << bg.r;
        }
    }
}

// A faint glow (the mark of a thing chosen before) is a soft round halo: there at the middle of
// each side, far weaker off the box's corners, with no dark edge, and nothing far out.
TEST_F(SdlRendererTest, AFaintGlowIsASoftRoundHaloNotAFrame) {
    Glow g;
    g.color = {255, 255, 204, 255};
    g.blurX = g.blurY = 2;
    g.strength = 2;
    const Rgb bg{60, 70, 110};
    video_->beginFrame();
    r().clear({std::uint8_t(bg.r), std::uint8_t(bg.g), std::uint8_t(bg.b), 255});
    r().glow({500, 300, 90, 90}, g, 1.0);
    Picture p = shot();
    int side = 0, corner = 0;
    for (int d = 1; d <= 8; ++d) {
        side = std::max(side, distance(p.at(545, 300 - d), bg));
        corner = std::max(corner, distance(p.at(500 - d, 300 - d), bg));
    }
    EXPECT_GT(side, 30) << "the halo shows beside the thing";
    EXPECT_LT(corner * 3, side) << "its corners are round, not a box's";
    for (int x = 480; x < 610; ++x)
        for (int y = 280; y < 410; ++y) {
            const Rgb c = p.at(x, y);
            ASSERT_GE(c.r + c.g + c.b + 6, bg.r + bg.g + bg.b) << "no dark edge at " << x << "," << y;
        }
    EXPECT_EQ(p.inkIn(0, 0, 480, 810, bg), 0);
    EXPECT_EQ(p.inkIn(620, 0, 1280, 810, bg), 0);
}

// A software renderer drawing into a surface of an output's size, as a phone's screen.
struct SoftOutput {
    SoftOutput(int w, int h)
        : target(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          soft(target ? SDL_CreateSoftwareRenderer(target) : nullptr) {}
    ~SoftOutput() {
        if (soft) SDL_DestroyRenderer(soft);
        if (target) SDL_FreeSurface(target);
    }
    SoftOutput(const SoftOutput&) = delete;
    SoftOutput& operator=(const SoftOutput&) = delete;
    SDL_Surface* target;
    SDL_Renderer* soft;
};

TEST_F(SdlRendererTest, ACircleIsRoundOnOutputsOfEveryShape) {
    struct Output {
        int w, h;
    };
    // 16:9, a 20:9 phone, 4:3, and the stage's own shape.
    for (const Output o : {Output{1920, 1080}, Output{2400, 1080}, Output{1440, 1080}, Output{1280, 810}}) {
        SoftOutput screen(o.w, o.h);
        ASSERT_NE(screen.soft, nullptr);
        SDL_Surface* target = screen.target;
        SDL_Renderer* soft = screen.soft;
        StageFit fit;
        {
            SdlRenderer out(soft, dir_.string());
            out.setDirectTarget(target);
            out.beginFrame();
            out.clear({0, 0, 0, 255});
            out.fillRect({0, 0, 1280, 810}, kBgColor, 0);
            out.fillRect({0, 700, 1280, 110}, {90, 60, 30, 255}, 0);  // a floor along the bottom
            out.fillEllipse({540, 300, 200, 200}, {255, 255, 255, 255});
            out.fillMargins();
            fit = out.fit();
            SDL_RenderPresent(soft);
        }
        Picture p(target);
        // The white of the circle, above the floor.
        const double floorTop = fit.y + 700 * fit.sy;
        int top = o.h, bottom = -1, left = o.w, right = -1;
        for (int y = 0; y < int(floorTop) - 2; ++y)
            for (int x = 0; x < o.w; ++x)
                if (distance(p.at(x, y), {255, 255, 255}) < 200) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        const double cw = right - left + 1, ch = bottom - top + 1;
        EXPECT_NEAR(cw / ch, 1.0, 0.02) << o.w << "x" << o.h;
        EXPECT_NEAR(ch, 200 * fit.sy, 2) << o.w << "x" << o.h;
        // The margins are the screen's background, the fill over the whole stage: not the floor
        // that meets the stage's edge.
        if (fit.x > 0) {
            EXPECT_TRUE(near(p.at(fit.x / 2, fit.y + 100), kBg)) << o.w << "x" << o.h;
            EXPECT_TRUE(near(p.at(o.w - 1, o.h - 1), kBg)) << o.w << "x" << o.h;
        }
        if (fit.y > 0) {
            EXPECT_TRUE(near(p.at(o.w / 2, 0), kBg)) << o.w << "x" << o.h;
            EXPECT_TRUE(near(p.at(o.w / 2, o.h - 1), kBg)) << o.w << "x" << o.h;
        }
    }
}

TEST_F(SdlRendererTest, TheMarginsShowTheScreensBackground) {
    // Red on the left, blue on the right: as one picture over the whole stage (its edges go on
    // into the margins), and as two fills of half the stage each (no background: the stage's
    // own edge pixels go on). A block at the stage's edge is not spread into the margin.
    std::ofstream(dir_ / "art" / "test" / "wall.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='1280' height='810' viewBox='0 0 1280 810'>"
           "<rect width='1280' height='810' fill='#ff0000'/><rect x='640' width='640' height='810' fill='#0000ff'/></svg>";
    for (const bool picture : {true, false}) {
        SoftOutput screen(2400, 1080);
        ASSERT_NE(screen.soft, nullptr);
        SDL_Surface* target = screen.target;
        SDL_Renderer* soft = screen.soft;
        {
            SdlRenderer out(soft, dir_.string());
            out.setDirectTarget(target);
            out.beginFrame();
            out.clear({0, 0, 0, 255});
            if (picture) {
                out.image("art/test/wall.svg", {0, 0, 1280, 810}, 1.0);
                out.fillRect({1200, 300, 80, 80}, {255, 255, 255, 255}, 0);
            } else {
                out.fillRect({0, 0, 640, 810}, {255, 0, 0, 255}, 0);
                out.fillRect({640, 0, 640, 810}, {0, 0, 255, 255}, 0);
            }
            out.fillMargins();
            SDL_RenderPresent(soft);
        }
        Picture p(target);
        EXPECT_TRUE(near(p.at(10, 540), {255, 0, 0})) << picture;
        EXPECT_TRUE(near(p.at(2390, 540), {0, 0, 255})) << picture;
        if (picture) {
            EXPECT_TRUE(near(p.at(2390, 340 * 1080 / 810), {0, 0, 255}));
        }
    }
}

TEST_F(SdlRendererTest, TheMarginsFollowANewBackdropDrawnOnlyInDamagedParts) {
    // A close-up that shares much of the last one's look is drawn as a redraw clipped to the
    // parts that changed: its wall, drawn in each part, is what the margins go on with.
    std::ofstream(dir_ / "art" / "test" / "red.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='1280' height='810'><rect width='1280' height='810' fill='#ff0000'/></svg>";
    std::ofstream(dir_ / "art" / "test" / "green.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='1280' height='810'><rect width='1280' height='810' fill='#00ff00'/></svg>";
    SoftOutput screen(2400, 1080);
    ASSERT_NE(screen.soft, nullptr);
    SDL_Surface* target = screen.target;
    {
        SdlRenderer out(screen.soft, dir_.string());
        out.setDirectTarget(target);
        out.beginFrame();
        out.clear({0, 0, 0, 255});
        out.image("art/test/red.svg", {0, 0, 1280, 810}, 1.0);
        out.fillMargins();
        ASSERT_TRUE(near(Picture(target).at(10, 540), {255, 0, 0}));
        for (const bool again : {false, true}) {
            out.beginFrame();
            for (const Rect part : {Rect{0, 0, 640, 810}, Rect{640, 0, 640, 810}}) {
                out.setClip(&part);
                out.image("art/test/green.svg", {0, 0, 1280, 810}, 1.0);
            }
            out.setClip(nullptr);
            out.fillMargins();
            Picture p(target);
            EXPECT_TRUE(near(p.at(10, 540), {0, 255, 0})) << again;
            EXPECT_TRUE(near(p.at(2390, 540), {0, 255, 0})) << again;
        }
    }
}

TEST_F(SdlRendererTest, SavePngReportsAFolderThatIsNotThere) {
    std::string error;
    EXPECT_FALSE(video_->savePng((dir_ / "no" / "such" / "dir" / "x.png").string(), &error));
    EXPECT_FALSE(error.empty());
    // A failed save leaves the picture as it was, as a good one does: the next frame draws
    // only what changed over it.
    sdl().beginFrame();
    r().clear(kBgColor);
    r().fillRect({100, 100, 300, 200}, {200, 40, 90, 255}, 20);
    Picture first = shot();
    EXPECT_FALSE(video_->savePng((dir_ / "no" / "x.png").string(), &error));
    Picture second = shot();
    for (int y = 0; y < first.height(); y += 7)
        for (int x = 0; x < first.width(); x += 7) ASSERT_EQ(distance(first.at(x, y), second.at(x, y)), 0) << x << "," << y;
}

}  // namespace
}  // namespace lk

namespace lk {
namespace {

TEST_F(SdlRendererTest, TexturesStayWithinTheirBudgetAndGoWithTheirScene) {
    // Ten near whole-stage sizes of one picture, 2.7 MiB or more each, one a frame.
    for (int i = 0; i < 10; ++i) {
        video_->beginFrame();
        r().image("test/stripes.svg", {0, 0, 1200.0 + 20 * i, 600.0 + 10 * i}, 1);
        EXPECT_LE(sdl().stats().bytes, sdl().byteBudget()) << i;
    }
    EXPECT_GT(sdl().stats().evicted, 0);
    EXPECT_EQ(sdl().byteBudget(), std::size_t(6) * 1280 * 810 * 4);  // six whole stages
    EXPECT_TRUE(sdl().imageOpaque("test/stripes.svg"));
    // A new scene that draws other pictures: these go.
    sdl().sceneChanged({"test/other.svg"});
    EXPECT_EQ(sdl().stats().textures, 0u);
    EXPECT_EQ(sdl().stats().bytes, 0u);
}

}  // namespace
}  // namespace lk

namespace lk {
namespace {

// One scene of everything the renderer draws: fills, rounded and translucent shapes, a ring, a
// clipped ellipse, a concave polygon, lines, a glow, SVG art and text.
void drawScene(SdlRenderer& r) {
    r.beginFrame();
    r.clear({0, 0, 0, 255});
    // Stripes of every kind of colour under the layers, so each channel is tried.
    for (int i = 0; i < 64; ++i)
        r.fillRect({20.0 * i, 0, 20, 810}, {Uint8(i * 4), Uint8(255 - i * 4), Uint8(i * 37 % 256), 255}, 0);
    r.fillRect({0, 0, 1280, 810}, {10, 15, 26, 166}, 0);             // a dim layer
    r.fillRect({100, 80, 600, 500}, {0, 0, 0, 102}, 30);             // a soft shadow
    r.fillRect({760, 80, 400, 260}, {240, 220, 190, 255}, 24);       // a panel
    r.strokeRect({300, 200, 400, 300}, {246, 231, 201, 85}, 3, 18);  // a hotspot's outline
    const Rect limit{200, 100, 300, 300};
    r.setClip(&limit);
    r.fillEllipse({150, 50, 500, 400}, {232, 176, 74, 147});  // cut by a limit
    r.setClip(nullptr);
    r.fillRectAround({0, 0, 1280, 810}, {255, 255, 255, 40}, 0, {400, 300, 300, 200});
    r.fillPolygon({{800, 400}, {1000, 400}, {1000, 600}, {900, 480}, {800, 600}}, {40, 160, 90, 255});
    r.line({820, 650}, {1200, 760}, 8, {250, 250, 250, 255});
    r.strokeEllipse({1040, 420, 160, 160}, {255, 200, 0, 255}, 6);
    Glow g;
    g.color = {255, 230, 120, 255};
    r.glow({820, 120, 120, 90}, g, 1);
    r.image("art/test/halves.svg", {120, 620, 200, 100}, 0.8);
    r.text("Latchkey 1234", TextStyle{}, {360, 620, 400, 80}, 1);
}

// A picture of the scene drawn by a back end, as 32-bit pixels.
struct Drawn {
    std::vector<Uint32> px;
    std::string skipped;
};

Drawn drawnBy(const std::string& root, const char* backEnd,
              const std::function<void(SdlRenderer&)>& scene = drawScene) {
    Drawn out;
    const std::string kind = backEnd;
    if (kind == "gpu") {
        // SDL's OpenGL renderer; here Mesa's, on the processor, through an offscreen EGL window.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_Window* w = SDL_CreateWindow("gpu", 0, 0, 1280, 810, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        SDL_Renderer* sdl = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        if (!sdl) {
            out.skipped = std::string("no OpenGL here: ") + SDL_GetError();
            if (w) SDL_DestroyWindow(w);
            return out;
        }
        {
            SdlRenderer r(sdl, root);
            r.beginCanvas();
            scene(r);
            r.showCanvas();
            out.px.resize(1280 * 810);
            if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, out.px.data(), 1280 * 4) != 0)
                out.skipped = std::string("cannot read the picture back: ") + SDL_GetError();
        }
        SDL_DestroyRenderer(sdl);
        SDL_DestroyWindow(w);
        return out;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 810, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        SdlRenderer r(sdl, root);
        // Ours: pictures copied by soft_blit into the surface. Else SDL's software renderer
        // copies them as textures, as a GPU would.
        if (kind == "soft") r.setDirectTarget(surface);
        scene(r);
        SDL_RenderPresent(sdl);
    }
    out.px.resize(1280 * 810);
    for (int y = 0; y < 810; ++y)
        std::memcpy(out.px.data() + y * 1280, static_cast<Uint8*>(surface->pixels) + y * surface->pitch, 1280 * 4);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    return out;
}

// How far two pictures of the scene are apart: the largest difference of a channel, and how
// many pixels differ by more than 4 in some channel.
struct Apart {
    int most = 0, beyond = 0;
};
Apart apart(const Drawn& a, const Drawn& b) {
    Apart d;
    for (std::size_t i = 0; i < a.px.size(); ++i) {
        int diff = 0;
        for (int k = 0; k < 24; k += 8) diff = std::max(diff, std::abs(int((a.px[i] >> k) & 255) - int((b.px[i] >> k) & 255)));
        d.most = std::max(d.most, diff);
        d.beyond += diff > 4;
    }
    return d;
}

// Both back ends draw the same scene: every pixel within 4 of each channel but a few along the
// edges of shapes and text (where rounding of a stretched or blended edge goes the other way),
// none beyond 40. Here the software back end against texture copies by SDL's own software
// renderer, which blends as a GPU does, from straight alpha.
TEST_F(SdlRendererTest, BothBackEndsDrawTheSameScene) {
    const Apart d = apart(drawnBy(dir_.string(), "soft"), drawnBy(dir_.string(), "textures"));
    EXPECT_LE(d.most, 40);
    EXPECT_LE(d.beyond, 1280 * 810 / 1000);
}

// The same against SDL's OpenGL renderer (Mesa's, on the processor, through an offscreen EGL
// window here). Loading a GL driver leaks inside it: scripts/test.sh runs these tests without
// the leak check.
class SdlGpuBackEnd : public SdlRendererTest {};

// A white disc and a concave polygon (a notch cut up into it) on black.
void drawShapes(SdlRenderer& r) {
    r.beginFrame();
    r.clear({0, 0, 0, 255});
    r.fillEllipse({540, 300, 200, 200}, {255, 255, 255, 255});
    r.fillPolygon({{100, 100}, {300, 100}, {300, 300}, {200, 150}, {100, 300}}, {255, 255, 255, 255});
}

// Edges are anti-aliased (a ring of in-between values round the disc, none inside or far
// outside) and the polygon is filled as its outline says, the notch left clear.
void checkShapes(const Drawn& d, const char* backEnd) {
    auto grey = [&](int x, int y) { return int(d.px[std::size_t(y) * 1280 + std::size_t(x)] & 255); };
    int between = 0;
    for (int y = 300; y < 500; ++y)
        for (int x = 540; x < 740; ++x) {
            const int v = grey(x, y);
            const double r = std::hypot(x + 0.5 - 640, y + 0.5 - 400);
            if (v > 16 && v < 240) {
                ++between;
                EXPECT_NEAR(r, 100, 1.5) << backEnd << " at " << x << "," << y;
            }
        }
    EXPECT_GT(between, 300) << backEnd;  // about the circumference
    EXPECT_EQ(grey(640, 400), 255) << backEnd;
    // The arms reach down either side of the notch, which runs from (200, 150) to the bottom.
    for (auto [x, y] : {std::pair{115, 250}, std::pair{285, 250}, std::pair{200, 120}, std::pair{105, 290}})
        EXPECT_EQ(grey(x, y), 255) << backEnd << " inside at " << x << "," << y;
    for (auto [x, y] : {std::pair{200, 250}, std::pair{150, 250}, std::pair{200, 180}, std::pair{200, 299},
                        std::pair{310, 200}})
        EXPECT_EQ(grey(x, y), 0) << backEnd << " outside at " << x << "," << y;
}

TEST_F(SdlRendererTest, EdgesAreAntiAliasedAndAConcavePolygonFillsRight) {
    for (const char* backEnd : {"soft", "textures"}) checkShapes(drawnBy(dir_.string(), backEnd, drawShapes), backEnd);
}

TEST_F(SdlGpuBackEnd, EdgesAreAntiAliasedAndAConcavePolygonFillsRight) {
    const Drawn gpu = drawnBy(dir_.string(), "gpu", drawShapes);
    if (!gpu.skipped.empty()) GTEST_SKIP() << gpu.skipped;
    checkShapes(gpu, "gpu");
}

TEST_F(SdlGpuBackEnd, DrawsTheSceneAsTheSoftwareBackEndDoes) {
    const Drawn gpu = drawnBy(dir_.string(), "gpu");
    if (!gpu.skipped.empty()) GTEST_SKIP() << gpu.skipped;
    const Apart d = apart(drawnBy(dir_.string(), "soft"), gpu);
    EXPECT_LE(d.most, 40);
    EXPECT_LE(d.beyond, 1280 * 810 / 1000);
}

TEST(SdlRendererDirectTest, WholeFramesDrawnOverALayerMatchFramesDrawnFromNothing) {
    // A slide: still stripes and a dim layer, an opaque panel and a disc moving over them.
    // One painter keeps the still part in a layer; a new one draws each frame from nothing.
    auto frame = [](DisplayList& list, int f) {
        list.clear({0, 0, 0, 255});
        for (int i = 0; i < 32; ++i)
            list.fillRect({40.0 * i, 0, 40, 810}, {Uint8(i * 8), Uint8(255 - i * 8), Uint8(i * 37 % 256), 255}, 0);
        list.fillRect({0, 0, 1280, 810}, {10, 15, 26, 120}, 0);
        list.fillRect({100.0 + 90 * f, 200, 500, 400}, {200, 180, 150, 255}, 24);
        list.fillEllipse({700.0 - 60 * f, 100, 160, 160}, {232, 176, 74, 147});
    };
    SDL_Surface* surfaces[2];
    SDL_Renderer* sdl[2];
    for (int k = 0; k < 2; ++k) {
        surfaces[k] = SDL_CreateRGBSurfaceWithFormat(0, 1280, 810, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl[k] = SDL_CreateSoftwareRenderer(surfaces[k]);
        ASSERT_NE(sdl[k], nullptr);
    }
    {
        SdlRenderer layered(sdl[0], ""), fresh(sdl[1], "");
        layered.setDirectTarget(surfaces[0]);
        fresh.setDirectTarget(surfaces[1]);
        Painter keeper;
        for (int f = 0; f < 5; ++f) {
            DisplayList a(&layered), b(&fresh);
            frame(a, f);
            frame(b, f);
            layered.beginFrame();
            keeper.paint(a, layered, true);
            fresh.beginFrame();
            Painter().paint(b, fresh, true);
            long differ = 0;
            for (int y = 0; y < 810; ++y)
                differ += std::memcmp(static_cast<Uint8*>(surfaces[0]->pixels) + y * surfaces[0]->pitch,
                                      static_cast<Uint8*>(surfaces[1]->pixels) + y * surfaces[1]->pitch, 1280 * 4) != 0;
            EXPECT_EQ(differ, 0) << "rows that differ in frame " << f;
        }
        EXPECT_EQ(keeper.layered(), 34u);  // the clear, the stripes and the dim
    }
    for (int k = 0; k < 2; ++k) {
        SDL_DestroyRenderer(sdl[k]);
        SDL_FreeSurface(surfaces[k]);
    }
}

}  // namespace
}  // namespace lk
