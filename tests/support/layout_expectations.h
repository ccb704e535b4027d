// Holds layouts to what the code expects of them (Stage::expect, expectOnFrame, expectOnLabel):
// each instance name, dotted chain and frame label where the code looks it up.
#pragma once

#include <string>
#include <vector>

#include "runtime/clip_def.h"
#include "runtime/stage.h"

namespace lk::test {

// Whether `path` ("a", "a.b.c") names descendants of a clip built from `def`, looking through
// placed classes and in-place definitions. With `frame` > 0 only the children of `def` on a span
// over that frame count at the top.
inline bool holds(const ClipLibrary& lib, const ClipDef& def, const std::vector<std::string>& path, std::size_t at,
                  int depth = 0, int frame = 0) {
    if (depth > 12) return false;
    for (const ChildDef& c : def.children) {
        if (frame > 0 && !c.frames.contains(frame)) continue;
        const ClipDef* inner = c.inlineDef ? c.inlineDef.get() : lib.find(c.className).get();
        if (c.name == path[at]) {
            if (at + 1 == path.size()) return true;
            if (inner && holds(lib, *inner, path, at + 1, depth + 1)) return true;
        }
        // Names may stand deeper than the next link of the chain.
        if (inner && holds(lib, *inner, path, at, depth + 1)) return true;
    }
    return false;
}

inline std::vector<std::string> splitPath(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == '.') {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

// Every expectation the layouts in `lib` do not meet, one line each.
inline std::vector<std::string> expectationFaults(const ClipLibrary& lib, const std::vector<Stage::Expectation>& all) {
    std::vector<std::string> out;
    for (const auto& e : all) {
        auto def = lib.find(e.className);
        if (!def) {
            out.push_back("no layout for class " + e.className);
            continue;
        }
        int frame = e.frame;
        if (!e.label.empty()) frame = def->labels.count(e.label) ? def->labels.at(e.label) : -1;
        const std::string where =
            !e.label.empty() ? " in " + e.label : e.frame ? " on frame " + std::to_string(e.frame) : "";
        for (const auto& name : e.names)
            if (!holds(lib, *def, splitPath(name), 0, 0, frame)) out.push_back(e.className + " has no " + name + where);
        for (const auto& label : e.labels)
            if (!def->labels.count(label)) out.push_back(e.className + " has no label " + label);
    }
    return out;
}

}  // namespace lk::test
