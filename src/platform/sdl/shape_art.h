// The layouts' shapes (rounded rectangles, rings, ellipses, polygons, lines, glows) as small SVG
// documents in output pixels, so that the one rasteriser that draws the art anti-aliases them
// too, and the picture cache keeps them like any other picture.
//
// A shape whose middle is the same all along (a panel, a frame, a glow round a box) is made
// small: its corners and one middle column and row, with `kx` and `ky` the middle column and
// row. Drawn, the corners land as they are and the middle is stretched (a nine-slice), so a
// whole-stage panel costs a few KB, whatever the screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/geometry.h"

namespace lk::shape {

struct Art {
    std::string key;  // what it looks like and its size, for the picture cache (bytes, not text)
    std::function<std::string()> svg;  // the document at w x h, written only when it is to be made
    int w = 0, h = 0;  // the picture's size, px
    int kx = -1, ky = -1;  // the middle column and row to stretch; -1: drawn as it is
    bool hollow = false;   // nothing in the middle: the stretched centre is not drawn
};

// Each takes the box it covers on the output in whole px (W x H) and the rest in px.
// A rounded rectangle filling W x H, corner radii rx, ry.
Art roundRect(int W, int H, double rx, double ry, Color c);
// A band `width` wide just inside W x H: the outline of a rectangle with round outer corners
// of radius `outer` and inner ones of `outer - width` (square when that is not above 0).
Art ring(int W, int H, double outer, double width, Color c);
// An ellipse filling W x H, or its outline `width` wide inside it.
Art ellipse(int W, int H, Color c);
Art ellipseRing(int W, int H, double width, Color c);
// A polygon (even-odd, as Flash fills), points relative to the picture's top left.
Art polygon(int W, int H, const std::vector<Point>& pts, Color c);
// A line `width` wide, round ends when it is wide enough to show them.
Art line(int W, int H, Point a, Point b, double width, Color c);

// A glow round a box, or just inside it: a thin edge of the opposite lightness hugging the
// box, a band in the glow's colour and a fade beyond it. Distances in px.
struct GlowBands {
    double edgeX, edgeY, coreX, coreY, reachX, reachY;
    double peak;  // the strongest alpha, 0..1
    Color color, edge;
    bool inner = false;
    double corner = 0;  // an outer glow's rounding at the box's own edge, px
};
// The box is W x H inside the picture, `padX` and `padY` in from its sides (0 for an inner one).
Art glow(int W, int H, const GlowBands& g, int& padX, int& padY);

// A soft round halo about a box W x H for a faint glow: rings from `inset` px inside the box to
// `reach` px beyond it, each a pill (ends as round as the box's shorter side allows), rising and
// falling again in the colour, with no edge and no straight band: a glow of the thing, not a frame
// round it. Drawn whole, the box `padX` and `padY` in from the picture's sides.
Art halo(int W, int H, double inset, double reach, Color c, int& padX, int& padY);

// The parts of a nine-slice picture `art` (of size w x h) on a box `W` wide: where each source
// stretch goes, in order. One part when the picture is as wide as the box.
struct Part {
    int src, srcLen, dst, dstLen;
};
int parts(int size, int k, int box, Part out[3]);

}  // namespace lk::shape
