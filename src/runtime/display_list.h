// A frame as a list of drawing calls, and the painter that puts it on a target that still shows
// the last frame: it compares the two lists, redraws only the rectangles where they differ, and
// leaves out what is off the stage, clipped away, or hidden under something opaque drawn later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/renderer.h"

namespace lk {

struct DrawOp {
    enum class Kind : std::uint8_t { FillRect, StrokeRect, FillEllipse, StrokeEllipse, Polygon, Line, Image, Text, Glow };
    Kind kind = Kind::FillRect;
    Rect box;  // rectangle, ellipse, picture, text box or glowing bounds
    Point a, b;
    Color color;
    double radius = 0, width = 0, alpha = 1;
    std::vector<Point> points;
    std::string str;  // picture path or text
    TextStyle style;
    Glow glow;
    bool limited = false;
    Rect limit;   // the clip limit in force
    Rect bounds;  // every pixel the call may touch, limit included
    Rect cover;   // pixels it surely makes opaque; empty when none
    std::size_t hash = 0;

    bool operator==(const DrawOp& o) const;
};

class DisplayList : public Renderer {
public:
    // `measure` answers where text lands and which pictures are opaque (the target renderer).
    explicit DisplayList(Renderer* measure = nullptr) : measure_(measure) {}

    void reset(Renderer* measure);
    const std::vector<DrawOp>& ops() const { return ops_; }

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
    void setClip(const Rect* r) override;

    // Draws ops [begin, end) on `target` (all of them by default), only what may show inside
    // `area`: as if nothing else were drawn, so ops before `begin` are not hidden by later ones.
    void replay(Renderer& target, const Rect& area, std::size_t begin = 0, std::size_t end = SIZE_MAX) const;
    // Of ops [0, end), the area that shows on the stage once every op is drawn.
    double shownArea(std::size_t end) const;

private:
    // Which ops of [begin, end) show inside `area` (draw), and which of those are drawn only
    // round the cover of a later one (hole: its index, or -1).
    void plan(const Rect& area, std::size_t begin, std::size_t end, std::vector<char>& draw, std::vector<int>& hole) const;
    DrawOp& push(DrawOp::Kind kind, const Rect& reach);
    void finish(DrawOp& op);

    Renderer* measure_;
    std::vector<DrawOp> ops_;
    bool limited_ = false;
    Rect limit_;
};

class Painter {
public:
    // Puts `next` on `target`. The target shows this painter's last frame unless `full` or
    // after invalidate(); then the whole stage is drawn. `next` becomes the last frame.
    void paint(DisplayList& next, Renderer& target, bool full = false);
    // The target lost its picture (a new target, a device reset, something drawn over it).
    void invalidate() { valid_ = false; }
    // The rectangles the last paint drew, stage units.
    const std::vector<Rect>& damage() const { return damage_; }

    // How many of the ops `next` starts with are kept drawn in the target's layer (0: none).
    std::size_t layered() const { return layer_.size(); }

private:
    void diff(const std::vector<DrawOp>& was, const std::vector<DrawOp>& now);
    void addDamage(const Rect& r);
    // The whole stage: from the layer where it still holds, else every op, keeping a new layer
    // when the whole stage is drawn frame after frame over still bottom layers.
    void paintAll(const DisplayList& next, Renderer& target);
    void dropLayer(Renderer& target);

    DisplayList last_;
    bool valid_ = false;
    bool lastWasAll_ = false;      // the last paint drew the whole stage
    bool layers_ = true;           // the target can keep a layer, as far as is known
    std::vector<DrawOp> layer_;    // the ops the target's layer holds drawn
    std::vector<Rect> damage_;
};

}  // namespace lk
