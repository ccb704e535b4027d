#include "levels/level5/level5_clips.h"

#include <memory>
#include <string>

#include "levels/level5/level5.h"
#include "room/room_level.h"
#include "room/scene_clip.h"
#include "runtime/stage.h"
#include "shell/effects.h"

namespace lk {

namespace {

using namespace level5;

std::string named(const char* prefix, int n) { return prefix + std::to_string(n); }

// Hides the item pictures `thingN` of this frame whose items have been taken.
void hideTaken(SceneClip& c, std::initializer_list<int> items) {
    for (int n : items)
        if (c.flag(named("th", n)))
            if (Clip* picture = c.descendant(named("thing", n))) picture->hide();
}

// Hides the zoom-in button `button` of this frame once every item it leads to has been taken:
// a magnifier on an emptied place would promise what is no longer there.
void hideWhenEmptied(SceneClip& c, const char* button, std::initializer_list<int> items) {
    for (int n : items)
        if (!c.flag(named("th", n))) return;
    if (Clip* b = c.descendant(button)) b->hide();
}

// A part of this frame that waits for another step first: a press on it answers the refusal
// and the prop gives a small shake, so the player sees the tap was heard and the thing is held.
void answerHeld(SceneClip& c, const char* part) {
    Clip* held = c.descendant(part);
    if (!held) return;
    held->off(PointerType::Press, "held");
    held->on(PointerType::Press, [&c](const PointerEvent&) {
        playEffect(&c, sfx::kRefuse);
        if (Stage* st = c.stage()) st->tweens().shake(&c, 4, 250);
    }, "held");
}

// ---- the orb ----

// The brass orb (place1): in "zoom3" and "zoom5" one clip that keeps its bolts between the two
// views; in the main view a second orb that opens once both bolts are out and shows its heart.
class ball_1009 : public SceneClip {
public:
    ball_1009() {
        // The bottom nut, drawn as a nut from the start, is held until the top one is out, so the
        // top one reads as first.
        frame(1).stop().target("hitstobj1").run([](SceneClip& c) { answerHeld(c, "heldbolt"); });
        frame(2).stop().target("hitstobj2");
        frame(3).stop();
        sequence(4, 15, Sequence{.blockers = {.panel = false, .stop = true}});
        // The main view's start takes stop_mc down just after the orb began: the first step puts it back.
        frame(5).showBlockers({.panel = false, .stop = true});
        frame(15).stop().clickScene("zss1", "zoom8");
        frame(19).stop().clickScene("zss1", "zoom8").run([](SceneClip& c) {
            hideTaken(c, {kGearSquare, kGearTriangle, kGearCircle, kGearStar});
            hideWhenEmptied(c, "zss1", {kGearSquare, kGearTriangle, kGearCircle, kGearStar});
        });
    }
};

// The orb's heart (place3, "zoom8"): the little key opens it on the four gears.
class ballcopy_1106 : public SceneClip {
public:
    ballcopy_1106() {
        frame(1).stop().target("hitstobj3").showIf("use3", 6);
        sequence(2, 6);
        frame(6).stop().pickUps({"thing8", "thing9", "thing10", "thing11"});
    }
};

// ---- the gear sockets of "zoom9" ----

// A socket of the gear machine: its gear goes in (target A), the wrench drives its bolt home
// (target B) and the player is sent back to the room; at the next visit the gear turns and its
// shutter opens on a window that leads to the code board "zoom10"; once the lock is open the
// window rests open on its digit with its lamp lit, no longer a way to the board.
template <int TargetA, int TargetB, const char* OpenFlag>
class GearSocket : public SceneClip {
public:
    GearSocket() {
        frame(1).stop().target(named("hitstobj", TargetA)).showIf(named("use", TargetA), 2);
        // The gear in place waits for its bolt: a press on the gear is answered, not lost.
        frame(2)
            .stop()
            .target(named("hitstobj", TargetB))
            .once(named("use", TargetB), OpenFlag, 4, 10)
            .run([](SceneClip& c) { answerHeld(c, "heldgear"); });
        frame(3).stop().showBlockers().sceneAfter(300, "bg1", {.panel = true});
        sequence(4, 10);
        frame(5).showBlockers();
        frame(10).stop().showIf("open4", 11).clickScene("zss1", "zoom10");
        frame(11).stop();
    }
};
constexpr char kOpen5[] = "open5";
constexpr char kOpen6[] = "open6";
constexpr char kOpen7[] = "open7";
constexpr char kOpen8[] = "open8";
using br_1020 = GearSocket<4, 5, kOpen5>;
using Symbol1copy17_1024 = GearSocket<6, 7, kOpen6>;
using rb3_1026 = GearSocket<8, 9, kOpen7>;
using rb4_1028 = GearSocket<10, 11, kOpen8>;

// ---- containers ----

// The wall safe's door ("zoom11"): shut until the dial lock is solved, then open on the crank.
class BB2_1043 : public SceneClip {
public:
    BB2_1043() {
        frame(1).stop().showIf("open4", 2);
        frame(2).stop().pickUps({"thing2"});
    }
};

// The wall cabinet (place12, in "zoom19" and in the main view): the crank rolls its shutter up on
// a coin slot; the coin, given in the main view, slides its drawer out on the key. Both views
// rest by the looks table: frame 57 once `use12`, 72 once `use13`.
class Symbol2copy6_1030 : public SceneClip {
public:
    Symbol2copy6_1030() {
        // The shut drawer opens to the coin only: a press on its front is answered, not lost.
        frame(1).stop().target("hitstobj12").run([](SceneClip& c) { answerHeld(c, "helddrawer"); });
        frame(2).showBlockers();
        frame(56).hideBlockers();
        frame(57).stop().target("hitstobj13").run([](SceneClip& c) { answerHeld(c, "helddrawer"); });
        frame(58).showBlockers();
        frame(71).hideBlockers();
        frame(72).stop().clickScene("zss1", "zoom24").pickUps({"thing4"});
    }
};

// The wardrobe (place14, "zoom25"): the key unlocks it and both doors swing open on the two
// compartments, the marble's on the left and the knob's on the right.
class Symbol3copy3_1038 : public SceneClip {
public:
    Symbol3copy3_1038() {
        // Locked: a press anywhere on it but its keyhole is answered, not lost.
        frame(1).stop().target("hitstobj14").showIf("use14", 42).run([](SceneClip& c) { answerHeld(c, "heldwardrobe"); });
        frame(2).showBlockers();
        frame(41).hideBlockers();
        frame(42).stop().clickScene("zss1", "zoom29").clickScene("zss2", "zoom30").run([](SceneClip& c) {
            hideTaken(c, {kKnob, kMarble});
            hideWhenEmptied(c, "zss1", {kMarble});  // the left compartment's
            hideWhenEmptied(c, "zss2", {kKnob});    // the right one's
        });
    }
};

// The games cabinet (place15, "zoom32"): the knob opens its door on the cup tray and the prize
// box. Once the cups are won its tray is the way to nothing more: a press pushes it in (frame 7)
// and leaves the prize box in view.
class Symbol1copy16_1001 : public SceneClip {
public:
    Symbol1copy16_1001() {
        frame(1).stop().target("hitstobj15").showIf("use15", 5);
        sequence(2, 5);
        frame(5).stop().showIf("open14", 6).clickScene("zss1", "zoom34");
        frame(6).stop().clickTo("zss1", 7).run([](SceneClip& c) { hideTaken(c, {kHandle}); });
        frame(7).stop();
    }
};

// The prize box inside the games cabinet (pc, "zoom34"): open once the cups are won.
class fxhgt_1132 : public SceneClip {
public:
    fxhgt_1132() {
        frame(1).stop();
        frame(2).stop().pickUps({"thing12"});
    }
};

// The same prize box seen in "zoom32": the handle can be taken from there once the way into the
// cabinet is closed.
class bbdd_1118 : public SceneClip {
public:
    bbdd_1118() {
        frame(1).stop().showIf("open14", 2);
        frame(2).stop().pickUps({"thing12"});
    }
};

// The key's hook inside the wardrobe ("zoom29"): the key hangs there only when it has not been
// taken, which is never once the wardrobe is open.
class ftuyi_1115 : public SceneClip {
public:
    ftuyi_1115() { frame(1).stop().pickUps({"thing4"}); }
};

// ---- the cup game ----

// The picture of one cup while the cups are shuffled (cc): it follows the level's shuffle frame by
// frame, and at its last frame every cup stands at home again and the cups can be chosen.
template <int Frames>
class CupShuffle : public SceneClip {
public:
    CupShuffle() {
        frame(1).stop();
        for (int f = 2; f < Frames; ++f) frame(f).run([f](SceneClip& c) { place(c, f); });
        frame(Frames).stop().run([](SceneClip& c) {
            c.setPos(0, 0);
            if (RoomLevel* l = c.level()) l->showBlocker(Blocker::Panel, false);
        });
    }

private:
    static void place(SceneClip& c, int f) {
        auto* l = dynamic_cast<Level5*>(c.level());
        const int cup = c.parent() ? numberAfter(c.parent()->name(), "co") : 0;
        if (!l || cup < 1) return;
        const Level5::Offset o = l->cupOffset(cup, f);
        c.setPos(o.x, o.y);
        // The marble lies in view under its cup while the cup comes down over it, then is covered.
        if (Clip* ball = c.parent()->child("ball")) ball->setVisible(cup == l->marbleCup() && f < Level5::kShuffleStart);
    }
};
static_assert(Level5::kShuffleEnd <= 70, "the swaps end before the shortest shuffle");
using CO1_1123 = CupShuffle<70>;
using CO2_1127 = CupShuffle<71>;

// A cup of the cup game (co1..co3): lifted, it takes the marble; the three are shuffled; the
// chosen cup is lifted, empty (the marble comes back, the cups go down) or on the marble (won).
template <int N>
class Cup : public SceneClip {
public:
    Cup() {
        const std::string won = named("use", 17 + N);
        frame(1).stop().clickTo("zs11", 2);
        frame(2).stop().target(named("hitstobj", 17 + N));
        frame(3).stop().showBlockers().next(kReveal, 4);
        frame(4).stop().run([](SceneClip& c) {
            forEachCup(c, [](Clip& cup) { cup.gotoAndStop(4); });
            if (Clip* cc = c.child("cc")) cc->gotoAndPlay(2);
        }).click("zs12", [won](SceneClip& c) { c.gotoAndStop(c.flag(won) ? 6 : 5); });
        frame(5).stop().showBlockers().run([](SceneClip& c) {
            if (RoomLevel* l = c.level()) l->showItem(kMarble);
            revealWinner(c);
            afterReveal(c, [](RoomLevel&, SceneClip& self) { forEachCup(self, [](Clip& cup) { cup.gotoAndStop(1); }); });
        });
        frame(6).stop().showBlockers().run([](SceneClip& c) {
            afterReveal(c, [](RoomLevel& l, SceneClip&) {
                l.setFlag("open14");
                l.showScene("zoom34");
            });
        });
    }

private:
    static constexpr Ms kReveal = 300;  // ms the lifted cup is shown before the game goes on
    static constexpr double kRevealLift = 150;  // as high as a chosen cup is lifted

    // A miss: the cup that held the marble is lifted too, on the marble, while the chosen one is.
    static void revealWinner(SceneClip& c) {
        RoomLevel* l = c.level();
        if (!l) return;
        for (int k = 1; k <= kCups; ++k) {
            if (!l->flag(named("use", 17 + k))) continue;
            Clip* cup = l->levelClip(named("co", k));
            Clip* cc = cup ? cup->child("cc") : nullptr;
            Clip* ball = cup ? cup->child("ball") : nullptr;
            if (!cc || !ball) continue;
            cc->setPos(0, -kRevealLift);
            ball->show();
        }
    }

    // After the lifted cup has been seen (and while it still is): the blocker down, then `fn`.
    template <class Fn>
    static void afterReveal(SceneClip& c, Fn fn) {
        c.after(kReveal, [w = c.weakAs(&c), fn, from = c.currentFrame()] {
            SceneClip* self = w.get();
            if (!self || self->currentFrame() != from) return;
            RoomLevel* l = self->level();
            if (!l) return;
            l->showBlocker(Blocker::Panel, false);
            fn(*l, *self);
        });
    }
    template <class Fn>
    static void forEachCup(SceneClip& c, Fn fn) {
        RoomLevel* l = c.level();
        if (!l) return;
        for (int k = 1; k <= kCups; ++k)
            if (Clip* cup = l->levelClip(named("co", k))) fn(*cup);
    }
};
using coc3_1120 = Cup<1>;
using COC2_1129 = Cup<2>;
using coc1copy_1126 = Cup<3>;

// ---- the way out ----

// The exit door (place16, "zoom35"): the handle goes on, the wrench draws its bolt and the player
// is sent back to the room; at the next visit the door swings open. The doorway stays barred
// (`bars`) until the switch by the door has been pressed; then it leads out.
class EXID_995 : public SceneClip {
public:
    EXID_995() {
        // The top bolt's cap waits for the handle: a press on it is answered, not lost.
        frame(1).stop().target("hitstobj16").showIf("use16", 2).run([](SceneClip& c) { answerHeld(c, "heldtopbolt"); });
        frame(2).stop().target("hitstobj17").once("use17", "open12", 4, 10);
        frame(3).stop().showBlockers().sceneAfter(300, "bg1", {.panel = true});
        sequence(4, 10);
        frame(10).stop()
            .run([](SceneClip& c) {
                if (Clip* bars = c.child("bars")) bars->gotoAndStop(c.flag("open13") ? 2 : 1);
            })
            .click("zss1", [](SceneClip& c) {
                if (RoomLevel* l = c.level(); l && l->flag("open13")) l->showScene("zoom39");
            });
    }
};

// The switch by the exit door (main view): dark until the door's bolt is drawn, then lit; a press
// sets it and takes the bars out of the doorway.
class Symbol4copy3_1018 : public SceneClip {
public:
    Symbol4copy3_1018() {
        // Dark, without power: a press on it is answered, not lost.
        frame(1).stop().showIf("use17", 2).run([](SceneClip& c) { answerHeld(c, "heldswitch"); });
        frame(2).stop().showIf("open13", 3).click("zs1", [](SceneClip& c) {
            if (RoomLevel* l = c.level()) l->setFlag("open13");
            c.gotoAndStop(3);
        });
        frame(3).stop();
    }
};

}  // namespace

std::vector<PropClass> level5Props() {
    return {
        prop<ball_1009>("ball_1009"),
        prop<ballcopy_1106>("ballcopy_1106"),
        prop<br_1020>("br_1020"),
        prop<Symbol1copy17_1024>("Symbol1copy17_1024"),
        prop<rb3_1026>("rb3_1026"),
        prop<rb4_1028>("rb4_1028"),
        prop<BB2_1043>("BB2_1043"),
        prop<Symbol2copy6_1030>("Symbol2copy6_1030"),
        prop<Symbol3copy3_1038>("Symbol3copy3_1038"),
        prop<Symbol1copy16_1001>("Symbol1copy16_1001"),
        prop<fxhgt_1132>("fxhgt_1132"),
        prop<bbdd_1118>("bbdd_1118"),
        prop<ftuyi_1115>("ftuyi_1115"),
        prop<CO1_1123>("CO1_1123"),
        prop<CO2_1127>("CO2_1127"),
        prop<coc3_1120>("coc3_1120"),
        prop<COC2_1129>("COC2_1129"),
        prop<coc1copy_1126>("coc1copy_1126"),
        prop<EXID_995>("EXID_995"),
        prop<Symbol4copy3_1018>("Symbol4copy3_1018"),
    };
}

}  // namespace lk
