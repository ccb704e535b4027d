// Level three, the circus wagon: its tables on the room framework, the two removals of the dial
// locks' items, and the mirror pictures of items seen before they are taken.
#pragma once

#include "room/room_level.h"

namespace lk {

class Stage;

class Level3 : public RoomLevel {
public:
    // The items by what they are (the number is the item's, `stobjN` and `thingN`).
    struct Item {
        static constexpr int tin = 1;         // holds the ticket (panel 1)
        static constexpr int ticket = 2;      // the numbers of the safe's lock
        static constexpr int jackBox = 3;     // holds the matches (panel 3)
        static constexpr int topHat = 4;      // the rabbit's card for the drum's lock (panel 4)
        static constexpr int redClub = 5;     // the juggler's clubs, either hand
        static constexpr int blueClub = 6;
        static constexpr int oilCan = 7;      // oils the hoop's paper
        static constexpr int meat = 8;        // for the lion
        static constexpr int matches = 9;     // lights the hoop
        static constexpr int key = 10;        // the lion's collar lock
        static constexpr int star = 11;       // the three medallions of the ball door
        static constexpr int moon = 12;
        static constexpr int sun = 13;
        static constexpr int powder = 14;     // the cannon: powder, ball, torch
        static constexpr int torch = 15;
        static constexpr int cannonball = 16;
        static constexpr int popcorn = 17;    // holds the two clubs (panel 5)
    };
    static constexpr int kItems = 17;
    static constexpr int kHotspots = 10;

    Level3();

    // The dial locks' removals: the top hat after puzz3, the ticket after puzz4.
    void freefun1() { freefun(1); }
    void freefun2() { freefun(2); }

    // The zoom-in buttons of "zoom5" (two), "zoom11", "zoom18" and "zoom31".
    void zsssfun12() { showScene("zoom3"); }
    void zsssfun122() { showScene("zoom11"); }
    void zsssfun124() { showScene("zoom10"); }
    void zsssfun127() { showScene("zoom17"); }
    void zsssf12() { showScene("zoom30"); }

protected:
    // stop_mc is hidden at the first start only; the juggler's act hides it itself when it ends.
    bool hidesStopMcOnEveryMainEntry() const override { return false; }
    // A club taken from the popcorn box leaves the box's picture at once.
    void afterPickUp(int n) override;
    // The main view's small props show no zoom-in buttons, and the meat is gone once taken.
    void onMainViewEntry() override;

private:
    static RoomConfig tables();
};

// Registers `level3` and every clip class of its scenes and panels.
void registerLevel3(Stage& stage);

}  // namespace lk
