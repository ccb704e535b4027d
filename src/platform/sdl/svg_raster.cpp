#include "platform/sdl/svg_raster.h"

// nanosvg as SDL_image 2.6 ships it (third_party/nanosvg), compiled here and used through its
// public functions only (nsvgParse, nsvgRasterize): its copy leaves the C library's headers to
// the file that includes it, and its edge sort names SDL's calling convention, the C one here.
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#define SDLCALL
#define NANOSVG_IMPLEMENTATION
#include <nanosvg.h>
#define NANOSVGRAST_IMPLEMENTATION
#include <nanosvgrast.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace lk::svg {

namespace {
constexpr int kBandRows = 64;
}  // namespace

void Picture::Free::operator()(NSVGimage* p) const { nsvgDelete(p); }
void Picture::Free::operator()(NSVGrasterizer* p) const { nsvgDeleteRasterizer(p); }

Picture Picture::parse(const char* text, std::size_t size) {
    Picture p;
    if (!text || size == 0) return p;
    // The parser writes into the text it reads.
    std::string copy(text, size);
    p.image_.reset(nsvgParse(copy.data(), "px", 96.0f));
    if (!p.image_ || !(p.image_->width > 0) || !(p.image_->height > 0)) {
        p.image_.reset();
        return p;
    }
    p.raster_.reset(nsvgCreateRasterizer());
    if (!p.raster_) p.image_.reset();
    return p;
}

Picture::Fit Picture::fit(int w, int h) const {
    Fit f;
    if (!image_) return f;
    const float iw = image_->width, ih = image_->height;
    if (w > 0 && h > 0) f.scale = std::min(float(w) / iw, float(h) / ih);
    else if (w > 0) f.scale = float(w) / iw;
    else if (h > 0) f.scale = float(h) / ih;
    f.w = int(std::ceil(iw * f.scale));
    f.h = int(std::ceil(ih * f.scale));
    return f;
}

Picture::Fit Picture::cover(int w, int h) const {
    Fit f;
    if (!image_ || w <= 0 || h <= 0) return f;
    f.scale = std::max(float(w) / image_->width, float(h) / image_->height);
    f.w = w;
    f.h = h;
    return f;
}

void Picture::rasterise(const Fit& at, int y, int rows, std::uint8_t* out, int pitch) const {
    if (!image_ || rows <= 0 || at.w <= 0 || y < 0) return;
    // Made kBandRows at a time, each band the whole picture moved up by its first row. nanosvg
    // steps an edge down in fixed point, a fifth of a row at a time, and the error of the step
    // adds up along the edge: over a whole stage a long upright edge strays by pixels. Started
    // afresh at each band's top, it strays a third of a pixel at most.
    for (int at0 = y; at0 < y + rows; at0 += kBandRows) {
        const int n = std::min(kBandRows, y + rows - at0);
        nsvgRasterize(raster_.get(), image_.get(), 0.0f, -float(at0), at.scale, out + std::ptrdiff_t(at0 - y) * pitch,
                      at.w, n, pitch);
    }
}

}  // namespace lk::svg
