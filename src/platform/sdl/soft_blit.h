// Pictures drawn straight into a 32-bit software surface, for the software renderer: SDL's own
// copy converts, blends straight alpha and runs a pixel at a time, many times slower than the
// loops here. Pictures are kept premultiplied by their alpha, so that drawing one is a single
// multiply per byte, four pixels a step, with runs of clear or solid pixels skipped or copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lk::soft {

// 32-bit pixels with alpha in the top byte (SDL's ARGB8888, or RGB888 whose top byte no one
// reads); `pitch` in bytes.
struct Pixels {
    std::uint8_t* data = nullptr;
    int w = 0, h = 0, pitch = 0;
    std::uint32_t* row(int y) const { return reinterpret_cast<std::uint32_t*>(data + y * pitch); }
};

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// RGBA bytes, as the SVG rasteriser writes them, turned into the 32-bit pixels above, in place.
void fromRgba(const Pixels& p);

// Each pixel's colour multiplied by its alpha, rounded.
void premultiply(const Pixels& p);

// `src` (premultiplied) over `dst` with its top left at (x, y), only inside `clip`, faded by
// `alpha` (255: as it is). `opaque` says every source pixel is solid: then it is a copy.
void draw(const Pixels& src, const Pixels& dst, int x, int y, const Box& clip, std::uint8_t alpha, bool opaque);

// `src` stretched over `to` (bilinear, on the premultiplied values), only inside `clip`: for a
// picture drawn at another size than it was made for (while it is animated, or a soft picture
// kept at a share of its size).
void drawScaled(const Pixels& src, const Pixels& dst, const Box& to, const Box& clip, std::uint8_t alpha,
                bool opaque = false);

// A premultiplied picture kept as runs, row by row: stretches of clear pixels (nothing stored),
// of one colour (stored once) and of pixels of their own. Flat art, most of it long stretches of
// one colour, takes a fraction of its pixels' bytes, and drawing a stretch of one colour is a fill.
class Runs {
public:
    // The picture as runs, or an empty Runs (w() == 0) when they would take more than `maxBytes`.
    static Runs encode(const Pixels& p, std::size_t maxBytes);


    int w() const { return w_; }
    int h() const { return h_; }
    bool empty() const { return w_ == 0; }
    bool opaque() const { return opaque_; }  // every pixel solid
    std::size_t bytes() const { return (words_.size() + rows_.size()) * 4; }
    // Row y's pixels into `out` (w() of them).
    void row(int y, std::uint32_t* out) const;
    // The pixel at (x, y).
    std::uint32_t at(int x, int y) const;

private:
    friend class RunsBuilder;
    friend void draw(const Runs&, const Pixels&, int, int, const Box&, std::uint8_t);
    int w_ = 0, h_ = 0;
    bool opaque_ = true;
    std::vector<std::uint32_t> words_;  // per stretch: its kind and length, then its pixels
    std::vector<std::uint32_t> rows_;   // where each row starts in words_, and the end
};

// Runs made a band of rows at a time, top to bottom, so that a picture need not be held whole
// while it is coded.
class RunsBuilder {
public:
    RunsBuilder(int w, int h, std::size_t maxBytes);
    void reserve(std::size_t words);
    // The next rows (rows.w must be the picture's width); false once the runs would take more
    // than `maxBytes`, or the rows do not fit, and from then on.
    bool add(const Pixels& rows);
    // The runs, or an empty Runs when they went over or rows are missing. Once.
    Runs finish();
    bool failed() const { return over_; }

private:
    Runs r_;
    std::size_t maxWords_;
    int done_ = 0;
    bool over_ = false;
};

// The same as draw() and drawScaled() on the pixels the runs hold.
void draw(const Runs& src, const Pixels& dst, int x, int y, const Box& clip, std::uint8_t alpha);
void drawScaled(const Runs& src, const Pixels& dst, const Box& to, const Box& clip, std::uint8_t alpha);
// Only `part` of the runs, stretched over `to` (an edge of a picture drawn over the margins).
void drawScaled(const Runs& src, const Box& part, const Pixels& dst, const Box& to, const Box& clip, std::uint8_t alpha);

// A colour premultiplied by its alpha, as a pixel.
std::uint32_t premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

// `box` filled with a premultiplied colour (over what is there), only inside `clip`.
void fill(const Pixels& dst, const Box& box, const Box& clip, std::uint32_t colour);

// One pixel as draw() blends it (the reference the tests hold the fast loops to).
std::uint32_t over(std::uint32_t src, std::uint32_t dst, std::uint8_t alpha);

}  // namespace lk::soft
