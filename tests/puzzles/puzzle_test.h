// A headless game on the puzzle fixture level, driven by automation commands from the title on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/automation.h"
#include "app/game.h"
#include "puzzles/puzzle_fixture.h"
#include "shell/mainclass.h"

namespace lk::test {

class PuzzleTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::path(::testing::TempDir()) / ("latchkey_puzzles_" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        game_ = std::make_unique<Game>(puzzleFixtureOptions((dir_ / "doors.json").string()));
        auto_ = std::make_unique<Automation>(*game_, [](const std::string&) { return std::string(); });
        enterLevel();
    }
    void TearDown() override {
        auto_.reset();
        game_.reset();
        std::filesystem::remove_all(dir_);
    }

    std::string run(const std::string& line) { return auto_->run(line).value_or(""); }
    // Commands that must all succeed, one per line.
    void ok(const std::string& lines) {
        std::size_t start = 0;
        while (start < lines.size()) {
            std::size_t end = lines.find('\n', start);
            std::string line = lines.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (auto reply = auto_->run(line)) {
                ASSERT_EQ(reply->rfind("ok", 0), 0u) << line << ": " << *reply;
            }
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    std::string get(const std::string& path) {
        std::string r = run("get " + path);
        return r.rfind("ok ", 0) == 0 ? r.substr(3) : r;
    }
    int getInt(const std::string& path) { return std::stoi(get(path)); }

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

    PuzzleFixtureLevel& level() { return *dynamic_cast<PuzzleFixtureLevel*>(game_->shell().bgClip); }
    Game& game() { return *game_; }

    std::filesystem::path dir_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<Automation> auto_;
};

}  // namespace lk::test
