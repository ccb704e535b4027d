// The tile-swap puzzle clip (soll1, soll2, solu4): tiles s1..sN dealt in a random order at
// creation, swapped two at a time until every tile shows its piece of the picture.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "puzzles/puzzle_clip.h"
#include "puzzles/tile_swap_model.h"

namespace lk {

class TileSwap : public PuzzleClip {
public:
    static constexpr int kPayoffDelay = 300;  // ms
    // A pressed tile dips in and springs back, so a press is seen; it leaves no mark behind.
    static constexpr double kPressScale = 0.92;
    static constexpr Ms kPressIn = 60, kPressOut = 100;  // ms

    explicit TileSwap(const TileSwapDef& def);

    const TileSwapDef& def() const { return *def_; }
    // Empty until the puzzle has joined the stage and dealt.
    const std::optional<TileSwapModel>& model() const { return model_; }

    void startfun();
    void click_fun(const PointerEvent& ev);

protected:
    void onAttached() override;

private:
    Clip* tile(int n) const;
    void showPieces();
    void pressIn(int k);
    void payoff();

    const TileSwapDef* def_;
    std::optional<TileSwapModel> model_;
    std::vector<std::pair<double, double>> restScale_;  // each tile's scale at rest, s1 first
};

}  // namespace lk
