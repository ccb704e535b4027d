// The SVG rasteriser a band of rows at a time: a band gives the rows of the whole picture, its
// long edges where they truly are, and the picture keeps its shape in its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/svg_raster.h"

namespace lk::svg {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Long, nearly upright edges (where the rasteriser's stepping drifts furthest), curves, a
// stroke and gradients, on a clear ground.
const char kTall[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="700" viewBox="0 0 300 700">
  <defs>
    <linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#c83"/><stop offset="1" stop-color="#238"/></linearGradient>
    <radialGradient id="r" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#09c" stop-opacity="0.3"/></radialGradient>
  </defs>
  <polygon points="10,-40 23,690 290,700 150,3" fill="url(#g)"/>
  <path d="M40 60 C 120 20, 260 300, 80 650" fill="none" stroke="#7a4" stroke-width="7"/>
  <circle cx="170" cy="380" r="111" fill="url(#r)"/>
  <rect x="200.3" y="95.7" width="41" height="530.2" fill="#335" opacity="0.6"/>
</svg>)svg";

struct Raster {
    int w, h;
    std::vector<std::uint8_t> rgba;
};

Raster inBands(const Picture& p, const Picture::Fit& at, int band) {
    Raster r{at.w, at.h, std::vector<std::uint8_t>(std::size_t(at.w) * std::size_t(at.h) * 4)};
    for (int y = 0; y < at.h; y += band)
        p.rasterise(at, y, std::min(band, at.h - y), r.rgba.data() + std::size_t(y) * std::size_t(at.w) * 4, at.w * 4);
    return r;
}

// A long, nearly upright edge: nanosvg steps an edge down in fixed point, a sub-row at a time,
// so the error of the step adds up along it (up to a few pixels over a whole-stage picture).
// Rasterised in bands, each band starts its edges afresh: they stay within a band's drift.
const char kLongEdge[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="700" viewBox="0 0 300 700">
  <polygon points="10,-40 23,690 290,700 150,3" fill="#c83"/>
</svg>)svg";

// The worst distance, px, between the polygon's left edge as drawn (the clear width left of it
// on each row, from its coverage) and where it truly is at the row's centre.
double worstEdge(const Raster& r, int rows) {
    double worst = 0;
    for (int y = 0; y < rows; ++y) {
        double covered = 0;
        for (int x = 0; x < 60; ++x) covered += r.rgba[(std::size_t(y) * std::size_t(r.w) + std::size_t(x)) * 4 + 3] / 255.0;
        const double truth = 10 + 13 * (y + 0.5 + 40) / 730;
        worst = std::max(worst, std::abs((60 - covered) - truth));
    }
    return worst;
}

TEST(SvgRasterTest, BandsPlaceALongEdgeWhereItIs) {
    const Picture p = Picture::parse(kLongEdge, sizeof kLongEdge - 1);
    ASSERT_TRUE(p);
    const Picture::Fit at = p.fit(300, 700);
    for (const int band : {1, 7, 64}) {
        // 64 rows are 320 sub-rows: under a third of a pixel of drift at most.
        const double worst = worstEdge(inBands(p, at, band), 680);
        EXPECT_LT(worst, 0.35) << "bands of " << band;
    }
    std::printf("the whole picture's edge strays up to %.2f px\n", worstEdge(inBands(p, at, at.h), 680));
}

TEST(SvgRasterTest, BandsOfTheArtAgreeWithEachOther) {
    // Curves, strokes and gradients: bands of any height give the same picture, but for edges
    // a band's drift apart (a pixel's coverage a few steps off along a long edge).
    const std::string room = readFile(std::string(LATCHKEY_ASSETS_DIR) + "/art/level2/bg1.svg");
    ASSERT_FALSE(room.empty());
    for (const std::string& text : {std::string(kTall), room}) {
        const Picture p = Picture::parse(text.data(), text.size());
        ASSERT_TRUE(p);
        const Picture::Fit at = p.fit(1280, 810);
        const Raster a = inBands(p, at, 64), b = inBands(p, at, 7);
        int far = 0;
        for (std::size_t i = 0; i < a.rgba.size(); i += 4)
            far += std::abs(int(a.rgba[i + 3]) - int(b.rgba[i + 3])) > 64;
        EXPECT_LE(far, at.w * at.h / 1000);
    }
}

TEST(SvgRasterTest, APictureKeepsItsShapeInsideItsBox) {
    const std::string wide = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100"><rect width="200" height="100"/></svg>)";
    const Picture p = Picture::parse(wide.data(), wide.size());
    ASSERT_TRUE(p);
    struct Case {
        int boxW, boxH, w, h;
    } cases[] = {{100, 100, 100, 50}, {400, 100, 200, 100}, {0, 50, 100, 50}, {0, 0, 200, 100}, {101, 0, 101, 51}};
    for (const Case& c : cases) {
        const Picture::Fit f = p.fit(c.boxW, c.boxH);
        EXPECT_EQ(f.w, c.w) << c.boxW << "x" << c.boxH;
        EXPECT_EQ(f.h, c.h) << c.boxW << "x" << c.boxH;
    }
}

TEST(SvgRasterTest, TextThatIsNoPictureIsRefused) {
    for (const std::string& text : {std::string(), std::string("not a picture"), std::string("<svg width=\"0\" height=\"0\"/>"),
                                   std::string("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect")}) {
        EXPECT_FALSE(Picture::parse(text.data(), text.size())) << text;
    }
}

}  // namespace
}  // namespace lk::svg
