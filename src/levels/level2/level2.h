// Level two, the plum study: its tables on the room framework and the tile pictures dealt on
// every visit of the globe and of the bookshelf's compartment. The model of a room level: see src/room/README.md.
#pragma once

#include <string>
#include <vector>

#include "nature/random_number.h"
#include "room/room_level.h"
#include "shell/hints.h"

namespace lk {

class Stage;

namespace level2 {

// The items, by their numbers (`stobjN`, picked up at `thingN`).
enum Item : int {
    kFoldedSheet = 1,  // panel 1: unfolded, the globe's picture
    kScroll = 2,       // panel 2: the order of the casket's dials
    kPhotograph = 3,   // panel 3: the compartment's picture
    kMinuteHand = 4,   // the clock
    kStar = 5,         // the door's cover plate
    kDrawerKnob = 6,   // the desk drawer
    kScrewdriver = 7,  // the vent grille
    kWireCutters = 8,  // the wire on the cage door
    kPadlockKey = 9,   // the chest's padlock
    kDoorKey = 10,     // the exit door
    kCasket = 11,      // panel 4: the dial lock, item 4 inside
    kGem = 12,         // the lion's eye
    kItems = 12,
};

}  // namespace level2

class Level2 : public RoomLevel {
public:
    static constexpr const char* kClass = "level2";
    static constexpr int kBallTiles = 9;
    static constexpr int kDoorTiles = 6;

    Level2();

    // Deals the globe's nine tiles afresh: tile sN of `puzz` shows the N-th piece of a new order.
    void dealBall();
    // Deals the compartment door's six tiles in "zoom10" (hidden once it is open).
    void dealDoor();
    // soll1 and soll2 deal from the last deal of the globe and of the door, so each close-up
    // shows the tiles its wider view showed.
    Random* dealSource(std::string_view puzzle) override;

    // The globe's tiles wait for the unfolded sheet: until item 1's picture is open, a padlock
    // stands on the globe's board in "zoom5" and "zoom6".
    void showGlobeLock();

private:
    static RoomConfig tables();
    // Tiles sN (N = 1..tiles) of `holder` show a new order, drawn and kept in `deal`.
    std::vector<int> dealTiles(Clip* holder, int tiles, RecordedRandom& deal);
    // Once the compartment is open its door's tiles are gone (the photo holder beside them stays).
    bool doorGone(Clip* door);

    RecordedRandom ballDeal_, doorDeal_;
};

// Registers `level2` and every clip class of its scenes and panels; returns the level's class.
// The level's steps for the hint card (level2_hints.cpp).
HintTable level2Hints();

std::string registerLevel2(Stage& stage);

}  // namespace lk
