// Draws the stage with an SDL_Renderer: shapes as pixel-aligned rectangles and triangles, art and
// text as textures rasterised once per pixel size and kept in a cache that forgets what has not
// been drawn lately.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/sdl/soft_blit.h"
#include "platform/sdl/svg_raster.h"
#include "runtime/renderer.h"

typedef struct _TTF_Font TTF_Font;

namespace lk {

class SdlRenderer : public Renderer {
public:
    // `assetsRoot` is the folder image paths are relative to. The renderer stays owned by the
    // caller and must outlive this object.
    SdlRenderer(SDL_Renderer* renderer, std::string assetsRoot);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void clear(Color c) override;
    void fillRect(const Rect& r, Color c, double radius) override;
    void fillRectAround(const Rect& r, Color c, double radius, const Rect& hole) override;
    void strokeRect(const Rect& r, Color c, double width, double radius) override;
    void fillEllipse(const Rect& r, Color c) override;
    void strokeEllipse(const Rect& r, Color c, double width) override;
    void fillPolygon(const std::vector<Point>& pts, Color c) override;
    void line(Point a, Point b, double width, Color c) override;
    void image(const std::string& path, const Rect& dst, double alpha) override;
    void text(const std::string& text, const TextStyle& style, const Rect& box, double alpha) override;
    void glow(const Rect& r, const Glow& g, double alpha) override;
    void setClip(const Rect* r) override;
    Rect textExtent(const std::string& text, const TextStyle& style, const Rect& box) override;
    bool imageOpaque(const std::string& path) const override { return opaque_.count(path) != 0; }
    void sceneChanged(const std::vector<std::string>& pictures) override;
    bool keepLayer() override;
    bool restoreLayer() override;
    void dropLayer() override;

    // Call once per drawn frame: it ages the caches and drops textures unused for a while.
    // Textures are kept within a byte budget; past it the least recently drawn go first.
    void beginFrame();
    // Every texture is gone after a render device reset; they are made again when next drawn.
    void releaseTextures();

    // The surface the software renderer draws into, where it is ours to name (headless): the
    // translucent fills are blended straight into it, many times faster than SDL's own loop.
    void setDirectTarget(SDL_Surface* surface) {
        direct_ = surface;
        ownDirect_ = surface != nullptr;
        chooseSoft(surface);
    }

    // A window's back buffer is undefined after a present, so a frame that redraws only what
    // changed draws into a canvas texture that keeps the last picture, and showCanvas() copies it
    // to the window. beginCanvas() is false when the canvas is new (or there is none): the whole
    // frame must be drawn. Without target textures it draws straight to the window.
    // showCanvas(false) ends the frame without the copy: nothing in sight changed, and a browser
    // shows a new frame for any drawing on its canvas.
    bool beginCanvas();
    void showCanvas(bool copy = true);
    // The canvas lost its picture (render targets were reset).
    void dropCanvas();

    // While a picture changes size every frame (a scale tween), draw it stretched from the
    // nearest size already made instead of rasterising each in-between size; the size it comes
    // to rest at is made on the next frame. Off by default: screenshots want every size exact.
    void setDeferResizes(bool on) { deferResizes_ = on; }

    struct Stats {
        int svgRasterised = 0;  // SVG rasterisations (each pixel size once)
        int pngLoaded = 0;
        int textRendered = 0;   // text lines rendered to textures
        int missingImages = 0;  // distinct image paths that could not be drawn
        int evicted = 0;        // textures dropped by the cache
        std::size_t textures = 0;
        std::size_t bytes = 0;  // estimated texture memory
    };
    Stats stats() const;
    bool fontAvailable() const { return regular_ != nullptr; }
    double scaleX() const { return sx_; }  // output pixels per stage unit
    double scaleY() const { return sy_; }

private:
    using Size = std::pair<int, int>;
    // A picture is a texture, or with the software renderer a premultiplied surface of ours
    // (`surf`, its pixels perhaps held by `owner`) that soft_blit draws straight into the target.
    struct Entry {
        SDL_Texture* tex = nullptr;
        SDL_Surface* surf = nullptr;
        SDL_Surface* owner = nullptr;
        std::shared_ptr<const soft::Runs> runs;  // a soft picture kept as runs instead of a surface
        int w = 0, h = 0;  // texture size, px
        std::size_t bytes = 0;  // what it holds
        Size key;          // the size it was made for
        std::uint64_t lastUsed = 0;  // frame
        std::uint64_t lastUsedMs = 0;
        bool opaque = false;  // every pixel opaque: drawn without blending
        bool made() const { return tex || surf || runs; }
    };
    struct Family {
        std::map<Size, Entry> sizes;
        std::map<Size, std::uint64_t> deferred;  // sizes drawn from a neighbour, by frame asked
        std::uint64_t lastMade = 0;
    };
    using Families = std::unordered_map<std::string, Family>;
    struct Made {
        SDL_Texture* tex = nullptr;
        SDL_Surface* surf = nullptr;
        SDL_Surface* owner = nullptr;
        std::shared_ptr<const soft::Runs> runs;
        int w = 0, h = 0;
        bool opaque = false;
    };
    struct Metrics {
        int height = 0, lineSkip = 0;
    };

    void updateScale();

    // Shapes in one colour are drawn as whole-pixel rectangles, what has to blend colours as
    // triangles on the pixel grid: SDL's software renderer fills a rectangle at memset speed but
    // queues every triangle on its own and tests each pixel of its bounding box (through a
    // scratch surface when blending), so a fan of long triangles costs many times its area.
    struct Pt {
        double x, y;
    };
    // A rounded rectangle by its corners' centres and radii, in px (an ellipse when the
    // centres meet).
    struct Round {
        double left = 0, right = 0, top = 0, bottom = 0, rx = 0, ry = 0;
    };
    void addTriangle(Pt a, Pt b, Pt c, Color ca, Color cb, Color cc);
    void addTriangle(Pt a, Pt b, Pt c, Color col) { addTriangle(a, b, c, col, col, col); }
    // Quad a b c d in order, as triangles a b c and a c d.
    void addQuad(Pt a, Pt b, Pt c, Pt d, Color ca, Color cb, Color cc, Color cd);
    void addRect(double x0, double y0, double x1, double y1);  // whole pixels; empty ones are skipped
    void flush(Color c);  // draws the rectangles in `c` and the triangles, then empties both
    // Blends rects_ in `c` into direct_ as SDL would, to the very same values; false when the
    // surface is of a kind it does not know.
    bool blendRects(Color c);
    // cos and sin of k * 90 degrees / per for k = 0..per, exact at both ends; made once.
    const std::vector<std::pair<double, double>>& quarter(int per);
    // Outline of a rounded rectangle in whole pixels, `d` outside of `r` (inside when
    // negative): four corners of per + 1 points, clockwise from the top edge.
    void outline(const SDL_FRect& r, double rx, double ry, double dx, double dy, int per, std::vector<Pt>& out);
    // The band between outer_ (colour `ca`) and inner_ (colour `cb`).
    void ring(Color ca, Color cb);
    void side(Pt a0, Pt a1, Pt b0, Pt b1, Color ca, Color cb);
    // `r` with corner radii (rx, ry), grown by (dx, dy) (shrunk when negative).
    static Round rounded(const SDL_FRect& r, double rx, double ry, double dx, double dy);
    void fillRows(const Round& shape, const Round* hole);  // as rectangles, leaving out `hole`
    static void rowRange(const Round& s, int& y0, int& y1);
    // The spans of row y, as pairs of pixel edges in `out`; how many edges.
    static int rowSpans(const Round& shape, const Round* hole, int h0, int h1, int y, double out[4]);
    // The shape less `hole` in `c`: written straight into direct_ row by row (only the rows
    // inside the clip) where it can be, else as rectangles through SDL.
    void fillShape(const Round& shape, const Round* hole, Color c);
    bool fillSpans(const Round& shape, const Round* hole, Color c);
    void roundCap(Pt centre, double radius, double angle, Color c);
    SDL_FRect toPixels(const Rect& r) const;

    template <class MakeFn>
    const Entry* acquire(Families& families, const std::string& key, Size size, MakeFn&& make);
    void dropEntry(Entry& e);
    // Drops every texture `drop` picks, with the families it empties.
    template <class Pred>
    void dropWhere(Pred&& drop);
    // A texture of the surface in the target's own pixel format, so that drawing it is a copy;
    // with the software renderer, the surface itself, premultiplied. Takes `s` over.
    Made toTexture(SDL_Surface* s);
    static void freeMade(SDL_Texture* tex, SDL_Surface* surf, SDL_Surface* owner);
    // Whether pictures are drawn by soft_blit into `target`: the software renderer's surface,
    // in a layout the loops know. When that changes, every picture made so far is made again.
    void chooseSoft(SDL_Surface* target);
    // Draws a premultiplied picture into direct_ at px (stretched when the sizes differ).
    void drawSoft(const Entry& e, const SDL_Rect& px, std::uint8_t alpha);
    void enforceBudget();
    void sweep();

    std::string resolve(const std::string& path) const;
    Made loadImage(const std::string& path, bool svg, int w, int h);
    Made loadSvg(const std::string& file, int w, int h);
    Made runsFromBands(const svg::Picture& pic, const svg::Picture::Fit& at);
    void drawMissing(const std::string& path, const SDL_Rect& px, double alpha);
    TTF_Font* font(int px, bool bold);
    Metrics metrics(int px, bool bold);

    SDL_Renderer* r_;
    SDL_Texture* canvas_ = nullptr;
    SDL_Surface* layer_ = nullptr;  // see keepLayer: a copy of direct_, software renderer only
    SDL_Surface* direct_ = nullptr;  // see setDirectTarget; or the window's, while a frame is drawn
    bool ownDirect_ = false;         // direct_ was named by setDirectTarget
    bool software_ = false;          // SDL's software renderer
    bool soft_ = false;              // pictures are drawn by soft_blit (see chooseSoft)
    bool clipOn_ = false;
    SDL_Rect clip_{};
    int canvasW_ = 0, canvasH_ = 0;
    bool drawingCanvas_ = false;
    std::string root_;
    double sx_ = 1, sy_ = 1;
    int maxTexW_ = 4096, maxTexH_ = 4096;
    bool deferResizes_ = false;
    std::uint64_t frame_ = 1;
    std::uint64_t nowMs_ = 0;
    std::size_t bytes_ = 0;
    Uint32 format_ = SDL_PIXELFORMAT_ARGB8888;  // the target's pixel format

    Families images_, texts_;
    std::unordered_set<std::string> missing_;
    std::unordered_set<std::string> opaque_;       // pictures that cover their box
    std::unordered_set<std::string> translucent_;  // pictures that did not, at some size
    std::unordered_map<std::string, int> widths_;  // text line widths, px, by cache key
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    bool fakeBold_ = false;  // no bold face found: the regular one emboldened
    int regularPx_ = 0, boldPx_ = 0;
    std::map<std::pair<int, bool>, Metrics> metrics_;
    bool ttfReady_ = false;

    std::vector<SDL_Vertex> verts_;  // three a triangle, never shared (see addTriangle)
    std::vector<int> sequence_;      // 0, 1, 2, ... as long as verts_ has been
    std::vector<SDL_FRect> rects_;
    std::vector<Pt> outer_, inner_;
    std::vector<std::vector<std::pair<double, double>>> quarters_;
    std::string key_;  // scratch for text cache keys
    mutable Stats stats_;
};

}  // namespace lk
