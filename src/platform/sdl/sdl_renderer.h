// Draws the stage with an SDL_Renderer: shapes as triangle geometry, art and text as textures
// rasterised once per pixel size and kept in a cache that forgets what has not been drawn lately.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <SDL.h>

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
    void strokeRect(const Rect& r, Color c, double width, double radius) override;
    void fillEllipse(const Rect& r, Color c) override;
    void strokeEllipse(const Rect& r, Color c, double width) override;
    void fillPolygon(const std::vector<Point>& pts, Color c) override;
    void line(Point a, Point b, double width, Color c) override;
    void image(const std::string& path, const Rect& dst, double alpha) override;
    void text(const std::string& text, const TextStyle& style, const Rect& box, double alpha) override;
    void glow(const Rect& r, const Glow& g, double alpha) override;

    // Call once per drawn frame: it ages the caches and drops textures unused for a while.
    void beginFrame();
    // Every texture is gone after a render device reset; they are made again when next drawn.
    void releaseTextures();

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
    struct Entry {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;  // texture size, px
        Size key;          // the size it was made for
        std::uint64_t lastUsed = 0;
    };
    struct Family {
        std::map<Size, Entry> sizes;
        std::map<Size, std::uint64_t> deferred;  // sizes drawn from a neighbour, by frame asked
        std::uint64_t lastMade = 0;
    };
    using Families = std::unordered_map<std::string, Family>;
    struct Made {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };
    struct Metrics {
        int height = 0, lineSkip = 0;
    };

    void updateScale();
    void geometry();  // draws and empties verts_/indices_
    void addVertex(double x, double y, Color c);
    void fan(std::size_t first, std::size_t count);
    void strip(std::size_t inner, std::size_t outer, std::size_t count);
    // Outline of a rounded rectangle in pixels, `d` outside of `r` (inside when negative).
    void outline(const SDL_FRect& r, double rx, double ry, double dx, double dy, int perCorner, Color c);
    void ellipseOutline(double cx, double cy, double rx, double ry, int segments, Color c);
    void ringBand(const SDL_FRect& r, double d0x, double d0y, double d1x, double d1y, int perCorner,
                  Color c0, Color c1);
    void roundCap(double cx, double cy, double radius, double angle, Color c);
    SDL_FRect toPixels(const Rect& r) const;

    template <class MakeFn>
    const Entry* acquire(Families& families, const std::string& key, Size size, MakeFn&& make);
    void dropEntry(Entry& e);
    void enforceBudget();
    void sweep();

    std::string resolve(const std::string& path) const;
    Made loadImage(const std::string& path, bool svg, int w, int h);
    void drawMissing(const std::string& path, const SDL_Rect& px, double alpha);
    TTF_Font* font(int px, bool bold);
    Metrics metrics(int px, bool bold);

    SDL_Renderer* r_;
    std::string root_;
    double sx_ = 1, sy_ = 1;
    int maxTexW_ = 4096, maxTexH_ = 4096;
    bool deferResizes_ = false;
    std::uint64_t frame_ = 1;
    std::size_t bytes_ = 0;

    Families images_, texts_;
    std::unordered_set<std::string> missing_;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    bool fakeBold_ = false;  // no bold face found: the regular one emboldened
    int regularPx_ = 0, boldPx_ = 0;
    std::map<std::pair<int, bool>, Metrics> metrics_;
    bool ttfReady_ = false;

    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<int> order_;
    mutable Stats stats_;
};

}  // namespace lk
