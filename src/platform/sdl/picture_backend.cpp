#include "platform/sdl/picture_backend.h"

#include <vector>

namespace lk {

std::size_t Picture::bytes() const { return runs ? runs->bytes() : std::size_t(w) * std::size_t(h) * 4; }

void Picture::release() {
    if (tex) SDL_DestroyTexture(tex);
    if (surf) SDL_FreeSurface(surf);
    if (owner) SDL_FreeSurface(owner);
    *this = Picture{};
}

bool PictureBackEnd::everyPixelOpaque(SDL_Surface* s) {
    const Uint32 amask = s->format->Amask;
    if (s->format->BytesPerPixel != 4) return false;
    if (!amask) return true;
    if (SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & amask) != amask) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

Picture PictureBackEnd::makeInBands(int w, int h, const Bands& rasterise) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    rasterise(0, h, static_cast<std::uint8_t*>(s->pixels), s->pitch);
    return make(s, true);
}

namespace {

// `s` in `want`, taking `s` over: the pixels in *own, and in *owner what holds them when own is
// a view (the SVG rasteriser's RGBA swapped to ARGB8888 in place: a whole-stage picture is not
// held twice while it is made).
void convert(SDL_Surface* s, Uint32 want, SDL_Surface*& own, SDL_Surface*& owner) {
    own = s;
    owner = nullptr;
    if (s->format->format == want) return;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32 && want == SDL_PIXELFORMAT_ARGB8888 && SDL_LockSurface(s) == 0) {
        // The view first: its pixels are rewritten only once there is a surface that reads
        // them as what they become.
        own = SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch, want);
        if (own) soft::fromRgba({static_cast<std::uint8_t*>(s->pixels), s->w, s->h, s->pitch});
        SDL_UnlockSurface(s);
        if (own) {
            owner = s;
            return;
        }
    } else if (SDL_Surface* c = SDL_ConvertSurfaceFormat(s, want, 0)) {
        SDL_FreeSurface(s);
        own = c;
        return;
    }
    own = s;  // kept as it came
}

}  // namespace

// ---- GPU ----

Picture GpuBackEnd::make(SDL_Surface* s, bool) {
    SDL_Surface *own = nullptr, *owner = nullptr;
    convert(s, format_, own, owner);
    Picture p;
    p.w = own->w;
    p.h = own->h;
    // Opaque pictures (backgrounds, close-ups) are copied, not blended.
    p.opaque = everyPixelOpaque(own);
    p.tex = SDL_CreateTextureFromSurface(r_, own);
    SDL_FreeSurface(own);
    if (owner) SDL_FreeSurface(owner);
    if (!p.tex) return {};
    SDL_SetTextureBlendMode(p.tex, p.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeLinear);
    return p;
}

void GpuBackEnd::copy(const Picture& p, const SDL_Rect& src, const SDL_Rect& dst, std::uint8_t alpha, const SDL_Rect*) {
    // The renderer's own clip rectangle holds the limit.
    if (!p.tex || alpha == 0) return;
    SDL_SetTextureAlphaMod(p.tex, alpha);
    SDL_SetTextureBlendMode(p.tex, p.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(r_, p.tex, &src, &dst);
}

void GpuBackEnd::fill(const SDL_Rect& px, Color c, const SDL_Rect*) {
    SDL_SetRenderDrawBlendMode(r_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(r_, &px);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

// ---- software ----

Picture SoftBackEnd::make(SDL_Surface* s, bool asRuns) {
    // Pictures for soft_blit are ARGB8888 whatever the target: it reads alpha from the top byte.
    SDL_Surface *own = nullptr, *owner = nullptr;
    convert(s, SDL_PIXELFORMAT_ARGB8888, own, owner);
    if (own->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(own)) {
        SDL_FreeSurface(own);
        if (owner) SDL_FreeSurface(owner);
        return {};
    }
    Picture p;
    p.w = own->w;
    p.h = own->h;
    p.opaque = everyPixelOpaque(own);
    const soft::Pixels px{static_cast<std::uint8_t*>(own->pixels), own->w, own->h, own->pitch};
    if (!p.opaque) soft::premultiply(px);
    // Flat art is mostly long stretches of one colour: kept as runs when that takes at most
    // half the pixels' bytes, it costs far less memory and draws as fills.
    if (asRuns) {
        soft::Runs runs = soft::Runs::encode(px, std::size_t(own->w) * std::size_t(own->h) * 2);
        if (!runs.empty()) {
            p.runs = std::make_shared<const soft::Runs>(std::move(runs));
            SDL_FreeSurface(own);
            if (owner) SDL_FreeSurface(owner);
            return p;
        }
    }
    p.surf = own;
    p.owner = owner;
    return p;
}

Picture SoftBackEnd::makeInBands(int w, int h, const Bands& rasterise) {
    // Rasterised a band at a time and coded as it comes: a whole-stage close-up is never held
    // as 4 MB of pixels on its way to a few hundred KB of runs.
    constexpr int kBand = 64;
    const int bandRows = std::min(kBand, h);
    std::vector<std::uint32_t> band(std::size_t(w) * std::size_t(bandRows));
    soft::RunsBuilder runs(w, h, std::size_t(w) * std::size_t(h) * 2);
    bool fits = !runs.failed();
    for (int y = 0; y < h && fits; y += kBand) {
        const int rows = std::min(kBand, h - y);
        const soft::Pixels px{reinterpret_cast<std::uint8_t*>(band.data()), w, rows, w * 4};
        rasterise(y, rows, px.data, px.pitch);
        soft::fromRgba(px);
        soft::premultiply(px);
        fits = runs.add(px);
    }
    if (fits) {
        Picture p;
        p.runs = std::make_shared<const soft::Runs>(runs.finish());
        if (!p.runs->empty()) {
            p.w = w;
            p.h = h;
            p.opaque = p.runs->opaque();
            return p;
        }
    }
    // Too busy for runs: its own pixels, then.
    return PictureBackEnd::makeInBands(w, h, rasterise);
}

bool SoftBackEnd::begin(soft::Pixels& px, soft::Box& clip, const SDL_Rect* limit) {
    if (!target_) return false;
    // What SDL has queued lands first, as it would in its own order.
    SDL_RenderFlush(r_);
    if (SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) != 0) return false;
    px = {static_cast<std::uint8_t*>(target_->pixels), target_->w, target_->h, target_->pitch};
    clip = limit ? soft::Box{limit->x, limit->y, limit->w, limit->h} : soft::Box{0, 0, px.w, px.h};
    return true;
}

void SoftBackEnd::end() {
    if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
}

void SoftBackEnd::copy(const Picture& p, const SDL_Rect& src, const SDL_Rect& dst, std::uint8_t alpha,
                       const SDL_Rect* limit) {
    if (alpha == 0) return;
    soft::Pixels to;
    soft::Box clip;
    if (!begin(to, clip, limit)) return;
    const bool whole = src.x == 0 && src.y == 0 && src.w == p.w && src.h == p.h;
    if (p.runs && whole) {
        if (dst.w == p.w && dst.h == p.h) soft::draw(*p.runs, to, dst.x, dst.y, clip, alpha);
        else soft::drawScaled(*p.runs, to, {dst.x, dst.y, dst.w, dst.h}, clip, alpha);
    } else if (p.runs) {
        soft::drawScaled(*p.runs, {src.x, src.y, src.w, src.h}, to, {dst.x, dst.y, dst.w, dst.h}, clip, alpha);
    } else if (p.surf) {
        const soft::Pixels from{static_cast<std::uint8_t*>(p.surf->pixels) + src.y * p.surf->pitch + 4 * src.x, src.w,
                                src.h, p.surf->pitch};
        if (dst.w == src.w && dst.h == src.h) soft::draw(from, to, dst.x, dst.y, clip, alpha, p.opaque);
        else soft::drawScaled(from, to, {dst.x, dst.y, dst.w, dst.h}, clip, alpha, p.opaque);
    }
    end();
}

void SoftBackEnd::fill(const SDL_Rect& px, Color c, const SDL_Rect* limit) {
    soft::Pixels to;
    soft::Box clip;
    if (!begin(to, clip, limit)) return;
    soft::fill(to, {px.x, px.y, px.w, px.h}, clip, soft::premultiplied(c.r, c.g, c.b, c.a));
    end();
}

}  // namespace lk
