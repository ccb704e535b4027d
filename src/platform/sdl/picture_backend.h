// The two ways a picture reaches the output, and all they differ in: how a picture is kept,
// and how it is copied with alpha (premultiplied over, stretched, faded) or a box filled.
//   GpuBackEnd:  a texture, copied by SDL's renderer (OpenGL, GLES on the web, ...).
//   SoftBackEnd: premultiplied pixels or runs of ours, copied by soft_blit into a surface of
//                ours (headless runs, screenshots, SDL's software renderer on a window surface).
// Everything else (what a picture is, when it is made, where it lands) is the same for both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include <SDL.h>

#include "platform/sdl/soft_blit.h"
#include "runtime/geometry.h"

namespace lk {

struct Picture {
    SDL_Texture* tex = nullptr;   // GpuBackEnd
    SDL_Surface* surf = nullptr;  // SoftBackEnd: premultiplied ARGB8888, perhaps a view of `owner`
    SDL_Surface* owner = nullptr;
    std::shared_ptr<const soft::Runs> runs;  // SoftBackEnd: kept as runs (best drawn whole)
    int w = 0, h = 0;  // px
    bool opaque = false;  // every pixel opaque: copied without blending

    bool made() const { return tex || surf || runs; }
    std::size_t bytes() const;
    // Frees what it holds; it is not made afterwards.
    void release();
};

class PictureBackEnd {
public:
    virtual ~PictureBackEnd() = default;
    // A picture of `s` (any 32-bit format, straight alpha), which it takes over. `asRuns`: it
    // may be kept as runs (fine for a picture drawn whole, never for a nine-slice).
    virtual Picture make(SDL_Surface* s, bool asRuns) = 0;
    // A picture w x h whose rows `rasterise(y, rows, rgba, pitch)` writes as straight RGBA, a
    // band at a time where the back end can keep it so (never held whole as pixels).
    using Bands = std::function<void(int y, int rows, std::uint8_t* rgba, int pitch)>;
    virtual Picture makeInBands(int w, int h, const Bands& rasterise);
    // Part `src` of `p` onto `dst` (stretched when the sizes differ), faded by `alpha`, within
    // `clip` (output px; null: none).
    virtual void copy(const Picture& p, const SDL_Rect& src, const SDL_Rect& dst, std::uint8_t alpha,
                      const SDL_Rect* clip) = 0;
    // `px` in `c` (blended when translucent), within `clip`.
    virtual void fill(const SDL_Rect& px, Color c, const SDL_Rect* clip) = 0;

protected:
    // Every pixel of a 32-bit surface with alpha is opaque.
    static bool everyPixelOpaque(SDL_Surface* s);
};

class GpuBackEnd : public PictureBackEnd {
public:
    // Textures are made in `format`, the one the renderer draws in, so a copy converts nothing.
    GpuBackEnd(SDL_Renderer* r, Uint32 format) : r_(r), format_(format) {}
    Picture make(SDL_Surface* s, bool asRuns) override;
    void copy(const Picture& p, const SDL_Rect& src, const SDL_Rect& dst, std::uint8_t alpha,
              const SDL_Rect* clip) override;
    void fill(const SDL_Rect& px, Color c, const SDL_Rect* clip) override;

private:
    SDL_Renderer* r_;
    Uint32 format_;
};

class SoftBackEnd : public PictureBackEnd {
public:
    // `r` draws into `target` too (clears, missing-picture boxes): what it has queued lands first.
    explicit SoftBackEnd(SDL_Renderer* r) : r_(r) {}
    void setTarget(SDL_Surface* target) { target_ = target; }
    Picture make(SDL_Surface* s, bool asRuns) override;
    Picture makeInBands(int w, int h, const Bands& rasterise) override;
    void copy(const Picture& p, const SDL_Rect& src, const SDL_Rect& dst, std::uint8_t alpha,
              const SDL_Rect* clip) override;
    void fill(const SDL_Rect& px, Color c, const SDL_Rect* clip) override;

private:
    // The target's pixels, locked, or false.
    bool begin(soft::Pixels& px, soft::Box& clip, const SDL_Rect* limit);
    void end();

    SDL_Renderer* r_;
    SDL_Surface* target_ = nullptr;
};

}  // namespace lk
