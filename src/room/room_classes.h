// Registration of room levels: the level class with its behaviour and its scene clips, the checks
// of its tables against what the clips wire, and what its layout must hold (the level-wide
// objects, hotspots, scenes, buttons, props, panels and items its tables name; each scene clip's
// targets, pick-up spots and buttons on the frames that wire them), so the asset check can hold
// the layout to the code.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "room/room_config.h"
#include "runtime/stage.h"

namespace lk {

// The framework's own layout classes (the storage device's slots).
void registerRoomClasses(Stage& stage);

// A clip class of a level (a scene clip, usually): the layout class it gives behaviour to, and
// how to make one.
struct PropClass {
    std::string className;
    std::function<std::unique_ptr<Clip>()> make;
};

// `prop<VentGrille>("Symbol8_255")`: the C++ class says what it is, the string is the layout's.
template <class T>
PropClass prop(std::string className) {
    return {std::move(className), [] { return std::make_unique<T>(); }};
}

// Registers the clip classes of level `className`, checks its tables against the names and flags
// they wire, and records what the layouts must hold. A fault in the tables (a pick-up spot of no
// item, a target no rule uses, a rule on a target nothing wires, an undeclared flag, ...) throws
// std::logic_error naming the level and every fault, so the game stops at start.
void registerRoomLevelParts(Stage& stage, const std::string& className, const RoomConfig& config,
                            const std::vector<PropClass>& props);

// What the tables and the clips of a room level get wrong, without the layout (empty: nothing).
std::vector<std::string> roomLevelFaults(const RoomConfig& config, const std::vector<PropClass>& props);

// Registers level class L (a RoomLevel) under `className` with its clips; returns the class name
// for the catalogue line.
template <class L>
std::string registerRoomLevel(Stage& stage, const std::string& className, const std::vector<PropClass>& props = {}) {
    stage.registerClass(className, [] { return std::make_unique<L>(); });
    L probe;
    registerRoomLevelParts(stage, className, probe.config(), props);
    return className;
}

}  // namespace lk
