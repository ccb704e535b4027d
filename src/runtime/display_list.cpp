#include "runtime/display_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <functional>

namespace lk {

namespace {

// Every bound is grown by this much, stage units: pixel snapping, anti-aliased edges and the
// round-off of a target that is not the stage's size all stay inside it.
constexpr double kMargin = 3;
// A cover is shrunk by this much: the pixels it names are surely inside the opaque shape.
constexpr double kCoverInset = 2;
// Damage over more of the stage than this is drawn as one full frame.
constexpr double kFullShare = 0.6;
constexpr std::size_t kMaxDamageRects = 8;
// How far ahead the comparison looks for the two lists to agree again.
constexpr std::size_t kResync = 48;
constexpr std::size_t kMaxCovers = 16;
// Below this many square units an op is drawn whole even where a panel hides most of it.
constexpr double kStripMinArea = 20000;
// A layer is kept when the ops it holds show over at least this share of the stage.
constexpr double kLayerWorth = 0.5;

Rect grown(const Rect& r, double dx, double dy) { return {r.x - dx, r.y - dy, r.w + 2 * dx, r.h + 2 * dy}; }
Rect grown(const Rect& r, double d) { return grown(r, d, d); }

// `r` shrunk by the cover inset, except on sides that reach the stage's edge: no pixel lies
// beyond it, so a square shape that reaches it covers up to it.
Rect coverOf(const Rect& r) {
    double l = r.x + kCoverInset, t = r.y + kCoverInset;
    double rt = r.right() - kCoverInset, b = r.bottom() - kCoverInset;
    if (r.x <= 0) l = 0;
    if (r.y <= 0) t = 0;
    if (r.right() >= kStageWidth) rt = kStageWidth;
    if (r.bottom() >= kStageHeight) b = kStageHeight;
    if (rt <= l || b <= t) return {};
    return {l, t, rt - l, b - t};
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() && inner.bottom() <= outer.bottom();
}

double areaOf(const Rect& r) { return r.empty() ? 0 : r.w * r.h; }

Rect boxOf(const std::vector<Point>& pts) {
    if (pts.empty()) return {};
    double l = pts[0].x, t = pts[0].y, r = l, b = t;
    for (const Point& p : pts) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    return {l, t, r - l, b - t};
}

struct Hasher {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a, 64 bits wherever size_t is smaller
    void add(std::uint64_t v) { h = (h ^ v) * 1099511628211ull; }
    void add(double v) {
        std::uint64_t bits;
        static_assert(sizeof bits == sizeof v);
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(const Rect& r) {
        add(r.x);
        add(r.y);
        add(r.w);
        add(r.h);
    }
    void add(Color c) { add(std::uint64_t(c.r) << 24 | std::uint64_t(c.g) << 16 | std::uint64_t(c.b) << 8 | c.a); }
    void add(const std::string& s) { add(std::uint64_t(std::hash<std::string>{}(s))); }
};

bool sameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool sameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool samePoint(Point a, Point b) { return a.x == b.x && a.y == b.y; }

}  // namespace

bool DrawOp::operator==(const DrawOp& o) const {
    if (hash != o.hash || kind != o.kind || limited != o.limited) return false;
    if (limited && !sameRect(limit, o.limit)) return false;
    if (!sameRect(box, o.box) || !samePoint(a, o.a) || !samePoint(b, o.b) || !sameColor(color, o.color)) return false;
    if (radius != o.radius || width != o.width || alpha != o.alpha || str != o.str) return false;
    if (points.size() != o.points.size()) return false;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!samePoint(points[i], o.points[i])) return false;
    if (kind == Kind::Text) {
        const TextStyle &s = style, &t = o.style;
        if (s.size != t.size || !sameColor(s.color, t.color) || s.align != t.align || s.bold != t.bold) return false;
    }
    if (kind == Kind::Glow) {
        const Glow &g = glow, &h = o.glow;
        if (!sameColor(g.color, h.color) || g.alpha != h.alpha || g.blurX != h.blurX || g.blurY != h.blurY ||
            g.strength != h.strength || g.inner != h.inner)
            return false;
    }
    return true;
}

// ---- recording ----

void DisplayList::reset(Renderer* measure) {
    measure_ = measure;
    ops_.clear();
    limited_ = false;
}

DrawOp& DisplayList::push(DrawOp::Kind kind, const Rect& reach) {
    DrawOp& op = ops_.emplace_back();
    op.kind = kind;
    op.limited = limited_;
    op.limit = limit_;
    Rect b = reach.intersected(kStageRect);
    if (limited_) b = b.intersected(limit_);
    op.bounds = b;
    return op;
}

void DisplayList::finish(DrawOp& op) {
    // Off the stage or clipped away: never drawn.
    if (op.bounds.empty()) {
        ops_.pop_back();
        return;
    }
    if (!op.cover.empty()) {
        op.cover = op.cover.intersected(op.bounds);
        if (op.limited) op.cover = op.cover.intersected(op.limit);
    }
    Hasher h;
    h.add(std::uint64_t(op.kind));
    h.add(op.box);
    h.add(op.a.x);
    h.add(op.a.y);
    h.add(op.b.x);
    h.add(op.b.y);
    h.add(op.color);
    h.add(op.radius);
    h.add(op.width);
    h.add(op.alpha);
    h.add(std::uint64_t(op.points.size()));
    for (const Point& p : op.points) {
        h.add(p.x);
        h.add(p.y);
    }
    if (!op.str.empty()) h.add(op.str);
    if (op.limited) h.add(op.limit);
    if (op.kind == DrawOp::Kind::Text) {
        h.add(op.style.size);
        h.add(op.style.color);
    }
    op.hash = h.h;
}

void DisplayList::clear(Color c) { fillRect(kStageRect, Color{c.r, c.g, c.b, 255}, 0); }

void DisplayList::fillRect(const Rect& r, Color c, double radius) {
    if (c.a == 0 || r.empty()) return;
    DrawOp& op = push(DrawOp::Kind::FillRect, grown(r, kMargin));
    op.box = r;
    op.color = c;
    op.radius = radius;
    if (c.a == 255) {
        // Inside a rounded corner's chord the shape is surely filled.
        if (radius <= 0) {
            op.cover = coverOf(r);
        } else {
            op.cover = grown(r, -(radius * (1 - std::sqrt(0.5)) + kCoverInset));
            if (op.cover.empty()) op.cover = {};
        }
    }
    finish(op);
}

void DisplayList::strokeRect(const Rect& r, Color c, double width, double radius) {
    if (c.a == 0 || r.w < 0 || r.h < 0) return;
    DrawOp& op = push(DrawOp::Kind::StrokeRect, grown(r, width / 2 + kMargin));
    op.box = r;
    op.color = c;
    op.width = width;
    op.radius = radius;
    finish(op);
}

void DisplayList::fillEllipse(const Rect& r, Color c) {
    if (c.a == 0 || r.empty()) return;
    DrawOp& op = push(DrawOp::Kind::FillEllipse, grown(r, kMargin));
    op.box = r;
    op.color = c;
    finish(op);
}

void DisplayList::strokeEllipse(const Rect& r, Color c, double width) {
    if (c.a == 0 || r.w < 0 || r.h < 0) return;
    DrawOp& op = push(DrawOp::Kind::StrokeEllipse, grown(r, width / 2 + kMargin));
    op.box = r;
    op.color = c;
    op.width = width;
    finish(op);
}

void DisplayList::fillPolygon(const std::vector<Point>& pts, Color c) {
    if (c.a == 0 || pts.size() < 3) return;
    DrawOp& op = push(DrawOp::Kind::Polygon, grown(boxOf(pts), kMargin));
    op.points = pts;
    op.color = c;
    finish(op);
}

void DisplayList::line(Point a, Point b, double width, Color c) {
    if (c.a == 0) return;
    DrawOp& op = push(DrawOp::Kind::Line, grown(boxOf({a, b}), std::max(width, 1.0) / 2 + kMargin));
    op.a = a;
    op.b = b;
    op.width = width;
    op.color = c;
    finish(op);
}

void DisplayList::image(const std::string& path, const Rect& dst, double alpha) {
    if (alpha <= 0.002 || dst.empty()) return;
    DrawOp& op = push(DrawOp::Kind::Image, grown(dst, kMargin));
    op.box = dst;
    op.str = path;
    op.alpha = alpha;
    if (alpha >= 1 && measure_ && measure_->imageOpaque(path)) op.cover = coverOf(dst);
    finish(op);
}

void DisplayList::text(const std::string& s, const TextStyle& style, const Rect& box, double alpha) {
    if (s.empty() || alpha <= 0.002 || style.color.a == 0) return;
    const Rect reach = measure_ ? measure_->textExtent(s, style, box) : kStageRect;
    DrawOp& op = push(DrawOp::Kind::Text, grown(reach, kMargin));
    op.box = box;
    op.str = s;
    op.style = style;
    op.alpha = alpha;
    finish(op);
}

void DisplayList::glow(const Rect& r, const Glow& g, double alpha) {
    if (r.empty()) return;
    // The halo's reach as the renderer draws it, with room to spare.
    const double spreadX = std::clamp(g.blurX * g.strength / 4.0, 6.0, 60.0);
    const double spreadY = std::clamp(g.blurY * g.strength / 4.0, 6.0, 60.0);
    const Rect reach = g.inner ? grown(r, kMargin) : grown(r, 1.4 * spreadX + 12, 1.4 * spreadY + 12);
    DrawOp& op = push(DrawOp::Kind::Glow, reach);
    op.box = r;
    op.glow = g;
    op.alpha = alpha;
    finish(op);
}

void DisplayList::setClip(const Rect* r) {
    limited_ = r != nullptr;
    if (r) limit_ = *r;
}

// ---- replaying ----

void DisplayList::plan(const Rect& area, std::size_t begin, std::size_t end, std::vector<char>& draw,
                       std::vector<int>& hole) const {
    // Walking back from the top: what each op leaves visible, and whether an opaque op drawn
    // later hides it all.
    draw.assign(end, 0);
    hole.assign(end, -1);
    std::vector<std::size_t> covers;  // indices of ops whose covers meet `area`
    for (std::size_t k = end; k-- > begin;) {
        const DrawOp& op = ops_[k];
        const Rect seen = op.bounds.intersected(area);
        if (seen.empty()) continue;
        bool hidden = false;
        for (std::size_t c : covers)
            if (inside(seen, ops_[c].cover)) {
                hidden = true;
                break;
            }
        if (hidden) continue;
        draw[k] = 1;
        if (op.kind == DrawOp::Kind::Image || op.kind == DrawOp::Kind::Text ||
            (op.kind == DrawOp::Kind::FillRect && op.color.a == 255)) {
            // Large and mostly under an opaque panel drawn later (a backdrop, a title behind a
            // dialog): drawn only in the strips round the panel.
            for (std::size_t c : covers) {
                const Rect under = ops_[c].cover.intersected(seen);
                if (areaOf(seen) > kStripMinArea && areaOf(under) > 0.5 * areaOf(seen)) {
                    hole[k] = int(c);
                    break;
                }
            }
        }
        if (op.kind == DrawOp::Kind::FillRect && op.color.a < 255) {
            // A translucent layer under an opaque panel: leave the panel's area out.
            double best = 0;
            for (std::size_t c : covers) {
                const double a = areaOf(ops_[c].cover.intersected(seen));
                if (a > best) {
                    best = a;
                    hole[k] = int(c);
                }
            }
        }
        if (!op.cover.intersected(area).empty()) {
            if (covers.size() < kMaxCovers) {
                covers.push_back(k);
            } else {
                auto smallest = std::min_element(covers.begin(), covers.end(), [&](std::size_t x, std::size_t y) {
                    return areaOf(ops_[x].cover) < areaOf(ops_[y].cover);
                });
                if (areaOf(op.cover) > areaOf(ops_[*smallest].cover)) *smallest = k;
            }
        }
    }
}

double DisplayList::shownArea(std::size_t end) const {
    std::vector<char> draw;
    std::vector<int> hole;
    plan(kStageRect, 0, ops_.size(), draw, hole);
    double total = 0;
    for (std::size_t k = 0; k < std::min(end, ops_.size()); ++k) {
        if (!draw[k]) continue;
        const Rect seen = ops_[k].bounds;
        total += areaOf(seen);
        if (hole[k] >= 0) total -= areaOf(ops_[std::size_t(hole[k])].cover.intersected(seen));
    }
    return total;
}

void DisplayList::replay(Renderer& target, const Rect& area, std::size_t begin, std::size_t end) const {
    end = std::min(end, ops_.size());
    if (begin >= end) return;
    std::vector<char> draw;
    std::vector<int> hole;
    plan(area, begin, end, draw, hole);

    bool clipped = false;
    Rect current;
    auto clipTo = [&](const Rect& r) {
        if (clipped && sameRect(r, current)) return;
        clipped = true;
        current = r;
        target.setClip(&current);
    };
    auto drawOne = [&](std::size_t k) {
        const DrawOp& op = ops_[k];
        switch (op.kind) {
            case DrawOp::Kind::FillRect:
                if (hole[k] >= 0) target.fillRectAround(op.box, op.color, op.radius, ops_[std::size_t(hole[k])].cover);
                else target.fillRect(op.box, op.color, op.radius);
                break;
            case DrawOp::Kind::StrokeRect: target.strokeRect(op.box, op.color, op.width, op.radius); break;
            case DrawOp::Kind::FillEllipse: target.fillEllipse(op.box, op.color); break;
            case DrawOp::Kind::StrokeEllipse: target.strokeEllipse(op.box, op.color, op.width); break;
            case DrawOp::Kind::Polygon: target.fillPolygon(op.points, op.color); break;
            case DrawOp::Kind::Line: target.line(op.a, op.b, op.width, op.color); break;
            case DrawOp::Kind::Image: target.image(op.str, op.box, op.alpha); break;
            case DrawOp::Kind::Text: target.text(op.str, op.style, op.box, op.alpha); break;
            case DrawOp::Kind::Glow: target.glow(op.box, op.glow, op.alpha); break;
        }
    };
    for (std::size_t k = begin; k < end; ++k) {
        if (!draw[k]) continue;
        const DrawOp& op = ops_[k];
        const Rect reach = op.limited ? op.limit.intersected(area) : area;
        if (hole[k] < 0 || (op.kind == DrawOp::Kind::FillRect && op.color.a < 255)) {
            clipTo(reach);
            drawOne(k);
            continue;
        }
        // The strips above, below, left and right of the cover.
        const Rect c = ops_[std::size_t(hole[k])].cover;
        const Rect seen = op.bounds.intersected(reach);
        const Rect strips[] = {
            {seen.x, seen.y, seen.w, c.y - seen.y},
            {seen.x, c.bottom(), seen.w, seen.bottom() - c.bottom()},
            {seen.x, std::max(seen.y, c.y), c.x - seen.x, std::min(seen.bottom(), c.bottom()) - std::max(seen.y, c.y)},
            {c.right(), std::max(seen.y, c.y), seen.right() - c.right(),
             std::min(seen.bottom(), c.bottom()) - std::max(seen.y, c.y)},
        };
        for (const Rect& strip : strips) {
            const Rect part = strip.intersected(seen);
            if (part.empty()) continue;
            clipTo(part);
            drawOne(k);
        }
    }
    target.setClip(nullptr);
}

// ---- painting ----

void Painter::addDamage(const Rect& r) {
    Rect d = r.intersected(kStageRect);
    if (d.empty()) return;
    // Rectangles that meet become one, so that nothing is drawn twice.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = damage_.begin(); it != damage_.end(); ++it) {
            if (grown(*it, kMargin).overlaps(d)) {
                d = d.united(*it);
                damage_.erase(it);
                merged = true;
                break;
            }
        }
    }
    damage_.push_back(d);
    if (damage_.size() > kMaxDamageRects) {
        Rect all;
        for (const Rect& x : damage_) all = all.united(x);
        damage_.assign(1, all);
    }
}

void Painter::diff(const std::vector<DrawOp>& was, const std::vector<DrawOp>& now) {
    std::size_t i = 0, j = 0;
    const std::size_t n = was.size(), m = now.size();
    while (i < n && j < m) {
        if (was[i] == now[j]) {
            ++i;
            ++j;
            continue;
        }
        // Find the nearest place where the two agree again; what lies between changed.
        bool found = false;
        for (std::size_t k = 1; k <= 2 * kResync && !found; ++k) {
            for (std::size_t a = 0; a <= k && !found; ++a) {
                const std::size_t b = k - a;
                if (a > kResync || b > kResync || i + a >= n || j + b >= m) continue;
                if (was[i + a] == now[j + b]) {
                    for (std::size_t x = i; x < i + a; ++x) addDamage(was[x].bounds);
                    for (std::size_t y = j; y < j + b; ++y) addDamage(now[y].bounds);
                    i += a;
                    j += b;
                    found = true;
                }
            }
        }
        if (!found) break;
    }
    for (; i < n; ++i) addDamage(was[i].bounds);
    for (; j < m; ++j) addDamage(now[j].bounds);
}

void Painter::dropLayer(Renderer& target) {
    if (layer_.empty()) return;
    layer_.clear();
    target.dropLayer();
}

namespace {

// The same pictures in the same order: another frame of one scene (a slide, a fade), not a
// new scene.
bool samePictures(const std::vector<DrawOp>& a, const std::vector<DrawOp>& b) {
    auto i = a.begin(), j = b.begin();
    for (;;) {
        while (i != a.end() && i->kind != DrawOp::Kind::Image) ++i;
        while (j != b.end() && j->kind != DrawOp::Kind::Image) ++j;
        if (i == a.end() || j == b.end()) return i == a.end() && j == b.end();
        if (i->str != j->str) return false;
        ++i;
        ++j;
    }
}

}  // namespace

void Painter::paintAll(const DisplayList& next, Renderer& target) {
    const std::vector<DrawOp>& ops = next.ops();
    const Rect all = kStageRect;
    if (!layer_.empty() && target.restoreLayer()) {
        next.replay(target, all, layer_.size());
        return;
    }
    layer_.clear();
    // Drawn whole a second time running over the same bottom ops (a slide, a fade, a window
    // shown again and again): those ops go into a layer, if enough of them shows to be worth
    // a copy of the stage. Not when the pictures change: that is a new scene, which may be
    // left at once (a tap from view to view), and whose new pictures are being made.
    std::size_t still = 0;
    if (lastWasAll_ && samePictures(last_.ops(), ops)) {
        const std::vector<DrawOp>& was = last_.ops();
        while (still < ops.size() && still < was.size() && ops[still] == was[still]) ++still;
    }
    if (layers_ && still > 0 && next.shownArea(still) >= kLayerWorth * areaOf(kStageRect)) {
        next.replay(target, all, 0, still);
        if (target.keepLayer()) layer_.assign(ops.begin(), ops.begin() + std::ptrdiff_t(still));
        else layers_ = false;  // not on this target, then
        next.replay(target, all, still);
        return;
    }
    next.replay(target, all);
}

void Painter::paint(DisplayList& next, Renderer& target, bool full) {
    damage_.clear();
    // The layer holds while the ops it was drawn from still open the frame; else it goes.
    if (!layer_.empty()) {
        const std::vector<DrawOp>& ops = next.ops();
        bool holds = ops.size() >= layer_.size();
        for (std::size_t k = 0; holds && k < layer_.size(); ++k) holds = ops[k] == layer_[k];
        if (!holds) dropLayer(target);
    }
    bool newScene = false;
    if (full || !valid_) {
        damage_.push_back(kStageRect);
    } else {
        diff(last_.ops(), next.ops());
        double total = 0;
        for (const Rect& d : damage_) total += areaOf(d);
        newScene = total > kFullShare * areaOf(kStageRect);
        if (newScene) damage_.assign(1, kStageRect);
    }
    if (newScene) {
        // Most of the picture changes: a new scene. What the last one drew may go first.
        std::vector<std::string> pictures;
        for (const DrawOp& op : next.ops())
            if (op.kind == DrawOp::Kind::Image) pictures.push_back(op.str);
        target.sceneChanged(pictures);
    }
    const bool all = damage_.size() == 1 && inside(kStageRect, damage_.front());
    if (all) {
        paintAll(next, target);
    } else {
        // The run of whole frames is over: the layer's memory is better spent elsewhere.
        dropLayer(target);
        for (const Rect& d : damage_) next.replay(target, grown(d, kMargin).intersected(kStageRect));
    }
    lastWasAll_ = all;
    valid_ = true;
    std::swap(last_, next);
}

}  // namespace lk
