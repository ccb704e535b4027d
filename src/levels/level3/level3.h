// Level three, the circus wagon: its tables on the room framework, the two removals of the dial
// locks' items, and the mirror pictures of items seen before they are taken.
#pragma once

#include <string>

#include "room/room_level.h"
#include "shell/hints.h"

namespace lk {

class Stage;

namespace level3 {

// The items, by their numbers (`stobjN`, picked up at `thingN`).
enum Item : int {
    kTin = 1,         // panel 1: holds the ticket
    kTicket = 2,      // the numbers of the safe's lock
    kJackBox = 3,     // panel 3: holds the matches
    kTopHat = 4,      // panel 4: the rabbit's card for the drum's lock
    kRedClub = 5,     // the juggler's clubs, one for each hand
    kBlueClub = 6,
    kOilCan = 7,      // oils the hoop's paper
    kMeat = 8,        // for the lion
    kMatches = 9,     // lights the oiled hoop
    kKey = 10,        // the strongbox in the lion's mouth
    kStar = 11,       // the three medallions of the ball door
    kMoon = 12,
    kSun = 13,
    kPowder = 14,     // the cannon: powder, ball, torch
    kTorch = 15,
    kCannonball = 16,
    kPopcorn = 17,    // panel 5: holds the two clubs
    kItems = 17,
};

}  // namespace level3

class Level3 : public RoomLevel {
public:
    static constexpr const char* kClass = "level3";
    static constexpr int kHotspots = 10;

    Level3();

    // The dial locks' removals: the top hat after puzz3, the ticket after puzz4.
    void freefun1() { freefun(1); }
    void freefun2() { freefun(2); }

    // The club that went into the juggler's left hand first (0 before): both views of the juggler
    // draw its hands from it.
    int leftClub() const { return leftClub_; }

protected:
    // stop_mc is hidden at the first start only; the juggler's act hides it itself when it ends.
    bool hidesStopMcOnEveryMainEntry() const override { return false; }
    // A club taken from the popcorn box leaves the box's picture at once.
    void afterPickUp(int n) override;
    // The main view's small props show no zoom-in buttons, and the meat is gone once taken.
    void onMainViewEntry() override;

private:
    static RoomConfig tables();

    int leftClub_ = 0;
};

// Registers `level3` and every clip class of its scenes and panels; returns the level's class.
// The level's steps for the hint card (level3_hints.cpp).
HintTable level3Hints();

std::string registerLevel3(Stage& stage);

}  // namespace lk
