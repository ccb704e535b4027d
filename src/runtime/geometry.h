// Points, rectangles and colours in stage units (the stage is 1280 x 810).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace lk {

inline constexpr double kStageWidth = 1280.0;
inline constexpr double kStageHeight = 810.0;

struct Point {
    double x = 0;
    double y = 0;
};

struct Rect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    Point centre() const { return {x + w / 2, y + h / 2}; }
    // The left and top edges are inside, the right and bottom ones outside, so a point on the
    // border of two abutting rectangles belongs to one of them.
    bool contains(Point p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    // Rectangles that only touch along an edge do not overlap.
    bool overlaps(const Rect& o) const {
        return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    // For disjoint rectangles only the size is clamped: spans 0..10 and 20..30 give x = 20 and w =
    // 0, so test the result with empty().
    Rect intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        return {l, t, std::max(0.0, r - l), std::max(0.0, b - t)};
    }
    // Union that treats an empty rectangle as "nothing".
    Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
};

// The whole stage, in stage units.
inline constexpr Rect kStageRect{0, 0, kStageWidth, kStageHeight};

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    // "#rgb", "#rrggbb" or "#rrggbbaa"; anything else gives opaque black.
    static Color parse(std::string_view text);
    static Color fromRgb(std::uint32_t rgb) {
        return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 255};
    }
    std::uint32_t rgb() const { return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b; }
    // Scales the alpha the colour already has and drops the fraction: 255 at 0.5 gives 127.
    Color withAlpha(double alpha) const {
        return {r, g, b, std::uint8_t(std::clamp(a * alpha, 0.0, 255.0))};
    }
};

// A translate-then-scale transform from a clip's coordinates to the stage.
struct Transform {
    double tx = 0, ty = 0, sx = 1, sy = 1;

    Point apply(Point p) const { return {tx + p.x * sx, ty + p.y * sy}; }
    // A scale of 0 has no inverse, so that coordinate becomes 0 instead of a division by zero.
    Point invert(Point p) const {
        return {sx != 0 ? (p.x - tx) / sx : 0, sy != 0 ? (p.y - ty) / sy : 0};
    }
    // A negative scale swaps the corners, so they are sorted again: with tx = 100 and sx = -1, the
    // span 10..30 becomes 70..90, x = 70 and w = 20.
    Rect apply(const Rect& r) const {
        Point a = apply(Point{r.x, r.y});
        Point b = apply(Point{r.right(), r.bottom()});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // The new offset is in this transform's coordinates, so it is scaled first: tx = 10, sx = 2
    // and x = 5 give 20.
    Transform then(double x, double y, double scaleX, double scaleY) const {
        return {tx + x * sx, ty + y * sy, sx * scaleX, sy * scaleY};
    }
};

}  // namespace lk
