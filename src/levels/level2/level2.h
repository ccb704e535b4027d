// Level two, the plum study: its tables on the room framework, the ball picture dealt on every
// visit of the globe, the three removals of the puzzles' items and the decor of the main view.
#pragma once

#include "nature/random_number.h"
#include "room/room_level.h"

namespace lk {

class Stage;

class Level2 : public RoomLevel {
public:
    static constexpr int kBallTiles = 9;
    static constexpr int kDoorTiles = 6;

    Level2();

    // The puzzles' removals: item 1 after soll1, item 3 after soll2, item 2 after soll3.
    void freefun1() { freefun(1); }
    void freefun2() { freefun(2); }
    void freefun3() { freefun(3); }

    // The zoom-in buttons of "zoom6", "zoom10", "zoom19", "zoom24" and "zoom30".
    void zsssfun12() { showScene("zoom5"); }
    void zsssfun13() { showScene("zoom9"); }
    void zsssfun14() { showScene("zoom18"); }
    void zsssfun158() { showScene("zoom31"); }
    void zsssfun15() { showScene("zoom29"); }

    // Deals the globe's nine tiles afresh: tile sN of `puzz` shows the N-th piece of a new order.
    void dealBall();
    // Deals the compartment door's six tiles in "zoom10" (hidden once it is open).
    void dealDoor();
    // soll1 and soll2 deal from the last deal of the globe and of the door, so each close-up
    // shows the tiles its wider view showed.
    Random* dealSource(std::string_view puzzle) override;

protected:
    // The main view's decor follows what has been done in the close-ups.
    void onMainViewEntry() override;

private:
    static RoomConfig tables();
    // Tiles sN (N = 1..tiles) of `holder` show a new order, drawn and kept in `deal`.
    void dealTiles(Clip* holder, int tiles, RecordedRandom& deal);

    RecordedRandom ballDeal_, doorDeal_;
};

// Registers `level2` and every clip class of its scenes and panels.
void registerLevel2(Stage& stage);

}  // namespace lk
