// One running game: the stage, the loaded layouts, the platform services and the shell, either
// headless on a virtual clock (tests, automation) or on SDL for a real window.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>
#include <memory>
#include <optional>
#include <string>

#include "platform/services.h"
#include "runtime/clip_def.h"
#include "runtime/stage.h"
#include "shell/level_catalogue.h"
#include "shell/settings.h"

namespace lk {

class Mainclass;
class HeadlessPlatform;

struct GameOptions {
    std::string storePath;   // the progress store file; empty: nowhere (progress is not kept)
    std::uint64_t seed = 1;  // random source seed (headless)
    bool withShell = true;   // false: an empty stage (runtime-only tests)
    // More layout folders loaded after assets/layouts (test fixtures).
    std::vector<std::string> extraLayoutDirs;
    // Called with the stage after the game's classes are registered and before the shell is
    // built: tests register fixture classes here.
    std::function<void(Stage&)> registerExtra;
    // Called after the game's own catalogue lines: a fixture puts its stand-in level in place of
    // a level number with LevelCatalogue::replace.
    std::function<void(LevelCatalogue&)> levels;
    // The build's settings in place of those compiled in (tests of what an address changes).
    std::optional<Settings> settings;
};

class Game {
public:
    // Headless: offscreen video for screenshots, recording services, virtual clock at 0.
    explicit Game(GameOptions options);
    // On a device: the given services (owned by the caller), real time driven by the caller.
    Game(GameOptions options, Services services);
    ~Game();

    Stage& stage() { return *stage_; }
    Mainclass& shell() { return *shell_; }
    const ClipLibrary& library() const { return library_; }
    // Reads the level layouts not read yet (checks that look at every class).
    void loadEveryLayout() { library_.loadDeferred(); }
    HeadlessPlatform* platform() { return platform_.get(); }  // headless only
    const Services& services() const { return services_; }
    const LevelCatalogue& levels() const { return catalogue_; }

    void wait(Ms ms) { stage_->advanceBy(ms); }
    // Pointer events at stage coordinates; each runs what falls due at once (0 ms delays).
    void down(Point p);
    void up(Point p);
    void move(Point p);
    void tap(Point p) {
        down(p);
        up(p);
    }
    void backKey();
    void focus(bool in);
    // The game is closing (the window shut, the input ended): the level in play is kept.
    void close();

private:
    void build(const GameOptions& options);

    ClipLibrary library_;
    LevelCatalogue catalogue_;
    std::unique_ptr<HeadlessPlatform> platform_;
    Services services_;
    std::unique_ptr<Stage> stage_;
    Mainclass* shell_ = nullptr;
};

// Registers every clip class of the game (shell, room, puzzles, levels) with a stage and lists
// the levels in the catalogue.
void registerAllClasses(Stage& stage, LevelCatalogue& levels);

}  // namespace lk
