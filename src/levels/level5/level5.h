// Level five, the rust workshop: the end of the game. Its tables on the room framework, the back
// button's step for the cup game's marble, the cup game's draw and shuffle, and the main view's
// decor, which follows what has been done in the close-ups.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "room/room_level.h"
#include "shell/hints.h"

namespace lk {

class Stage;

namespace level5 {

// The items, by their numbers (`stobjN`, picked up at `thingN`).
enum Item : int {
    kWrench = 1,         // the tool, used seven times
    kCrank = 2,          // from the safe
    kKnob = 3,           // from the wardrobe's right compartment
    kKey = 4,            // from the wall cabinet
    kOrbKey = 5,         // lies in the main view
    kMarble = 7,         // from the wardrobe's left compartment, for the cups
    kGearSquare = 8,
    kGearTriangle = 9,
    kGearCircle = 10,
    kGearStar = 11,
    kHandle = 12,        // the exit door's handle, the cup game's prize
    kCoin = 13,          // lies in the main view
    kItems = 13,         // stobj1..stobj13; item 6 is never in play
};
inline constexpr int kCups = 3;

}  // namespace level5

class Level5 : public RoomLevel {
public:
    static constexpr const char* kClass = "level5";
    // Frames of a cup's shuffle: from frame 2 the cup with the marble comes down over it and the
    // cups stand still at home for a beat of over a second (the player sees where the marble went
    // down), then swaps of kSwapFrames each from kShuffleStart; from kShuffleEnd every cup rests
    // at home, all at once, so no frame shows two cups on one place.
    static constexpr int kSwaps = 2;
    static constexpr int kSwapFrames = 17;
    static constexpr int kShuffleStart = 36;
    static constexpr int kShuffleEnd = kShuffleStart + kSwaps * kSwapFrames;
    static constexpr int kLowerFrames = 10;     // the marble's cup coming down over it
    static constexpr double kCupSpacing = 300;  // stage units between neighbouring cups
    static constexpr double kCupLift = 100;     // how far a cup swings out of the row while it swaps
    static constexpr double kMarbleLift = 110;  // how high the marble's cup stands as it goes in

    Level5();

    // The cup rule: the marble under cup `cup` (1..3); the winning cup is drawn afresh.
    void placeMarble(int cup);
    // Where the picture of cup `cup` stands, relative to its home, at frame `frame` of its shuffle.
    struct Offset {
        double x = 0, y = 0;
    };
    Offset cupOffset(int cup, int frame) const;
    // The row positions swapped by each step of the current shuffle (positions 1..3).
    const std::vector<std::array<int, 2>>& shuffleSwaps() const { return swaps_; }
    // The cup the marble was put under in the current attempt (0 before any).
    int marbleCup() const { return marbleCup_; }

protected:
    void onBackPressed() override;
    void onMainViewEntry() override;

private:
    static RoomConfig tables();
    // Swaps that carry the cup with the marble from its place to the winning cup's place.
    void planShuffle(int from, int to);

    std::vector<std::array<int, 2>> swaps_;
    int marbleCup_ = 0;
    int attempts_ = 0;
};

// Registers `level5` and every clip class of its scenes; returns the level's class.
// The level's steps for the hint card (level5_hints.cpp).
HintTable level5Hints();

std::string registerLevel5(Stage& stage);

}  // namespace lk
