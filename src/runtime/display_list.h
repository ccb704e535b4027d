// A frame as a list of drawing calls, and the painter that puts it on a target that still shows
// the last frame: it compares the two lists, redraws only the rectangles where they differ, and
// leaves out what is off the stage, clipped away, or hidden under something opaque drawn later.
#pragma once

#include <cstddef>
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

    // Draws ops on `target`, only what may show inside `area`.
    void replay(Renderer& target, const Rect& area) const;

private:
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

private:
    void diff(const std::vector<DrawOp>& was, const std::vector<DrawOp>& now);
    void addDamage(const Rect& r);

    DisplayList last_;
    bool valid_ = false;
    std::vector<Rect> damage_;
};

}  // namespace lk
