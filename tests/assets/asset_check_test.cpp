// Every layout file loads, every picture it names exists, and every instance name, label and
// class that the code looks up is where the code expects it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "app/game.h"
#include "assets/layout_loader.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

// Whether `path` ("a", "a.b.c") names descendants of a clip built from `def`, looking through
// placed classes and in-place definitions.
// With `frame` > 0, only the children of `def` on a span over that frame count at the top.
bool holds(const ClipLibrary& lib, const ClipDef& def, const std::vector<std::string>& path, std::size_t at,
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

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == '.') {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

TEST(AssetCheck, EveryLayoutLoadsAndEveryPictureExists) {
    ClipLibrary lib = loadLayouts(assetsDir() + "/layouts");
    ASSERT_FALSE(lib.all().empty());
    std::function<void(const ClipDef&, const std::string&)> check = [&](const ClipDef& d, const std::string& where) {
        for (const ArtDef& a : d.art) {
            if (a.kind != ArtKind::Image) continue;
            EXPECT_TRUE(fs::exists(assetsDir() + "/" + a.image)) << where << " names a missing picture " << a.image;
        }
        for (const ChildDef& c : d.children) {
            if (c.inlineDef) {
                check(*c.inlineDef, where + " > " + c.name);
            } else if (!c.className.empty()) {
                EXPECT_TRUE(lib.find(c.className)) << where << " places " << c.name << " of unknown class "
                                                   << c.className;
            }
        }
    };
    for (const auto& [name, def] : lib.all()) check(*def, name);
}

TEST(AssetCheck, WhatTheCodeLooksUpIsInTheLayouts) {
    std::string store = (fs::temp_directory_path() / "latchkey-asset-check.json").string();
    GameOptions o;
    o.storePath = store;
    o.withShell = false;
    Game game(o);
    const ClipLibrary& lib = game.library();
    ASSERT_FALSE(game.stage().expectations().empty());
    for (const auto& e : game.stage().expectations()) {
        auto def = lib.find(e.className);
        ASSERT_TRUE(def) << "no layout for class " << e.className;
        int frame = e.frame;
        if (!e.label.empty()) frame = def->labels.count(e.label) ? def->labels.at(e.label) : -1;
        const std::string where = !e.label.empty() ? " in " + e.label : e.frame ? " on frame " + std::to_string(e.frame) : "";
        for (const auto& name : e.names)
            EXPECT_TRUE(holds(lib, *def, split(name), 0, 0, frame)) << e.className << " has no " << name << where;
        for (const auto& label : e.labels) EXPECT_TRUE(def->labels.count(label)) << e.className << " has no label " << label;
    }
    // Every registered behaviour has its look.
    for (const auto& [name, ctor] : game.stage().behaviours())
        EXPECT_TRUE(lib.find(name)) << "class " << name << " is registered but has no layout";
    fs::remove(store);
}

}  // namespace
}  // namespace lk
