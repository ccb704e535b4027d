// The visible half of a refused press: a small grey "not now" badge that pops in where the press
// was and fades away, so a tap that does nothing yet reads as answered, not as missed.
#pragma once

#include "runtime/geometry.h"
#include "runtime/scheduler.h"

namespace lk {

class Clip;

namespace refusal {
inline constexpr const char* kClass = "ShellRefusalMark";
inline constexpr const char* kName = "refusal_mark";
inline constexpr Ms kPopIn = 160;   // ms to full size
inline constexpr Ms kHold = 1100;   // ms from the press to the start of the fade
inline constexpr Ms kFade = 500;    // ms of fading; the mark is gone kHold + kFade after the press
inline constexpr double kRadius = 30;  // stage units, the badge with its shadow
inline constexpr double kClear = 8;    // between the badge and the point pressed, each way
}  // namespace refusal

// Shows the mark over everything `shell` draws, centred on `stagePoint` (stage units); a mark
// still showing is replaced. A press on the item strip gets its mark just above the strip, so no
// item is hidden. The mark takes no presses and touches no state.
void showRefusalMark(Clip& shell, Point stagePoint);

// Where the mark for a press at `stagePoint` stands (stage units).
Point refusalMarkPlace(Point stagePoint);

}  // namespace lk
