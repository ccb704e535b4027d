// A small stand-in level for the puzzle tests: flags in a map, item pictures, freefun counters and
// a scene per puzzle, built by the shell for door 4 in place of what the game lists.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "app/game.h"
#include "room/level_host.h"
#include "runtime/clip.h"

namespace lk::test {

// Scenes: "bg1" is a hub of buttons (go_X shows the scene of puzzle X, set_F sets flag F,
// pic_N_F makes item N's picture show frame F); "at_X" holds puzzle X as `puzzle` with a `home`
// button; the outcomes of the puzzles are plain scenes. `panel4` (all scenes, hidden until go_soll3)
// holds `objj`, whose frame 3 holds soll3; the scene "at_solu4" holds `pux`, whose frame 2 holds
// solu4.
class PuzzleFixtureLevel : public Clip, public LevelHost {
public:
    bool flag(std::string_view name) const override;
    void setFlag(std::string_view name, bool value = true) override;
    int itemPictureFrame(int item) const override;
    void freefun(int n) override;
    void showScene(std::string_view label) override;
    Clip* levelClip(std::string_view name) override;

    std::optional<Value> field(std::string_view name) const override;

    std::map<std::string, bool, std::less<>> flags;
    std::map<int, int> pictures;  // item -> frame of its picture
    std::array<int, 4> freefunCalls{};
    // What the puzzles asked for, in order: "flag open1", "freefun 2", "scene zoom5".
    std::vector<std::string> log;

protected:
    void onAttached() override;

private:
    void wire();
};

inline constexpr const char* kPuzzleFixtureClass = "pzfx_level";
inline constexpr int kPuzzleFixtureLevel = 4;

// Registers the fixture level (for GameOptions::registerExtra).
void registerPuzzleFixture(Stage& stage);

// Game options that load the fixture's layout and classes, with the store in `storePath`.
GameOptions puzzleFixtureOptions(const std::string& storePath, std::uint64_t seed = 7);

}  // namespace lk::test
