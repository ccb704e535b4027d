// The fixed looks and places of the room framework: the two highlights, where item panels and the
// level-complete banner slide to, and how long the slides take.
#pragma once

#include "runtime/clip.h"
#include "runtime/scheduler.h"

namespace lk {

// The selected item.
inline Glow glowLook() { return Glow{.name = "glow", .blurX = 5, .blurY = 5, .strength = 4, .quality = 4}; }

// The selected item's slot.
inline Glow glow1Look() { return Glow{.name = "glow1", .blurX = 7, .blurY = 7, .strength = 5, .quality = 5}; }

namespace room {
inline constexpr double kPanelInX = 543, kPanelInY = 327;
inline constexpr double kPanelOutX = -1037, kPanelOutY = 327;
inline constexpr Ms kPanelSlide = 500;  // ms
inline constexpr double kBannerX = 570, kBannerInY = 331, kBannerOutY = -331;
inline constexpr Ms kBannerSlide = 1000;    // ms
inline constexpr Ms kBannerStay = 1800;     // ms from the slide in to the slide out
inline constexpr Ms kBannerLeave = 1000;    // ms from the slide out to the screen change
inline constexpr Ms kFinaleDelay = 400;     // ms from the finale's last frame to the completion
}  // namespace room

}  // namespace lk
