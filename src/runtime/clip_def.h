// The look of a clip class as data: frames, labels, art per frame span and the children placed
// on frame spans. Loaded from the layout files by assets/; the runtime builds clips from it.
#pragma once

#include <functional>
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

// All layout classes by name. A layout file may be deferred: it is read the first time the class
// that stands for it is looked up (a level's file when the level is first built), once.
class ClipLibrary {
public:
    using Defs = std::vector<std::shared_ptr<const ClipDef>>;

    // A class defined twice is an error (std::logic_error): one of the two would vanish unseen.
    void add(std::shared_ptr<const ClipDef> def);
    // The same, remembering the file it came from for the messages about deferred files.
    void add(std::shared_ptr<const ClipDef> def, const std::string& source) {
        sourceOf_[def->className] = source;
        add(std::move(def));
    }
    // Puts a definition in place of the one of its name, or adds it (test fixtures only).
    void replace(std::shared_ptr<const ClipDef> def) { defs_[def->className] = std::move(def); }
    // The classes of `source` are read by `load` when `trigger` is first looked up. `load` throws
    // on a fault in the file; the file then stays deferred and the next look-up reports it again.
    // A class of a deferred file already defined elsewhere: std::runtime_error naming both files.
    void defer(const std::string& trigger, std::string source, std::function<Defs()> load);
    // Reads every deferred file now (the asset checks look at every level's layout).
    void loadDeferred() const;

    // The class, reading its deferred file if `className` stands for one.
    std::shared_ptr<const ClipDef> find(const std::string& className) const;
    // Defined, or stands for a deferred file: found without reading anything.
    bool provides(const std::string& className) const {
        return defs_.count(className) != 0 || deferred_.count(className) != 0;
    }
    // The classes read so far.
    const std::map<std::string, std::shared_ptr<const ClipDef>>& all() const { return defs_; }
    // The file a class was read from, where the library was told; else "".
    std::string sourceOf(const std::string& className) const {
        auto it = sourceOf_.find(className);
        return it == sourceOf_.end() ? std::string() : it->second;
    }

private:
    struct Deferred {
        std::string source;
        std::function<Defs()> load;
    };
    void loadFile(const std::string& trigger) const;

    // Reading a deferred file changes what a look-up sees, not what the library holds for its
    // users, so it happens behind the const look-ups.
    mutable std::map<std::string, std::shared_ptr<const ClipDef>> defs_;
    mutable std::map<std::string, Deferred> deferred_;
    mutable std::map<std::string, std::string> sourceOf_;  // class -> the file it came from
};

}  // namespace lk
