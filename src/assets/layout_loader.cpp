/*
 * Turns layout JSON into a library of clip definitions, and finds the assets folder. Text is
 * parsed with repeated keys refused, then each class is walked by small readers that check a
 * value's type and range before storing it; a Where passed down through them builds the place
 * named in an error. A refused value throws std::runtime_error, so the caller gets no half-read
 * library. Once the classes are in the library, a last pass refuses those that contain themselves.
 * Files of single levels can be put off, and are then read and checked when their loader is
 * called.
 */
#include "assets/layout_loader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#ifndef LATCHKEY_ASSETS_DIR
#define LATCHKEY_ASSETS_DIR "assets"
#endif

namespace lk {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr int kMaxFrames = 100000;  // well below FrameSpan's "all frames"

// Where in the data a value sits, for messages: file, class and the path inside the class.
struct Where {
    std::string source;
    std::string className;
    std::string path;

    // Returns a longer copy and leaves this one as it is, so siblings can share a parent. Nested
    // steps read like: children[0] "door" > def > art[2].
    Where at(const std::string& step) const { return {source, className, path.empty() ? step : path + " > " + step}; }

    [[noreturn]] void fail(const std::string& what) const {
        std::string msg = source + ": ";
        if (!className.empty()) msg += "class " + className + ": ";
        if (!path.empty()) msg += path + ": ";
        throw std::runtime_error(msg + what);
    }
};

// Keeps messages short: up to 40 bytes are shown whole, and a longer value becomes its first 37
// and three dots, 40 again.
std::string shown(const json& v) {
    std::string s = v.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// A misspelt key would otherwise be passed over in silence and its default used.
void onlyKeys(const json& obj, const Where& w, std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : obj.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) w.fail("unknown key " + inQuotes(key));
}

const json& objectOf(const json& v, const Where& w, const std::string& what) {
    if (!v.is_object()) w.fail(what + " must be an object, got " + shown(v));
    return v;
}

double number(const json& v, const Where& w, const std::string& key) {
    if (!v.is_number()) w.fail(inQuotes(key) + " must be a number, got " + shown(v));
    return v.get<double>();
}

// Read as a double first, so 3.0 passes as 3 while 3.5 is refused. The limit of 1e9 keeps the cast
// within a 32-bit int.
int wholeNumber(const json& v, const Where& w, const std::string& key) {
    double d = v.is_number() ? v.get<double>() : NAN;
    if (!v.is_number() || d != std::floor(d) || std::abs(d) > 1e9)
        w.fail(inQuotes(key) + " must be a whole number, got " + shown(v));
    return static_cast<int>(d);
}

bool boolean(const json& v, const Where& w, const std::string& key) {
    if (!v.is_boolean()) w.fail(inQuotes(key) + " must be true or false, got " + shown(v));
    return v.get<bool>();
}

std::string text(const json& v, const Where& w, const std::string& key) {
    if (!v.is_string()) w.fail(inQuotes(key) + " must be a string, got " + shown(v));
    return v.get<std::string>();
}

double notNegative(const json& v, const Where& w, const std::string& key) {
    double d = number(v, w, key);
    if (d < 0) w.fail(inQuotes(key) + " must not be negative, got " + shown(v));
    return d;
}

// An empty list passes; the callers check how many numbers they need.
std::vector<double> numbers(const json& v, const Where& w, const std::string& key) {
    if (!v.is_array()) w.fail(inQuotes(key) + " must be a list of numbers, got " + shown(v));
    std::vector<double> out;
    for (const json& e : v) {
        if (!e.is_number()) w.fail(inQuotes(key) + " must be a list of numbers, got " + shown(v));
        out.push_back(e.get<double>());
    }
    return out;
}

Rect box(const json& v, const Where& w, const std::string& key) {
    std::vector<double> n = numbers(v, w, key);
    if (n.size() != 4) w.fail(inQuotes(key) + " must be [x, y, w, h], got " + shown(v));
    if (n[2] < 0 || n[3] < 0) w.fail(inQuotes(key) + " has a negative size: " + shown(v));
    return {n[0], n[1], n[2], n[3]};
}

// A value that is not a string becomes an empty one and fails the length test. The lengths count
// the #: #fff and #ffcc00 pass, #ffff with its 5 characters does not. Color::parse therefore sees
// only well-formed text.
Color color(const json& v, const Where& w, const std::string& key) {
    std::string s = v.is_string() ? v.get<std::string>() : std::string();
    bool ok = s.size() > 1 && s[0] == '#' && (s.size() == 4 || s.size() == 7 || s.size() == 9) &&
              std::all_of(s.begin() + 1, s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (!ok) w.fail(inQuotes(key) + " must be a colour #rgb, #rrggbb or #rrggbbaa, got " + shown(v));
    return Color::parse(s);
}

// Frames count from 1 and both ends belong to the span: 5 means 5 to 5, and [2, 4] covers three
// frames. In a clip of 3 frames [2, 4] is refused, as is [3, 2].
FrameSpan span(const json& v, const Where& w, int frames) {
    FrameSpan s;
    if (v.is_array()) {
        if (v.size() != 2) w.fail("\"frames\" must be [first, last] or one frame, got " + shown(v));
        s.first = wholeNumber(v[0], w, "frames");
        s.last = wholeNumber(v[1], w, "frames");
    } else {
        s.first = s.last = wholeNumber(v, w, "frames");
    }
    if (s.first < 1 || s.last > frames || s.first > s.last)
        w.fail("\"frames\" " + shown(v) + " lies outside frames 1.." + std::to_string(frames));
    return s;
}

// Shared by text art and text fields. Only keys that are present are written, so the rest of style
// keeps what it had.
void textStyle(const json& obj, const Where& w, TextStyle& style) {
    if (obj.contains("size")) {
        style.size = number(obj["size"], w, "size");
        if (style.size <= 0) w.fail("\"size\" must be above 0, got " + shown(obj["size"]));
    }
    if (obj.contains("color")) style.color = color(obj["color"], w, "color");
    if (obj.contains("align")) {
        style.align = text(obj["align"], w, "align");
        if (style.align != "left" && style.align != "center" && style.align != "right")
            w.fail("\"align\" must be \"left\", \"center\" or \"right\", got " + shown(obj["align"]));
    }
    if (obj.contains("bold")) style.bold = boolean(obj["bold"], w, "bold");
}

// An image is named relative to art/; the runtime wants it relative to the assets folder.
std::string imagePath(const json& v, const Where& w) {
    std::string s = text(v, w, "image");
    // Lower case serves the extension test alone; the path returned keeps its own case, for file
    // systems where case matters.
    std::string lower = s;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto endsWith = [&](std::string_view e) { return lower.size() > e.size() && lower.ends_with(e); };
    if (!endsWith(".svg") && !endsWith(".png")) w.fail("\"image\" must name an .svg or .png file, got " + shown(v));
    fs::path p(s);
    // A .. step is refused wherever it stands, even in a/../b.png, which would stay inside the
    // folder.
    bool escapes = p.is_absolute() || std::any_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
    if (escapes) w.fail("\"image\" must lie under art/, got " + shown(v));
    return "art/" + s;
}

// The key that is present decides the kind, and each kind then allows its own set of keys. frames
// is the frame count of the class that holds the element, the limit for its span.
ArtDef art(const json& v, const Where& w, int frames) {
    objectOf(v, w, "an art element");
    static const std::pair<const char*, ArtKind> kinds[] = {
        {"rect", ArtKind::Rect},         {"ellipse", ArtKind::Ellipse}, {"line", ArtKind::Line},
        {"polygon", ArtKind::Polygon},   {"text", ArtKind::Text},       {"image", ArtKind::Image},
    };
    ArtDef a;
    std::string kind;
    // The whole table is tried rather than stopping at the first hit, so that an element with both
    // rect and text is refused instead of losing one.
    for (const auto& [name, k] : kinds) {
        if (!v.contains(name)) continue;
        if (!kind.empty()) w.fail("an art element is one of rect, ellipse, line, polygon, text, image; got both " +
                                  inQuotes(kind) + " and " + inQuotes(name));
        kind = name;
        a.kind = k;
    }
    if (kind.empty()) w.fail("an art element needs one of rect, ellipse, line, polygon, text, image");

    switch (a.kind) {
        case ArtKind::Rect:
            onlyKeys(v, w, {"rect", "radius", "fill", "stroke", "strokeWidth", "frames", "hit"});
            a.box = box(v["rect"], w, "rect");
            if (v.contains("radius")) a.radius = notNegative(v["radius"], w, "radius");
            break;
        case ArtKind::Ellipse:
            onlyKeys(v, w, {"ellipse", "fill", "stroke", "strokeWidth", "frames", "hit"});
            a.box = box(v["ellipse"], w, "ellipse");
            break;
        case ArtKind::Line: {
            onlyKeys(v, w, {"line", "stroke", "strokeWidth", "frames", "hit"});
            std::vector<double> n = numbers(v["line"], w, "line");
            if (n.size() != 4) w.fail("\"line\" must be [x1, y1, x2, y2], got " + shown(v["line"]));
            a.points = {{n[0], n[1]}, {n[2], n[3]}};
            break;
        }
        case ArtKind::Polygon: {
            onlyKeys(v, w, {"polygon", "fill", "stroke", "strokeWidth", "frames", "hit"});
            std::vector<double> n = numbers(v["polygon"], w, "polygon");
            // Six numbers make the smallest shape, a triangle; 7 leave a y missing and are
            // refused, 8 give four points.
            if (n.size() < 6 || n.size() % 2 != 0)
                w.fail("\"polygon\" must be at least three points [x1, y1, x2, y2, x3, y3, ...], got " +
                       shown(v["polygon"]));
            for (std::size_t i = 0; i < n.size(); i += 2) a.points.push_back({n[i], n[i + 1]});
            break;
        }
        case ArtKind::Text:
            onlyKeys(v, w, {"text", "box", "size", "color", "align", "bold", "frames", "hit"});
            a.text = text(v["text"], w, "text");
            // Checked before the read: operator[] on a const json value requires that the key
            // exists.
            if (!v.contains("box")) w.fail("a text element needs a \"box\"");
            a.box = box(v["box"], w, "box");
            textStyle(v, w, a.style);
            break;
        case ArtKind::Image:
            onlyKeys(v, w, {"image", "box", "frames", "hit"});
            a.image = imagePath(v["image"], w);
            if (!v.contains("box")) w.fail("an image element needs a \"box\"");
            a.box = box(v["box"], w, "box");
            break;
    }
    // These can be read for all kinds alike, because onlyKeys has already refused what a kind does
    // not take, such as fill on a line.
    if (v.contains("fill")) a.fill = color(v["fill"], w, "fill");
    if (v.contains("stroke")) a.stroke = color(v["stroke"], w, "stroke");
    if (v.contains("strokeWidth")) a.strokeWidth = notNegative(v["strokeWidth"], w, "strokeWidth");
    if (v.contains("frames")) a.frames = span(v["frames"], w, frames);
    if (v.contains("hit")) a.hit = boolean(v["hit"], w, "hit");
    return a;
}

// Declared ahead because the two call each other: a child may carry a whole class inline, whose
// children may do the same.
std::shared_ptr<ClipDef> clipClass(const json& v, const Where& w, const std::string& className);

// frames is the frame count of the parent, since a child's span is measured on the parent's
// timeline; an inline definition has a count of its own. The class name is not looked up here, as
// its class may be read later.
ChildDef child(const json& v, const Where& w, int frames) {
    objectOf(v, w, "a child");
    onlyKeys(v, w, {"name", "class", "def", "frames", "x", "y", "scaleX", "scaleY", "alpha", "visible",
                    "mouseEnabled", "mouseChildren", "text"});
    ChildDef c;
    if (v.contains("name")) c.name = text(v["name"], w, "name");
    if (v.contains("class") && v.contains("def")) w.fail("a child takes \"class\" or \"def\", not both");
    if (v.contains("class")) c.className = text(v["class"], w, "class");
    if (v.contains("def")) c.inlineDef = clipClass(v["def"], w.at("def"), "");
    if (v.contains("frames")) c.frames = span(v["frames"], w, frames);
    if (v.contains("x")) c.x = number(v["x"], w, "x");
    if (v.contains("y")) c.y = number(v["y"], w, "y");
    if (v.contains("scaleX")) c.scaleX = number(v["scaleX"], w, "scaleX");
    if (v.contains("scaleY")) c.scaleY = number(v["scaleY"], w, "scaleY");
    if (v.contains("alpha")) {
        c.alpha = number(v["alpha"], w, "alpha");
        if (c.alpha < 0 || c.alpha > 1) w.fail("\"alpha\" must lie in 0..1, got " + shown(v["alpha"]));
    }
    if (v.contains("visible")) c.visible = boolean(v["visible"], w, "visible");
    if (v.contains("mouseEnabled")) c.mouseEnabled = boolean(v["mouseEnabled"], w, "mouseEnabled");
    if (v.contains("mouseChildren")) c.mouseChildren = boolean(v["mouseChildren"], w, "mouseChildren");
    if (v.contains("text")) c.text = text(v["text"], w, "text");
    return c;
}

// Builds one definition from its keys; those left out keep the defaults of ClipDef. An inline
// definition comes with an empty className.
std::shared_ptr<ClipDef> clipClass(const json& v, const Where& w, const std::string& className) {
    objectOf(v, w, "a class");
    onlyKeys(v, w, {"frames", "labels", "art", "children", "text", "mouseEnabled", "mouseChildren", "playing"});
    auto def = std::make_shared<ClipDef>();
    def->className = className;
    // Read before the rest: labels, art and children are all checked against this count. With
    // frames at 10, a label on 11 is refused.
    if (v.contains("frames")) {
        def->frames = wholeNumber(v["frames"], w, "frames");
        if (def->frames < 1 || def->frames > kMaxFrames)
            w.fail("\"frames\" must lie in 1.." + std::to_string(kMaxFrames) + ", got " + shown(v["frames"]));
    }
    if (v.contains("labels")) {
        const json& labels = objectOf(v["labels"], w, "\"labels\"");
        for (const auto& [label, frame] : labels.items()) {
            if (label.empty()) w.fail("a label needs a name");
            int f = wholeNumber(frame, w, "labels." + label);
            if (f < 1 || f > def->frames)
                w.fail("label " + inQuotes(label) + " is on frame " + std::to_string(f) + ", outside frames 1.." +
                       std::to_string(def->frames));
            def->labels[label] = f;
        }
    }
    if (v.contains("art")) {
        if (!v["art"].is_array()) w.fail("\"art\" must be a list, got " + shown(v["art"]));
        for (std::size_t i = 0; i < v["art"].size(); ++i)
            def->art.push_back(art(v["art"][i], w.at("art[" + std::to_string(i) + "]"), def->frames));
    }
    if (v.contains("children")) {
        if (!v["children"].is_array()) w.fail("\"children\" must be a list, got " + shown(v["children"]));
        for (std::size_t i = 0; i < v["children"].size(); ++i) {
            const json& c = v["children"][i];
            std::string step = "children[" + std::to_string(i) + "]";
            // child has not checked the name yet, so its type is tested here; without that, get
            // would throw a library error with no place in it.
            if (c.is_object() && c.contains("name") && c["name"].is_string()) step += " " + inQuotes(c["name"].get<std::string>());
            def->children.push_back(child(c, w.at(step), def->frames));
        }
    }
    if (v.contains("text")) {
        Where tw = w.at("text");
        const json& t = objectOf(v["text"], tw, "\"text\"");
        onlyKeys(t, tw, {"box", "size", "color", "align", "bold", "text"});
        TextFieldDef field;
        if (!t.contains("box")) tw.fail("a text field needs a \"box\"");
        field.box = box(t["box"], tw, "box");
        textStyle(t, tw, field.style);
        if (t.contains("text")) field.text = text(t["text"], tw, "text");
        def->textField = field;
    }
    if (v.contains("mouseEnabled")) def->mouseEnabled = boolean(v["mouseEnabled"], w, "mouseEnabled");
    if (v.contains("mouseChildren")) def->mouseChildren = boolean(v["mouseChildren"], w, "mouseChildren");
    if (v.contains("playing")) def->playing = boolean(v["playing"], w, "playing");
    return def;
}

// A JSON object keeps only the last of two equal keys; in a layout that hides a slip, so refuse it.
json parseStrict(const std::string& text, const std::string& source) {
    // One set of keys for each object still open, the innermost last. {"a": {"x": 1}, "b": {"x":
    // 2}} passes, as each x lands in its own set.
    std::vector<std::set<std::string>> open;
    auto check = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start: open.emplace_back(); break;
            case json::parse_event_t::object_end: open.pop_back(); break;
            case json::parse_event_t::key: {
                const auto& key = parsed.get_ref<const std::string&>();
                // insert tells whether the key was new. The error is no json::exception, so the
                // handler below lets it through without calling the text invalid JSON.
                if (!open.back().insert(key).second)
                    throw std::runtime_error(source + ": key " + inQuotes(key) + " appears twice in one object");
                break;
            }
            default: break;
        }
        return true;
    };
    try {
        return json::parse(text, check);
    } catch (const json::exception& e) {
        throw std::runtime_error(source + ": not valid JSON: " + e.what());
    }
}

// Two classes of one name within the text cannot reach the result, since parseStrict has refused
// them as repeated keys.
std::vector<std::shared_ptr<ClipDef>> parseDocument(const std::string& text, const std::string& source) {
    json doc = parseStrict(text, source);
    Where top{source, "", ""};
    objectOf(doc, top, "a layout file");
    onlyKeys(doc, top, {"classes"});
    if (!doc.contains("classes")) top.fail("a layout file needs \"classes\"");
    const json& classes = objectOf(doc["classes"], top, "\"classes\"");
    std::vector<std::shared_ptr<ClipDef>> out;
    for (const auto& [name, value] : classes.items()) {
        if (name.empty()) top.fail("a class needs a name");
        out.push_back(clipClass(value, Where{source, name, ""}, name));
    }
    return out;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.filename().string() + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The layout classes a class places as children, its inline definitions looked through.
std::vector<std::string> placedClasses(const ClipDef& def, const ClipLibrary& library) {
    std::vector<std::string> out;
    // A stack of definitions still to look into: def first, then the inline ones found in it, to
    // any depth.
    std::vector<const ClipDef*> todo{&def};
    while (!todo.empty()) {
        const ClipDef* d = todo.back();
        todo.pop_back();
        // An inline definition is opened up here, a named class only noted. Names the library does
        // not hold are passed over, since there is no definition to follow. A class placed twice
        // is listed twice, which costs the caller no more than a second look.
        for (const ChildDef& c : d->children) {
            if (c.inlineDef) todo.push_back(c.inlineDef.get());
            else if (library.find(c.className)) out.push_back(c.className);
        }
    }
    return out;
}

// A class that holds itself, directly or through its children, could never be built: building
// it would go on for ever. Depth first, without recursion, naming the loop.
void checkNoLoops(const ClipLibrary& library, const std::function<std::string(const std::string&)>& sourceOf) {
    // Open is a class on the path being walked, Done one whose children have all been followed
    // without meeting a loop. Meeting an Open class again means it lies inside itself.
    enum class Mark { Open, Done };
    std::map<std::string, Mark> marks;
    for (const auto& [start, startDef] : library.all()) {
        if (marks.count(start)) continue;
        struct Step {
            std::string name;
            std::vector<std::string> next;
            std::size_t i = 0;
        };
        std::vector<Step> path;
        marks[start] = Mark::Open;
        path.push_back({start, placedClasses(*startDef, library)});
        while (!path.empty()) {
            Step& top = path.back();
            if (top.i == top.next.size()) {
                marks[top.name] = Mark::Done;
                path.pop_back();
                continue;
            }
            // Copied and counted before the push below, which may move the path's storage and
            // leave top dangling.
            const std::string name = top.next[top.i++];
            auto it = marks.find(name);
            // A class placed in many others is walked once; its later appearances stop here.
            if (it != marks.end() && it->second == Mark::Done) continue;
            if (it != marks.end()) {
                // The path may start above the loop, so names are taken from the first match on.
                // With X placing A, A placing B and B placing A, the path is X, A, B and the
                // message reads A > B > A.
                std::string loop;
                bool in = false;
                for (const Step& s : path) {
                    in = in || s.name == name;
                    if (in) loop += s.name + " > ";
                }
                throw std::runtime_error(sourceOf(name) + ": class " + name + ": holds itself (" + loop + name + ")");
            }
            marks[name] = Mark::Open;
            path.push_back({name, placedClasses(*library.find(name), library)});
        }
    }
}

}  // namespace

ClipLibrary loadLayoutsFromString(const std::string& json, const std::string& sourceName) {
    ClipLibrary library;
    for (auto& def : parseDocument(json, sourceName)) library.add(std::move(def));
    checkNoLoops(library, [&](const std::string&) { return sourceName; });
    return library;
}

namespace {

// Lists the .json files directly in the folder, sorted so that load order and error messages do
// not hang on the order the system returns. A missing folder is an error here, not an empty list.
std::vector<fs::path> layoutFiles(const std::string& folder) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && it->is_regular_file()) files.push_back(it->path());
    if (ec) throw std::runtime_error("layout folder " + folder + ": " + ec.message());
    std::sort(files.begin(), files.end());
    return files;
}

// "level4" for level4.json; "" for a file that is not a level's.
std::string levelClassOf(const fs::path& file) {
    const std::string stem = file.stem().string();
    // At least one digit must follow and nothing else: level12 passes, level and level4b do not.
    if (stem.size() <= 5 || stem.compare(0, 5, "level") != 0) return {};
    for (std::size_t i = 5; i < stem.size(); ++i)
        if (stem[i] < '0' || stem[i] > '9') return {};
    return stem;
}

ClipLibrary load(const std::string& folder, bool deferLevels) {
    ClipLibrary library;
    // Remembers which file each class came from, for two errors: a class defined in two files, and
    // a class that holds itself. Classes of deferred files do not enter it.
    std::map<std::string, std::string> definedIn;
    for (const fs::path& file : layoutFiles(folder)) {
        const std::string source = file.filename().string();
        if (std::string level = levelClassOf(file); deferLevels && !level.empty()) {
            // The loader holds copies of the path and name, because it can outlive this loop.
            // Until it is called the file is not even opened, so a mistake in it shows up only at
            // that point.
            library.defer(level, source, [file, source] {
                auto defs = parseDocument(readFile(file), source);
                return ClipLibrary::Defs(defs.begin(), defs.end());
            });
            continue;
        }
        for (auto& def : parseDocument(readFile(file), source)) {
            // emplace leaves an existing entry alone, so it->second still names the earlier file.
            auto [it, fresh] = definedIn.emplace(def->className, source);
            if (!fresh)
                throw std::runtime_error(source + ": class " + def->className + ": already defined in " + it->second);
            library.add(std::move(def), source);
        }
    }
    checkNoLoops(library, [&](const std::string& name) { return definedIn[name]; });
    return library;
}

}  // namespace

ClipLibrary loadLayouts(const std::string& folder) { return load(folder, false); }

// Only files named level plus digits are put off; the others are read at once, as by loadLayouts.
ClipLibrary loadLayoutsDeferringLevels(const std::string& folder) { return load(folder, true); }

// Goes up two steps from the program's path: /usr/bin/latchkey leads to
// /usr/share/latchkey/assets. The folder counts only if it has layouts in it, and a failed test
// gives an empty string like a missing one.
std::string installedAssetsDir(const std::string& exe) {
    if (exe.empty()) return {};
    std::error_code ec;
    const std::filesystem::path dir =
        std::filesystem::path(exe).parent_path().parent_path() / "share" / "latchkey" / "assets";
    return std::filesystem::is_directory(dir / "layouts", ec) ? dir.string() : std::string();
}

std::string assetsDir() {
    // The variable wins over the rest, but one set to nothing counts as not set.
    const char* env = std::getenv("LATCHKEY_ASSETS");
    if (env && *env) return std::string(env);
    // An installed game finds its data from where it runs, wherever the build was made.
    std::error_code ec;
    // This link exists on Linux; where it cannot be read, ec is set and the built-in folder is
    // used.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::string installed = installedAssetsDir(exe.string());
        if (!installed.empty()) return installed;
    }
    return std::string(LATCHKEY_ASSETS_DIR);
}

}  // namespace lk
