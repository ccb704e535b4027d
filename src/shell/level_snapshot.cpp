/*
 * Turns a level's snapshot into JSON text and back, and copies the look of a clip tree into a
 * snapshot and onto the clips again. Reading is strict: the first missing, mistyped or
 * out-of-range field ends it with a reason, so the caller gets a complete snapshot or none.
 * recordParts and applyParts share one key form, instance names joined by dots, which clipAtPath
 * resolves. Unlike the reader, applyParts tolerates entries the level cannot match.
 */
#include "shell/level_snapshot.h"

#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "runtime/clip.h"

namespace lk {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "latchkey level";
constexpr std::size_t kMaxList = 1000;   // far more than any level has of anything
constexpr std::size_t kMaxName = 200;    // a label, a flag or a path
// Fits a 32-bit int, so a version checked against it narrows without loss.
constexpr long long kMaxNumber = 1'000'000'000;

// Reads the fields of one object strictly: a missing key, a wrong type or a value out of range
// is a fault, noted once with its key.
class Fields {
public:
    // Both arguments are held by reference and must outlive the reader; readers of nested objects
    // share one reason string.
    Fields(const json& object, std::string& why) : o_(object), why_(why) {}

    bool integer(const char* key, long long lo, long long hi, long long& out) {
        const json* v = find(key);
        if (!v) return false;
        if (!v->is_number_integer()) return fault(key, "is not a whole number");
        // An unsigned number past the signed range comes out negative, and so out of range.
        const long long n = v->get<long long>();
        if (n < lo || n > hi) return fault(key, "is out of range");
        out = n;
        return true;
    }
    template <class Int>
    bool integer(const char* key, long long lo, long long hi, Int& out) {
        // Checks the range as long long before narrowing. The call below picks the non-template
        // overload, an exact match for long long, so it does not recurse.
        long long n = 0;
        if (!integer(key, lo, hi, n)) return false;
        out = static_cast<Int>(n);
        return true;
    }
    bool text(const char* key, std::string& out) {
        const json* v = find(key);
        return v && name(*v, key, out);
    }
    // On a fault, the names read so far stay in `out`; readSnapshot then drops the whole snapshot.
    bool texts(const char* key, std::vector<std::string>& out) {
        const json* v = find(key);
        if (!v) return false;
        if (!v->is_array() || v->size() > kMaxList) return fault(key, "is not a list of names");
        for (const json& e : *v) {
            std::string s;
            if (!name(e, key, s)) return false;
            out.push_back(std::move(s));
        }
        return true;
    }
    bool integers(const char* key, long long hi, std::vector<int>& out) {
        const json* v = find(key);
        if (!v) return false;
        if (!v->is_array() || v->size() > kMaxList) return fault(key, "is not a list of numbers");
        for (const json& e : *v) {
            if (!e.is_number_integer() || e.get<long long>() < 0 || e.get<long long>() > hi)
                return fault(key, "holds a number out of range");
            // Narrowing is lossless because callers pass a `hi` of at most 1000.
            out.push_back(e.get<int>());
        }
        return true;
    }
    const json* object(const char* key) {
        const json* v = find(key);
        if (v && !v->is_object()) {
            fault(key, "is not an object");
            return nullptr;
        }
        return v;
    }

private:
    const json* find(const char* key) {
        auto it = o_.find(key);
        if (it == o_.end()) {
            fault(key, "is missing");
            return nullptr;
        }
        return &*it;
    }
    bool name(const json& v, const char* key, std::string& out) {
        if (!v.is_string()) return fault(key, "holds something that is not a name");
        out = v.get<std::string>();
        if (out.size() > kMaxName) return fault(key, "holds a name too long");
        // The cast matters where char is signed: bytes of 0x80 and up, as in UTF-8 names, would be
        // negative and be refused as control characters. An empty name passes.
        for (char c : out)
            if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f) return fault(key, "holds a name with a space or a control character");
        return true;
    }
    // Returns false so that a check can report and fail in one statement; a later fault does not
    // replace the first reason.
    bool fault(const char* key, const char* what) {
        if (why_.empty()) why_ = std::string("\"") + key + "\" " + what;
        return false;
    }
    const json& o_;
    std::string& why_;
};

}  // namespace

// Equal snapshots give equal text, since JSON objects keep their keys sorted. LevelResume relies
// on this when it compares texts to decide whether a write is due.
std::string writeSnapshot(const LevelSnapshot& s) {
    json inv = {{"slots", s.inventory.slots},
                {"page", s.inventory.page},
                {"selected", s.inventory.selected},
                {"last", s.inventory.last},
                {"hidden", s.inventory.hidden},
                {"panel", s.inventory.panel},
                {"arrows", s.inventory.arrows}};
    // Started as an object so that an empty map is written as {} and not null, which object()
    // would refuse on reading.
    json highlights = json::object();
    for (const auto& [path, look] : s.highlights) highlights[path] = look;
    json pictures = json::object();
    for (const auto& [path, frame] : s.pictures) pictures[path] = frame;
    json j = {{"format", kFormat},      {"version", LevelSnapshot::kVersion},
              {"level", s.level},       {"scene", s.scene},
              {"back", s.back},         {"clock", s.clock},
              {"clockPhase", s.clockPhase}, {"flags", s.flags},
              {"inventory", inv},       {"pictures", pictures},
              {"outOfSight", s.outOfSight},
              {"highlights", highlights}};
    return j.dump(1) + "\n";
}

std::optional<LevelSnapshot> readSnapshot(std::string_view text, std::string& why) {
    why.clear();
    // With exceptions turned off, damaged text yields a discarded value instead of throwing.
    const json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    Fields f(j, why);
    int version = 0;
    if (!j.contains("format") || j["format"] != kFormat) {
        why = "not a kept level";
        return std::nullopt;
    }
    if (!f.integer("version", 0, kMaxNumber, version)) return std::nullopt;
    // Tested before the remaining fields are read, so a text of another version is reported as
    // such and not as a missing or bad field.
    if (version != LevelSnapshot::kVersion) {
        why = "kept by another version (" + std::to_string(version) + ")";
        return std::nullopt;
    }
    LevelSnapshot s;
    const json* inv = nullptr;
    const json* pictures = nullptr;
    // The chain stops at its first failure, so once `ok` is true both `inv` and `pictures` are
    // non-null.
    const bool ok = f.integer("level", 1, 99, s.level) && f.text("scene", s.scene) && f.texts("back", s.back) &&
                    f.integer("clock", 0, kMaxNumber, s.clock) && f.integer("clockPhase", 0, 1000, s.clockPhase) &&
                    f.texts("flags", s.flags) && f.texts("outOfSight", s.outOfSight) && (inv = f.object("inventory")) && (pictures = f.object("pictures"));
    if (!ok) return std::nullopt;
    Fields i(*inv, why);
    auto& v = s.inventory;
    if (!(i.integers("slots", kMaxList, v.slots) && i.integer("page", 0, 100, v.page) &&
          i.integer("selected", 0, static_cast<long long>(kMaxList), v.selected) &&
          i.integer("last", 0, static_cast<long long>(kMaxList), v.last) && i.integers("hidden", kMaxList, v.hidden) &&
          i.integer("panel", 0, static_cast<long long>(kMaxList), v.panel) && i.integers("arrows", 100, v.arrows)))
        return std::nullopt;
    // integers() has already held all entries to 0..100; the two marks are held to 0 or 1 here.
    // {1, 0, 100, 40} passes, {2, 0, 100, 40} does not, and an empty list is valid.
    if (!v.arrows.empty() && (v.arrows.size() != 4 || v.arrows[0] > 1 || v.arrows[1] > 1)) {
        why = "\"arrows\" is not two marks and two opacities";
        return std::nullopt;
    }
    if (pictures->size() > kMaxList) {
        why = "\"pictures\" is too long";
        return std::nullopt;
    }
    const json* highlights = f.object("highlights");
    if (!highlights) return std::nullopt;
    Fields h(*highlights, why);
    for (const auto& [path, look] : highlights->items()) {
        std::string name;
        // text() gives its own reason for a bad look name; the general one below is only for a bad
        // path.
        if (path.empty() || path.size() > kMaxName || !h.text(path.c_str(), name)) {
            if (why.empty()) why = "\"highlights\" holds a path out of range";
            return std::nullopt;
        }
        s.highlights[path] = name;
    }
    for (const auto& [path, frame] : pictures->items()) {
        // The range is checked before the value is narrowed to int. Whether the clip has that many
        // frames is left to applyParts.
        if (path.empty() || path.size() > kMaxName || !frame.is_number_integer() || frame.get<long long>() < 1 ||
            frame.get<long long>() > 10000) {
            why = "\"pictures\" holds a path or a frame out of range";
            return std::nullopt;
        }
        s.pictures[path] = frame.get<int>();
    }
    return s;
}

// Each clip is recorded before its children, whose keys extend its own: "objj" under "panel1"
// becomes "panel1.objj". An unnamed child is skipped with everything below it, as no path could
// lead back to it.
void recordParts(const Clip& root, const std::string& prefix, LevelSnapshot& s) {
    if (root.totalFrames() > 1) s.pictures[prefix] = root.currentFrame();
    if (!root.visible()) s.outOfSight.push_back(prefix);
    if (root.glow()) s.highlights[prefix] = root.glow()->name;
    for (const auto& c : root.children())
        if (!c->name().empty()) recordParts(*c, prefix + "." + c->name(), s);
}

// Takes one name per turn: "panel1.objj" finds panel1, then objj inside it. A name not found makes
// `at` null, which ends the loop with a null result. An empty path gives null, not `from`.
Clip* clipAtPath(const Clip& from, std::string_view path) {
    if (path.empty()) return nullptr;
    Clip* c = nullptr;
    for (const Clip* at = &from; at && !path.empty(); at = c) {
        const std::size_t dot = path.find('.');
        c = at->child(path.substr(0, dot));
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    }
    return c;
}

void applyParts(Clip& level, const std::vector<std::string>& roots, const LevelSnapshot& s,
                const std::vector<Glow>& looks) {
    // The map is sorted, so "panel1" gets its frame before "panel1.objj" is looked up.
    for (const auto& [path, frame] : s.pictures) {
        Clip* c = clipAtPath(level, path);
        if (c && frame <= c->totalFrames()) c->gotoAndStop(frame);
    }
    const std::set<std::string, std::less<>> hidden(s.outOfSight.begin(), s.outOfSight.end());
    // A std::function, because the lambda calls itself for the children.
    std::function<void(Clip&, const std::string&)> sight = [&](Clip& c, const std::string& path) {
        // Works both ways: a named clip absent from the hidden list is shown, even if it was built
        // hidden.
        c.setVisible(hidden.find(path) == hidden.end());
        std::optional<Glow> glow;
        if (auto it = s.highlights.find(path); it != s.highlights.end())
            for (const Glow& g : looks)
                if (g.name == it->second) glow = g;
        // With no recorded highlight, or a look not among `looks`, `glow` is still empty here and
        // clears whatever the clip wore.
        c.setGlow(glow);
        for (const auto& ch : c.children())
            if (!ch->name().empty()) sight(*ch, path + "." + ch->name());
    };
    // Frames were set for every recorded path, but visibility and highlights are reset only under
    // these roots. A clip outside them may have no record of either, and sight() would show it and
    // strip its highlight.
    for (const auto& root : roots)
        if (Clip* c = clipAtPath(level, root)) sight(*c, root);
}

}  // namespace lk
