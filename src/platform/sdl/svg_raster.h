// SVG rasterised by nanosvg, the rasteriser inside SDL_image, called here directly: the art, and
// the layouts' shapes written as small SVG documents, all anti-aliased by the one rasteriser. A
// picture parsed once can be rasterised a band of rows at a time, so that a whole-stage picture
// coded as runs is never held whole as pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct NSVGimage;
struct NSVGrasterizer;

namespace lk::svg {

class Picture {
public:
    // The picture in an SVG file's text; empty (false) when the text is not an SVG with a size.
    static Picture parse(const char* text, std::size_t size);

    explicit operator bool() const { return image_ != nullptr; }

    // The pixels it comes out at inside a w × h box, keeping its shape, as SDL_image's sized
    // load makes it: the smaller of the two scales, the size rounded up.
    struct Fit {
        float scale = 1;
        int w = 0, h = 0;
    };
    Fit fit(int w, int h) const;
    // Exactly w x h, at the larger of the two scales: the picture fills it, the little that
    // does not fit cut off at the right or the bottom.
    Fit cover(int w, int h) const;

    // Rows y .. y + rows - 1 of the picture at `at`, as RGBA bytes with straight alpha, into
    // `out` (at.w pixels a row, `pitch` bytes apart). A band gives the rows the whole gives, to
    // within a step of coverage where a long edge crosses it.
    void rasterise(const Fit& at, int y, int rows, std::uint8_t* out, int pitch) const;

private:
    struct Free {
        void operator()(NSVGimage* p) const;
        void operator()(NSVGrasterizer* p) const;
    };
    std::unique_ptr<NSVGimage, Free> image_;
    std::unique_ptr<NSVGrasterizer, Free> raster_;
};

}  // namespace lk::svg
