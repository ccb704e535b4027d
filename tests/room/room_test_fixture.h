// A headless game on the fixture room level, driven by automation commands from the title on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/automation.h"
#include "app/game.h"
#include "app/stage_shot.h"
#include "assets/layout_loader.h"
#include "room/room_fixture.h"
#include "room/room_level.h"
#include "shell/mainclass.h"

namespace lk::test {

class RoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::path(::testing::TempDir()) / ("latchkey_room_" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        game_ = std::make_unique<Game>(roomFixtureOptions((dir_ / "doors.json").string()));
        shot_ = std::make_unique<StageShot>(assetsDir());
        auto_ = std::make_unique<Automation>(*game_,
                                             [this](const std::string& f) { return shot_->save(game_->stage(), f); });
    }
    void TearDown() override {
        auto_.reset();
        game_.reset();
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
    std::string get(const std::string& path) {
        std::string r = run("get " + path);
        return r.rfind("ok ", 0) == 0 ? r.substr(3) : r;
    }

    // From the start through the title and the level select into the fixture level's main view.
    void enterLevel() {
        ok("wait 5000\ntap play_btn\ntap levl3\nwait 20");
        ASSERT_EQ(get("scene"), "bg1");
    }
    RoomLevel& level() { return *dynamic_cast<RoomLevel*>(game_->shell().bgClip); }
    Mainclass& shell() { return game_->shell(); }
    Game& game() { return *game_; }
    std::string dir() const { return dir_.string(); }

    // Picks up item 1 in "zoom2" and comes back to the main view.
    void takeItem1() { ok("tap hit1\ntap thing1\ntap back_btn"); }
    // Item 1 used in "zoom3", the box's sequence played out, item 2 picked up; ends in "zoom3".
    void openBox() {
        takeItem1();
        ok("tap hit2\ntap storagedevice.stobj1\ntap hitstobj1\nwait 1000\ntap thing2");
    }

    std::filesystem::path dir_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<StageShot> shot_;
    std::unique_ptr<Automation> auto_;
};

}  // namespace lk::test
