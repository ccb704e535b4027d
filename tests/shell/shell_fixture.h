// A headless game with stand-in levels for the shell's tests: each stands in for one door of the
// catalogue, starts its clock when it is built and completes on demand as a real level does.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/game.h"
#include "platform/headless/headless_services.h"
#include "runtime/stage.h"
#include "shell/mainclass.h"

namespace lk::test {

class FixtureLevel : public Clip {
public:
    explicit FixtureLevel(int n) : n_(n) {}
    static inline int built = 0;

    bool touched = false;  // a flag of the level: false in every new level object

    // The end of a level: score, record (levels 1 to 4), then the next screen.
    void complete() {
        Mainclass* shell = Mainclass::of(this);
        shell->scoreFunc(n_);
        if (n_ < 5) shell->incFunc();
        shell->showScreen(n_ < 5 ? "levelpage" : "escapepage");
    }

protected:
    void onAttached() override {
        ++built;
        fields().add("touched", &touched);
        if (Mainclass* shell = Mainclass::of(this)) shell->startClock(n_);
    }

private:
    int n_;
};

// The class of the stand-in for level n: a name of the fixture's own.
inline std::string fixtureClass(int n) { return "shell_fx_level" + std::to_string(n); }

class ShellTest : public ::testing::Test {
protected:
    static constexpr Ms kTitleAt = 2700;  // ms: 100 frames at 60 per second, then 1000 ms

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::path(::testing::TempDir()) / ("latchkey_shell_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        storePath_ = (dir_ / "doors.json").string();
        FixtureLevel::built = 0;
    }
    void TearDown() override {
        game_.reset();
        std::filesystem::remove_all(dir_);
    }

    void writeStore(const std::string& text) { std::ofstream(storePath_) << text; }

    Game& start() {
        GameOptions opts;
        opts.storePath = storePath_;
        opts.registerExtra = [](Stage& stage) {
            for (int n = 1; n <= 5; ++n)
                stage.registerClass(fixtureClass(n), [n] { return std::make_unique<FixtureLevel>(n); });
        };
        opts.levels = [](LevelCatalogue& levels) {
            for (int n = 1; n <= 5; ++n) levels.replace(n, fixtureClass(n));
        };
        opts.settings = settings;
        game_ = std::make_unique<Game>(opts);
        return *game_;
    }
    // A second run on the same store file.
    Game& restart() {
        game_.reset();
        return start();
    }

    // The build's settings for the next start, in place of those compiled in.
    std::optional<Settings> settings;

    Game& game() { return *game_; }
    Mainclass& shell() { return game_->shell(); }
    HeadlessPlatform& platform() { return *game_->platform(); }

    // A shown clip by a dotted chain of instance names under the shell.
    Clip* find(const std::string& path) {
        Clip* c = &shell();
        std::size_t start = 0;
        while (c && start <= path.size()) {
            std::size_t dot = path.find('.', start);
            std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            c = c->descendant(part);
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        return c;
    }
    // Like a finger: press and release at the centre of the clip, whatever is top-most there.
    void tap(const std::string& path) {
        Clip* c = find(path);
        ASSERT_NE(c, nullptr) << path;
        ASSERT_TRUE(c->shown()) << path;
        game_->tap(c->stageBounds().centre());
    }
    void toTitle() {
        start();
        game_->wait(kTitleAt);
        ASSERT_EQ(shell().screen(), "playPage");
    }
    void toLevelSelect() {
        toTitle();
        tap("play_btn");
        ASSERT_EQ(shell().screen(), "levelpage");
    }
    // Slides the level select to the carousel page that holds level n's door: a door shows, and
    // takes presses, only on its own page.
    void showPageOf(int n) {
        int page = n <= 2 ? 1 : (n <= 4 ? 2 : 3);
        for (int i = 0; i < 3 && shell().carouselPage() != page; ++i) {
            tap(shell().carouselPage() < page ? "prevlevel" : "nextlevel");
            game_->wait(1000);
        }
    }
    // Shows the carousel page of level n and presses its button; waits for the level to be built.
    void chooseLevel(int n) {
        showPageOf(n);
        tap("levl" + std::to_string(n));
        ASSERT_EQ(shell().screen(), "addlevel");
        game_->wait(10);
    }
    FixtureLevel* level() { return dynamic_cast<FixtureLevel*>(shell().bgClip()); }
    std::optional<double> stored(const std::string& key) { return platform().store.flushedNumber(key); }

    std::filesystem::path dir_;
    std::string storePath_;
    std::unique_ptr<Game> game_;
};

}  // namespace lk::test
