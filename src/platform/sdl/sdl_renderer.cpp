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
// A picture of the whole stage takes 4 MiB: room for a scene or two, their props and text.
constexpr std::size_t kByteBudget = std::size_t(24) << 20;
constexpr int kMaxFontPx = 512;
constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxArcSegments = 256;
// Spans this short are filled inline rather than by the vector loops.
constexpr int kShortSpan = 8;

// Enough segments for an arc of `angle` radians on radius `r` px that no chord strays more
// than a quarter pixel from the curve (sagitta r * step^2 / 8).
int arcSegments(double r, double angle, int minimum) {
    if (r <= 0.5) return minimum;
    double step = std::sqrt(2.0 / r);
    return std::clamp(int(std::ceil(angle / step)), minimum, kMaxArcSegments);
}

// Shapes land on pixel corners: the software renderer cuts vertices to whole pixels anyway,
// and rounding rather than truncating keeps them symmetric and their pieces flush.
double snap(double v) {
    // floor(v + 0.5) without the library call that baseline x86-64 makes of std::floor: it is
    // done for every row of every shape.
    const double w = v + 0.5;
    if (!(std::abs(w) < 4.5e15)) return std::floor(w);
    const double t = double(static_cast<long long>(w));
    return t > w ? t - 1 : t;
}

bool sameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

std::uint8_t toByte(double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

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

// The game's own cut-down face first (named apart from the full font it is cut from, so the two
// never clash on a system), then the full DejaVu face wherever a system keeps it.
std::vector<std::string> fontCandidates(const std::string& root, const char* own, const char* name) {
    std::vector<std::string> out;
    if (!root.empty()) out.push_back(root + "/fonts/" + own);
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
    quarters_.resize(kMaxArcSegments + 1);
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
        regular_ = openFirst(fontCandidates(root_, "LatchkeySans.ttf", "DejaVuSans.ttf"));
        if (!regular_) {
            // Any plain sans face beats no text at all.
            regular_ = openFirst({"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                                  "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
                                  "/System/Library/Fonts/Supplemental/Arial.ttf", "C:/Windows/Fonts/arial.ttf"});
        }
        if (regular_) {
            bold_ = openFirst(fontCandidates(root_, "LatchkeySans-Bold.ttf", "DejaVuSans-Bold.ttf"));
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
        if (!ownDirect_) direct_ = nullptr;
        return;
    }
    SDL_SetRenderTarget(r_, nullptr);
    SDL_RenderSetClipRect(r_, nullptr);
    if (!copy) return;
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r_, canvas_, nullptr, nullptr);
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
        sx_ = w / kStageWidth;
        sy_ = h / kStageHeight;
    }
}

SDL_FRect SdlRenderer::toPixels(const Rect& r) const {
    return {float(r.x * sx_), float(r.y * sy_), float(r.w * sx_), float(r.h * sy_)};
}

// ---- geometry ----

void SdlRenderer::addTriangle(Pt a, Pt b, Pt c, Color ca, Color cb, Color cc) {
    // Points on one line (often so once on the pixel grid) cover nothing.
    if ((b.x - a.x) * (c.y - a.y) == (b.y - a.y) * (c.x - a.x)) return;
    // Every triangle has vertices of its own. SDL's software renderer takes two triangles in a
    // row that share two vertices for a rectangle whenever its test says so, and the test can
    // be wrong (an arc loses its last slice next to a straight edge). Real rectangles go to it
    // as rectangles.
    auto push = [&](Pt p, Color col) {
        SDL_Vertex v;
        v.position = {float(p.x), float(p.y)};
        v.color = {col.r, col.g, col.b, col.a};
        v.tex_coord = {0, 0};
        verts_.push_back(v);
    };
    push(a, ca);
    push(b, cb);
    push(c, cc);
}

void SdlRenderer::addQuad(Pt a, Pt b, Pt c, Pt d, Color ca, Color cb, Color cc, Color cd) {
    addTriangle(a, b, c, ca, cb, cc);
    addTriangle(a, c, d, ca, cc, cd);
}

void SdlRenderer::addRect(double x0, double y0, double x1, double y1) {
    // SDL widens an empty rectangle to a pixel, so those never reach it.
    if (x1 > x0 && y1 > y0) rects_.push_back({float(x0), float(y0), float(x1 - x0), float(y1 - y0)});
}

void SdlRenderer::flush(Color c) {
    // What is opaque replaces what is below: no blending, which in the software renderer also
    // spares each triangle a scratch surface of its bounding box.
    bool opaque = c.a == 255;
    for (const SDL_Vertex& v : verts_) opaque = opaque && v.color.a == 255;
    SDL_SetRenderDrawBlendMode(r_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (!rects_.empty() && !opaque && direct_ && blendRects(c)) rects_.clear();
    if (!rects_.empty()) {
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectsF(r_, rects_.data(), int(rects_.size()));
    }
    if (!verts_.empty()) {
        // Indices, not none: without them SDL merges equal vertices and the triangles share again.
        while (sequence_.size() < verts_.size()) sequence_.push_back(int(sequence_.size()));
        SDL_RenderGeometry(r_, nullptr, verts_.data(), int(verts_.size()), sequence_.data(), int(verts_.size()));
    }
    if (opaque) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    verts_.clear();
    rects_.clear();
}

namespace {

// One row of pixels blended towards a colour: each byte scaled by mul and divided by 255 (the
// exact quotient, by shifts, for every product of two bytes), then the colour's share added.
// Sixteen bytes (four pixels) a step, so that the compiler does a step at a time.
// One byte of a pixel blended towards a colour: scaled by k, divided by 255, plus the colour's share.
inline std::uint8_t tintByte(std::uint8_t p, std::uint16_t k, std::uint8_t plus) {
    const std::uint16_t v = std::uint16_t(p * k);
    return std::uint8_t(((v + 1 + (v >> 8)) >> 8) + plus);
}

struct Tint {
    Tint(const std::uint16_t mul[4], const std::uint8_t add[4]) {
        for (int j = 0; j < 16; ++j) {
            m[j] = mul[j & 3];
            a[j] = add[j & 3];
        }
    }
    std::uint16_t m[16];
    std::uint8_t a[16];
};

// On x86-64 a second copy for processors with AVX2, chosen when the program loads.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define LK_VECTOR_CLONES __attribute__((optimize("tree-vectorize"), target_clones("avx2", "default")))
#else
#define LK_VECTOR_CLONES
#endif

LK_VECTOR_CLONES void blendRow(std::uint8_t* row, int count, const Tint& tint) {
    // Copies of the pattern, which the row cannot alias: kept in registers.
    std::uint16_t m[16];
    std::uint8_t a[16];
    std::memcpy(m, tint.m, sizeof m);
    std::memcpy(a, tint.a, sizeof a);
    auto blend = [](std::uint8_t p, std::uint16_t k, std::uint8_t plus) { return tintByte(p, k, plus); };
    const int bytes = 4 * count;
    int i = 0;
    for (; i + 16 <= bytes; i += 16)
        for (int j = 0; j < 16; ++j) row[i + j] = blend(row[i + j], m[j], a[j]);
    for (; i < bytes; ++i) row[i] = blend(row[i], m[i & 15], a[i & 15]);
}

// One row of pixels set to a colour.
LK_VECTOR_CLONES void fillRow(std::uint32_t* row, int count, std::uint32_t value) {
    for (int i = 0; i < count; ++i) row[i] = value;
}

}  // namespace

bool SdlRenderer::blendRects(Color c) {
    const Uint32 format = direct_->format->format;
    const bool withAlpha = format == SDL_PIXELFORMAT_ARGB8888;
    if (!withAlpha && format != SDL_PIXELFORMAT_RGB888) return false;
    // Everything queued before lands first, as it would in SDL's own order.
    SDL_RenderFlush(r_);
    if (SDL_MUSTLOCK(direct_) && SDL_LockSurface(direct_) != 0) return false;
    // SDL's blend, term for term: the colour premultiplied, the pixel scaled by what is left,
    // each product divided by 255 and truncated.
    const unsigned a = c.a, inva = 255 - a;
    const unsigned r = c.r * a / 255, g = c.g * a / 255, b = c.b * a / 255;
    // Per byte of a pixel in memory (blue, green, red, then alpha or nothing).
    const bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    const std::uint16_t mul[4] = {std::uint16_t(little ? inva : (withAlpha ? inva : 0)), std::uint16_t(inva),
                                  std::uint16_t(inva), std::uint16_t(little ? (withAlpha ? inva : 0) : inva)};
    const std::uint8_t add[4] = {std::uint8_t(little ? b : (withAlpha ? a : 0)), std::uint8_t(little ? g : r),
                                 std::uint8_t(little ? r : g), std::uint8_t(little ? (withAlpha ? a : 0) : b)};
    const Tint tint(mul, add);
    SDL_Rect bounds{0, 0, direct_->w, direct_->h};
    if (clipOn_ && !SDL_IntersectRect(&bounds, &clip_, &bounds)) bounds = {0, 0, 0, 0};
    for (const SDL_FRect& f : rects_) {
        SDL_Rect px{int(f.x), int(f.y), std::max(int(f.w), 1), std::max(int(f.h), 1)};
        if (!SDL_IntersectRect(&px, &bounds, &px)) continue;
        for (int y = px.y; y < px.y + px.h; ++y) {
            Uint8* row = static_cast<Uint8*>(direct_->pixels) + y * direct_->pitch + 4 * px.x;
            blendRow(row, px.w, tint);
        }
    }
    if (SDL_MUSTLOCK(direct_)) SDL_UnlockSurface(direct_);
    return true;
}

const std::vector<std::pair<double, double>>& SdlRenderer::quarter(int per) {
    auto& q = quarters_[std::size_t(std::clamp(per, 1, kMaxArcSegments))];
    if (q.empty()) {
        const int n = std::clamp(per, 1, kMaxArcSegments);
        for (int k = 0; k <= n; ++k) q.emplace_back(std::cos(kPi / 2 * k / n), std::sin(kPi / 2 * k / n));
        q.front() = {1, 0};
        q.back() = {0, 1};
    }
    return q;
}

void SdlRenderer::outline(const SDL_FRect& r, double rx, double ry, double dx, double dy, int per,
                          std::vector<Pt>& out) {
    const Round s = rounded(r, rx, ry, dx, dy);
    const double left = s.left, right = s.right, top = s.top, bottom = s.bottom, radX = s.rx, radY = s.ry;
    const auto& q = quarter(per);
    per = int(q.size()) - 1;
    // The four corners mirror one set of offsets, so the shape comes out symmetric on the grid.
    auto at = [&](double x, double y) { return Pt{snap(x), snap(y)}; };
    out.clear();
    // Corner offsets k = 0..per, walked forwards or backwards.
    auto corner = [&](double cx, double cy, double sx, double sy, bool forwards) {
        for (int i = 0; i <= per; ++i) {
            const auto& o = q[static_cast<std::size_t>(forwards ? i : per - i)];
            out.push_back(at(cx + sx * radX * o.second, cy + sy * radY * o.first));
        }
    };
    corner(right, top, 1, -1, true);
    corner(right, bottom, 1, 1, false);
    corner(left, bottom, -1, 1, true);
    corner(left, top, -1, -1, false);
}

void SdlRenderer::side(Pt a0, Pt a1, Pt b0, Pt b1, Color ca, Color cb) {
    // The straight stretch of a ring between two corners: a trapezoid. In one colour it is a
    // rectangle with a right triangle at either end where the two edges differ in length.
    const bool across = a0.y == a1.y && b0.y == b1.y, down = a0.x == a1.x && b0.x == b1.x;
    if (!sameColor(ca, cb) || !(across || down)) {
        addQuad(a0, a1, b1, b0, ca, ca, cb, cb);
        return;
    }
    // Worked out lying across; `flip` stands it up again.
    auto flip = [&](Pt p) { return down ? Pt{p.y, p.x} : p; };
    const Pt A0 = flip(a0), A1 = flip(a1), B0 = flip(b0), B1 = flip(b1);
    const double ya = A0.y, yb = B0.y;
    const double alo = std::min(A0.x, A1.x), ahi = std::max(A0.x, A1.x);
    const double blo = std::min(B0.x, B1.x), bhi = std::max(B0.x, B1.x);
    const double lo = std::max(alo, blo), hi = std::min(ahi, bhi);
    if (down) addRect(std::min(ya, yb), lo, std::max(ya, yb), hi);
    else addRect(lo, std::min(ya, yb), hi, std::max(ya, yb));
    auto tri = [&](Pt p, Pt q, Pt s) { addTriangle(flip(p), flip(q), flip(s), ca); };
    if (alo < blo) tri({alo, ya}, {blo, ya}, {blo, yb});
    else if (blo < alo) tri({blo, yb}, {alo, yb}, {alo, ya});
    if (ahi > bhi) tri({ahi, ya}, {bhi, ya}, {bhi, yb});
    else if (bhi > ahi) tri({bhi, yb}, {ahi, yb}, {ahi, ya});
}

void SdlRenderer::ring(Color ca, Color cb) {
    // Between outer_ and inner_, two outlines of the same corner count: the corners as strips
    // of small quads, the sides as rectangles where they can be.
    const std::size_t per = outer_.size() / 4 - 1;
    for (std::size_t corner = 0; corner < 4; ++corner) {
        const std::size_t first = corner * (per + 1);
        for (std::size_t k = first; k < first + per; ++k)
            addQuad(outer_[k], outer_[k + 1], inner_[k + 1], inner_[k], ca, ca, cb, cb);
        const std::size_t last = first + per, next = (last + 1) % outer_.size();
        side(outer_[last], outer_[next], inner_[last], inner_[next], ca, cb);
    }
}

SdlRenderer::Round SdlRenderer::rounded(const SDL_FRect& r, double rx, double ry, double dx, double dy) {
    // Grown by d the corners stay round about the same centres; shrunk past the radius they
    // become square, about centres that move inwards with the edges.
    auto axis = [](double half, double base, double d, double& inset, double& radius) {
        base = std::clamp(base, 0.0, half);
        if (base + d >= 0) {
            inset = base;
            radius = base + d;
        } else {
            inset = std::min(-d, half);
            radius = 0;
        }
    };
    Round s;
    double insetX, insetY;
    axis(r.w / 2.0, rx, dx, insetX, s.rx);
    axis(r.h / 2.0, ry, dy, insetY, s.ry);
    s.left = r.x + insetX;
    s.right = r.x + r.w - insetX;
    s.top = r.y + insetY;
    s.bottom = r.y + r.h - insetY;
    return s;
}

// The exact outline sampled at each pixel row's centre, a pixel in when its centre is (snap
// decides the ties): rows [y0, y1) of the shape, and one or two spans [l, r) on each.
void SdlRenderer::rowRange(const Round& s, int& y0, int& y1) {
    y0 = int(snap(s.top - s.ry));
    y1 = int(snap(s.bottom + s.ry));
}

int SdlRenderer::rowSpans(const Round& shape, const Round* hole, int h0, int h1, int y, double out[4]) {
    auto span = [](const Round& s, double yc, double& l, double& r) {
        if (yc >= s.top && yc <= s.bottom) {  // between the corners: the full width
            l = snap(s.left - s.rx);
            r = snap(s.right + s.rx);
            return;
        }
        const double dy = std::max({s.top - yc, yc - s.bottom, 0.0});
        const double t = s.ry > 0 ? dy / s.ry : 0;
        const double dx = s.rx * std::sqrt(std::max(0.0, 1 - t * t));
        l = snap(s.left - dx);
        r = snap(s.right + dx);
    };
    const double yc = y + 0.5;
    double l, r;
    span(shape, yc, l, r);
    int n = 0;
    if (hole && y >= h0 && y < h1) {
        double hl, hr;
        span(*hole, yc, hl, hr);
        hl = std::clamp(hl, l, r);
        hr = std::clamp(hr, hl, r);
        if (hl > l) out[n++] = l, out[n++] = hl;
        if (r > hr) out[n++] = hr, out[n++] = r;
    } else if (r > l) {
        out[n++] = l;
        out[n++] = r;
    }
    return n;
}

void SdlRenderer::fillShape(const Round& shape, const Round* hole, Color c) {
    if (!(soft_ && direct_ && fillSpans(shape, hole, c))) {
        fillRows(shape, hole);
        flush(c);
    }
}

bool SdlRenderer::fillSpans(const Round& shape, const Round* hole, Color c) {
    const Uint32 format = direct_->format->format;
    const bool withAlpha = format == SDL_PIXELFORMAT_ARGB8888;
    if ((!withAlpha && format != SDL_PIXELFORMAT_RGB888) || SDL_BYTEORDER != SDL_LIL_ENDIAN) return false;
    SDL_RenderFlush(r_);
    if (SDL_MUSTLOCK(direct_) && SDL_LockSurface(direct_) != 0) return false;
    SDL_Rect bounds{0, 0, direct_->w, direct_->h};
    if (clipOn_ && !SDL_IntersectRect(&bounds, &clip_, &bounds)) bounds = {0, 0, 0, 0};
    int y0, y1, h0 = 0, h1 = 0;
    rowRange(shape, y0, y1);
    if (hole) rowRange(*hole, h0, h1);
    y0 = std::max(y0, bounds.y);
    y1 = std::min(y1, bounds.y + bounds.h);
    // Blended as blendRects blends: SDL's own values.
    const unsigned a = c.a, inva = 255 - a;
    const std::uint32_t solid = 0xff000000u | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
    const std::uint8_t add[4] = {std::uint8_t(c.b * a / 255), std::uint8_t(c.g * a / 255), std::uint8_t(c.r * a / 255),
                                 std::uint8_t(withAlpha ? a : 0)};
    const std::uint16_t mul[4] = {std::uint16_t(inva), std::uint16_t(inva), std::uint16_t(inva),
                                  std::uint16_t(withAlpha ? inva : 0)};
    const Tint tint(mul, add);
    // Between its corners a shape's rows are all alike: [first, last] of a shape's rows whose
    // centres lie there.
    auto straight = [](const Round& s, int& first, int& last) {
        first = int(std::ceil(s.top - 0.5));
        last = int(std::floor(s.bottom - 0.5));
    };
    int s0, s1, t0 = 0, t1 = -1;
    straight(shape, s0, s1);
    if (hole) straight(*hole, t0, t1);
    double row[4];
    for (int y = y0; y < y1;) {
        const int n = rowSpans(shape, hole, h0, h1, y, row);
        // How many rows on these spans are the same.
        int until = y + 1;
        if (y >= s0 && y <= s1) {
            until = std::min(s1 + 1, y1);
            if (hole && y < h0) until = std::min(until, h0);
            else if (hole && y < h1) until = y >= t0 && y <= t1 ? std::min({until, t1 + 1, h1}) : y + 1;
        }
        const int l = n ? std::max(int(row[0]), bounds.x) : 0, r = n ? std::min(int(row[1]), bounds.x + bounds.w) : 0;
        const int l2 = n > 2 ? std::max(int(row[2]), bounds.x) : 0, r2 = n > 2 ? std::min(int(row[3]), bounds.x + bounds.w) : 0;
        for (; y < until; ++y) {
            auto* pixels = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(direct_->pixels) + y * direct_->pitch);
            for (const auto& [from, to] : {std::pair{l, r}, std::pair{l2, r2}}) {
                if (to <= from) continue;
                if (to - from <= kShortSpan) {
                    // The sides of a stroke, the ends of a curve: a few pixels, done here.
                    if (a == 255) {
                        for (int x = from; x < to; ++x) pixels[x] = solid;
                    } else {
                        auto* bytes = reinterpret_cast<std::uint8_t*>(pixels + from);
                        for (int i = 0; i < 4 * (to - from); ++i) bytes[i] = tintByte(bytes[i], mul[i & 3], add[i & 3]);
                    }
                } else if (a == 255) {
                    fillRow(pixels + from, to - from, solid);
                } else {
                    blendRow(reinterpret_cast<std::uint8_t*>(pixels + from), to - from, tint);
                }
            }
        }
    }
    if (SDL_MUSTLOCK(direct_)) SDL_UnlockSurface(direct_);
    return true;
}

void SdlRenderer::fillRows(const Round& shape, const Round* hole) {
    // A run of rows with the same spans is one rectangle, so the straight parts of a shape
    // cost a rectangle or two.
    int y0, y1, h0 = 0, h1 = 0;
    rowRange(shape, y0, y1);
    if (hole) rowRange(*hole, h0, h1);
    double run[4] = {0, 0, 0, 0}, row[4];
    int runCount = 0, runStart = y0;
    auto close = [&](int y) {
        for (int i = 0; i < runCount; i += 2) addRect(run[i], runStart, run[i + 1], y);
    };
    for (int y = y0; y < y1; ++y) {
        const int n = rowSpans(shape, hole, h0, h1, y, row);
        if (n == runCount && std::equal(row, row + n, run)) continue;
        close(y);
        std::copy(row, row + n, run);
        runCount = n;
        runStart = y;
    }
    close(y1);
}

void SdlRenderer::roundCap(Pt centre, double radius, double angle, Color c) {
    const int n = arcSegments(radius, kPi, 4);
    Pt prev{};
    for (int k = 0; k <= n; ++k) {
        const double a = angle - kPi / 2 + kPi * k / n;
        const Pt p{snap(centre.x + radius * std::cos(a)), snap(centre.y + radius * std::sin(a))};
        if (k > 0) addTriangle({snap(centre.x), snap(centre.y)}, prev, p, c);
        prev = p;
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
    const double rad = std::max(radius, 0.0);
    fillShape(rounded(toPixels(r), rad * sx_, rad * sy_, 0, 0), nullptr, c);
}

void SdlRenderer::fillRectAround(const Rect& r, Color c, double radius, const Rect& hole) {
    if (c.a == 0 || r.empty()) return;
    updateScale();
    const double rad = std::max(radius, 0.0);
    const Round cut = rounded(toPixels(hole), 0, 0, 0, 0);
    fillShape(rounded(toPixels(r), rad * sx_, rad * sy_, 0, 0), hole.empty() ? nullptr : &cut, c);
}

void SdlRenderer::strokeRect(const Rect& r, Color c, double width, double radius) {
    if (c.a == 0 || r.w < 0 || r.h < 0) return;
    updateScale();
    const SDL_FRect px = toPixels(r);
    // The stroke straddles the edge; corners are round on the outside, as Flash joins them.
    const double hx = std::max(width * sx_, 1.0) / 2, hy = std::max(width * sy_, 1.0) / 2;
    const double rx = std::max(radius, 0.0) * sx_, ry = std::max(radius, 0.0) * sy_;
    const Round hole = rounded(px, rx, ry, -hx, -hy);
    fillShape(rounded(px, rx, ry, hx, hy), &hole, c);
}

void SdlRenderer::fillEllipse(const Rect& r, Color c) {
    if (c.a == 0 || r.empty()) return;
    updateScale();
    // An ellipse is a rounded rectangle all corner.
    const SDL_FRect px = toPixels(r);
    fillShape(rounded(px, px.w / 2.0, px.h / 2.0, 0, 0), nullptr, c);
}

void SdlRenderer::strokeEllipse(const Rect& r, Color c, double width) {
    if (c.a == 0 || r.w < 0 || r.h < 0) return;
    updateScale();
    const SDL_FRect px = toPixels(r);
    const double hx = std::max(width * sx_, 1.0) / 2, hy = std::max(width * sy_, 1.0) / 2;
    const Round hole = rounded(px, px.w / 2.0, px.h / 2.0, -hx, -hy);
    fillShape(rounded(px, px.w / 2.0, px.h / 2.0, hx, hy), &hole, c);
}

void SdlRenderer::fillPolygon(const std::vector<Point>& pts, Color c) {
    if (c.a == 0 || pts.size() < 3) return;
    updateScale();
    // A fan from the first point: right for convex shapes and for stars seen from that point.
    auto at = [&](const Point& p) { return Pt{snap(p.x * sx_), snap(p.y * sy_)}; };
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) addTriangle(at(pts[0]), at(pts[i]), at(pts[i + 1]), c);
    flush(c);
}

void SdlRenderer::line(Point a, Point b, double width, Color c) {
    if (c.a == 0) return;
    updateScale();
    const double ax = a.x * sx_, ay = a.y * sy_, bx = b.x * sx_, by = b.y * sy_;
    const double half = std::max(width * (sx_ + sy_) / 2, 1.0) / 2;
    const double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    if (len < 1e-6) {
        if (half >= 1.5) {
            roundCap({ax, ay}, half, 0, c);
            roundCap({ax, ay}, half, kPi, c);
            flush(c);
        }
        return;
    }
    const double nx = -dy / len * half, ny = dx / len * half;
    auto at = [](double x, double y) { return Pt{snap(x), snap(y)}; };
    addQuad(at(ax + nx, ay + ny), at(bx + nx, by + ny), at(bx - nx, by - ny), at(ax - nx, ay - ny), c, c, c, c);
    if (half >= 1.5) {
        // Round caps, so that the segments of a traced path meet without notches.
        const double dir = std::atan2(dy, dx);
        roundCap({ax, ay}, half, dir + kPi, c);
        roundCap({bx, by}, half, dir, c);
    }
    flush(c);
}

void SdlRenderer::glow(const Rect& r, const Glow& g, double alpha) {
    if (r.empty()) return;
    updateScale();
    const double peak =
        std::clamp(g.alpha * alpha * (g.color.a / 255.0) * std::min(1.0, 0.5 + g.strength / 8.0), 0.0, 1.0);
    if (peak < 0.004) return;
    // The halo must mark the selected thing on any background: a thin edge of the opposite
    // lightness hugging the bounds, a solid band in the glow's colour, and a fade beyond it.
    const double spreadX = std::clamp(g.blurX * g.strength / 4.0, 6.0, 60.0) * sx_;
    const double spreadY = std::clamp(g.blurY * g.strength / 4.0, 6.0, 60.0) * sy_;
    const double edgeX = std::max(1.5, 2.0 * sx_), edgeY = std::max(1.5, 2.0 * sy_);
    const double coreX = edgeX + std::max(4.0 * sx_, 0.35 * spreadX), coreY = edgeY + std::max(4.0 * sy_, 0.35 * spreadY);
    const double reachX = coreX + spreadX, reachY = coreY + spreadY;

    Color solid = g.color;
    solid.a = toByte(255 * peak);
    auto faded = [&](double k) {
        Color c = g.color;
        c.a = toByte(255 * peak * k);
        return c;
    };
    const double lum = 0.299 * g.color.r + 0.587 * g.color.g + 0.114 * g.color.b;
    const Color edge = lum > 140 ? Color{30, 24, 8, toByte(255 * 0.6 * peak)} : Color{255, 255, 255, toByte(255 * 0.7 * peak)};

    const SDL_FRect px = toPixels(r);
    const double s = g.inner ? -1 : 1;
    const int per = arcSegments(std::max(reachX, reachY), kPi / 2, 3);
    // Each band starts where the one inside it ends, on the very same pixels.
    auto band = [&](double d0x, double d0y, double d1x, double d1y, Color c0, Color c1) {
        outline(px, 0, 0, s * d0x, s * d0y, per, inner_);
        outline(px, 0, 0, s * d1x, s * d1y, per, outer_);
        ring(c1, c0);
        flush(c0);
    };
    band(0, 0, edgeX, edgeY, edge, edge);
    band(edgeX, edgeY, coreX, coreY, solid, solid);
    // The fade falls off as the square of the distance, in three straight steps.
    double fx = coreX, fy = coreY, fk = 1;
    for (int step = 1; step <= 3; ++step) {
        double t = step / 3.0;
        double nx = coreX + (reachX - coreX) * t, ny = coreY + (reachY - coreY) * t;
        double nk = (1 - t) * (1 - t);
        band(fx, fy, nx, ny, faded(fk), faded(nk));
        fx = nx;
        fy = ny;
        fk = nk;
    }
}

// ---- textures ----

template <class MakeFn>
const SdlRenderer::Entry* SdlRenderer::acquire(Families& families, const std::string& key, Size size, MakeFn&& make) {
    Family& fam = families[key];
    if (auto it = fam.sizes.find(size); it != fam.sizes.end()) {
        it->second.lastUsed = frame_;
        it->second.lastUsedMs = nowMs_;
        return &it->second;
    }
    if (deferResizes_ && !fam.sizes.empty() && fam.lastMade + 2 >= frame_) {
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
    for (Families* fams : {&images_, &texts_}) {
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

void SdlRenderer::enforceBudget() {
    if (bytes_ <= kByteBudget) return;
    // Least recently drawn first, down to four fifths of the budget; what this frame drew stays.
    std::vector<std::pair<std::uint64_t, const Entry*>> candidates;
    for (Families* fams : {&images_, &texts_})
        for (auto& [key, fam] : *fams)
            for (auto& [size, e] : fam.sizes)
                if (e.made() && e.lastUsed < frame_) candidates.emplace_back(e.lastUsedMs, &e);
    std::sort(candidates.begin(), candidates.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::unordered_set<const Entry*> doomed;
    std::size_t left = bytes_;
    for (const auto& [age, e] : candidates) {
        if (left <= kByteBudget / 10 * 8) break;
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
    // Whole pixels, edges rounded the way shapes snap, so a window meets the frame drawn round it.
    const SDL_FRect f = toPixels(*r);
    const int x0 = int(snap(f.x)), y0 = int(snap(f.y));
    const int x1 = int(snap(f.x + f.w)), y1 = int(snap(f.y + f.h));
    const SDL_Rect px{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    clipOn_ = true;
    clip_ = px;
    SDL_RenderSetClipRect(r_, &px);
}

void SdlRenderer::releaseTextures() {
    dropCanvas();
    dropLayer();
    for (Families* fams : {&images_, &texts_}) {
        for (auto& [key, fam] : *fams)
            for (auto& [size, e] : fam.sizes) freeMade(e.tex, e.surf, e.owner);
        fams->clear();
    }
    bytes_ = 0;
}

SdlRenderer::Stats SdlRenderer::stats() const {
    Stats s = stats_;
    s.textures = 0;
    for (const Families* fams : {&images_, &texts_})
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

SdlRenderer::Made SdlRenderer::toTexture(SDL_Surface* s) {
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
        soft::Runs runs = soft::Runs::encode(px, std::size_t(own->w) * std::size_t(own->h) * 2);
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
    for (Families* fams : {&images_, &texts_}) {
        for (auto& [key, fam] : *fams)
            for (auto& [size, e] : fam.sizes) freeMade(e.tex, e.surf, e.owner);
        fams->clear();
    }
    bytes_ = 0;
    soft_ = soft;
}

void SdlRenderer::drawSoft(const Entry& e, const SDL_Rect& px, std::uint8_t alpha) {
    if (!direct_ || !soft_) return;
    // What SDL has queued lands first, as it would in its own order.
    SDL_RenderFlush(r_);
    if (SDL_MUSTLOCK(direct_) && SDL_LockSurface(direct_) != 0) return;
    const soft::Pixels dst{static_cast<std::uint8_t*>(direct_->pixels), direct_->w, direct_->h, direct_->pitch};
    const soft::Box clip = clipOn_ ? soft::Box{clip_.x, clip_.y, clip_.w, clip_.h} : soft::Box{0, 0, dst.w, dst.h};
    if (e.runs) {
        if (px.w == e.runs->w() && px.h == e.runs->h()) soft::draw(*e.runs, dst, px.x, px.y, clip, alpha);
        else soft::drawScaled(*e.runs, dst, {px.x, px.y, px.w, px.h}, clip, alpha);
    } else {
        const soft::Pixels src{static_cast<std::uint8_t*>(e.surf->pixels), e.surf->w, e.surf->h, e.surf->pitch};
        if (px.w == src.w && px.h == src.h) soft::draw(src, dst, px.x, px.y, clip, alpha, e.opaque);
        else soft::drawScaled(src, dst, {px.x, px.y, px.w, px.h}, clip, alpha, e.opaque);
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
    const int x0 = int(std::lround(dst.x * sx_)), x1 = int(std::lround(dst.right() * sx_));
    const int y0 = int(std::lround(dst.y * sy_)), y1 = int(std::lround(dst.bottom() * sy_));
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
    const Entry* e = acquire(images_, path, size, [&] { return loadImage(path, svg, size.first, size.second); });
    if (!e || !e->made()) {
        drawMissing(path, px, alpha);
        return;
    }
    const std::uint8_t a = toByte(255 * alpha);
    if (e->surf || e->runs) {
        drawSoft(*e, px, a);
        return;
    }
    SDL_SetTextureAlphaMod(e->tex, a);
    SDL_SetTextureBlendMode(e->tex, e->opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(r_, e->tex, nullptr, &px);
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
    return {(left - pad) / sx_, (top - pad) / sy_, (right - left + 2 * pad) / sx_, (bottom - top + 2 * pad) / sy_};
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
            const Entry* e = acquire(texts_, key_, {px, 0}, [&] {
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
                SDL_FRect dst{float(std::round(x)), float(std::round(y)), float(w), float(h)};
                if (e->surf || e->runs) {
                    drawSoft(*e, {int(dst.x), int(dst.y), int(std::lround(w)), int(std::lround(h))}, a);
                } else {
                    SDL_SetTextureAlphaMod(e->tex, a);
                    SDL_RenderCopyF(r_, e->tex, nullptr, &dst);
                }
            }
        }
        start = next;
        y += m.lineSkip;
    }
}

}  // namespace lk
