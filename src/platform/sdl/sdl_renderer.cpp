#include "platform/sdl/sdl_renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "runtime/clip.h"

namespace lk {

namespace {

constexpr std::uint64_t kUnusedFrames = 600;  // a texture undrawn this long is dropped
constexpr std::uint64_t kSweepEvery = 60;     // frames between looks for such textures
constexpr std::size_t kByteBudget = std::size_t(192) << 20;
constexpr int kMaxFontPx = 512;
constexpr double kPi = 3.14159265358979323846;

// Enough segments for an arc of `angle` radians on radius `r` px that no chord strays more
// than a quarter pixel from the curve (sagitta r * step^2 / 8).
int arcSegments(double r, double angle, int minimum) {
    if (r <= 0.5) return minimum;
    double step = std::sqrt(2.0 / r);
    return std::clamp(int(std::ceil(angle / step)), minimum, 256);
}

std::uint8_t toByte(double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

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
        if (info.max_texture_width > 0) maxTexW_ = info.max_texture_width;
        if (info.max_texture_height > 0) maxTexH_ = info.max_texture_height;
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

void SdlRenderer::addVertex(double x, double y, Color c) {
    SDL_Vertex v;
    v.position = {float(x), float(y)};
    v.color = {c.r, c.g, c.b, c.a};
    v.tex_coord = {0, 0};
    verts_.push_back(v);
}

void SdlRenderer::geometry() {
    // SDL's software renderer turns two consecutive triangles that share an edge into a
    // rectangle when it thinks they form one, and it can be wrong about that (it loses the
    // last slice of an arc next to a straight edge). So no call holds neighbours sharing an
    // edge: even triangles first, then odd ones (a fan or a strip then shares single corners),
    // and a new call wherever two still meet.
    const std::size_t tris = indices_.size() / 3;
    order_.clear();
    for (std::size_t parity = 0; parity < 2; ++parity)
        for (std::size_t t = parity; t < tris; t += 2)
            order_.insert(order_.end(), indices_.begin() + std::ptrdiff_t(3 * t), indices_.begin() + std::ptrdiff_t(3 * t + 3));
    auto sharesEdge = [&](std::size_t a, std::size_t b) {
        int common = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) common += order_[3 * a + i] == order_[3 * b + j];
        return common >= 2;
    };
    std::size_t start = 0;
    for (std::size_t t = 1; t <= tris; ++t) {
        if (t < tris && !sharesEdge(t - 1, t)) continue;
        SDL_RenderGeometry(r_, nullptr, verts_.data(), int(verts_.size()), order_.data() + 3 * start, int(3 * (t - start)));
        start = t;
    }
    verts_.clear();
    indices_.clear();
}

void SdlRenderer::fan(std::size_t first, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        indices_.push_back(int(first));
        indices_.push_back(int(first + 1 + i));
        indices_.push_back(int(first + 1 + (i + 1) % count));
    }
}

void SdlRenderer::strip(std::size_t inner, std::size_t outer, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        int a = int(inner + i), b = int(inner + (i + 1) % count);
        int c = int(outer + i), d = int(outer + (i + 1) % count);
        indices_.insert(indices_.end(), {a, c, b, b, c, d});
    }
}

void SdlRenderer::outline(const SDL_FRect& r, double rx, double ry, double dx, double dy, int perCorner, Color c) {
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
    double insetX, radX, insetY, radY;
    axis(r.w / 2.0, rx, dx, insetX, radX);
    axis(r.h / 2.0, ry, dy, insetY, radY);
    const double left = r.x + insetX, right = r.x + r.w - insetX;
    const double top = r.y + insetY, bottom = r.y + r.h - insetY;
    const double cx[4] = {right, right, left, left};
    const double cy[4] = {top, bottom, bottom, top};
    for (int corner = 0; corner < 4; ++corner) {
        const double start = -kPi / 2 + corner * kPi / 2;
        for (int k = 0; k <= perCorner; ++k) {
            double a = start + (kPi / 2) * k / perCorner;
            addVertex(cx[corner] + radX * std::cos(a), cy[corner] + radY * std::sin(a), c);
        }
    }
}

void SdlRenderer::ellipseOutline(double cx, double cy, double rx, double ry, int segments, Color c) {
    for (int i = 0; i < segments; ++i) {
        double a = 2 * kPi * i / segments;
        addVertex(cx + rx * std::cos(a), cy + ry * std::sin(a), c);
    }
}

void SdlRenderer::ringBand(const SDL_FRect& r, double d0x, double d0y, double d1x, double d1y, int perCorner,
                           Color c0, Color c1) {
    const std::size_t n = std::size_t(4 * (perCorner + 1));
    outline(r, 0, 0, d0x, d0y, perCorner, c0);
    outline(r, 0, 0, d1x, d1y, perCorner, c1);
    strip(0, n, n);
    geometry();
}

void SdlRenderer::roundCap(double cx, double cy, double radius, double angle, Color c) {
    const int n = arcSegments(radius, kPi, 4);
    const std::size_t base = verts_.size();
    addVertex(cx, cy, c);
    for (int k = 0; k <= n; ++k) {
        double a = angle - kPi / 2 + kPi * k / n;
        addVertex(cx + radius * std::cos(a), cy + radius * std::sin(a), c);
    }
    for (int k = 0; k < n; ++k) indices_.insert(indices_.end(), {int(base), int(base + 1 + k), int(base + 2 + k)});
}

void SdlRenderer::clear(Color c) {
    updateScale();
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(r_);
}

void SdlRenderer::fillRect(const Rect& r, Color c, double radius) {
    if (c.a == 0 || r.empty()) return;
    updateScale();
    SDL_FRect px = toPixels(r);
    if (radius <= 0) {
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(r_, &px);
        return;
    }
    const double rx = radius * sx_, ry = radius * sy_;
    const int per = arcSegments(std::max(rx, ry), kPi / 2, 2);
    addVertex(px.x + px.w / 2.0, px.y + px.h / 2.0, c);
    outline(px, rx, ry, 0, 0, per, c);
    fan(0, std::size_t(4 * (per + 1)));
    geometry();
}

void SdlRenderer::strokeRect(const Rect& r, Color c, double width, double radius) {
    if (c.a == 0 || r.w < 0 || r.h < 0) return;
    updateScale();
    SDL_FRect px = toPixels(r);
    // The stroke straddles the edge; corners are round on the outside, as Flash joins them.
    const double hx = std::max(width * sx_, 1.0) / 2, hy = std::max(width * sy_, 1.0) / 2;
    const double rx = std::max(radius, 0.0) * sx_, ry = std::max(radius, 0.0) * sy_;
    const int per = arcSegments(std::max(rx + hx, ry + hy), kPi / 2, 2);
    const std::size_t n = std::size_t(4 * (per + 1));
    outline(px, rx, ry, -hx, -hy, per, c);
    outline(px, rx, ry, hx, hy, per, c);
    strip(0, n, n);
    geometry();
}

void SdlRenderer::fillEllipse(const Rect& r, Color c) {
    if (c.a == 0 || r.empty()) return;
    updateScale();
    SDL_FRect px = toPixels(r);
    const double rx = px.w / 2.0, ry = px.h / 2.0;
    const int n = arcSegments(std::max(rx, ry), 2 * kPi, 12);
    addVertex(px.x + rx, px.y + ry, c);
    ellipseOutline(px.x + rx, px.y + ry, rx, ry, n, c);
    fan(0, std::size_t(n));
    geometry();
}

void SdlRenderer::strokeEllipse(const Rect& r, Color c, double width) {
    if (c.a == 0 || r.w < 0 || r.h < 0) return;
    updateScale();
    SDL_FRect px = toPixels(r);
    const double rx = px.w / 2.0, ry = px.h / 2.0;
    const double hx = std::max(width * sx_, 1.0) / 2, hy = std::max(width * sy_, 1.0) / 2;
    const int n = arcSegments(std::max(rx + hx, ry + hy), 2 * kPi, 12);
    const double cx = px.x + rx, cy = px.y + ry;
    ellipseOutline(cx, cy, std::max(rx - hx, 0.0), std::max(ry - hy, 0.0), n, c);
    ellipseOutline(cx, cy, rx + hx, ry + hy, n, c);
    strip(0, std::size_t(n), std::size_t(n));
    geometry();
}

void SdlRenderer::fillPolygon(const std::vector<Point>& pts, Color c) {
    if (c.a == 0 || pts.size() < 3) return;
    updateScale();
    // A fan from the first point: right for convex shapes and for stars seen from that point.
    for (const Point& p : pts) addVertex(p.x * sx_, p.y * sy_, c);
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) indices_.insert(indices_.end(), {0, int(i), int(i + 1)});
    geometry();
}

void SdlRenderer::line(Point a, Point b, double width, Color c) {
    if (c.a == 0) return;
    updateScale();
    const double ax = a.x * sx_, ay = a.y * sy_, bx = b.x * sx_, by = b.y * sy_;
    const double half = std::max(width * (sx_ + sy_) / 2, 1.0) / 2;
    const double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    if (len < 1e-6) {
        if (half >= 1.5) {
            roundCap(ax, ay, half, 0, c);
            roundCap(ax, ay, half, kPi, c);
            geometry();
        }
        return;
    }
    const double nx = -dy / len * half, ny = dx / len * half;
    addVertex(ax + nx, ay + ny, c);
    addVertex(bx + nx, by + ny, c);
    addVertex(bx - nx, by - ny, c);
    addVertex(ax - nx, ay - ny, c);
    indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
    if (half >= 1.5) {
        // Round caps, so that the segments of a traced path meet without notches.
        const double dir = std::atan2(dy, dx);
        roundCap(ax, ay, half, dir + kPi, c);
        roundCap(bx, by, half, dir, c);
    }
    geometry();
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
    ringBand(px, 0, 0, s * edgeX, s * edgeY, per, edge, edge);
    ringBand(px, s * edgeX, s * edgeY, s * coreX, s * coreY, per, solid, solid);
    // The fade falls off as the square of the distance, in three straight steps.
    double fx = coreX, fy = coreY, fk = 1;
    for (int step = 1; step <= 3; ++step) {
        double t = step / 3.0;
        double nx = coreX + (reachX - coreX) * t, ny = coreY + (reachY - coreY) * t;
        double nk = (1 - t) * (1 - t);
        ringBand(px, s * fx, s * fy, s * nx, s * ny, per, faded(fk), faded(nk));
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
                if (!e.tex) continue;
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
                return best;
            }
        }
    }
    Made m = make();
    Entry& e = fam.sizes[size];
    e.tex = m.tex;
    e.w = m.w;
    e.h = m.h;
    e.key = size;
    e.lastUsed = frame_;
    fam.lastMade = frame_;
    fam.deferred.erase(size);
    if (e.tex) bytes_ += std::size_t(e.w) * std::size_t(e.h) * 4;
    enforceBudget();
    return &e;
}

void SdlRenderer::dropEntry(Entry& e) {
    if (e.tex) {
        SDL_DestroyTexture(e.tex);
        bytes_ -= std::min(bytes_, std::size_t(e.w) * std::size_t(e.h) * 4);
        ++stats_.evicted;
    }
    e.tex = nullptr;
}

void SdlRenderer::enforceBudget() {
    if (bytes_ <= kByteBudget) return;
    struct Candidate {
        std::uint64_t lastUsed;
        Families* families;
        std::string key;
        Size size;
    };
    std::vector<Candidate> candidates;
    for (Families* fams : {&images_, &texts_})
        for (auto& [key, fam] : *fams)
            for (auto& [size, e] : fam.sizes)
                if (e.tex && e.lastUsed < frame_) candidates.push_back({e.lastUsed, fams, key, size});
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.lastUsed < b.lastUsed; });
    for (const Candidate& c : candidates) {
        if (bytes_ <= kByteBudget / 10 * 8) break;
        auto fit = c.families->find(c.key);
        auto eit = fit->second.sizes.find(c.size);
        dropEntry(eit->second);
        fit->second.sizes.erase(eit);
        if (fit->second.sizes.empty()) c.families->erase(fit);
    }
}

void SdlRenderer::sweep() {
    for (Families* fams : {&images_, &texts_}) {
        for (auto fit = fams->begin(); fit != fams->end();) {
            Family& fam = fit->second;
            for (auto it = fam.sizes.begin(); it != fam.sizes.end();) {
                if (it->second.lastUsed + kUnusedFrames < frame_) {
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

void SdlRenderer::beginFrame() {
    ++frame_;
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    updateScale();
    if (frame_ % kSweepEvery == 0) sweep();
}

void SdlRenderer::releaseTextures() {
    for (Families* fams : {&images_, &texts_}) {
        for (auto& [key, fam] : *fams)
            for (auto& [size, e] : fam.sizes)
                if (e.tex) SDL_DestroyTexture(e.tex);
        fams->clear();
    }
    bytes_ = 0;
}

SdlRenderer::Stats SdlRenderer::stats() const {
    Stats s = stats_;
    s.textures = 0;
    for (const Families* fams : {&images_, &texts_})
        for (const auto& [key, fam] : *fams)
            for (const auto& [size, e] : fam.sizes) s.textures += e.tex ? 1 : 0;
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
    SDL_Surface* s = nullptr;
    if (svg) {
        std::size_t size = 0;
        void* data = SDL_LoadFile(file.c_str(), &size);
        if (data) {
            auto raster = [&](int rw, int rh) {
                SDL_RWops* src = SDL_RWFromConstMem(data, int(size));
                SDL_Surface* out = src ? IMG_LoadSizedSVG_RW(src, rw, rh) : nullptr;
                if (src) SDL_RWclose(src);
                return out;
            };
            s = raster(w, h);
            // The picture keeps its own shape inside the size asked for; when the box has
            // another shape, rasterise it large enough that the stretch only ever shrinks.
            if (s && s->w > 0 && s->h > 0 && (std::abs(s->w - w) > 1 || std::abs(s->h - h) > 1)) {
                double f = std::max(double(w) / s->w, double(h) / s->h);
                int w2 = std::min(int(std::ceil(s->w * f)), maxTexW_), h2 = std::min(int(std::ceil(s->h * f)), maxTexH_);
                if (SDL_Surface* s2 = raster(w2, h2)) {
                    SDL_FreeSurface(s);
                    s = s2;
                }
            }
            SDL_free(data);
        }
        if (s) ++stats_.svgRasterised;
    } else {
        s = IMG_Load(file.c_str());
        if (s) ++stats_.pngLoaded;
    }
    if (!s) return {};
    Made m;
    m.tex = SDL_CreateTextureFromSurface(r_, s);
    m.w = s->w;
    m.h = s->h;
    SDL_FreeSurface(s);
    if (!m.tex) return {};
    SDL_SetTextureBlendMode(m.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m.tex, SDL_ScaleModeLinear);
    return m;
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
    if (!e || !e->tex) {
        drawMissing(path, px, alpha);
        return;
    }
    SDL_SetTextureAlphaMod(e->tex, toByte(255 * alpha));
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

void SdlRenderer::text(const std::string& s, const TextStyle& style, const Rect& box, double alpha) {
    if (s.empty() || alpha <= 0.002 || style.color.a == 0 || !regular_) return;
    updateScale();
    const int px = std::min(int(std::lround(style.size * sy_)), kMaxFontPx);
    if (px < 1) return;
    const Metrics m = metrics(px, style.bold);
    if (m.height <= 0) return;

    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        std::size_t nl = s.find('\n', start);
        std::string ln = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!ln.empty() && ln.back() == '\r') ln.pop_back();
        lines.push_back(std::move(ln));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }

    const SDL_FRect b = toPixels(box);
    const double blockH = m.height + double(lines.size() - 1) * m.lineSkip;
    double y = b.y + (b.h - blockH) / 2;
    const std::uint8_t a = toByte(style.color.a * alpha);
    char prefix[16];
    SDL_snprintf(prefix, sizeof prefix, "%c%06x|", style.bold ? 'B' : 'R', unsigned(style.color.rgb()));

    for (const std::string& ln : lines) {
        if (!ln.empty()) {
            const Entry* e = acquire(texts_, prefix + ln, {px, 0}, [&] {
                Made made;
                TTF_Font* f = font(px, style.bold);
                SDL_Surface* surf =
                    f ? TTF_RenderUTF8_Blended(f, ln.c_str(), SDL_Color{style.color.r, style.color.g, style.color.b, 255})
                      : nullptr;
                if (surf) {
                    ++stats_.textRendered;
                    made.tex = SDL_CreateTextureFromSurface(r_, surf);
                    made.w = surf->w;
                    made.h = surf->h;
                    SDL_FreeSurface(surf);
                    if (made.tex) {
                        SDL_SetTextureBlendMode(made.tex, SDL_BLENDMODE_BLEND);
                        SDL_SetTextureScaleMode(made.tex, SDL_ScaleModeLinear);
                    }
                }
                return made;
            });
            if (e && e->tex) {
                const double k = e->key.first == px ? 1.0 : double(px) / e->key.first;
                const double w = e->w * k, h = e->h * k;
                double x = b.x;
                if (style.align == "center") x = b.x + (b.w - w) / 2;
                else if (style.align == "right") x = b.x + b.w - w;
                SDL_FRect dst{float(std::round(x)), float(std::round(y)), float(w), float(h)};
                SDL_SetTextureAlphaMod(e->tex, a);
                SDL_RenderCopyF(r_, e->tex, nullptr, &dst);
            }
        }
        y += m.lineSkip;
    }
}

}  // namespace lk
