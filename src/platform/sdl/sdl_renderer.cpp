#include "platform/sdl/sdl_renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/sdl/soft_blit.h"
#include "platform/sdl/svg_raster.h"
#include "runtime/clip.h"

namespace lk {

namespace {

constexpr std::uint64_t kUnusedMs = 30000;  // a texture undrawn this long is dropped
constexpr std::uint64_t kSweepEveryMs = 1000;
// The picture cache's budget: six whole-stage pictures at the stage's size on this output (a
// scene or two, their props and text): 23.7 MiB at 1280 x 810, 42 MiB on a 2400 x 1080 phone
// (a 1707 x 1080 stage), never under 8 MiB.
constexpr std::size_t kStagePictures = 6;
constexpr std::size_t kMinBudget = std::size_t(8) << 20;
constexpr int kMaxFontPx = 512;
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

TTF_Font* openFirst(const std::vector<std::string>& candidates) {
    for (const auto& file : candidates)
        if (exists(file))
            if (TTF_Font* f = TTF_OpenFont(file.c_str(), 24)) return f;
    return nullptr;
}

std::vector<std::string> fontCandidates(const std::string& root, const char* name) {
    std::vector<std::string> out;
    if (!root.empty()) out.push_back(root + "/fonts/" + name);
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/",
                            "/usr/share/fonts/dejavu-sans-fonts/", "/usr/local/share/fonts/", "/Library/Fonts/",
                            "C:/Windows/Fonts/"})
        out.push_back(std::string(dir) + name);
    return out;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string assetsRoot) : r_(renderer), root_(std::move(assetsRoot)) {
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
    updateScale();

    if (TTF_Init() == 0) {
        ttfReady_ = true;
        regular_ = openFirst(fontCandidates(root_, "DejaVuSans.ttf"));
        if (!regular_) {
            // Any plain sans face beats no text at all.
            regular_ = openFirst({"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                                  "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
                                  "/System/Library/Fonts/Supplemental/Arial.ttf", "C:/Windows/Fonts/arial.ttf"});
        }
        if (regular_) {
            bold_ = openFirst(fontCandidates(root_, "DejaVuSans-Bold.ttf"));
            fakeBold_ = bold_ == nullptr;
            regularPx_ = boldPx_ = 24;
        } else {
            std::fprintf(stderr, "latchkey: no DejaVu Sans font found; text will not be drawn\n");
        }
    } else {
        std::fprintf(stderr, "latchkey: SDL_ttf failed to start (%s); text will not be drawn\n", TTF_GetError());
    }
}

SdlRenderer::~SdlRenderer() {
    releaseTextures();
    if (bold_) TTF_CloseFont(bold_);
    if (regular_) TTF_CloseFont(regular_);
    if (ttfReady_) TTF_Quit();
}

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
            drawingCanvas_ = true;
            if (direct_) chooseSoft(direct_);
        }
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

void SdlRenderer::showCanvas() {
    if (!drawingCanvas_) return;
    drawingCanvas_ = false;
    if (!canvas_) {
        // The software renderer's window surface: nothing to copy.
        fillMargins();
        if (!ownDirect_) direct_ = nullptr;
        return;
    }
    SDL_SetRenderTarget(r_, nullptr);
    SDL_RenderSetClipRect(r_, nullptr);
    clipOn_ = false;
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r_, canvas_, nullptr, nullptr);
    fillMargins();
}

void SdlRenderer::fillMargins() {
    updateScale();
    if (!fit_.hasMargins()) return;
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
        if (w != fit_.outW || h != fit_.outH) fit_ = StageFit::of(w, h);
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
    if (c.a == 0 || px.w <= 0 || px.h <= 0) return;
    if (soft_ && direct_) {
        SDL_RenderFlush(r_);
        if (SDL_MUSTLOCK(direct_) && SDL_LockSurface(direct_) != 0) return;
        const soft::Pixels dst{static_cast<std::uint8_t*>(direct_->pixels), direct_->w, direct_->h, direct_->pitch};
        soft::fill(dst, {px.x, px.y, px.w, px.h}, softClip(), soft::premultiplied(c.r, c.g, c.b, c.a));
        if (SDL_MUSTLOCK(direct_)) SDL_UnlockSurface(direct_);
        return;
    }
    SDL_SetRenderDrawBlendMode(r_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(r_, &px);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

soft::Box SdlRenderer::softClip() const {
    return clipOn_ ? soft::Box{clip_.x, clip_.y, clip_.w, clip_.h} : soft::Box{0, 0, direct_->w, direct_->h};
}

void SdlRenderer::drawShape(const shape::Art& art, const SDL_Rect& box, std::uint8_t alpha) {
    if (alpha == 0 || art.w <= 0 || art.h <= 0 || box.w <= 0 || box.h <= 0) return;
    if (art.w > maxTexW_ || art.h > maxTexH_) return;
    const Entry* e = acquire(shapes_, art.key, {art.w, art.h}, false, [&] {
        Made made;
        const std::string text = art.svg();
        const svg::Picture pic = svg::Picture::parse(text.data(), text.size());
        if (!pic) return made;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, art.w, art.h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return made;
        pic.rasterise(pic.fit(art.w, art.h), 0, art.h, static_cast<std::uint8_t*>(s->pixels), s->pitch);
        ++stats_.shapesRasterised;
        // Runs are drawn whole only: a nine-slice keeps its pixels.
        return toTexture(s, art.kx < 0 && art.ky < 0);
    });
    if (!e || !e->made()) return;
    shape::Part across[3], down[3];
    const int nx = shape::parts(e->w, art.kx, box.w, across), ny = shape::parts(e->h, art.ky, box.h, down);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            if (art.hollow && nx == 3 && ny == 3 && i == 1 && j == 1) continue;
            const shape::Part& a = across[i];
            const shape::Part& d = down[j];
            drawPart(*e, {a.src, d.src, a.srcLen, d.srcLen}, {box.x + a.dst, box.y + d.dst, a.dstLen, d.dstLen}, alpha);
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
    if (rx < 0.5 || ry < 0.5) fillPlain(box, c);
    else drawShape(shape::roundRect(box.w, box.h, rx, ry, opaque(c)), box, c.a);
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
    const double lum = 0.299 * g.color.r + 0.587 * g.color.g + 0.114 * g.color.b;
    b.edge = lum > 140 ? Color{30, 24, 8, toByte(255 * 0.6 * b.peak)} : Color{255, 255, 255, toByte(255 * 0.7 * b.peak)};
    const SDL_Rect box = boxOf(r);
    if (box.w <= 0 || box.h <= 0) return;
    int padX = 0, padY = 0;
    const shape::Art art = shape::glow(box.w, box.h, b, padX, padY);
    drawShape(art, {box.x - padX, box.y - padY, box.w + 2 * padX, box.h + 2 * padY}, toByte(255 * peak));
}

// ---- textures ----

template <class MakeFn>
const SdlRenderer::Entry* SdlRenderer::acquire(Families& families, const std::string& key, Size size, bool mayDefer,
                                              MakeFn&& make) {
    Family& fam = families[key];
    if (auto it = fam.sizes.find(size); it != fam.sizes.end()) {
        it->second.lastUsed = frame_;
        it->second.lastUsedMs = nowMs_;
        return &it->second;
    }
    if (mayDefer && deferResizes_ && !fam.sizes.empty() && fam.lastMade + 2 >= frame_) {
        // Made a size of this lately and asked for another: it is probably being animated.
        auto d = fam.deferred.find(size);
        bool heldStill = d != fam.deferred.end() && d->second + 1 == frame_;
        if (!heldStill) {
            Entry* best = nullptr;
            double bestDistance = std::numeric_limits<double>::infinity();
            for (auto& [k, e] : fam.sizes) {
                if (!e.made()) continue;
                double distance = std::abs(std::log((k.first + 1.0) / (size.first + 1.0))) +
                                  std::abs(std::log((k.second + 1.0) / (size.second + 1.0)));
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = &e;
                }
            }
            if (best) {
                fam.deferred[size] = frame_;
                best->lastUsed = frame_;
                best->lastUsedMs = nowMs_;
                return best;
            }
        }
    }
    Made m = make();
    Entry& e = fam.sizes[size];
    e.tex = m.tex;
    e.surf = m.surf;
    e.owner = m.owner;
    e.runs = std::move(m.runs);
    e.w = m.w;
    e.h = m.h;
    e.bytes = e.runs ? e.runs->bytes() : std::size_t(e.w) * std::size_t(e.h) * 4;
    e.key = size;
    e.opaque = m.opaque;
    e.lastUsed = frame_;
    e.lastUsedMs = nowMs_;
    fam.lastMade = frame_;
    fam.deferred.erase(size);
    if (e.made()) bytes_ += e.bytes;
    enforceBudget();
    return &e;
}

void SdlRenderer::freeMade(SDL_Texture* tex, SDL_Surface* surf, SDL_Surface* owner) {
    if (tex) SDL_DestroyTexture(tex);
    if (surf) SDL_FreeSurface(surf);
    if (owner) SDL_FreeSurface(owner);
}

void SdlRenderer::dropEntry(Entry& e) {
    if (e.made()) {
        freeMade(e.tex, e.surf, e.owner);
        bytes_ -= std::min(bytes_, e.bytes);
        ++stats_.evicted;
    }
    e.tex = nullptr;
    e.surf = e.owner = nullptr;
    e.runs.reset();
}

template <class Pred>
void SdlRenderer::dropWhere(Pred&& drop) {
    for (Families* fams : {&images_, &texts_, &shapes_}) {
        for (auto fit = fams->begin(); fit != fams->end();) {
            Family& fam = fit->second;
            for (auto it = fam.sizes.begin(); it != fam.sizes.end();) {
                if (drop(it->second)) {
                    dropEntry(it->second);
                    it = fam.sizes.erase(it);
                } else {
                    ++it;
                }
            }
            std::erase_if(fam.deferred, [&](const auto& d) { return d.second + 2 < frame_; });
            if (fam.sizes.empty() && fam.deferred.empty()) fit = fams->erase(fit);
            else ++fit;
        }
    }
}

std::size_t SdlRenderer::byteBudget() const {
    const std::size_t stage = std::size_t(std::max(fit_.w, 1)) * std::size_t(std::max(fit_.h, 1)) * 4;
    return std::max(kMinBudget, kStagePictures * stage);
}

void SdlRenderer::enforceBudget() {
    const std::size_t budget = byteBudget();
    if (bytes_ <= budget) return;
    // Least recently drawn first, down to four fifths of the budget; what this frame drew stays.
    std::vector<std::pair<std::uint64_t, const Entry*>> candidates;
    for (Families* fams : {&images_, &texts_, &shapes_})
        for (auto& [key, fam] : *fams)
            for (auto& [size, e] : fam.sizes)
                if (e.made() && e.lastUsed < frame_) candidates.emplace_back(e.lastUsedMs, &e);
    std::sort(candidates.begin(), candidates.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::unordered_set<const Entry*> doomed;
    std::size_t left = bytes_;
    for (const auto& [age, e] : candidates) {
        if (left <= budget / 10 * 8) break;
        doomed.insert(e);
        left -= std::min(left, e->bytes);
    }
    dropWhere([&](const Entry& e) { return doomed.count(&e) != 0; });
}

void SdlRenderer::sweep() {
    dropWhere([&](const Entry& e) { return e.lastUsedMs + kUnusedMs < nowMs_; });
}

void SdlRenderer::sceneChanged(const std::vector<std::string>& pictures) {
    // Pictures of the last scene that the new one does not draw: backgrounds, close-ups and
    // props alike. Text stays; it is small and much of it comes back.
    const std::unordered_set<std::string> keep(pictures.begin(), pictures.end());
    for (auto fit = images_.begin(); fit != images_.end();) {
        if (keep.count(fit->first)) {
            ++fit;
            continue;
        }
        for (auto& [size, e] : fit->second.sizes) dropEntry(e);
        fit = images_.erase(fit);
    }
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
    ++frame_;
    const std::uint64_t now = SDL_GetTicks64();
    const bool sweepDue = now >= nowMs_ + kSweepEveryMs;
    nowMs_ = now;
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(r_, nullptr);
    clipOn_ = false;
    updateScale();
    if (sweepDue) sweep();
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
    dropCanvas();
    dropLayer();
    for (Families* fams : {&images_, &texts_, &shapes_}) {
        for (auto& [key, fam] : *fams)
            for (auto& [size, e] : fam.sizes) freeMade(e.tex, e.surf, e.owner);
        fams->clear();
    }
    bytes_ = 0;
}

SdlRenderer::Stats SdlRenderer::stats() const {
    Stats s = stats_;
    s.textures = 0;
    for (const Families* fams : {&images_, &texts_, &shapes_})
        for (const auto& [key, fam] : *fams)
            for (const auto& [size, e] : fam.sizes) s.textures += e.made() ? 1u : 0u;
    s.bytes = bytes_;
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

SdlRenderer::Made SdlRenderer::loadImage(const std::string& path, bool svg, int w, int h) {
    const std::string file = resolve(path);
    Made m;
    if (svg) {
        m = loadSvg(file, w, h);
        if (m.w > 0) ++stats_.svgRasterised;
    } else if (SDL_Surface* s = IMG_Load(file.c_str())) {
        ++stats_.pngLoaded;
        m = toTexture(s);
    }
    if (m.w <= 0) return {};
    // Opaque only while every size made of it was: an edge may come out soft at another size.
    if (m.opaque && !translucent_.count(path)) {
        opaque_.insert(path);
    } else if (!m.opaque) {
        opaque_.erase(path);
        translucent_.insert(path);
    }
    return m;
}

SdlRenderer::Made SdlRenderer::loadSvg(const std::string& file, int w, int h) {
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
    }
    if (at.w <= 0 || at.h <= 0) return {};
    // Rasterised at a share of its box, or larger than it (another shape): stretched to the box
    // once here, so that every frame copies it one to one. The software renderer keeps a soft
    // picture at its share and stretches it as it draws: a quarter of the memory, and
    // whole-stage frames over it come from a layer.
    const bool keepShare = soft_ && share < 1;
    const bool stretch = !keepShare && (at.w != w || at.h != h) && w > 0 && h > 0;
    if (soft_ && !stretch)
        if (Made m = runsFromBands(pic, at); m.runs) return m;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, at.w, at.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    pic.rasterise(at, 0, at.h, static_cast<std::uint8_t*>(s->pixels), s->pitch);
    if (stretch) {
        SDL_Surface* fit = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, s->format->format);
        if (fit && SDL_SoftStretchLinear(s, nullptr, fit, nullptr) == 0) {
            SDL_FreeSurface(s);
            s = fit;
        } else if (fit) {
            SDL_FreeSurface(fit);
        }
    }
    return toTexture(s);
}

SdlRenderer::Made SdlRenderer::runsFromBands(const svg::Picture& pic, const svg::Picture::Fit& at) {
    // Rasterised a band at a time and coded as it comes: a whole-stage close-up is never held
    // as 4 MB of pixels on its way to a few hundred KB of runs.
    constexpr int kBand = 64;
    const int bandRows = std::min(kBand, at.h);
    std::vector<std::uint32_t> band(std::size_t(at.w) * std::size_t(bandRows));
    soft::RunsBuilder runs(at.w, at.h, std::size_t(at.w) * std::size_t(at.h) * 2);
    for (int y = 0; y < at.h; y += kBand) {
        const int rows = std::min(kBand, at.h - y);
        const soft::Pixels px{reinterpret_cast<std::uint8_t*>(band.data()), at.w, rows, at.w * 4};
        pic.rasterise(at, y, rows, px.data, px.pitch);
        soft::fromRgba(px);
        soft::premultiply(px);
        if (!runs.add(px)) return {};
    }
    Made m;
    m.runs = std::make_shared<const soft::Runs>(runs.finish());
    if (m.runs->empty()) return {};
    m.w = at.w;
    m.h = at.h;
    m.opaque = m.runs->opaque();
    return m;
}

SdlRenderer::Made SdlRenderer::toTexture(SDL_Surface* s, bool asRuns) {
    // Pictures for soft_blit are ARGB8888 whatever the target: it reads alpha from the top byte.
    const Uint32 want = soft_ ? Uint32(SDL_PIXELFORMAT_ARGB8888) : format_;
    SDL_Surface* own = s;     // the pixels in `want`
    SDL_Surface* owner = nullptr;  // holds them when `own` is a view of `s`
    if (s->format->format != want) {
        if (s->format->format == SDL_PIXELFORMAT_RGBA32 && want == SDL_PIXELFORMAT_ARGB8888 &&
            SDL_LockSurface(s) == 0) {
            // What the SVG rasteriser gives, with red and blue swapped in place: a whole-stage
            // picture is not held twice while it is made.
            soft::fromRgba({static_cast<std::uint8_t*>(s->pixels), s->w, s->h, s->pitch});
            own = SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch, want);
            SDL_UnlockSurface(s);
            if (own) owner = s;
        } else {
            own = SDL_ConvertSurfaceFormat(s, want, 0);
        }
        if (!own) {
            own = s;
            owner = nullptr;
        }
    }
    Made m;
    m.w = own->w;
    m.h = own->h;
    // Opaque pictures (backgrounds, close-ups) are copied, not blended.
    const Uint32 amask = own->format->Amask;
    m.opaque = own->format->BytesPerPixel == 4;
    if (m.opaque && amask && SDL_LockSurface(own) == 0) {
        for (int y = 0; y < own->h && m.opaque; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(own->pixels) + y * own->pitch);
            for (int x = 0; x < own->w; ++x)
                if ((row[x] & amask) != amask) {
                    m.opaque = false;
                    break;
                }
        }
        SDL_UnlockSurface(own);
    }
    if (soft_ && own->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(own)) {
        const soft::Pixels px{static_cast<std::uint8_t*>(own->pixels), own->w, own->h, own->pitch};
        if (!m.opaque) soft::premultiply(px);
        // Flat art is mostly long stretches of one colour: kept as runs when that takes at most
        // half the pixels' bytes, it costs far less memory and draws as fills.
        soft::Runs runs =
            asRuns ? soft::Runs::encode(px, std::size_t(own->w) * std::size_t(own->h) * 2) : soft::Runs{};
        if (!runs.empty()) {
            m.runs = std::make_shared<const soft::Runs>(std::move(runs));
            if (owner) SDL_FreeSurface(owner);
            if (own != owner) SDL_FreeSurface(own);
            if (own != s && s != owner) SDL_FreeSurface(s);
            return m;
        }
        m.surf = own;
        m.owner = owner;
        if (own != s && !owner) SDL_FreeSurface(s);
        return m;
    }
    m.tex = SDL_CreateTextureFromSurface(r_, own);
    if (own != s) SDL_FreeSurface(own);
    SDL_FreeSurface(s);
    if (!m.tex) return {};
    SDL_SetTextureBlendMode(m.tex, m.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m.tex, SDL_ScaleModeLinear);
    return m;
}

void SdlRenderer::chooseSoft(SDL_Surface* target) {
    const Uint32 f = target ? target->format->format : 0;
    const bool soft = software_ && (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888);
    if (soft == soft_) return;
    // Pictures made for the other way of drawing are of no use to this one.
    for (Families* fams : {&images_, &texts_, &shapes_}) {
        for (auto& [key, fam] : *fams)
            for (auto& [size, e] : fam.sizes) freeMade(e.tex, e.surf, e.owner);
        fams->clear();
    }
    bytes_ = 0;
    soft_ = soft;
}

void SdlRenderer::drawPart(const Entry& e, const SDL_Rect& src, const SDL_Rect& px, std::uint8_t alpha) {
    if (alpha == 0 || px.w <= 0 || px.h <= 0 || src.w <= 0 || src.h <= 0) return;
    if (e.tex) {
        SDL_SetTextureAlphaMod(e.tex, alpha);
        SDL_SetTextureBlendMode(e.tex, e.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(r_, e.tex, &src, &px);
        return;
    }
    if (!direct_ || !soft_) return;
    // What SDL has queued lands first, as it would in its own order.
    SDL_RenderFlush(r_);
    if (SDL_MUSTLOCK(direct_) && SDL_LockSurface(direct_) != 0) return;
    const soft::Pixels dst{static_cast<std::uint8_t*>(direct_->pixels), direct_->w, direct_->h, direct_->pitch};
    const soft::Box clip = softClip();
    const bool whole = src.x == 0 && src.y == 0 && src.w == e.w && src.h == e.h;
    if (e.runs && whole) {
        if (px.w == e.runs->w() && px.h == e.runs->h()) soft::draw(*e.runs, dst, px.x, px.y, clip, alpha);
        else soft::drawScaled(*e.runs, dst, {px.x, px.y, px.w, px.h}, clip, alpha);
    } else if (e.surf) {
        const soft::Pixels src1{static_cast<std::uint8_t*>(e.surf->pixels) + src.y * e.surf->pitch + 4 * src.x, src.w,
                                src.h, e.surf->pitch};
        if (px.w == src.w && px.h == src.h) soft::draw(src1, dst, px.x, px.y, clip, alpha, e.opaque);
        else soft::drawScaled(src1, dst, {px.x, px.y, px.w, px.h}, clip, alpha, e.opaque);
    }
    if (SDL_MUSTLOCK(direct_)) SDL_UnlockSurface(direct_);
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
    const int x0 = int(std::lround(ox_ + dst.x * sx_)), x1 = int(std::lround(ox_ + dst.right() * sx_));
    const int y0 = int(std::lround(oy_ + dst.y * sy_)), y1 = int(std::lround(oy_ + dst.bottom() * sy_));
    const SDL_Rect px{x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
    if (missing_.count(path)) {
        drawMissing(path, px, alpha);
        return;
    }
    const bool svg = endsWithNoCase(path, ".svg");
    Size size{0, 0};  // PNG: one texture at its own size, stretched
    if (svg) {
        // A box far larger than the screen (a zoom) is rasterised no finer than needed.
        int outW = int(sx_ * kStageWidth), outH = int(sy_ * kStageHeight);
        int capW = std::min(maxTexW_, std::max(2 * outW, 256)), capH = std::min(maxTexH_, std::max(2 * outH, 256));
        double k = std::min({1.0, double(capW) / px.w, double(capH) / px.h});
        size = {std::max(1, int(px.w * k)), std::max(1, int(px.h * k))};
    }
    const Entry* e = acquire(images_, path, size, true, [&] { return loadImage(path, svg, size.first, size.second); });
    if (!e || !e->made()) {
        drawMissing(path, px, alpha);
        return;
    }
    drawPart(*e, {0, 0, e->w, e->h}, px, toByte(255 * alpha));
}

// ---- text ----

TTF_Font* SdlRenderer::font(int px, bool bold) {
    const bool useBold = bold && bold_;
    TTF_Font* f = useBold ? bold_ : regular_;
    if (!f) return nullptr;
    int& current = useBold ? boldPx_ : regularPx_;
    if (current != px) {
        if (TTF_SetFontSize(f, px) != 0) return nullptr;
        current = px;
    }
    if (fakeBold_) {
        int style = bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
        if (TTF_GetFontStyle(f) != style) TTF_SetFontStyle(f, style);
    }
    return f;
}

SdlRenderer::Metrics SdlRenderer::metrics(int px, bool bold) {
    auto key = std::make_pair(px, bold);
    if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
    Metrics m;
    if (TTF_Font* f = font(px, bold)) {
        m.height = TTF_FontHeight(f);
        m.lineSkip = TTF_FontLineSkip(f);
    }
    metrics_[key] = m;
    return m;
}

Rect SdlRenderer::textExtent(const std::string& s, const TextStyle& style, const Rect& box) {
    if (s.empty() || !regular_) return {};
    updateScale();
    const int px = std::min(int(std::lround(style.size * sy_)), kMaxFontPx);
    if (px < 1) return {};
    const Metrics m = metrics(px, style.bold);
    if (m.height <= 0) return {};
    // Laid out as text() lays it out, from the widths of its lines.
    std::size_t count = 1;
    for (char ch : s) count += ch == '\n';
    const SDL_FRect b = toPixels(box);
    double y = b.y + (b.h - (m.height + double(count - 1) * m.lineSkip)) / 2;
    if (widths_.size() > 4096) widths_.clear();
    double left = b.x, right = b.x + b.w;
    for (std::size_t start = 0; start <= s.size();) {
        std::size_t end = std::min(s.find('\n', start), s.size());
        const std::size_t next = end + 1;
        if (end > start && s[end - 1] == '\r') --end;
        if (end > start) {
            key_.assign(style.bold ? "B" : "R");
            key_.append(std::to_string(px));
            key_.push_back('|');
            key_.append(s, start, end - start);
            auto it = widths_.find(key_);
            if (it == widths_.end()) {
                int w = 0, h = 0;
                TTF_Font* f = font(px, style.bold);
                const std::string ln = s.substr(start, end - start);
                if (!f || TTF_SizeUTF8(f, ln.c_str(), &w, &h) != 0) w = int(b.w) + 2 * px;
                it = widths_.emplace(key_, w).first;
            }
            const double w = it->second;
            double x = b.x;
            if (style.align == "center") x = b.x + (b.w - w) / 2;
            else if (style.align == "right") x = b.x + b.w - w;
            left = std::min(left, x);
            right = std::max(right, x + w);
        }
        start = next;
    }
    const double top = std::min<double>(b.y, y);
    const double bottom = std::max<double>(b.y + b.h, y + m.height + double(count - 1) * m.lineSkip);
    // A line of italics or a wide glyph may lean past its advance: a little room to spare.
    const double pad = px / 4.0 + 2;
    return {(left - pad - ox_) / sx_, (top - pad - oy_) / sy_, (right - left + 2 * pad) / sx_, (bottom - top + 2 * pad) / sy_};
}

void SdlRenderer::text(const std::string& s, const TextStyle& style, const Rect& box, double alpha) {
    if (s.empty() || alpha <= 0.002 || style.color.a == 0 || !regular_) return;
    updateScale();
    const int px = std::min(int(std::lround(style.size * sy_)), kMaxFontPx);
    if (px < 1) return;
    const Metrics m = metrics(px, style.bold);
    if (m.height <= 0) return;

    std::size_t count = 1;
    for (char ch : s) count += ch == '\n';
    const SDL_FRect b = toPixels(box);
    const double blockH = m.height + double(count - 1) * m.lineSkip;
    double y = b.y + (b.h - blockH) / 2;
    const std::uint8_t a = toByte(style.color.a * alpha);
    char prefix[16];
    SDL_snprintf(prefix, sizeof prefix, "%c%06x|", style.bold ? 'B' : 'R', unsigned(style.color.rgb()));

    for (std::size_t start = 0; start <= s.size();) {
        std::size_t end = std::min(s.find('\n', start), s.size());
        const std::size_t next = end + 1;
        if (end > start && s[end - 1] == '\r') --end;
        if (end > start) {
            // The key is kept in a member so that a frame of cached text allocates nothing.
            key_.assign(prefix);
            key_.append(s, start, end - start);
            const Entry* e = acquire(texts_, key_, {px, 0}, true, [&] {
                Made made;
                TTF_Font* f = font(px, style.bold);
                const std::string ln = s.substr(start, end - start);
                SDL_Surface* surf =
                    f ? TTF_RenderUTF8_Blended(f, ln.c_str(), SDL_Color{style.color.r, style.color.g, style.color.b, 255})
                      : nullptr;
                if (surf) {
                    ++stats_.textRendered;
                    made = toTexture(surf);
                }
                return made;
            });
            if (e && e->made()) {
                const double k = e->key.first == px ? 1.0 : double(px) / e->key.first;
                const double w = e->w * k, h = e->h * k;
                double x = b.x;
                if (style.align == "center") x = b.x + (b.w - w) / 2;
                else if (style.align == "right") x = b.x + b.w - w;
                drawPart(*e, {0, 0, e->w, e->h},
                         {int(std::lround(x)), int(std::lround(y)), int(std::lround(w)), int(std::lround(h))}, a);
            }
        }
        start = next;
        y += m.lineSkip;
    }
}

}  // namespace lk
