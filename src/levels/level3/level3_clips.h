// The scene clips of level three (props of its close-ups, their views in the main view, and its
// panel contents), registered under the class names its layout uses.
#pragma once

namespace lk {

class Stage;

void registerLevel3Clips(Stage& stage);

}  // namespace lk
