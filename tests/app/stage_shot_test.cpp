// Pictures drawn a change at a time are the pictures drawn whole: the title, the more-games
// panel opening, pulsing and scrolling, the level select sliding, level two and a close-up.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/automation.h"
#include "app/game.h"
#include "app/stage_shot.h"
#include "assets/layout_loader.h"
#include "support/png_difference.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

TEST(StageShotTest, DrawingWhatChangedGivesThePictureOfAWholeRedraw) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path dir = fs::temp_directory_path() / ("lk_stage_shot_" + std::to_string(getpid()));
    fs::create_directories(dir);
    GameOptions o;
    o.storePath = (dir / "store.json").string();
    o.seed = 7;
    Game game(o);
    StageShot kept(assetsDir());  // keeps its picture: each shot draws what changed
    Automation automation(game, [](const std::string&) { return std::string(); });
    const char* steps[] = {"wait 4500",     "tap more_btn", "wait 350",      "wait 400",  "wait 300", "tap up_mc",
                           "wait 250",      "wait 400",     "tap close_mc",  "wait 800",  "tap play_btn",
                           "wait 1100",     "tap nextlevel", "wait 500",     "wait 600",  "tap levl2",
                           "wait 100",      "tap hit1",     "tap back_btn", "wait 50"};
    int n = 0;
    for (const char* step : steps) {
        auto reply = automation.run(step);
        ASSERT_TRUE(reply && reply->rfind("ok", 0) == 0) << step << ": " << reply.value_or("");
        const std::string a = (dir / ("kept" + std::to_string(n) + ".png")).string();
        const std::string b = (dir / ("whole" + std::to_string(n) + ".png")).string();
        ++n;
        ASSERT_EQ(kept.save(game.stage(), a), "");
        StageShot whole(assetsDir());  // a new picture: drawn whole
        ASSERT_EQ(whole.save(game.stage(), b), "");
        long pixels = 0;
        EXPECT_EQ(pngDifference(a, b, pixels), "") << step;
        EXPECT_EQ(pixels, 0) << "after " << step;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace lk
