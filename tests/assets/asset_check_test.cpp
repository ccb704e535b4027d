// Every layout file loads, every picture it names exists, and every instance name, label and
// class that the code looks up is where the code expects it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "app/game.h"
#include "assets/layout_loader.h"
#include "shell/mainclass.h"
#include "support/layout_expectations.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

TEST(AssetCheck, EveryLayoutLoadsAndEveryPictureExists) {
    ClipLibrary lib = loadLayouts(assetsDir() + "/layouts");
    ASSERT_FALSE(lib.all().empty());
    // A std::function because it calls itself: definitions given in place are followed to any
    // depth, and where grows along the way, as in "level1 > door".
    std::function<void(const ClipDef&, const std::string&)> check = [&](const ClipDef& d, const std::string& where) {
        for (const ArtDef& a : d.art) {
            if (a.kind != ArtKind::Image) continue;
            EXPECT_TRUE(fs::exists(assetsDir() + "/" + a.image)) << where << " names a missing picture " << a.image;
        }
        for (const ChildDef& c : d.children) {
            if (c.inlineDef) {
                check(*c.inlineDef, where + " > " + c.name);
            } else if (!c.className.empty()) {
                // A child placed by class name is looked up but not walked into, since its class
                // gets its own turn in the loop below.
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
    // A level's layout is otherwise read at its first look-up, so its classes could seem to be
    // missing.
    game.loadEveryLayout();
    const ClipLibrary& lib = game.library();
    ASSERT_FALSE(game.stage().expectations().empty());
    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // faults.
    EXPECT_EQ(test::expectationFaults(lib, game.stage().expectations()), std::vector<std::string>{});
    // Every registered behaviour has its look.
    for (const auto& [name, ctor] : game.stage().behaviours())
        EXPECT_TRUE(lib.find(name)) << "class " << name << " is registered but has no layout";
    fs::remove(store);
}

// The game starts on the shell's layouts alone; a level's is read when the level is first built.
TEST(AssetCheck, ALevelsLayoutIsReadWhenTheLevelIsFirstBuilt) {
    std::string store = (fs::temp_directory_path() / "latchkey-asset-lazy.json").string();
    fs::remove(store);
    GameOptions o;
    o.storePath = store;
    Game game(o);
    for (int n = 1; n <= 5; ++n) {
        // all() holds what has been read so far, while provides() also answers for a level whose
        // file is still waiting.
        EXPECT_EQ(game.library().all().count("level" + std::to_string(n)), 0u) << "level " << n << " read at start";
        EXPECT_TRUE(game.library().provides("level" + std::to_string(n)));
    }
    Mainclass& shell = game.shell();
    game.wait(5000);
    shell.selectCnt = 2;
    shell.showScreen("levelpage");
    shell.levelSelected(2);
    game.wait(20);
    ASSERT_NE(shell.bgClip(), nullptr);
    EXPECT_EQ(shell.bgClip()->className(), "level2");
    EXPECT_EQ(game.library().all().count("level2"), 1u);
    // Level 3 still being unread shows that building level 2 did not read every waiting file.
    EXPECT_EQ(game.library().all().count("level3"), 0u);
    fs::remove(store);
}

}  // namespace
}  // namespace lk
