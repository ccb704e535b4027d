#include "platform/sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/soft_blit.h"
#include "platform/sdl/svg_raster.h"
#include "runtime/clip.h"

namespace lk {

namespace {

// The picture cache's budget: six whole-stage pictures at the stage's size on this output (a
// scene or two, their props and text): 23.7 MiB at 1280 x 810, 42 MiB on a 2400 x 1080 phone
// (a 1707 x 1080 stage), never under 8 MiB.
constexpr std::size_t kStagePictures = 6;
constexpr std::size_t kMinBudget = std::size_t(8) << 20;
constexpr int kMaxFontPx = 512;
// A glow this weak or weaker is a soft mark, drawn as a halo (see glow).
constexpr double kFaintStrength = 2;
std::uint8_t toByte(double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// A shape is made in its colour at full strength and drawn at the colour's alpha: one picture
// for every step of a fade.
Color opaque(Color c) {
    c.a = 255;
    return c;
}

// The share of its size an SVG asks to be rasterised at: `data-raster="0.5"` on its root
// element; 1 when it does not ask.
double rasterShare(const char* data, std::size_t size) {
    static constexpr char kKey[] = "data-raster=\"";
    const std::string head(data, std::min<std::size_t>(size, 1024));
    const std::size_t at = head.find(kKey);
    if (at == std::string::npos) return 1;
    const double share = std::atof(head.c_str() + at + sizeof kKey - 1);
    return share >= 0.1 && share < 1 ? share : 1;
}

bool exists(const std::string& file) {
    // SDL_RWFromFile also sees inside the Android package, where fopen cannot.
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

bool endsWithNoCase(const std::string& s, const char* suffix) {
    std::size_t n = SDL_strlen(suffix);
    return s.size() >= n && SDL_strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string assetsRoot)
    : r_(renderer),
      root_(std::move(assetsRoot)),
      gpuEnd_(renderer, SDL_PIXELFORMAT_ARGB8888),
      softEnd_(renderer),
      back_(&gpuEnd_),
      fonts_(root_) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r_, &info) == 0) {
        software_ = SDL_strcmp(info.name, "software") == 0;
        if (info.max_texture_width > 0) maxTexW_ = info.max_texture_width;
        if (info.max_texture_height > 0) maxTexH_ = info.max_texture_height;
        // The renderer lists the format it draws in first; pictures are converted to it once.
        for (Uint32 k = 0; k < info.num_texture_formats; ++k) {
            const Uint32 f = info.texture_formats[k];
            if (SDL_BITSPERPIXEL(f) == 32 && SDL_ISPIXELFORMAT_ALPHA(f) && !SDL_ISPIXELFORMAT_FOURCC(f)) {
                format_ = f;
                break;
            }
        }
    }
    gpuEnd_ = GpuBackEnd(r_, format_);
    updateScale();
}

SdlRenderer::~SdlRenderer() { releaseTextures(); }

bool SdlRenderer::beginCanvas() {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r_, &info) != 0) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (SDL_strcmp(info.name, "software") == 0) {
        // It draws into the window's own surface, which keeps its picture until it is resized
        // or exposed (the loop is told of both).
        bool kept = w == canvasW_ && h == canvasH_;
        canvasW_ = w;
        canvasH_ = h;
        // The surface is made again when the window changes size: asked for each frame.
        if (!ownDirect_) {
            SDL_Window* window = SDL_RenderGetWindow(r_);
            direct_ = window ? SDL_GetWindowSurface(window) : nullptr;
            if (direct_) chooseSoft(direct_);
        }
        drawingCanvas_ = true;
        return kept;
    }
    if (!(info.flags & SDL_RENDERER_TARGETTEXTURE)) return false;
    bool kept = canvas_ && w == canvasW_ && h == canvasH_;
    if (!kept) {
        dropCanvas();
        canvas_ = SDL_CreateTexture(r_, format_, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!canvas_) return false;
        SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
        canvasW_ = w;
        canvasH_ = h;
    }
    if (SDL_SetRenderTarget(r_, canvas_) != 0) {
        dropCanvas();
        return false;
    }
    drawingCanvas_ = true;
    updateScale();
    return kept;
}

void SdlRenderer::showCanvas(bool copy) {
    if (!drawingCanvas_) return;
    drawingCanvas_ = false;
    if (!canvas_) {
        // The software renderer's window surface: nothing to copy.
        fillMargins();
        if (!ownDirect_) {
            direct_ = nullptr;
            softEnd_.setTarget(nullptr);
        }
        return;
    }
    SDL_SetRenderTarget(r_, nullptr);
    SDL_RenderSetClipRect(r_, nullptr);
    clipOn_ = false;
    if (!copy) return;
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r_, canvas_, nullptr, nullptr);
    fillMargins();
}

void SdlRenderer::noteBackdrop(const SDL_Rect& px, const std::string* path, PictureCache::Size size, Color c,
                               std::uint8_t alpha) {
    // Only what covers the whole stage. A redraw clipped to damaged parts notes it too: what
    // covers the stage meets every part, so each part draws it, in the same order as a whole
    // frame would (a new close-up that shares much of the last one's look comes as such a redraw).
    if (alpha == 0) return;
    if (px.x > fit_.x || px.y > fit_.y || px.x + px.w < fit_.x + fit_.w || px.y + px.h < fit_.y + fit_.h) return;
    // An opaque one hides all before it.
    if (path ? alpha == 255 && imageOpaque(*path) : c.a == 255) building_.clear();
    if (building_.size() >= 8) building_.erase(building_.begin());
    building_.push_back({path ? *path : std::string(), size, c, alpha});
}

bool SdlRenderer::sameBackdrops(const std::vector<Backdrop>& a, const std::vector<Backdrop>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Backdrop& x, const Backdrop& y) {
        return x.path == y.path && x.size == y.size && x.alpha == y.alpha && x.colour.r == y.colour.r &&
               x.colour.g == y.colour.g && x.colour.b == y.colour.b && x.colour.a == y.colour.a;
    });
}

bool SdlRenderer::marginsFromBackdrop() {
    const bool changed = !building_.empty() && !sameBackdrops(building_, backdrops_);
    if (changed) backdrops_.swap(building_);
    building_.clear();
    if (backdrops_.empty()) return false;
    // A surface of ours keeps its margins until a whole frame brings the background again; a
    // window's back buffer is new each frame.
    if (!changed && !canvas_ && marginsKept_ && marginsFit_.outW == fit_.outW && marginsFit_.outH == fit_.outH)
        return true;
    marginsKept_ = !canvas_;
    marginsFit_ = fit_;
    const StageFit& f = fit_;
    const SDL_Rect margins[4] = {{0, 0, f.x, f.outH},
                                 {f.x + f.w, 0, f.outW - f.x - f.w, f.outH},
                                 {f.x, 0, f.w, f.y},
                                 {f.x, f.y + f.h, f.w, f.outH - f.y - f.h}};
    for (const Backdrop& b : backdrops_) {
        if (b.path.empty()) {
            for (const SDL_Rect& m : margins)
                if (m.w > 0 && m.h > 0) back_->fill(m, b.colour, nullptr);
            continue;
        }
        const PictureCache::Entry* e = cache_.peek(PictureCache::Kind::Art, b.path, b.size);
        if (!e) continue;
        // The picture's edge column or row, stretched over the margin beside it: a wall goes
        // on, its lines and its light as they meet the edge; the corners take the corner pixels.
        const int w = e->pic.w, h = e->pic.h;
        struct Cut {
            int from, to, src, srcLen;
        };
        const Cut across[3] = {{0, f.x, 0, 1}, {f.x, f.x + f.w, 0, w}, {f.x + f.w, f.outW, w - 1, 1}};
        const Cut down[3] = {{0, f.y, 0, 1}, {f.y, f.y + f.h, 0, h}, {f.y + f.h, f.outH, h - 1, 1}};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const Cut& a = across[i];
                const Cut& d = down[j];
                if ((i == 1 && j == 1) || a.to <= a.from || d.to <= d.from) continue;
                back_->copy(e->pic, {a.src, d.src, a.srcLen, d.srcLen}, {a.from, d.from, a.to - a.from, d.to - d.from},
                            b.alpha, nullptr);
            }
    }
    return true;
}

void SdlRenderer::fillMargins() {
    updateScale();
    if (!fit_.hasMargins()) return;
    SDL_RenderSetClipRect(r_, nullptr);
    clipOn_ = false;
    if (marginsFromBackdrop()) return;
    const StageFit& f = fit_;
    // Each of the eight cells round the stage: the stage's edge row, column or corner pixel,
    // stretched over it. [from, to) on the output and the stretch of the stage it repeats.
    struct Cut {
        int from, to, src, srcLen;
    };
    const Cut across[3] = {{0, f.x, f.x, 1}, {f.x, f.x + f.w, f.x, f.w}, {f.x + f.w, f.outW, f.x + f.w - 1, 1}};
    const Cut down[3] = {{0, f.y, f.y, 1}, {f.y, f.y + f.h, f.y, f.h}, {f.y + f.h, f.outH, f.y + f.h - 1, 1}};
    if (canvas_) {
        // From the canvas to the window, nearest: a neighbour of an edge pixel is not the stage.
        SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1) continue;
                const Cut& a = across[i];
                const Cut& d = down[j];
                if (a.to <= a.from || d.to <= d.from) continue;
                const SDL_Rect src{a.src, d.src, a.srcLen, d.srcLen}, dst{a.from, d.from, a.to - a.from, d.to - d.from};
                SDL_RenderCopy(r_, canvas_, &src, &dst);
            }
        return;
    }
    if (!direct_ || direct_->w != f.outW || direct_->h != f.outH || direct_->format->BytesPerPixel != 4) return;
    SDL_RenderFlush(r_);
    if (SDL_MUSTLOCK(direct_) && SDL_LockSurface(direct_) != 0) return;
    const soft::Pixels px{static_cast<std::uint8_t*>(direct_->pixels), direct_->w, direct_->h, direct_->pitch};
    for (int y = f.y; y < f.y + f.h; ++y) {
        std::uint32_t* row = px.row(y);
        std::fill(row, row + f.x, row[f.x]);
        std::fill(row + f.x + f.w, row + f.outW, row[f.x + f.w - 1]);
    }
    const std::size_t rowBytes = std::size_t(f.outW) * 4;
    for (int y = 0; y < f.y; ++y) std::memcpy(px.row(y), px.row(f.y), rowBytes);
    for (int y = f.y + f.h; y < f.outH; ++y) std::memcpy(px.row(y), px.row(f.y + f.h - 1), rowBytes);
    if (SDL_MUSTLOCK(direct_)) SDL_UnlockSurface(direct_);
}

void SdlRenderer::dropCanvas() {
    if (drawingCanvas_) SDL_SetRenderTarget(r_, nullptr);
    drawingCanvas_ = false;
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = nullptr;
    canvasW_ = canvasH_ = 0;
}

void SdlRenderer::updateScale() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r_, &w, &h) == 0 && w > 0 && h > 0) {
        if (w != fit_.outW || h != fit_.outH) {
            fit_ = StageFit::of(w, h);
            cache_.setBudget(byteBudget());
        }
        sx_ = fit_.sx;
        sy_ = fit_.sy;
        ox_ = fit_.x;
        oy_ = fit_.y;
    }
}

SDL_FRect SdlRenderer::toPixels(const Rect& r) const {
    return {float(ox_ + r.x * sx_), float(oy_ + r.y * sy_), float(r.w * sx_), float(r.h * sy_)};
}

// ---- shapes ----

SDL_Rect SdlRenderer::boxOf(const Rect& r) const {
    // Whole pixels, edges rounded: a straight edge of a shape falls on a pixel's edge, sharp,
    // and shapes that meet on the stage meet on the output.
    const int x0 = int(std::lround(ox_ + r.x * sx_)), x1 = int(std::lround(ox_ + r.right() * sx_));
    const int y0 = int(std::lround(oy_ + r.y * sy_)), y1 = int(std::lround(oy_ + r.bottom() * sy_));
    return {x0, y0, x1 - x0, y1 - y0};
}

void SdlRenderer::fillPlain(const SDL_Rect& px, Color c) {
    if (c.a != 0 && px.w > 0 && px.h > 0) back_->fill(px, c, clip());
}

void SdlRenderer::drawShape(const shape::Art& art, const SDL_Rect& box, std::uint8_t alpha) {
    if (alpha == 0 || art.w <= 0 || art.h <= 0 || box.w <= 0 || box.h <= 0) return;
    if (art.w > maxTexW_ || art.h > maxTexH_) return;
    const PictureCache::Entry* e = cache_.acquire(PictureCache::Kind::Shape, art.key, {art.w, art.h}, false, [&] {
        Picture made;
        const std::string text = art.svg();
        const svg::Picture pic = svg::Picture::parse(text.data(), text.size());
        if (!pic) return made;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, art.w, art.h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return made;
        pic.rasterise(pic.fit(art.w, art.h), 0, art.h, static_cast<std::uint8_t*>(s->pixels), s->pitch);
        ++stats_.shapesRasterised;
        // Runs are drawn whole only: a nine-slice keeps its pixels.
        return back_->make(s, art.kx < 0 && art.ky < 0);
    });
    if (!e || !e->pic.made()) return;
    shape::Part across[3], down[3];
    const int nx = shape::parts(e->pic.w, art.kx, box.w, across), ny = shape::parts(e->pic.h, art.ky, box.h, down);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            if (art.hollow && nx == 3 && ny == 3 && i == 1 && j == 1) continue;
            const shape::Part& a = across[i];
            const shape::Part& d = down[j];
            drawPart(e->pic, {a.src, d.src, a.srcLen, d.srcLen}, {box.x + a.dst, box.y + d.dst, a.dstLen, d.dstLen}, alpha);
        }
}

void SdlRenderer::clear(Color c) {
    updateScale();
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(r_);
}

void SdlRenderer::fillRect(const Rect& r, Color c, double radius) {
    if (c.a == 0 || r.empty()) return;
    updateScale();
    const SDL_Rect box = boxOf(r);
    const double rx = std::max(radius, 0.0) * sx_, ry = std::max(radius, 0.0) * sy_;
    // Square corners are a fill, on any screen and at any size.
    if (rx < 0.5 || ry < 0.5) {
        fillPlain(box, c);
        noteBackdrop(box, nullptr, {}, c, 255);
    } else {
        drawShape(shape::roundRect(box.w, box.h, rx, ry, opaque(c)), box, c.a);
    }
}

void SdlRenderer::fillRectAround(const Rect& r, Color c, double radius, const Rect& hole) {
    if (c.a == 0 || r.empty()) return;
    updateScale();
    if (radius * sx_ >= 0.5 || hole.empty()) {
        fillRect(r, c, radius);
        return;
    }
    // A translucent layer round an opaque panel: the four bands round the panel.
    const SDL_Rect box = boxOf(r), cut = boxOf(hole);
    noteBackdrop(box, nullptr, {}, c, 255);
    SDL_Rect in;
    if (!SDL_IntersectRect(&box, &cut, &in)) {
        fillPlain(box, c);
        return;
    }
    fillPlain({box.x, box.y, box.w, in.y - box.y}, c);
    fillPlain({box.x, in.y + in.h, box.w, box.y + box.h - in.y - in.h}, c);
    fillPlain({box.x, in.y, in.x - box.x, in.h}, c);
    fillPlain({in.x + in.w, in.y, box.x + box.w - in.x - in.w, in.h}, c);
}

void SdlRenderer::strokeRect(const Rect& r, Color c, double width, double radius) {
    if (c.a == 0 || r.w < 0 || r.h < 0) return;
    updateScale();
    // The stroke straddles the edge; corners are round on the outside, as Flash joins them.
    const double w = std::max(width * (sx_ + sy_) / 2, 1.0);
    const double grow = w / 2;
    const SDL_Rect box = boxOf({r.x - grow / sx_, r.y - grow / sy_, r.w + w / sx_, r.h + w / sy_});
    drawShape(shape::ring(box.w, box.h, std::max(radius, 0.0) * sx_ + grow, w, opaque(c)), box, c.a);
}

void SdlRenderer::fillEllipse(const Rect& r, Color c) {
    if (c.a == 0 || r.empty()) return;
    updateScale();
    const SDL_Rect box = boxOf(r);
    drawShape(shape::ellipse(box.w, box.h, opaque(c)), box, c.a);
}

void SdlRenderer::strokeEllipse(const Rect& r, Color c, double width) {
    if (c.a == 0 || r.w < 0 || r.h < 0) return;
    updateScale();
    const double w = std::max(width * (sx_ + sy_) / 2, 1.0);
    const SDL_Rect box = boxOf({r.x - w / 2 / sx_, r.y - w / 2 / sy_, r.w + w / sx_, r.h + w / sy_});
    drawShape(shape::ellipseRing(box.w, box.h, w, opaque(c)), box, c.a);
}

void SdlRenderer::pathShape(const std::vector<Point>& px, double pad, Color c, bool isLine, double width) {
    // The bounding box in whole pixels; the points relative to it, so that the same shape
    // anywhere on a whole pixel is one picture.
    double x0 = px[0].x, x1 = px[0].x, y0 = px[0].y, y1 = px[0].y;
    for (const Point& p : px) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const int bx = int(std::floor(x0 - pad)), by = int(std::floor(y0 - pad));
    const int bw = int(std::ceil(x1 + pad)) - bx, bh = int(std::ceil(y1 + pad)) - by;
    if (bw <= 0 || bh <= 0) return;
    std::vector<Point> local;
    local.reserve(px.size());
    // Eighths of a pixel: finer makes no difference one can see, and keeps the keys few.
    for (const Point& p : px) local.push_back({std::round((p.x - bx) * 8) / 8, std::round((p.y - by) * 8) / 8});
    const shape::Art art =
        isLine ? shape::line(bw, bh, local[0], local[1], width, opaque(c)) : shape::polygon(bw, bh, local, opaque(c));
    drawShape(art, {bx, by, bw, bh}, c.a);
}

void SdlRenderer::fillPolygon(const std::vector<Point>& pts, Color c) {
    if (c.a == 0 || pts.size() < 3) return;
    updateScale();
    std::vector<Point> px;
    px.reserve(pts.size());
    for (const Point& p : pts) px.push_back({ox_ + p.x * sx_, oy_ + p.y * sy_});
    pathShape(px, 1, c, false, 0);
}

void SdlRenderer::line(Point a, Point b, double width, Color c) {
    if (c.a == 0) return;
    updateScale();
    const double w = std::max(width * (sx_ + sy_) / 2, 1.0);
    const std::vector<Point> px{{ox_ + a.x * sx_, oy_ + a.y * sy_}, {ox_ + b.x * sx_, oy_ + b.y * sy_}};
    if (std::hypot(px[1].x - px[0].x, px[1].y - px[0].y) < 1e-6 && w < 3) return;  // a dot too small to show
    pathShape(px, w / 2 + 1, c, true, w);
}

void SdlRenderer::glow(const Rect& r, const Glow& g, double alpha) {
    if (r.empty()) return;
    updateScale();
    const double peak =
        std::clamp(g.alpha * alpha * (g.color.a / 255.0) * std::min(1.0, 0.5 + g.strength / 8.0), 0.0, 1.0);
    if (peak < 0.004) return;
    const SDL_Rect box = boxOf(r);
    if (box.w <= 0 || box.h <= 0) return;
    if (!g.inner && g.strength <= kFaintStrength) {
        // A faint glow marks a thing softly (one chosen before, say): a round halo with no edge,
        // so it never reads as a second selection's frame.
        const double reach = std::clamp(2 * g.blurX * g.strength, 8.0, 14.0) * (sx_ + sy_) / 2;
        int pad = 0, padY = 0;
        const shape::Art art = shape::halo(box.w, box.h, 0.6 * reach, reach, g.color, pad, padY);
        drawShape(art, {box.x - pad, box.y - padY, box.w + 2 * pad, box.h + 2 * padY}, toByte(255 * peak));
        return;
    }
    // The halo must mark the selected thing on any background: a thin edge of the opposite
    // lightness hugging the bounds, a solid band in the glow's colour, and a fade beyond it.
    shape::GlowBands b;
    const double spreadX = std::clamp(g.blurX * g.strength / 4.0, 6.0, 60.0) * sx_;
    const double spreadY = std::clamp(g.blurY * g.strength / 4.0, 6.0, 60.0) * sy_;
    b.edgeX = std::max(1.5, 2.0 * sx_);
    b.edgeY = std::max(1.5, 2.0 * sy_);
    b.coreX = b.edgeX + std::max(4.0 * sx_, 0.35 * spreadX);
    b.coreY = b.edgeY + std::max(4.0 * sy_, 0.35 * spreadY);
    b.reachX = b.coreX + spreadX;
    b.reachY = b.coreY + spreadY;
    // Every band's alpha goes with the peak: made at full strength, drawn at the peak's.
    b.peak = 1;
    b.color = g.color;
    b.inner = g.inner;
    // Round like the slots and buttons it marks: a square-cornered line hugging a thing's box
    // reads as a debugging frame, not as a glow.
    b.corner = 0.14 * std::min(box.w, box.h);
    const double lum = 0.299 * g.color.r + 0.587 * g.color.g + 0.114 * g.color.b;
    b.edge = lum > 140 ? Color{30, 24, 8, toByte(255 * 0.6 * b.peak)} : Color{255, 255, 255, toByte(255 * 0.7 * b.peak)};
    int padX = 0, padY = 0;
    const shape::Art art = shape::glow(box.w, box.h, b, padX, padY);
    drawShape(art, {box.x - padX, box.y - padY, box.w + 2 * padX, box.h + 2 * padY}, toByte(255 * peak));
}

// ---- the picture cache ----

std::size_t SdlRenderer::byteBudget() const {
    const std::size_t stage = std::size_t(std::max(fit_.w, 1)) * std::size_t(std::max(fit_.h, 1)) * 4;
    return std::max(kMinBudget, kStagePictures * stage);
}

void SdlRenderer::sceneChanged(const std::vector<std::string>& pictures) {
    // Pictures of the last scene that the new one does not draw: backgrounds, close-ups and
    // props alike. Text and shapes stay; they are small and much of them comes back.
    cache_.keepArtOnly({pictures.begin(), pictures.end()});
}

namespace {

// The rows of one 32-bit picture onto another of the same size.
void copyRows(SDL_Surface* to, const SDL_Surface* from) {
    const std::size_t row = std::size_t(from->w) * 4;
    for (int y = 0; y < from->h; ++y)
        std::memcpy(static_cast<Uint8*>(to->pixels) + y * to->pitch,
                    static_cast<const Uint8*>(from->pixels) + y * from->pitch, row);
}

bool sameShape(const SDL_Surface* a, const SDL_Surface* b) {
    return a->w == b->w && a->h == b->h && a->format->format == b->format->format;
}

}  // namespace

bool SdlRenderer::keepLayer() {
    if (!software_ || !direct_ || SDL_MUSTLOCK(direct_)) return false;
    SDL_RenderFlush(r_);
    if (layer_ && !sameShape(layer_, direct_)) dropLayer();
    if (!layer_) layer_ = SDL_CreateRGBSurfaceWithFormat(0, direct_->w, direct_->h, 32, direct_->format->format);
    if (!layer_) return false;
    copyRows(layer_, direct_);
    return true;
}

bool SdlRenderer::restoreLayer() {
    if (!layer_ || !direct_ || SDL_MUSTLOCK(direct_) || !sameShape(layer_, direct_)) {
        dropLayer();
        return false;
    }
    SDL_RenderFlush(r_);
    copyRows(direct_, layer_);
    return true;
}

void SdlRenderer::dropLayer() {
    if (layer_) SDL_FreeSurface(layer_);
    layer_ = nullptr;
}

void SdlRenderer::beginFrame() {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(r_, nullptr);
    clipOn_ = false;
    updateScale();
    cache_.beginFrame(SDL_GetTicks64());
    building_.clear();
}

void SdlRenderer::setClip(const Rect* r) {
    if (!r) {
        clipOn_ = false;
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    // Whole pixels, edges rounded as shapes' are, so a window meets the frame drawn round it.
    const SDL_Rect b = boxOf(*r);
    const SDL_Rect px{b.x, b.y, std::max(0, b.w), std::max(0, b.h)};
    clipOn_ = true;
    clip_ = px;
    SDL_RenderSetClipRect(r_, &px);
}

void SdlRenderer::releaseTextures() {
    marginsKept_ = false;
    dropCanvas();
    dropLayer();
    cache_.clear();
}

SdlRenderer::Stats SdlRenderer::stats() const {
    Stats s = stats_;
    s.textures = cache_.count();
    s.bytes = cache_.bytes();
    s.evicted = cache_.evicted();
    return s;
}

// ---- images ----

std::string SdlRenderer::resolve(const std::string& path) const {
    if (path.empty() || path.front() == '/' || root_.empty()) return path;
    std::string direct = root_ + "/" + path;
    if (exists(direct)) return direct;
    // Layouts name pictures relative to the art folder as often as to the assets folder.
    std::string underArt = root_ + "/art/" + path;
    if (exists(underArt)) return underArt;
    return direct;
}

Picture SdlRenderer::loadImage(const std::string& path, bool svg, int w, int h) {
    const std::string file = resolve(path);
    Picture m;
    if (svg) {
        m = loadSvg(file, w, h);
        if (m.w > 0) ++stats_.svgRasterised;
    } else if (SDL_Surface* s = IMG_Load(file.c_str())) {
        ++stats_.pngLoaded;
        m = back_->make(s, true);
    }
    if (!m.made()) return {};
    // Opaque only while every size made of it was: an edge may come out soft at another size.
    if (m.opaque && !translucent_.count(path)) {
        opaque_.insert(path);
    } else if (!m.opaque) {
        opaque_.erase(path);
        translucent_.insert(path);
    }
    return m;
}

Picture SdlRenderer::loadSvg(const std::string& file, int w, int h) {
    std::size_t size = 0;
    void* data = SDL_LoadFile(file.c_str(), &size);
    if (!data) return {};
    // A soft picture (a wide gradient) may ask to be rasterised at a share of its size and
    // stretched: the rasteriser's cost goes with the pixels, and a whole-stage gradient would
    // hold up the first frame.
    const double share = rasterShare(static_cast<const char*>(data), size);
    const svg::Picture pic = svg::Picture::parse(static_cast<const char*>(data), size);
    SDL_free(data);
    if (!pic) return {};
    const int rw = std::max(1, int(std::ceil(w * share))), rh = std::max(1, int(std::ceil(h * share)));
    svg::Picture::Fit at = pic.fit(rw, rh);
    // The picture keeps its own shape inside the size asked for; when the box has another
    // shape, rasterise it large enough that the stretch only ever shrinks.
    if (at.w > 0 && at.h > 0 && (std::abs(at.w - rw) > 1 || std::abs(at.h - rh) > 1)) {
        const double f = std::max(double(rw) / at.w, double(rh) / at.h);
        at = pic.fit(std::min(int(std::ceil(at.w * f)), maxTexW_), std::min(int(std::ceil(at.h * f)), maxTexH_));
    } else {
        // Of the box's shape but for rounding: made to fill it exactly, so that no row or column
        // along an edge comes out part clear.
        at = pic.cover(rw, rh);
    }
    if (at.w <= 0 || at.h <= 0) return {};
    // Rasterised at a share of its box, or larger than it (another shape): stretched to the box
    // once here, so that every frame copies it one to one. The software renderer keeps a soft
    // picture at its share and stretches it as it draws: a quarter of the memory, and
    // whole-stage frames over it come from a layer.
    const bool keepShare = soft_ && share < 1;
    const bool stretch = !keepShare && (at.w != w || at.h != h) && w > 0 && h > 0;
    if (!stretch)
        return back_->makeInBands(at.w, at.h, [&](int y, int rows, std::uint8_t* rgba, int pitch) {
            pic.rasterise(at, y, rows, rgba, pitch);
        });
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, at.w, at.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    pic.rasterise(at, 0, at.h, static_cast<std::uint8_t*>(s->pixels), s->pitch);
    SDL_Surface* fit = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, s->format->format);
    if (fit && SDL_SoftStretchLinear(s, nullptr, fit, nullptr) == 0) {
        SDL_FreeSurface(s);
        s = fit;
    } else if (fit) {
        SDL_FreeSurface(fit);
    }
    return back_->make(s, true);
}

void SdlRenderer::chooseSoft(SDL_Surface* target) {
    const Uint32 f = target ? target->format->format : 0;
    const bool soft = software_ && (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888);
    softEnd_.setTarget(soft ? target : nullptr);
    if (soft == soft_) return;
    // Pictures made for the other back end are of no use to this one.
    cache_.clear();
    soft_ = soft;
    back_ = soft ? static_cast<PictureBackEnd*>(&softEnd_) : &gpuEnd_;
}

void SdlRenderer::drawMissing(const std::string& path, const SDL_Rect& px, double alpha) {
    if (missing_.insert(path).second) {
        ++stats_.missingImages;
        std::fprintf(stderr, "latchkey: cannot draw image '%s' (%s)\n", path.c_str(), resolve(path).c_str());
    }
    SDL_SetRenderDrawColor(r_, 255, 0, 255, toByte(255 * alpha));
    SDL_RenderFillRect(r_, &px);
}

void SdlRenderer::image(const std::string& path, const Rect& dst, double alpha) {
    if (alpha <= 0.002 || dst.empty()) return;
    updateScale();
    // Whole pixels, so that a picture rasterised for its box lands on it one to one.
    const SDL_Rect b = boxOf(dst);
    const SDL_Rect px{b.x, b.y, std::max(b.w, 1), std::max(b.h, 1)};
    if (missing_.count(path)) {
        drawMissing(path, px, alpha);
        return;
    }
    const bool svg = endsWithNoCase(path, ".svg");
    PictureCache::Size size{0, 0};  // PNG: one picture at its own size, stretched
    if (svg) {
        // A box far larger than the screen (a zoom) is rasterised no finer than needed.
        const int outW = fit_.w, outH = fit_.h;
        const int capW = std::min(maxTexW_, std::max(2 * outW, 256)), capH = std::min(maxTexH_, std::max(2 * outH, 256));
        const double k = std::min({1.0, double(capW) / px.w, double(capH) / px.h});
        size = {std::max(1, int(px.w * k)), std::max(1, int(px.h * k))};
    }
    const PictureCache::Entry* e = cache_.acquire(PictureCache::Kind::Art, path, size, true,
                                                  [&] { return loadImage(path, svg, size.first, size.second); });
    if (!e || !e->pic.made()) {
        drawMissing(path, px, alpha);
        return;
    }
    drawPart(e->pic, {0, 0, e->pic.w, e->pic.h}, px, toByte(255 * alpha));
    noteBackdrop(px, &path, e->key, {}, toByte(255 * alpha));
}

// ---- text ----

int SdlRenderer::fontPx(const TextStyle& style) const { return std::min(int(std::lround(style.size * sy_)), kMaxFontPx); }

Rect SdlRenderer::textExtent(const std::string& s, const TextStyle& style, const Rect& box) {
    updateScale();
    const int px = fontPx(style);
    const SDL_FRect b = toPixels(box);
    if (!fonts_.layout(s, style, px, b, lines_)) return {};
    // Laid out as text() lays it out, from the widths of its lines.
    const TextFonts::Metrics m = fonts_.metrics(px, style.bold);
    std::size_t count = 1;
    for (char ch : s) count += ch == '\n';
    const double blockH = m.height + double(count - 1) * m.lineSkip;
    const double y = b.y + (b.h - blockH) / 2;
    double left = b.x, right = b.x + b.w;
    for (const TextFonts::Line& ln : lines_) {
        left = std::min(left, ln.x);
        right = std::max(right, ln.x + ln.w);
    }
    const double top = std::min<double>(b.y, y);
    const double bottom = std::max<double>(b.y + b.h, y + blockH);
    // A line of italics or a wide glyph may lean past its advance: a little room to spare.
    const double pad = px / 4.0 + 2;
    return {(left - pad - ox_) / sx_, (top - pad - oy_) / sy_, (right - left + 2 * pad) / sx_, (bottom - top + 2 * pad) / sy_};
}

void SdlRenderer::text(const std::string& s, const TextStyle& style, const Rect& box, double alpha) {
    if (alpha <= 0.002 || style.color.a == 0) return;
    updateScale();
    const int px = fontPx(style);
    if (!fonts_.layout(s, style, px, toPixels(box), lines_)) return;
    const std::uint8_t a = toByte(style.color.a * alpha);
    char prefix[16];
    SDL_snprintf(prefix, sizeof prefix, "%c%06x|", style.bold ? 'B' : 'R', unsigned(style.color.rgb()));
    for (const TextFonts::Line& ln : lines_) {
        // The key is kept in a member so that a frame of cached text allocates nothing.
        key_.assign(prefix);
        key_.append(s, ln.start, ln.length);
        const PictureCache::Entry* e = cache_.acquire(PictureCache::Kind::Text, key_, {px, 0}, true, [&] {
            SDL_Surface* surf = fonts_.render(s.substr(ln.start, ln.length), px, style.bold, style.color);
            if (!surf) return Picture{};
            ++stats_.textRendered;
            return back_->make(surf, true);
        });
        if (!e || !e->pic.made()) continue;
        // A size made for another while it is scaled: stretched, about the line's own place.
        const double k = e->key.first == px ? 1.0 : double(px) / e->key.first;
        const double w = e->pic.w * k, h = e->pic.h * k;
        double x = ln.x;
        if (style.align == "center") x = ln.x + (ln.w - w) / 2;
        else if (style.align == "right") x = ln.x + ln.w - w;
        drawPart(e->pic, {0, 0, e->pic.w, e->pic.h},
                 {int(std::lround(x)), int(std::lround(ln.y)), int(std::lround(w)), int(std::lround(h))}, a);
    }
}

}  // namespace lk
