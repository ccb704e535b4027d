// A headless game per test, in its own temporary folder, driven by automation commands:
// the common base of the behaviour tests that play through the shell.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/automation.h"
#include "app/game.h"
#include "app/stage_shot.h"
#include "assets/layout_loader.h"

namespace lk::test {

class ScriptedGameTest : public ::testing::Test {
protected:
    // The game to build, given the progress store file of this test.
    virtual GameOptions options(const std::string& storePath) {
        GameOptions o;
        o.storePath = storePath;
        return o;
    }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps two test runs on one machine (two worktrees) out of each other's folder.
        dir_ = std::filesystem::path(::testing::TempDir()) / ("latchkey_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        game_ = std::make_unique<Game>(options((dir_ / "doors.json").string()));
        auto_ = std::make_unique<Automation>(*game_, [this](const std::string& f) {
            if (!shot_) shot_ = std::make_unique<StageShot>(assetsDir());
            return shot_->save(game_->stage(), f);
        });
    }
    void TearDown() override {
        auto_.reset();
        game_.reset();
        shot_.reset();
        std::filesystem::remove_all(dir_);
    }

    // One automation command; its reply.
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
    // Plays an automation script file (a path, or a name under tests/) as --script would, with
    // `afterEach` called after every command. The test fails at the first error reply.
    void playScript(const std::string& file, const std::function<void()>& afterEach = {}) {
        const std::string path = file.rfind('/', 0) == 0 ? file : std::string(LATCHKEY_TEST_DIR) + "/" + file;
        std::ifstream in(path);
        ASSERT_TRUE(in) << path;
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            auto reply = auto_->run(line);
            if (!reply) continue;
            ASSERT_EQ(reply->rfind("ok", 0), 0u) << file << " line " << n << ": " << line << " -> " << *reply;
            if (afterEach) afterEach();
        }
    }
    // The value of a path, or the error reply.
    std::string get(const std::string& path) {
        std::string r = run("get " + path);
        return r.rfind("ok ", 0) == 0 ? r.substr(3) : r;
    }
    int getInt(const std::string& path) { return std::stoi(get(path)); }

    Game& game() { return *game_; }
    std::string dir() const { return dir_.string(); }

    std::filesystem::path dir_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<Automation> auto_;
    std::unique_ptr<StageShot> shot_;
};

}  // namespace lk::test
