#include "levels/level2/level2_clips.h"

#include <memory>

#include "room/room_level.h"
#include "room/scene_clip.h"
#include "runtime/stage.h"

namespace lk {

namespace {

// ---- props with a use target and a timed sequence to a done frame ----

// The vent grille (place1, "zoom3"): four screws out, the folded sheet behind it.
class Symbol8_255 : public SceneClip {
public:
    Symbol8_255() {
        frame(1).stop().target("hitstobj1").showIf("use1", 6);
        sequence(2, 6);
        frame(6).stop().pickUps({"thing1"});
    }
};

// The desk drawer (place2, "zoom8"): the knob goes on, the drawer slides out on the photograph.
class Symbol1_210 : public SceneClip {
public:
    Symbol1_210() {
        frame(1).stop().target("hitstobj2").showIf("use2", 5);
        sequence(2, 5);
        frame(5).stop().pickUps({"thing3"});
    }
};

// The birdcage as its close-up shows it (place3, "zoom11"): played from frame 2 when the wire is
// cut; the door swings open and the room is shown again, where the dove leaves the cage.
class mm_327 : public SceneClip {
public:
    mm_327() {
        frame(1).stop().target("hitstobj3").showIf("use3", 41);
        frame(2).showBlockers();
        frame(24).scene("bg1");
        frame(41).stop();
    }
};

// The same cage in the main view: played on from frame 25, it sends the dove off at frame 40.
class fgyjuhyk_258 : public SceneClip {
public:
    fgyjuhyk_258() {
        frame(1).stop().target("hitstobj3").showIf("use3", 41);
        frame(2).showBlockers();
        frame(24).scene("bg1");
        frame(40).run([](SceneClip& c) {
            if (RoomLevel* l = c.level())
                if (Clip* dove = l->levelClip("dove")) dove->gotoAndPlay(2);
        });
        frame(41).stop();
    }
};

// The dove: rests unseen in the cage, flies to the nest on the sill, leaves the star there.
class yeat_229 : public SceneClip {
public:
    yeat_229() {
        frame(1).stop();
        frame(3).showBlockers();
        frame(13).hideBlockers();
        frame(14).stop().pickUps({"thing5"});
    }
};

// The door's cover plate (place4 in "zoom18", place8 in "zoom19"): the star opens it, and
// behind it are the keyhole, the gem and the door itself (`key`).
class Skrin_202 : public SceneClip {
public:
    Skrin_202() {
        frame(1).stop().target("hitstobj4").showIf("use4", 6);
        sequence(2, 5, Sequence{.endScene = "zoom19"});
        frame(6).stop().pickUps({"thing12"}).target("hitstobj8");
    }
};

// The exit door (key, inside place8): the key turns, the door swings open, the level is done.
// The back button stays pressable for the first step; a player who leaves then finds the key
// turning again on coming back, since the key is used up and the door has no other way to open.
class Dor_205 : public SceneClip {
public:
    static constexpr Ms kStep = 300;  // ms

    Dor_205() {
        frame(1).stop().showIf("use8", 2);
        frame(2).stop().showBlockers().next(kStep, 3);
        frame(3).stop().hideBack().next(kStep, 4);
        frame(4).stop().finale();
    }
};

// The alcove's curtain (place5, "zoom21"): a click draws it and shows the lion.
class tghy_224 : public SceneClip {
public:
    tghy_224() {
        frame(1).stop().showIf("open6", 2).click("zs1", [](SceneClip& c) {
            if (RoomLevel* l = c.level()) l->setFlag("open6");
            c.gotoAndStop(2);
        });
        frame(2).stop();
    }
};

// The lion bust (lion, inside place5): the gem in its eye opens its jaw on the scroll.
class Symbol1_227 : public SceneClip {
public:
    Symbol1_227() {
        frame(1).stop().target("hitstobj5").showIf("use5", 5);
        sequence(2, 5);
        frame(5).stop().pickUps({"thing2"});
    }
};

// The grandfather clock (place6, "zoom25"): the minute hand set, the pendulum door opens.
class Symbol5_221 : public SceneClip {
public:
    Symbol5_221() {
        frame(1).stop().target("hitstobj6").showIf("use6", 4);
        sequence(2, 4);
        frame(4).stop().pickUps({"thing9"});
    }
};

// The same clock seen from the main view: no target, only its done state and the key.
class fuytgi_328 : public SceneClip {
public:
    fuytgi_328() {
        frame(1).stop().showIf("use6", 4);
        frame(4).stop().pickUps({"thing9"});
    }
};

// The chest's padlock (place7, "zoom29"): the key turns and the chest is shown again.
class fgjhugbk_333 : public SceneClip {
public:
    fgjhugbk_333() {
        frame(1).stop().target("hitstobj7");
        sequence(2, 4, Sequence{.endScene = "zoom30"});
    }
};

// ---- props opened by clicks or shown open by the level's rules ----

// The chest (box): once unlocked, three latches and the lid, one click each.
class baax_234 : public SceneClip {
public:
    baax_234() {
        frame(1).stop();
        frame(2).stop().showIf("open7", 6).clickNext("zs1");
        for (int f = 3; f <= 5; ++f) frame(f).stop().clickNext("zs1");
        frame(6).stop().setFlag("open7").pickUps({"thing10"});
    }
};

// The globe (puzz, "zoom6"): the level deals its tiles; open, it holds the drawer knob.
class BALL_244 : public SceneClip {
public:
    BALL_244() {
        frame(1).stop();
        frame(2).stop().pickUps({"thing6"});
    }
};

// The fruit bowl ("zoom2"): the bananas lifted aside uncover the screwdriver.
class Banana_231 : public SceneClip {
public:
    Banana_231() {
        frame(1).stop().showIf("open1", 2).click("zs1", [](SceneClip& c) {
            if (RoomLevel* l = c.level()) l->setFlag("open1");
            c.gotoAndStop(2);
        });
        frame(2).stop().pickUps({"thing7"});
    }
};

// A container that the level shows open: frame 1 closed, frame 2 open with its item.
template <int Item>
class OpenedBox : public SceneClip {
public:
    OpenedBox() {
        frame(1).stop();
        frame(2).stop().pickUps({"thing" + std::to_string(Item)});
    }
};
using magic_213 = OpenedBox<8>;   // the maze cabinet (box2), opened by the path trace
using bax_240 = OpenedBox<11>;    // the bookshelf compartment (puz1), opened by the six tiles

// ---- panel contents ----

// Panel 1's folded sheet: unfolded, it shows the globe's picture and item 1 shows it open.
class Symbol10_313 : public SceneClip {
public:
    Symbol10_313() {
        frame(1).stop().clickTo("zs1", 2);
        frame(2).stop().itemPicture(1, 2);
    }
};

// Panel 4's casket (objj): its lock leads to the dial lock; the lock opens it on item 4.
class Symbol4copy_318 : public SceneClip {
public:
    Symbol4copy_318() {
        frame(1).stop().clickTo("zs1", 3);
        frame(2).stop().pickUps({"thing4"}).itemPicture(11, 2);
        frame(3).stop();
    }
};

template <class T>
void add(Stage& stage, const char* name) {
    stage.registerClass(name, [] { return std::make_unique<T>(); });
}

}  // namespace

void registerLevel2Clips(Stage& stage) {
    add<Symbol8_255>(stage, "Symbol8_255");
    add<Symbol1_210>(stage, "Symbol1_210");
    add<mm_327>(stage, "mm_327");
    add<fgyjuhyk_258>(stage, "fgyjuhyk_258");
    add<yeat_229>(stage, "yeat_229");
    add<Skrin_202>(stage, "Skrin_202");
    add<Dor_205>(stage, "Dor_205");
    add<tghy_224>(stage, "tghy_224");
    add<Symbol1_227>(stage, "Symbol1_227");
    add<Symbol5_221>(stage, "Symbol5_221");
    add<fuytgi_328>(stage, "fuytgi_328");
    add<fgjhugbk_333>(stage, "fgjhugbk_333");
    add<baax_234>(stage, "baax_234");
    add<BALL_244>(stage, "BALL_244");
    add<Banana_231>(stage, "Banana_231");
    add<magic_213>(stage, "magic_213");
    add<bax_240>(stage, "bax_240");
    add<Symbol10_313>(stage, "Symbol10_313");
    add<Symbol4copy_318>(stage, "Symbol4copy_318");
}

}  // namespace lk
