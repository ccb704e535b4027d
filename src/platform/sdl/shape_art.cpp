/*
 * Turns boxes, rings, ellipses, polygons, lines and glows into small SVG pictures. Each shape
 * function clamps its measures, settles the picture's size, packs what the drawing depends on into
 * a key, and leaves the SVG text to a closure that runs only when called. Shapes with straight
 * sides are made just large enough for their corners, with one column or row marked for
 * stretching, and parts() then lays such a picture over the real box. A value that changes the
 * drawing must therefore go into the key as well, or two different shapes would share one picture.
 */
#include "platform/sdl/shape_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lk::shape {

namespace {

std::string num(double v) {
    char buf[32];
    // A value that would round to zero is written as plain 0, so a tiny negative does not come out
    // as -0.000.
    std::snprintf(buf, sizeof buf, "%.3f", std::abs(v) < 5e-4 ? 0.0 : v);
    // Three decimals guarantee a point, where the stripping of zeros stops: 12.500 becomes 12.5,
    // and 10.000 becomes 10 rather than 1.
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// nanosvg turns an opacity u into alpha as 255 * int(u * 256) / 256: this u gives back `a`.
std::string paint(const char* what, Color c) {
    char buf[96];
    // For an alpha of 128 this writes 129.5 / 256 = 0.505859; nanosvg takes int(129.49...) = 129,
    // and 255 * 129 / 256 gives 128 again. The extra half keeps the rounding to six decimals from
    // slipping below the whole number.
    std::snprintf(buf, sizeof buf, " %s='#%02x%02x%02x' %s-opacity='%.6f'", what, c.r, c.g, c.b, what,
                  (c.a + 1.5) / 256.0);
    return buf;
}

// A key of the values a shape is made from, their bytes as they are: a frame that draws a
// shape already made formats no numbers.
struct Key {
    std::string s;
    // The kind comes first, so shapes of different kinds with equal numbers get different keys.
    // Within a kind the fields must keep one order, since nothing separates them.
    explicit Key(char kind) { s.push_back(kind); }
    Key& operator<<(double v) {
        s.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    Key& operator<<(int v) {
        s.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    Key& operator<<(Color c) {
        s.append({char(c.r), char(c.g), char(c.b), char(c.a)});
        return *this;
    }
};

std::string open(int w, int h) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" + std::to_string(h) + "'>";
}

// A closed rounded rectangle as path data (square when a radius is next to nothing).
std::string roundPath(double x, double y, double w, double h, double rx, double ry) {
    rx = std::clamp(rx, 0.0, w / 2);
    ry = std::clamp(ry, 0.0, h / 2);
    // An empty box gives an empty path. A ring as thick as half its shorter side loses its hole
    // this way and comes out solid.
    if (w <= 0 || h <= 0) return "";
    if (rx < 0.01 || ry < 0.01)
        return "M" + num(x) + " " + num(y) + "H" + num(x + w) + "V" + num(y + h) + "H" + num(x) + "Z";
    // The corners turn clockwise, as the whole path does. Two nested outlines thus run the same
    // way, and only the even-odd rule leaves a hole between them.
    const std::string arc = "A" + num(rx) + " " + num(ry) + " 0 0 1 ";
    return "M" + num(x + rx) + " " + num(y) + "H" + num(x + w - rx) + arc + num(x + w) + " " + num(y + ry) + "V" +
           num(y + h - ry) + arc + num(x + w - rx) + " " + num(y + h) + "H" + num(x + rx) + arc + num(x) + " " +
           num(y + h - ry) + "V" + num(y + ry) + arc + num(x + rx) + " " + num(y) + "Z";
}

// How a shape W wide is made along one axis: small, with its middle at k, when the box leaves
// room for corners of `corner` px and a middle of three; else whole.
void axis(int box, double corner, int& size, int& k) {
    // One pixel beyond the rounded-up corner keeps the stretched line clear of the curve's soft
    // edge. With a corner of 12 and a box of 100, need is 13, the picture is 27 wide and column 13
    // is stretched; a box of 26 is made whole.
    const int need = int(std::ceil(std::max(corner, 0.0))) + 1;
    if (box >= 2 * need + 1) {
        size = 2 * need + 1;
        k = need;
    } else {
        size = box;
        k = -1;
    }
}

}  // namespace

// Fills `out` with runs along one axis, each a start and length in the picture, then a start and
// length in the box, and returns how many are used. With size 27, k 13 and box 100, the ends keep
// their 13 pixels and the one in the middle covers 74. A box too small for both ends and a middle
// takes the whole picture, scaled.
int parts(int size, int k, int box, Part out[3]) {
    if (k < 0 || size == box || box < 2 * k + 1) {
        out[0] = {0, size, 0, box};
        return 1;
    }
    out[0] = {0, k, 0, k};
    out[1] = {k, 1, k, box - 2 * k};
    out[2] = {size - k, k, box - k, k};
    return 3;
}

Art roundRect(int W, int H, double rx, double ry, Color c) {
    Art a;
    rx = std::clamp(rx, 0.0, W / 2.0);
    ry = std::clamp(ry, 0.0, H / 2.0);
    axis(W, rx, a.w, a.kx);
    axis(H, ry, a.h, a.ky);
    // The key holds the picture's size, not the box's: with a radius of 12, boxes 100 and 300 wide
    // both use the picture 27 wide.
    a.key = (Key('r') << rx << ry << c << a.w << a.h).s;
    const int w = a.w, h = a.h;
    a.svg = [=] { return open(w, h) + "<path d='" + roundPath(0, 0, w, h, rx, ry) + "'" + paint("fill", c) + "/></svg>"; };
    return a;
}

Art ring(int W, int H, double outer, double width, Color c) {
    Art a;
    outer = std::clamp(outer, 0.0, std::min(W, H) / 2.0);
    width = std::clamp(width, 0.0, std::min(W, H) / 2.0);
    // The end pieces must hold both the curve and the full thickness of the side, whichever is
    // larger, or stretching would distort the border.
    axis(W, std::max(outer, width), a.w, a.kx);
    axis(H, std::max(outer, width), a.h, a.ky);
    a.hollow = true;
    a.key = (Key('o') << outer << width << c << a.w << a.h).s;
    // Taking the width off the radius keeps both curves about one centre: 12 outside and 4 wide
    // leaves 8 inside. A border wider than the radius gets a hole with square corners.
    const double inner = std::max(outer - width, 0.0);
    const int w = a.w, h = a.h;
    a.svg = [=] {
        return open(w, h) + "<path fill-rule='evenodd' d='" + roundPath(0, 0, w, h, outer, outer) +
               roundPath(width, width, w - 2 * width, h - 2 * width, inner, inner) + "'" + paint("fill", c) + "/></svg>";
    };
    return a;
}

Art ellipse(int W, int H, Color c) {
    Art a;
    a.w = W;
    a.h = H;
    // An ellipse has no straight run to stretch, so it is made at the box's full size.
    a.key = (Key('e') << c << W << H).s;
    a.svg = [=] {
        return open(W, H) + "<ellipse cx='" + num(W / 2.0) + "' cy='" + num(H / 2.0) + "' rx='" + num(W / 2.0) +
               "' ry='" + num(H / 2.0) + "'" + paint("fill", c) + "/></svg>";
    };
    return a;
}

Art ellipseRing(int W, int H, double width, Color c) {
    Art a;
    a.w = W;
    a.h = H;
    width = std::clamp(width, 0.0, std::min(W, H) / 2.0);
    a.key = (Key('E') << width << c << W << H).s;
    a.svg = [=] {
        // A stroke lies half on each side of its path, so the radii are drawn in by half the
        // width. In a box 40 wide, a width of 4 gives a radius of 18 and paint from 16 to 20, just
        // touching the box.
        return open(W, H) + "<ellipse cx='" + num(W / 2.0) + "' cy='" + num(H / 2.0) + "' rx='" +
               num(std::max(W / 2.0 - width / 2, 0.0)) + "' ry='" + num(std::max(H / 2.0 - width / 2, 0.0)) +
               "' fill='none'" + paint("stroke", c) + " stroke-width='" + num(width) + "'/></svg>";
    };
    return a;
}

Art polygon(int W, int H, const std::vector<Point>& pts, Color c) {
    Art a;
    a.w = W;
    a.h = H;
    Key k('p');
    k << c << W << H;
    // The points go last because their number varies; the fields before them stay in fixed places.
    for (const Point& p : pts) k << p.x << p.y;
    a.key = std::move(k.s);
    // The closure copies the points, so it can run after the caller's vector is gone.
    a.svg = [=] {
        std::string points;
        for (const Point& p : pts) points += num(p.x) + "," + num(p.y) + " ";
        return open(W, H) + "<polygon fill-rule='evenodd' points='" + points + "'" + paint("fill", c) + "/></svg>";
    };
    return a;
}

Art line(int W, int H, Point p, Point q, double width, Color c) {
    Art a;
    a.w = W;
    a.h = H;
    // Thin lines end square: a round end on a hairline is a blot.
    const bool round = width >= 3;
    // The kind of line end needs no place in the key, as it follows from the width. Round ends
    // reach half the width beyond p and q, so the picture needs that much room around them.
    a.key = (Key('l') << p.x << p.y << q.x << q.y << width << c << W << H).s;
    a.svg = [=] {
        return open(W, H) + "<line x1='" + num(p.x) + "' y1='" + num(p.y) + "' x2='" + num(q.x) + "' y2='" + num(q.y) +
               "'" + paint("stroke", c) + " stroke-width='" + num(width) + "' stroke-linecap='" +
               (round ? "round" : "butt") + "'/></svg>";
    };
    return a;
}

Art glow(int W, int H, const GlowBands& g, int& padX, int& padY) {
    Art a;
    // Rounded only as far as the box's shorter side allows.
    const double corner = g.inner ? 0.0 : std::clamp(g.corner, 0.0, std::min(W, H) / 2.0);
    a.hollow = true;
    // Rounded up so that a fractional reach still fits: 7.2 needs 8 pixels of padding.
    const int reachX = int(std::ceil(g.reachX)), reachY = int(std::ceil(g.reachY));
    int boxW = W, boxH = H;  // the box inside the picture
    if (g.inner) {
        padX = padY = 0;
        // An inner glow fades inwards, so its end pieces must be as deep as its reach, not its
        // corner.
        axis(W, g.reachX, a.w, a.kx);
        axis(H, g.reachY, a.h, a.ky);
        boxW = a.w;
        boxH = a.h;
    } else {
        padX = reachX;
        padY = reachY;
        // The box's corners and a middle of three are enough when it is wider: the middle
        // column (row) is stretched.
        const int c = int(std::ceil(std::max(corner, 0.0)));
        // With corner 10, reach 24 and a box 200 wide, the box shrinks to 23, the picture is 23 +
        // 48 = 71 wide, and kx is 24 + 10 + 1 = 35, its middle column.
        const int least = 2 * c + 3;
        boxW = W >= least ? least : W;
        boxH = H >= least ? least : H;
        a.w = boxW + 2 * padX;
        a.h = boxH + 2 * padY;
        a.kx = W >= least ? padX + c + 1 : -1;
        a.ky = H >= least ? padY + c + 1 : -1;
    }
    a.key = (Key('g') << int(g.inner) << g.edgeX << g.edgeY << g.coreX << g.coreY << g.reachX << g.reachY << g.peak
             << g.color << g.edge << corner << a.w << a.h)
                .s;
    const int w = a.w, h = a.h, px = padX, py = padY;
    a.svg = [=] {
        // Each band as a ring between two outlines at distances d0 < d1 from the box's edge.
        std::string body;
        auto band = [&](double d0x, double d0y, double d1x, double d1y, Color c) {
            if (c.a == 0) return;
            std::string outerPath, innerPath;
            // Inside the box the greater distance gives the smaller outline, so the two swap
            // roles. Outside, the radius grows with the distance, which keeps the bands parallel
            // to the box.
            if (g.inner) {
                outerPath = roundPath(d0x, d0y, boxW - 2 * d0x, boxH - 2 * d0y, 0, 0);
                innerPath = roundPath(d1x, d1y, boxW - 2 * d1x, boxH - 2 * d1y, 0, 0);
            } else {
                outerPath = roundPath(px - d1x, py - d1y, boxW + 2 * d1x, boxH + 2 * d1y, corner + d1x, corner + d1y);
                innerPath = roundPath(px - d0x, py - d0y, boxW + 2 * d0x, boxH + 2 * d0y, corner + d0x, corner + d0y);
            }
            if (outerPath.empty()) return;
            body += "<path fill-rule='evenodd' d='" + outerPath + innerPath + "'" + paint("fill", c) + "/>";
        };
        auto withAlpha = [](Color c, double k) {
            // Replaces the colour's own alpha with a share of full opacity; the edge band, by
            // contrast, keeps the alpha it came with.
            c.a = std::uint8_t(std::clamp(std::lround(255 * k), 0L, 255L));
            return c;
        };
        band(0, 0, g.edgeX, g.edgeY, g.edge);
        band(g.edgeX, g.edgeY, g.coreX, g.coreY, withAlpha(g.color, g.peak));
        // The fade falls off as the square of the distance, in steps of about two pixels.
        const int steps = std::clamp(int(std::ceil(std::max(g.reachX - g.coreX, g.reachY - g.coreY) / 2)), 3, 64);
        // Each band starts where the last one ended, so translucent bands do not pile up. From
        // core 4 to reach 24 there are 10 steps, the first at 0.95 squared, about 0.90 of the
        // peak, and the last at 0.0025.
        for (int i = 0; i < steps; ++i) {
            const double t0 = double(i) / steps, t1 = double(i + 1) / steps, mid = (t0 + t1) / 2;
            band(g.coreX + (g.reachX - g.coreX) * t0, g.coreY + (g.reachY - g.coreY) * t0,
                 g.coreX + (g.reachX - g.coreX) * t1, g.coreY + (g.reachY - g.coreY) * t1,
                 withAlpha(g.color, g.peak * (1 - mid) * (1 - mid)));
        }
        return open(w, h) + body + "</svg>";
    };
    return a;
}

Art halo(int W, int H, double inset, double reach, Color c, int& padX, int& padY) {
    Art a;
    padX = padY = int(std::ceil(std::max(reach, 0.0)));
    a.w = W + 2 * padX;
    a.h = H + 2 * padY;
    // At the largest inset the innermost pill has no height or width left, so its path is empty
    // and the first band is filled solid.
    inset = std::clamp(inset, 0.0, std::min(W, H) / 2.0);
    a.key = (Key('h') << W << H << inset << reach << c).s;
    const int w = a.w, h = a.h, pad = padX;
    a.svg = [=] {
        const double round = std::min(W, H) / 2.0;
        auto pill = [&](double d) {
            return roundPath(pad - d, pad - d, W + 2 * d, H + 2 * d, round + d, round + d);
        };
        const double span = inset + reach;
        const int steps = std::clamp(int(std::ceil(span / 2)), 3, 48);
        std::string body;
        for (int i = 0; i < steps; ++i) {
            const double t0 = double(i) / steps, t1 = double(i + 1) / steps, mid = (t0 + t1) / 2;
            // Distances run from -inset inside the edge to +reach outside it. With inset 6 and
            // reach 18 the span is 24, made in 12 steps, and the strongest point lies 6 pixels
            // outside.
            const std::string outer = pill(-inset + span * t1), inner = pill(-inset + span * t0);
            if (outer.empty()) continue;
            // Up from nothing inside, strongest about the box's edge, and away to nothing.
            const double k = std::pow(std::sin(3.14159265358979 * mid), 2);
            Color band = c;
            // Here the colour's alpha is scaled, not replaced: with 200 and 12 steps, the first
            // band gets 3 and the two middle ones 197.
            band.a = std::uint8_t(std::clamp(std::lround(c.a * k), 0L, 255L));
            if (band.a == 0) continue;
            body += "<path fill-rule='evenodd' d='" + outer + inner + "'" + paint("fill", band) + "/>";
        }
        return open(w, h) + body + "</svg>";
    };
    return a;
}

}  // namespace lk::shape
