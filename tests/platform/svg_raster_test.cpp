// The SVG rasteriser a band of rows at a time: every band gives exactly the rows of the whole
// picture, however long its edges run and wherever its gradients fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// Pixels that differ, counting a clear pixel's colour as nothing (the rasteriser lends a clear
// pixel its neighbours' colour, and a band has fewer neighbours at its edges).
int differing(const Raster& a, const Raster& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        const bool clear = a.rgba[i + 3] == 0 && b.rgba[i + 3] == 0;
        if (!clear && !std::equal(a.rgba.begin() + long(i), a.rgba.begin() + long(i) + 4, b.rgba.begin() + long(i))) ++n;
    }
    return n;
}

TEST(SvgRasterTest, BandsGiveTheRowsOfTheWholePicture) {
    const std::string room = readFile(std::string(LATCHKEY_ASSETS_DIR) + "/art/level2/bg1.svg");
    ASSERT_FALSE(room.empty());
    struct Case {
        const char* name;
        std::string text;
        int w, h;
        std::vector<int> bands;
    };
    const Case cases[] = {{"tall", kTall, 300, 700, {1, 7, 64}},
                          {"tall, shrunk", kTall, 131, 500, {1, 7, 64}},
                          {"level two's room", room, 1280, 810, {7, 64}}};
    for (const Case& c : cases) {
        const Picture p = Picture::parse(c.text.data(), c.text.size());
        ASSERT_TRUE(p) << c.name;
        const Picture::Fit at = p.fit(c.w, c.h);
        const Raster whole = inBands(p, at, at.h);
        for (const int band : c.bands) EXPECT_EQ(differing(inBands(p, at, band), whole), 0) << c.name << ", bands of " << band;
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
