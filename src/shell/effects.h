// The game's sound effects by name (assets/sounds/<name>.ogg), and the one way to start one: through
// the shell, which keeps them quiet while the sound is off or the game is in the background.
#pragma once

#include <array>
#include <string_view>

namespace lk {

class Clip;

namespace sfx {
inline constexpr std::string_view kPickUp = "pickup";            // an item into the inventory
inline constexpr std::string_view kSelect = "select";            // an item taken in hand
inline constexpr std::string_view kUse = "use";                  // an item that fitted
inline constexpr std::string_view kRefuse = "refuse";            // not here, not yet, or not now
inline constexpr std::string_view kDial = "dial";                // a dial turned
inline constexpr std::string_view kTile = "tile";                // a tile pressed
inline constexpr std::string_view kButton = "button";            // a button or part of a prop
inline constexpr std::string_view kOpen = "open";                // a lock or container opening
inline constexpr std::string_view kDoor = "door";                // the way out opening
inline constexpr std::string_view kEscape = "escape";            // the level escaped
inline constexpr std::string_view kPanelOpen = "panel_open";     // a panel sliding in
inline constexpr std::string_view kPanelClose = "panel_close";   // and out again
inline constexpr std::string_view kShellButton = "shell_button"; // the menus' buttons
inline constexpr std::string_view kStep = "step";                // from one view to another
// Every one of them: each has its file.
inline constexpr std::array<std::string_view, 14> kAll = {kPickUp, kSelect, kUse, kRefuse, kDial, kTile, kButton,
                                                          kOpen, kDoor, kEscape, kPanelOpen, kPanelClose,
                                                          kShellButton, kStep};
}  // namespace sfx

// Starts an effect in the game `anyClip` runs in (nothing outside a shell).
void playEffect(const Clip* anyClip, std::string_view name);

}  // namespace lk
