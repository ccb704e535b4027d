#include "app/game.h"

#include <stdexcept>

#include "assets/layout_loader.h"
#include "platform/headless/headless_services.h"
#include "shell/mainclass.h"

namespace lk {

Game::Game(GameOptions options) {
    platform_ = std::make_unique<HeadlessPlatform>(options.storePath, options.seed);
    services_ = platform_->services();
    build(options);
}

Game::Game(GameOptions options, Services services) : services_(services) { build(options); }

Game::~Game() {
    // The shell goes before the stage's clock and tweens it may still refer to.
    stage_.reset();
}

void Game::build(const GameOptions& options) {
    // A level's layout is read when the level is first built: start-up reads the shell's alone.
    library_ = loadLayoutsDeferringLevels(assetsDir() + "/layouts");
    for (const auto& dir : options.extraLayoutDirs) {
        ClipLibrary extra = loadLayouts(dir);
        for (const auto& [name, def] : extra.all()) library_.add(def);
    }
    stage_ = std::make_unique<Stage>(&library_, &services_);
    LevelCatalogue levels;
    registerAllClasses(*stage_, levels);
    if (options.registerExtra) options.registerExtra(*stage_);
    if (options.levels) options.levels(levels);
    // A slip in the catalogue stops the game at start, naming it, not when the level is chosen.
    if (auto faults = levels.faults(*stage_); !faults.empty()) {
        std::string text = "level catalogue:";
        for (const auto& f : faults) text += " " + f + ";";
        throw std::logic_error(text);
    }
    catalogue_ = levels;
    if (!options.withShell) return;
    auto shell = std::make_unique<Mainclass>(services_, std::move(levels), options.settings.value_or(Settings::builtIn()));
    stage_->adopt(*shell, "Mainclass");
    shell_ = shell.get();
    stage_->root().addChild(std::move(shell));
    stage_->settle();
}

void Game::down(Point p) {
    stage_->pointerDown(p);
    stage_->settle();
}

void Game::up(Point p) {
    stage_->pointerUp(p);
    stage_->settle();
}

void Game::move(Point p) {
    stage_->pointerMove(p);
    stage_->settle();
}

void Game::backKey() {
    if (shell_) shell_->handleKeys(true);
    stage_->settle();
}

void Game::close() {
    if (shell_) shell_->onClose();
}

void Game::focus(bool in) {
    if (shell_) {
        if (in) shell_->onActivate();
        else shell_->onDeactivate();
    }
    stage_->settle();
}

}  // namespace lk
