// Registration of room levels: the class with its behaviour, and what its layout must hold (the
// level-wide objects, hotspots, scenes, buttons, props, panels and items its tables name), so the
// asset check can hold the layout to the tables.
#pragma once

#include <memory>
#include <string>

#include "room/room_config.h"
#include "runtime/stage.h"

namespace lk {

// The framework's own layout classes (the storage device's slots).
void registerRoomClasses(Stage& stage);

// What the layout of room level `className` must hold for `config`.
void expectRoomLevel(Stage& stage, const std::string& className, const RoomConfig& config);

// Registers level class L (a RoomLevel) under `className` with its layout expectations.
template <class L>
void registerRoomLevel(Stage& stage, const std::string& className) {
    stage.registerClass(className, [] { return std::make_unique<L>(); });
    L probe;
    expectRoomLevel(stage, className, probe.config());
}

}  // namespace lk
