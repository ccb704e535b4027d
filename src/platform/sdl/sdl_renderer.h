// Draws the stage with an SDL_Renderer, the one way for every platform: art, text and shapes
// are pictures rasterised once, anti-aliased, at the pixel size they are shown at on this output
// (svg_raster, shape_art, text_fonts), kept by (picture, size) in a cache (picture_cache), and
// copied onto the output by a back end (picture_backend: SDL's GPU renderer, or ours into a
// surface); square fills are fills. The stage is fitted to the output (stage_fit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include <SDL.h>

#include "platform/sdl/picture_backend.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/shape_art.h"
#include "platform/sdl/stage_fit.h"
#include "platform/sdl/text_fonts.h"
#include "runtime/renderer.h"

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
    // Where the stage lands on the output. The margins around it (an output of another shape)
    // show the screen's own background: the pictures and fills drawn over the whole stage (its
    // wall, a dimming layer), their edges extended, in the order they were drawn; without any,
    // the stage's edge pixels. What only meets the edge (a door sliding out) is not spread.
    // showCanvas() fills them; for a picture of ours (setDirectTarget) it is done here.
    const StageFit& fit() const { return fit_; }
    void fillMargins();

    // While a picture changes size every frame (a scale tween), draw it stretched from the
    // nearest size already made instead of rasterising each in-between size; the size it comes
    // to rest at is made on the next frame. Off by default: screenshots want every size exact.
    void setDeferResizes(bool on) { cache_.setDeferResizes(on); }

    struct Stats {
        int svgRasterised = 0;  // SVG rasterisations (each pixel size once)
        int pngLoaded = 0;
        int textRendered = 0;   // text lines rendered to textures
        int shapesRasterised = 0;
        int missingImages = 0;  // distinct image paths that could not be drawn
        int evicted = 0;        // textures dropped by the cache
        std::size_t textures = 0;
        std::size_t bytes = 0;  // estimated texture memory
    };
    Stats stats() const;
    // What the cache may hold, bytes: from the stage's size on the output.
    std::size_t byteBudget() const;
    bool fontAvailable() const { return fonts_.available(); }
    double scaleX() const { return sx_; }  // output pixels per stage unit
    double scaleY() const { return sy_; }

private:
    void updateScale();
    SDL_FRect toPixels(const Rect& r) const;
    // A stage rectangle in whole output pixels.
    SDL_Rect boxOf(const Rect& r) const;
    const SDL_Rect* clip() const { return clipOn_ ? &clip_ : nullptr; }

    // Shapes are pictures like any other (shape_art.h), made once per look and size; a shape
    // with square corners is a fill.
    void fillPlain(const SDL_Rect& px, Color c);
    void drawShape(const shape::Art& art, const SDL_Rect& box, std::uint8_t alpha);
    // A polygon or a line through output points, `pad` px of room round them.
    void pathShape(const std::vector<Point>& px, double pad, Color c, bool isLine, double width);
    // Part `src` of a picture at px (stretched when the sizes differ), faded by `alpha`.
    void drawPart(const Picture& p, const SDL_Rect& src, const SDL_Rect& px, std::uint8_t alpha) {
        if (alpha != 0 && px.w > 0 && px.h > 0 && src.w > 0 && src.h > 0) back_->copy(p, src, px, alpha, clip());
    }
    // Whether pictures go through the software back end into `target`: the software renderer's
    // surface, in a layout its loops know. When that changes, every picture made so far is
    // made again.
    void chooseSoft(SDL_Surface* target);

    std::string resolve(const std::string& path) const;
    Picture loadImage(const std::string& path, bool svg, int w, int h);
    Picture loadSvg(const std::string& file, int w, int h);
    void drawMissing(const std::string& path, const SDL_Rect& px, double alpha);
    int fontPx(const TextStyle& style) const;
    // Notes a picture or fill drawn over the whole stage: part of the screen's background.
    void noteBackdrop(const SDL_Rect& px, const std::string* path, PictureCache::Size size, Color c, std::uint8_t alpha);
    // The margins from the background's edges; false when there is none to take them from.
    bool marginsFromBackdrop();

    SDL_Renderer* r_;
    SDL_Texture* canvas_ = nullptr;
    SDL_Surface* layer_ = nullptr;  // see keepLayer: a copy of direct_, software renderer only
    SDL_Surface* direct_ = nullptr;  // see setDirectTarget; or the window's, while a frame is drawn
    bool ownDirect_ = false;         // direct_ was named by setDirectTarget
    bool software_ = false;          // SDL's software renderer
    bool soft_ = false;              // pictures go through softEnd_ (see chooseSoft)
    bool clipOn_ = false;
    SDL_Rect clip_{};
    int canvasW_ = 0, canvasH_ = 0;
    bool drawingCanvas_ = false;
    std::string root_;
    StageFit fit_;
    double sx_ = 1, sy_ = 1;
    double ox_ = 0, oy_ = 0;  // where the stage's top left lands, px
    int maxTexW_ = 4096, maxTexH_ = 4096;
    Uint32 format_ = SDL_PIXELFORMAT_ARGB8888;  // the target's pixel format

    GpuBackEnd gpuEnd_;
    SoftBackEnd softEnd_;
    PictureBackEnd* back_;
    PictureCache cache_;
    TextFonts fonts_;
    std::unordered_set<std::string> missing_;
    std::unordered_set<std::string> opaque_;       // pictures that cover their box
    std::unordered_set<std::string> translucent_;  // pictures that did not, at some size
    // The screen's background (see fit()): pictures by their path and size, or colours, as the
    // last frame that drew the whole stage drew them (backdrops_), and as this frame does.
    struct Backdrop {
        std::string path;  // empty: a fill in `colour`
        PictureCache::Size size{0, 0};
        Color colour{0, 0, 0, 0};
        std::uint8_t alpha = 255;
    };
    static bool sameBackdrops(const std::vector<Backdrop>& a, const std::vector<Backdrop>& b);
    std::vector<Backdrop> backdrops_, building_;
    bool marginsKept_ = false;  // the surface's margins show backdrops_ at marginsFit_
    StageFit marginsFit_;
    std::vector<TextFonts::Line> lines_;  // scratch
    std::string key_;                     // scratch for text cache keys
    mutable Stats stats_;
};

}  // namespace lk
