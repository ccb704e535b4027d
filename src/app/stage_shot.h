// Renders the stage into a 1280 x 810 software surface and saves it as PNG: screenshots of the
// headless game, with no window and no display. The surface keeps its picture between frames,
// so each frame redraws only what changed since the one before.
#pragma once

#include <memory>
#include <string>

namespace lk {

class Stage;

class StageShot {
public:
    explicit StageShot(std::string assetsRoot);
    ~StageShot();
    StageShot(const StageShot&) = delete;
    StageShot& operator=(const StageShot&) = delete;

    // "" on success, else what went wrong.
    std::string save(const Stage& stage, const std::string& file);
    // Draws the stage once into the surface (benchmarks): what changed, or all of it.
    void draw(const Stage& stage, bool full = false);
    // Only clears and presents the same surface: the floor a frame cannot go below.
    void clearOnly();

private:
    void ensure();
    void paint(const Stage& stage, bool full);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string assetsRoot_;
};

}  // namespace lk
