#include "levels/level2/level2_clips.h"

#include "levels/level2/level2.h"
#include "room/room_level.h"
#include "room/scene_clip.h"

namespace lk {

namespace {

using namespace level2;

std::string spot(int item) { return "thing" + std::to_string(item); }

// ---- props with a use target and a timed sequence to a done frame ----

// The vent grille (place1, "zoom3"): four screws out, the folded sheet behind it.
class VentGrille : public SceneClip {
public:
    VentGrille() {
        frame(1).stop().target("hitstobj1").showIf("use1", 6);
        sequence(2, 6);
        frame(6).stop().pickUps({spot(kFoldedSheet)});
    }
};

// The desk drawer (place2, "zoom8"): the knob goes on, the drawer slides out on the photograph.
class DeskDrawer : public SceneClip {
public:
    DeskDrawer() {
        frame(1).stop().target("hitstobj2").showIf("use2", 5);
        sequence(2, 5);
        frame(5).stop().pickUps({spot(kPhotograph)});
    }
};

// The birdcage (place3): played from frame 2 when the wire is cut, its door swings open and the
// room is shown again; frame 41 is the open cage (the looks table shows it once `use3`).
class Birdcage : public SceneClip {
public:
    Birdcage() {
        frame(1).stop().target("hitstobj3");
        frame(2).showBlockers();
        frame(24).scene("bg1");
        frame(41).stop();
    }
};

// The same cage in the main view: played on from frame 25, it sends the dove off at frame 40.
class BirdcageInRoom : public Birdcage {
public:
    BirdcageInRoom() {
        frame(40).run([](SceneClip& c) {
            if (RoomLevel* l = c.level())
                if (Clip* dove = l->levelClip("dove")) dove->gotoAndPlay(2);
        });
    }
};

// The dove: rests unseen in the cage, flies to the nest on the sill, leaves the star there.
class Dove : public SceneClip {
public:
    Dove() {
        frame(1).stop();
        frame(3).showBlockers();
        frame(13).hideBlockers();
        frame(14).stop().pickUps({spot(kStar)});
    }
};

// The door's cover plate (place4 in "zoom18", place8 in "zoom19"): the star opens it, and
// behind it are the keyhole, the gem and the door itself (`key`).
class CoverPlate : public SceneClip {
public:
    CoverPlate() {
        frame(1).stop().target("hitstobj4");
        sequence(2, 5, Sequence{.endScene = "zoom19"});
        frame(6).stop().pickUps({spot(kGem)}).target("hitstobj8");
    }
};

// The exit door (key, inside place8): the key turns, the door swings open, the level is done.
// The back button stays pressable for the first step; a player who leaves then finds the key
// turning again on coming back, since the key is used up and the door has no other way to open.
class ExitDoor : public SceneClip {
public:
    static constexpr Ms kStep = 300;  // ms

    ExitDoor() {
        frame(1).stop().showIf("use8", 2);
        frame(2).stop().hideOptions().showBlockers().next(kStep, 3);
        frame(3).stop().hideBack().next(kStep, 4);
        frame(4).stop().finale();
    }
};

// The alcove's curtain (place5, "zoom21"): a click draws it and shows the lion.
class Curtain : public SceneClip {
public:
    Curtain() {
        frame(1).stop().showIf("open6", 2).clickFlag("zs1", "open6", 2);
        frame(2).stop();
    }
};

// The lion bust (lion, inside place5): the gem in its eye opens its jaw on the scroll.
class LionBust : public SceneClip {
public:
    LionBust() {
        frame(1).stop().target("hitstobj5").showIf("use5", 5);
        sequence(2, 5);
        frame(5).stop().pickUps({spot(kScroll)});
    }
};

// The grandfather clock (place6, "zoom25"): the minute hand set, the pendulum door opens.
class Clock : public SceneClip {
public:
    Clock() {
        frame(1).stop().target("hitstobj6");
        sequence(2, 4);
        frame(4).stop().pickUps({spot(kPadlockKey)});
    }
};

// The same clock seen from the main view (clockview): no target, only its open door and the key.
class ClockInRoom : public SceneClip {
public:
    ClockInRoom() {
        frame(1).stop();
        frame(4).stop().pickUps({spot(kPadlockKey)});
    }
};

// The chest's padlock (place7, "zoom29"): the key turns and the chest is shown again.
class Padlock : public SceneClip {
public:
    Padlock() {
        frame(1).stop().target("hitstobj7");
        sequence(2, 4, Sequence{.endScene = "zoom30"});
    }
};

// ---- props opened by clicks or shown open by the looks table ----

// The chest (box): once unlocked, three latches and the lid, one click each.
class Chest : public SceneClip {
public:
    Chest() {
        frame(1).stop();
        frame(2).stop().showIf("open7", 6).clickNext("zs1");
        for (int f = 3; f <= 5; ++f) frame(f).stop().clickNext("zs1");
        frame(6).stop().setFlag("open7").pickUps({spot(kDoorKey)});
    }
};

// The fruit bowl ("zoom2"): the bananas lifted aside uncover the screwdriver.
class FruitBowl : public SceneClip {
public:
    FruitBowl() {
        frame(1).stop().showIf("open1", 2).clickFlag("zs1", "open1", 2);
        frame(2).stop().pickUps({spot(kScrewdriver)});
    }
};

// A container the looks table shows open: frame 1 closed, frame 2 open with its item.
template <int Item>
class OpenedBox : public SceneClip {
public:
    OpenedBox() {
        frame(1).stop();
        frame(2).stop().pickUps({spot(Item)});
    }
};
using Globe = OpenedBox<kDrawerKnob>;         // puzz, "zoom6": the level deals its tiles
using MazeCabinet = OpenedBox<kWireCutters>;  // box2, opened by the path trace
using Compartment = OpenedBox<kCasket>;       // puz1, opened by the six tiles

// ---- panel contents ----

// Panel 1's folded sheet: unfolded, it shows the globe's picture and item 1 shows it open.
class FoldedSheet : public SceneClip {
public:
    FoldedSheet() {
        frame(1).stop().clickTo("zs1", 2);
        // Unfolded, the sheet is what the globe's tiles wait for: its padlock goes.
        frame(2).stop().itemPicture(kFoldedSheet, 2).run([](SceneClip& c) {
            if (auto* l = dynamic_cast<Level2*>(c.level())) l->showGlobeLock();
        });
    }
};

// Panel 4's casket (objj): its lock leads to the dial lock; the lock opens it on item 4.
class Casket : public SceneClip {
public:
    Casket() {
        frame(1).stop().clickTo("zs1", 3);
        frame(2).stop().pickUps({spot(kMinuteHand)}).itemPicture(kCasket, 2);
        frame(3).stop();
    }
};

}  // namespace

std::vector<PropClass> level2Props() {
    return {
        prop<VentGrille>("Symbol8_255"),     prop<DeskDrawer>("Symbol1_210"),  prop<Birdcage>("mm_327"),
        prop<BirdcageInRoom>("fgyjuhyk_258"), prop<Dove>("yeat_229"),          prop<CoverPlate>("Skrin_202"),
        prop<ExitDoor>("Dor_205"),            prop<Curtain>("tghy_224"),       prop<LionBust>("Symbol1_227"),
        prop<Clock>("Symbol5_221"),           prop<ClockInRoom>("fuytgi_328"), prop<Padlock>("fgjhugbk_333"),
        prop<Chest>("baax_234"),              prop<Globe>("BALL_244"),         prop<FruitBowl>("Banana_231"),
        prop<MazeCabinet>("magic_213"),       prop<Compartment>("bax_240"),    prop<FoldedSheet>("Symbol10_313"),
        prop<Casket>("Symbol4copy_318"),
    };
}

}  // namespace lk
