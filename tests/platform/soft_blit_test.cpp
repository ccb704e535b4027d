// The software renderer's picture loops: the four-pixel steps, the runs they skip or copy and
// the scalar tails all give what one pixel blended at a time gives, and nothing outside the
// clip or the picture is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/sdl/soft_blit.h"

namespace lk::soft {
namespace {

struct Buffer {
    Buffer(int w, int h) : pixels(std::size_t(w) * std::size_t(h)), view{nullptr, w, h, w * 4} { bind(); }
    Buffer(const Buffer& o) : pixels(o.pixels), view{nullptr, o.view.w, o.view.h, o.view.pitch} { bind(); }
    Buffer& operator=(const Buffer& o) {
        pixels = o.pixels;
        view = o.view;
        bind();
        return *this;
    }
    void bind() { view.data = reinterpret_cast<std::uint8_t*>(pixels.data()); }
    std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(view.w) + std::size_t(x)]; }
    std::vector<std::uint32_t> pixels;
    Pixels view;
};

// A premultiplied picture with the runs real art has: clear margins, solid middles, soft edges.
Buffer sprite(int w, int h, std::mt19937& rng) {
    Buffer b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned kind = rng() % 4;
            const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
            const std::uint32_t c = rng();
            b.at(x, y) = a << 24 | (((c >> 16) & 0xff) * a / 255) << 16 | (((c >> 8) & 0xff) * a / 255) << 8 |
                         (c & 0xff) * a / 255;
        }
    return b;
}

TEST(SoftBlitTest, PicturesLandAsEachPixelBlendedAloneWithinTheClip) {
    std::mt19937 rng(5);
    struct Case {
        int w, h, x, y;
        Box clip;
        std::uint8_t alpha;
    };
    const Case cases[] = {
        {13, 5, 3, 2, {0, 0, 40, 30}, 255},    // whole, with a tail of one pixel
        {16, 4, -5, -2, {0, 0, 40, 30}, 255},  // hanging off the top left
        {9, 9, 35, 25, {0, 0, 40, 30}, 255},   // and off the bottom right
        {20, 10, 4, 4, {8, 6, 7, 3}, 255},     // cut by a clip
        {11, 6, 2, 3, {0, 0, 40, 30}, 128},    // faded
        {7, 3, 30, 1, {0, 0, 40, 30}, 1},
        {4, 4, 50, 50, {0, 0, 40, 30}, 255},   // wholly outside
    };
    for (const Case& c : cases) {
        const Buffer src = sprite(c.w, c.h, rng);
        Buffer dst = sprite(40, 30, rng), want = dst;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const int sx = x - c.x, sy = y - c.y;
                const bool in = sx >= 0 && sy >= 0 && sx < c.w && sy < c.h && x >= c.clip.x && y >= c.clip.y &&
                                x < c.clip.x + c.clip.w && y < c.clip.y + c.clip.h;
                if (in && src.pixels[std::size_t(sy * c.w + sx)] >> 24)
                    want.at(x, y) = over(src.pixels[std::size_t(sy * c.w + sx)], want.at(x, y), c.alpha);
            }
        draw(src.view, dst.view, c.x, c.y, c.clip, c.alpha, false);
        EXPECT_EQ(dst.pixels, want.pixels) << c.w << "x" << c.h << " at " << c.x << "," << c.y << " alpha "
                                           << int(c.alpha);
    }
}

// Flat art: stretches of one colour of every length (clear, solid, translucent), and between
// them pixels of their own.
Buffer flatArt(int w, int h, std::mt19937& rng) {
    Buffer b = sprite(w, h, rng);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            const int n = 1 + int(rng() % 12);
            if (rng() % 3 != 0) {
                const std::uint32_t v = rng() % 4 == 0 ? 0u : b.at(x, y);
                for (int i = x; i < std::min(x + n, w); ++i) b.at(i, y) = v;
            }
            x += n;
        }
    return b;
}

TEST(SoftBlitTest, PicturesKeptAsRunsDrawAsTheirPixelsDo) {
    std::mt19937 rng(11);
    struct Case {
        int x, y;
        Box clip;
        std::uint8_t alpha;
        bool solid;
    };
    const Case cases[] = {
        {3, 2, {0, 0, 60, 40}, 255, false},   // whole
        {-7, -3, {0, 0, 60, 40}, 255, false}, // hanging off the top left
        {40, 25, {0, 0, 60, 40}, 255, false}, // and off the bottom right
        {4, 4, {9, 6, 13, 5}, 255, false},    // cut by a clip, inside stretches
        {2, 3, {0, 0, 60, 40}, 97, false},    // faded
        {5, 1, {0, 0, 60, 40}, 255, true},    // solid: copies and fills
        {5, 1, {7, 2, 30, 30}, 200, true},
    };
    for (const Case& c : cases) {
        Buffer src = flatArt(31, 17, rng);
        if (c.solid)
            for (auto& p : src.pixels) p |= 0xff000000u;
        const Runs runs = Runs::encode(src.view, std::size_t(1) << 20);
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.opaque(), c.solid);
        std::vector<std::uint32_t> row(31);
        for (int y = 0; y < 17; ++y) {
            runs.row(y, row.data());
            EXPECT_EQ(row, std::vector<std::uint32_t>(src.view.row(y), src.view.row(y) + 31)) << "row " << y;
        }
        Buffer want = sprite(60, 40, rng), got = want;
        draw(src.view, want.view, c.x, c.y, c.clip, c.alpha, c.solid);
        draw(runs, got.view, c.x, c.y, c.clip, c.alpha);
        EXPECT_EQ(got.pixels, want.pixels) << "at " << c.x << "," << c.y << " alpha " << int(c.alpha);
        // Stretched, to a larger and a smaller box.
        for (const Box to : {Box{c.x, c.y, 50, 29}, Box{c.x, c.y, 20, 9}}) {
            Buffer wantS = sprite(60, 40, rng), gotS = wantS;
            drawScaled(src.view, wantS.view, to, c.clip, c.alpha, c.solid);
            drawScaled(runs, gotS.view, to, c.clip, c.alpha);
            EXPECT_EQ(gotS.pixels, wantS.pixels) << "to " << to.w << "x" << to.h;
        }
    }
}

TEST(SoftBlitTest, RunsAreRefusedWhenTheyWouldTakeMoreThanAllowed) {
    std::mt19937 rng(3);
    const Buffer noise = sprite(64, 32, rng);
    const std::size_t raw = 64 * 32 * 4;
    EXPECT_TRUE(Runs::encode(noise.view, raw / 2).empty());
    // One colour a row takes two words a row and the row's start.
    Buffer flat(64, 32);
    for (auto& p : flat.pixels) p = 0xff336699u;
    const Runs runs = Runs::encode(flat.view, raw / 2);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.bytes(), (32 * 2 + 33) * 4u);
}

TEST(SoftBlitTest, RunsMadeBandByBandAreTheRunsOfTheWhole) {
    std::mt19937 rng(5);
    const Buffer art = flatArt(31, 17, rng);
    const Runs whole = Runs::encode(art.view, std::size_t(1) << 20);
    ASSERT_FALSE(whole.empty());
    for (const int band : {1, 4, 17}) {
        RunsBuilder b(31, 17, std::size_t(1) << 20);
        for (int y = 0; y < 17; y += band) {
            const int rows = std::min(band, 17 - y);
            ASSERT_TRUE(b.add({art.view.data + y * art.view.pitch, 31, rows, art.view.pitch}));
        }
        const Runs runs = b.finish();
        ASSERT_FALSE(runs.empty()) << "bands of " << band;
        EXPECT_EQ(runs.bytes(), whole.bytes());
        EXPECT_EQ(runs.opaque(), whole.opaque());
        std::vector<std::uint32_t> got(31), want(31);
        for (int y = 0; y < 17; ++y) {
            runs.row(y, got.data());
            whole.row(y, want.data());
            EXPECT_EQ(got, want) << "bands of " << band << ", row " << y;
        }
    }
    // Over the budget part way down: refused then and from then on, and nothing is made.
    const Buffer noise = sprite(64, 32, rng);
    RunsBuilder over(64, 32, 64 * 32 * 2);
    EXPECT_TRUE(over.add({noise.view.data, 64, 4, noise.view.pitch}));
    bool refused = false;
    for (int y = 4; y < 32 && !refused; y += 4) refused = !over.add({noise.view.data + y * noise.view.pitch, 64, 4, noise.view.pitch});
    EXPECT_TRUE(refused);
    EXPECT_FALSE(over.add({noise.view.data, 64, 1, noise.view.pitch}));
    EXPECT_TRUE(over.finish().empty());
    // Rows of another width, more rows than the picture has, or rows missing.
    RunsBuilder narrow(31, 17, std::size_t(1) << 20);
    EXPECT_FALSE(narrow.add({art.view.data, 30, 17, art.view.pitch}));
    RunsBuilder tall(31, 16, std::size_t(1) << 20);
    EXPECT_FALSE(tall.add(art.view));
    RunsBuilder shortOf(31, 17, std::size_t(1) << 20);
    EXPECT_TRUE(shortOf.add({art.view.data, 31, 16, art.view.pitch}));
    EXPECT_TRUE(shortOf.finish().empty());
}

TEST(SoftBlitTest, BlendsRoundAsPremultipliedAlphaShould) {
    // Solid covers, clear leaves alone, half of white over black is mid grey, and a fade
    // scales colour and alpha alike.
    EXPECT_EQ(over(0xff102030u, 0xffabcdefu, 255), 0xff102030u);
    EXPECT_EQ(over(0x00000000u, 0xffabcdefu, 255), 0xffabcdefu);
    EXPECT_EQ(over(0x80808080u, 0xff000000u, 255), 0xff808080u);
    EXPECT_EQ(over(0xffffffffu, 0xff000000u, 128), 0xff808080u);

    Buffer b(4, 1);
    b.pixels = {0xffff0000u, 0x80ff0000u, 0x00ff00ffu, 0x4040c0ffu};
    premultiply(b.view);
    EXPECT_EQ(b.pixels, (std::vector<std::uint32_t>{0xffff0000u, 0x80800000u, 0x00000000u, 0x40103040u}));
}

TEST(SoftBlitTest, AnOpaquePictureIsCopiedAndAStretchedOneFillsItsBox) {
    std::mt19937 rng(9);
    Buffer solid(6, 4);
    for (auto& p : solid.pixels) p = 0xff000000u | (rng() & 0xffffffu);
    Buffer dst(20, 10), copy = dst;
    for (auto& p : dst.pixels) p = 0xff112233u;
    copy = dst;
    draw(solid.view, dst.view, 2, 3, {0, 0, 20, 10}, 255, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(dst.at(x + 2, y + 3), solid.at(x, y));

    // At its own size the stretch is the plain copy; twice the size in one colour stays that
    // colour to the box's very edge, and not a pixel past it.
    drawScaled(solid.view, copy.view, {2, 3, 6, 4}, {0, 0, 20, 10}, 255);
    EXPECT_EQ(copy.pixels, dst.pixels);
    Buffer red(3, 2), out(20, 10);
    for (auto& p : red.pixels) p = 0xffff0000u;
    drawScaled(red.view, out.view, {4, 2, 6, 4}, {0, 0, 20, 10}, 255);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(out.at(x, y), x >= 4 && x < 10 && y >= 2 && y < 6 ? 0xffff0000u : 0u) << x << "," << y;
}

}  // namespace
}  // namespace lk::soft
