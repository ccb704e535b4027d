// The look of every puzzle matches its rules: each dial has all the faces its lock turns through,
// each tile every piece, each button its up and down frames.
#include <gtest/gtest.h>

#include "assets/layout_loader.h"
#include "puzzles/dial_lock_model.h"
#include "puzzles/press_panel_model.h"
#include "puzzles/tile_swap_model.h"

namespace lk {
namespace {

// Searches the direct children only and returns null when none has the name. The pointer leads
// into def and is valid only as long as def is.
const ChildDef* childOf(const ClipDef& def, const std::string& name) {
    for (const auto& c : def.children)
        if (c.name == name) return &c;
    return nullptr;
}

// A missing child or an unknown class counts as 0 frames, so an expectation fails with the
// button's name instead of reading through a null pointer. An inline definition is used before the
// library is asked.
int framesOf(const ClipLibrary& lib, const ChildDef* c) {
    if (!c) return 0;
    auto def = c->inlineDef ? c->inlineDef : lib.find(c->className);
    return def ? def->frames : 0;
}

class PuzzleLayout : public ::testing::Test {
protected:
    ClipLibrary lib = loadLayouts(assetsDir() + "/layouts");
    // Throws on an unknown name, which ends the test with that name in the message.
    const ClipDef& def(const std::string& name) {
        auto d = lib.find(name);
        if (!d) throw std::runtime_error("no layout for " + name);
        return *d;
    }
};

TEST_F(PuzzleLayout, EveryDialHasEveryFaceOfItsLock) {
    // A dial may have more frames than faces, hence "at least" here, while tiles and press buttons
    // must match exactly.
    for (const auto& lock : dialLockTable())
        for (int n = 1; n <= lock.dials; ++n)
            EXPECT_GE(framesOf(lib, childOf(def(lock.name), "s" + std::to_string(n))), lock.lastFace)
                << lock.name << ".s" << n;
}

TEST_F(PuzzleLayout, EveryTileHoldsEveryPiece) {
    for (const auto& puzzle : tileSwapTable()) {
        // There is one piece per tile, so the length of the target is both the number of tiles and
        // the number of frames each needs.
        const int n = static_cast<int>(puzzle.target.size());
        for (int k = 1; k <= n; ++k)
            EXPECT_EQ(framesOf(lib, childOf(def(puzzle.name), "s" + std::to_string(k))), n) << puzzle.name << ".s" << k;
    }
}

TEST_F(PuzzleLayout, EveryPressButtonHasItsUpAndDownFrames) {
    for (const auto& panel : pressPanelTable()) {
        const ClipDef* holder = &def(panel.name);
        // The buttons may sit one level down, in a named child whose class then holds s1, s2 and
        // so on.
        if (!panel.buttonParent.empty()) {
            const ChildDef* c = childOf(*holder, panel.buttonParent);
            ASSERT_TRUE(c);
            holder = &def(c->className);
        }
        for (int k = 1; k <= panel.buttons; ++k)
            EXPECT_EQ(framesOf(lib, childOf(*holder, "s" + std::to_string(k))), 2) << panel.name << ".s" << k;
    }
}

}  // namespace
}  // namespace lk
