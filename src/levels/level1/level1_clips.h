// The clips standing in level one's scenes and panels: each starts on frame 1, moves on to the
// frame the level's flags call for, and offers what that frame offers (use targets, buttons,
// pick-up spots). Views are second pictures of a prop, placed in a main view, with no controls.
#pragma once

namespace lk {

class Stage;

void registerLevel1Clips(Stage& stage);

}  // namespace lk
