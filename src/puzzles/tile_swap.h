// The tile-swap puzzle clip (soll1, soll2, solu4): tiles s1..sN dealt in a random order at
// creation, swapped two at a time until every tile shows its piece of the picture.
#pragma once

#include <optional>

#include "puzzles/puzzle_clip.h"
#include "puzzles/tile_swap_model.h"

namespace lk {

class TileSwap : public PuzzleClip {
public:
    static constexpr int kPayoffDelay = 300;  // ms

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
    void payoff();

    const TileSwapDef* def_;
    std::optional<TileSwapModel> model_;
};

}  // namespace lk
