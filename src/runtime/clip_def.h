// The look of a clip class as data: frames, labels, art per frame span and the children placed
// on frame spans. Loaded from the layout files by assets/; the runtime builds clips from it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/geometry.h"

namespace lk {

struct FrameSpan {
    int first = 1;
    int last = 1 << 20;  // "all frames"
    bool contains(int frame) const { return frame >= first && frame <= last; }
};

enum class ArtKind { Rect, Ellipse, Line, Polygon, Text, Image };

struct TextStyle {
    double size = 24;  // stage units
    Color color{255, 255, 255, 255};
    std::string align = "center";  // left, center, right
    bool bold = false;
};

// One drawn element in the clip's own coordinates.
struct ArtDef {
    ArtKind kind = ArtKind::Rect;
    FrameSpan frames;
    Rect box;                    // rect, ellipse, text box, image box
    double radius = 0;           // rounded rect corners
    std::optional<Color> fill;
    std::optional<Color> stroke;
    double strokeWidth = 0;
    std::vector<Point> points;   // line (2 points) or polygon
    std::string text;            // text
    TextStyle style;             // text
    std::string image;           // image path relative to the assets folder (.svg or .png)
    bool hit = true;             // counts for hit testing and bounds
};

struct ClipDef;

// A child placed on a frame span of its parent.
struct ChildDef {
    std::string name;
    std::string className;                // a layout class, a registered behaviour, or empty
    std::shared_ptr<const ClipDef> inlineDef;  // art and children given in place
    FrameSpan frames;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, alpha = 1;
    bool visible = true;
    std::optional<bool> mouseEnabled;
    std::optional<bool> mouseChildren;
    std::optional<std::string> text;
};

struct TextFieldDef {
    Rect box;
    TextStyle style;
    std::string text;
};

struct ClipDef {
    std::string className;
    int frames = 1;
    std::map<std::string, int> labels;
    std::vector<ArtDef> art;
    std::vector<ChildDef> children;
    std::optional<TextFieldDef> textField;
    bool mouseEnabled = true;
    bool mouseChildren = true;
    bool playing = false;  // starts playing at creation (a looping animation)
};

// All layout classes by name.
class ClipLibrary {
public:
    // A class defined twice is an error (std::logic_error): one of the two would vanish unseen.
    void add(std::shared_ptr<const ClipDef> def);
    // Puts a definition in place of the one of its name, or adds it (test fixtures only).
    void replace(std::shared_ptr<const ClipDef> def) { defs_[def->className] = std::move(def); }
    std::shared_ptr<const ClipDef> find(const std::string& className) const {
        auto it = defs_.find(className);
        return it == defs_.end() ? nullptr : it->second;
    }
    const std::map<std::string, std::shared_ptr<const ClipDef>>& all() const { return defs_; }

private:
    std::map<std::string, std::shared_ptr<const ClipDef>> defs_;
};

}  // namespace lk
