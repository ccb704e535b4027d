// The scene clips of level two (props of its close-ups and main view, and its panel contents),
// registered under the class names its layout uses.
#pragma once

namespace lk {

class Stage;

void registerLevel2Clips(Stage& stage);

}  // namespace lk
