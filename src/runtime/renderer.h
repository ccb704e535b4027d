// What the runtime draws with. Every coordinate is in stage units; the implementation maps the
// stage onto its target (platform/sdl does it with SDL_Renderer).
#pragma once

#include <string>
#include <vector>

#include "runtime/clip_def.h"
#include "runtime/geometry.h"

namespace lk {

struct Glow;

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void clear(Color c) = 0;
    virtual void fillRect(const Rect& r, Color c, double radius) = 0;
    // The same fill leaving out `hole`, which something opaque drawn later covers anyway:
    // a translucent layer is not blended where nobody will see it.
    virtual void fillRectAround(const Rect& r, Color c, double radius, const Rect& hole) {
        (void)hole;
        fillRect(r, c, radius);
    }
    virtual void strokeRect(const Rect& r, Color c, double width, double radius) = 0;
    virtual void fillEllipse(const Rect& r, Color c) = 0;
    virtual void strokeEllipse(const Rect& r, Color c, double width) = 0;
    virtual void fillPolygon(const std::vector<Point>& pts, Color c) = 0;
    virtual void line(Point a, Point b, double width, Color c) = 0;
    virtual void image(const std::string& path, const Rect& dst, double alpha) = 0;
    virtual void text(const std::string& text, const TextStyle& style, const Rect& box, double alpha) = 0;
    // A soft halo around `r` in the glow's colour.
    virtual void glow(const Rect& r, const Glow& g, double alpha) = 0;
    // Limits what follows to `r` (stage units); nullptr lifts the limit.
    virtual void setClip(const Rect* r) { (void)r; }

    // What the renderer knows of what it draws, for working out what a frame must redraw.
    // Where text lands, lines and all; by default anywhere on the stage.
    virtual Rect textExtent(const std::string& text, const TextStyle& style, const Rect& box) {
        (void)text;
        (void)style;
        (void)box;
        return kStageRect;
    }
    // Whether the picture covers its box with opaque pixels (known once it has been drawn).
    virtual bool imageOpaque(const std::string& path) const {
        (void)path;
        return false;
    }
    // Before a frame that redraws most of the stage (a new scene), with the pictures it draws:
    // the others may go before the new ones are made.
    virtual void sceneChanged(const std::vector<std::string>& pictures) { (void)pictures; }

    // A layer: a copy of the whole picture as drawn so far, put back later in one go, so that
    // the still layers under a changing top are not drawn again each time the whole stage is.
    // keepLayer() is false where the target cannot keep one; restoreLayer() is false when the
    // copy no longer fits the target (it was resized): then the layer is gone.
    virtual bool keepLayer() { return false; }
    virtual bool restoreLayer() { return false; }
    virtual void dropLayer() {}
};

// Records nothing and draws nothing: for tests that need a renderer.
class NullRenderer : public Renderer {
public:
    void clear(Color) override {}
    void fillRect(const Rect&, Color, double) override {}
    void strokeRect(const Rect&, Color, double, double) override {}
    void fillEllipse(const Rect&, Color) override {}
    void strokeEllipse(const Rect&, Color, double) override {}
    void fillPolygon(const std::vector<Point>&, Color) override {}
    void line(Point, Point, double, Color) override {}
    void image(const std::string&, const Rect&, double) override {}
    void text(const std::string&, const TextStyle&, const Rect&, double) override {}
    void glow(const Rect&, const Glow&, double) override {}
};

}  // namespace lk
