// A headless game on the puzzle fixture level, driven by automation commands from the title on.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_game_test.h"
#include "puzzles/puzzle_fixture.h"
#include "shell/mainclass.h"

namespace lk::test {

class PuzzleTest : public ScriptedGameTest {
protected:
    GameOptions options(const std::string& storePath) override { return puzzleFixtureOptions(storePath); }
    void SetUp() override {
        ScriptedGameTest::SetUp();
        enterLevel();
    }

    void enterLevel() {
        ok("wait 5000\ntap play_btn\ntap levl4\nwait 20");
        ASSERT_EQ(get("scene"), "bg1");
    }
    // Shows the scene of a puzzle from the hub, and lets its 100 ms start pass.
    void go(const std::string& puzzle, Ms settle = 100) {
        if (get("scene") != "bg1") ok("tap home");
        ok("tap go_" + puzzle);
        ASSERT_EQ(get("scene"), puzzle == "soll3" ? "bg1" : "at_" + puzzle);
        if (settle) ok("wait " + std::to_string(settle));
    }
    int adverts() { return getInt("ads.interstitial"); }

    // Taps pairs of tiles of a tile swap until every tile shows its target piece; the presses made.
    int solveTiles(const std::string& puzzle, const std::vector<int>& target) {
        auto piece = [&](int k) { return getInt("@" + puzzle + ".s" + std::to_string(k) + ".frame"); };
        const int n = static_cast<int>(target.size());
        int presses = 0;
        for (int k = 1; k <= n; ++k) {
            const int want = target[static_cast<std::size_t>(k - 1)];
            for (int j = k + 1; j <= n && piece(k) != want; ++j) {
                if (piece(j) != want) continue;
                ok("tap @" + puzzle + ".s" + std::to_string(k) + "\ntap @" + puzzle + ".s" + std::to_string(j));
                presses += 2;
            }
        }
        return presses;
    }

    PuzzleFixtureLevel& level() { return *dynamic_cast<PuzzleFixtureLevel*>(game_->shell().bgClip()); }
};

}  // namespace lk::test
