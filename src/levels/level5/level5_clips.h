// The scene clips of level five (the props of its close-ups and main view), registered under the
// class names its layout uses.
#pragma once

namespace lk {

class Stage;

void registerLevel5Clips(Stage& stage);

}  // namespace lk
