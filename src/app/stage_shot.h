// Renders the stage into a 1280 x 810 software surface (or an output of another size or back
// end, for benchmarks) and saves it as PNG: screenshots of the headless game, with no window
// and no display. The output keeps its picture between frames, so each frame redraws only
// what changed since the one before.
#pragma once

#include <memory>
#include <string>
#include <utility>

namespace lk {

class Stage;

// The output drawn into: its size, and the back end (GPU: SDL's OpenGL renderer in a hidden
// window; else ours, in a software surface).
struct StageOutput {
    int width = 1280, height = 810;
    bool gpu = false;
    bool wholeShots = false;  // a shot is the whole output at its size, margins and all
};

class StageShot {
public:
    explicit StageShot(std::string assetsRoot) : StageShot(std::move(assetsRoot), StageOutput{}) {}
    StageShot(std::string assetsRoot, StageOutput output);
    ~StageShot();
    StageShot(const StageShot&) = delete;
    StageShot& operator=(const StageShot&) = delete;

    // "" on success, else what went wrong.
    std::string save(const Stage& stage, const std::string& file);
    // Draws the stage once into the output (benchmarks): what changed, or all of it; returns
    // once it is drawn, on a GPU too.
    void draw(const Stage& stage, bool full = false);
    // Only clears and presents the same surface: the floor a frame cannot go below.
    void clearOnly();

private:
    void ensure();
    void finish();
    void paint(const Stage& stage, bool full);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string assetsRoot_;
    StageOutput output_;
};

}  // namespace lk
