// The scene clips of level four (props of its close-ups and main view, the lamp, the exit door
// and the finale, and its panel contents), registered under the class names its layout uses.
#pragma once

namespace lk {

class Stage;

void registerLevel4Clips(Stage& stage);

}  // namespace lk
