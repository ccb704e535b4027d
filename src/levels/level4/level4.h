// Level four, the slate-blue observatory study: its tables on the room framework and the lamp
// that comes on once the switchboard is set.
#pragma once

#include <string>

#include "room/room_level.h"
#include "shell/hints.h"

namespace lk {

class Stage;

namespace level4 {

// The items by what they are (item N is `stobjN`, picked up at `thingN`).
enum Item : int {
    kTin = 1,          // holds the medallion
    kCasket = 2,       // holds the red circle gem
    kPouch = 3,        // holds the blue square gem
    kMatchbox = 4,     // holds the green triangle gem
    kEnvelope = 5,     // holds the coin
    kMedallion = 6,    // takes the three gems; full, it shows the cupboard's symbols
    kFolder = 7,       // holds the shutter key and the star-map photograph
    kPunchCard = 8,    // the switchboard's pattern
    kRedGem = 9,
    kBlueGem = 10,
    kGreenGem = 11,
    kShutterKey = 12,
    kCoin = 13,
    kDoorKey = 14,
    kChalk = 15,
    kMusicBoxKey = 16,
    kDrawerKnob = 17,
    kSafeWheel = 18,
    kGear = 19,
    kLens = 20,
    kHammer = 21,
    kItemCount = 21,
};

// The medallion's picture: empty, then one frame per gem set into it.
inline constexpr int kMedallionFull = 4;

}  // namespace level4

class Level4 : public RoomLevel {
public:
    static constexpr const char* kClass = "level4";

    Level4();

    // The main view's lamp: dark until the switchboard is set, then it warms up once and stays lit.
    void lightRule();

private:
    static RoomConfig tables();
};

// Registers `level4` and every clip class of its scenes and panels; returns the level's class.
// The level's steps for the hint card (level4_hints.cpp).
HintTable level4Hints();

std::string registerLevel4(Stage& stage);

}  // namespace lk
