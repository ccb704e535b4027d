#include "levels/level4/level4_clips.h"

#include <memory>
#include <string>

#include "room/room_level.h"
#include "room/scene_clip.h"
#include "runtime/stage.h"

namespace lk {

namespace {

// ---- props with a use target and a timed sequence to a done frame ----

// The slide projector (place1, "zoom3"): the lens goes in, the lamp throws the slide onto the
// screen, and the screen can be looked at from close ("zoom40").
class dREAM_853 : public SceneClip {
public:
    dREAM_853() {
        frame(1).stop().target("hitstobj1").showIf("use1", 3);
        sequence(2, 3);
        frame(3).stop().clickScene("zss1", "zoom40");
    }
};

// The blackboard (place2, "zoom8"): the chalk writes the chest's six figures, two at a time.
class BLACKBORD_817 : public SceneClip {
public:
    BLACKBORD_817() {
        frame(1).stop().target("hitstobj2").showIf("use2", 6);
        sequence(2, 6);
        frame(6).stop();
    }
};

// The music box (place3, "zoom11"): unlocked by its key, its lid opens on a click and falls shut
// again whenever the box is left.
class Symbol9_877 : public SceneClip {
public:
    Symbol9_877() {
        frame(1).stop().target("hitstobj3").showIf("use3", 2);
        frame(2).stop().clickTo("zs1", 3);
        frame(3).stop().pickUps({"thing19"});
    }
};

// The orrery (place4, "zoom17"): the gear goes on its axle, the crank turns the planets and the
// sun opens on the drawer knob.
class SIKEL_813 : public SceneClip {
public:
    static constexpr Ms kOpening = 300;  // ms, without the blocker

    SIKEL_813() {
        frame(1).stop().target("hitstobj4").showIf("use4", 2);
        frame(2).stop().showIf("open9", 4).click("zs1", [](SceneClip& c) {
            if (RoomLevel* l = c.level()) l->setFlag("open9");
            c.gotoAndStop(3);
        });
        frame(3).stop().next(kOpening, 4);
        frame(4).stop().pickUps({"thing17"});
    }
};

// The map chest's drawer (place5, "zoom19"): the knob screwed on, the drawer slides out on the
// five little containers.
class box1_828 : public SceneClip {
public:
    box1_828() {
        frame(1).stop().target("hitstobj5").showIf("use5", 6);
        sequence(2, 6);
        frame(6).stop().pickUps({"thing1", "thing2", "thing3", "thing4", "thing5"});
    }
};

// The parrot automaton behind the cupboard doors (place6, "zoom24"): closed until the symbol
// lock opens; a coin in its slot makes it bow and drop the folder.
class paret_839 : public SceneClip {
public:
    paret_839() {
        frame(1).stop().showIf("open3", 2);
        frame(2).stop().target("hitstobj6").showIf("use6", 6);
        sequence(3, 6);
        frame(6).stop().pickUps({"thing7"});
    }
};

// The star map behind its shutter (pux, "zoom25"): the key opens the shutter on the six tiles;
// the map put right swings aside on the hammer.
class nnnn_874 : public SceneClip {
public:
    nnnn_874() {
        frame(1).stop().target("hitstobj7").showIf("use7", 2);
        frame(2).stop().showIf("open4", 3);
        frame(3).stop().pickUps({"thing21"});
    }
};

// The same star map as the main view shows it: shutter, tiles, swung aside.
class level4_mapview : public SceneClip {
public:
    level4_mapview() {
        frame(1).stop().showIf("use7", 2);
        frame(2).stop().showIf("open4", 3);
        frame(3).stop();
    }
};

// The piggy bank (place8, "zoom29"): one blow of the hammer, and the safe's wheel lies in the shards.
class bap_844 : public SceneClip {
public:
    bap_844() {
        frame(1).stop().target("hitstobj8").showIf("use8", 3);
        sequence(2, 3);
        frame(3).stop().pickUps({"thing18"});
    }
};

// The wall safe (place9, "zoom31"): the wheel goes on, turns, and the door swings open on the card.
class Symbol4copy2_856 : public SceneClip {
public:
    Symbol4copy2_856() {
        frame(1).stop().target("hitstobj9").showIf("use9", 7);
        sequence(2, 7);
        frame(7).stop().pickUps({"thing8"});
    }
};

// The exit door's lock (place10 in "zoom38", and as the main view and the door show it): the
// key in it once used.
class rr_982 : public SceneClip {
public:
    rr_982() {
        frame(1).stop().target("hitstobj10").showIf("use10", 2);
        frame(2).stop();
    }
};

class rr_859 : public SceneClip {
public:
    rr_859() {
        frame(1).stop().showIf("use10", 2);
        frame(2).stop();
    }
};

// ---- props opened by a click or by a puzzle ----

// The compass box on the shelf ("zoom2"): a turn of its lid uncovers the lens.
class NESW_883 : public SceneClip {
public:
    NESW_883() {
        frame(1).stop().showIf("open8", 2).click("zs1", [](SceneClip& c) {
            if (RoomLevel* l = c.level()) l->setFlag("open8");
            c.gotoAndStop(2);
        });
        frame(2).stop().pickUps({"thing20"});
    }
};

// A container opened by one of the level's puzzles: frame 1 shut, frame 2 open on its item.
template <int Item>
class OpenedBox : public SceneClip {
public:
    explicit OpenedBox(const char* openFlag) {
        frame(1).stop().showIf(openFlag, 2);
        frame(2).stop().pickUps({"thing" + std::to_string(Item)});
    }
};

class bocopy_847 : public OpenedBox<15> {  // the cabinet of "zoom6", opened by the digit lock
public:
    bocopy_847() : OpenedBox("open1") {}
};
class bo_819 : public OpenedBox<16> {  // the chest of "zoom10", opened by the six dials
public:
    bo_819() : OpenedBox("open2") {}
};
class Symbol1copy13_808 : public OpenedBox<14> {  // the cabinet of "zoom36", opened by the buttons
public:
    Symbol1copy13_808() : OpenedBox("open7") {}
};

// ---- the lamp ----

// The main view's lamp (lig): dark, then warming up over five steps when the level's light rule
// starts it, then lit, with a way up to its shade.
class Symbol8_860 : public SceneClip {
public:
    Symbol8_860() {
        frame(1).stop();
        sequence(2, 7);
        frame(7).stop().clickScene("zss1", "zoom34");
    }
};

// The same lamp seen from the switchboard: lit once the switchboard is set.
class dhyygj_988 : public SceneClip {
public:
    dhyygj_988() {
        frame(1).stop().showIf("open5", 7);
        frame(7).stop().clickScene("zss1", "zoom34");
    }
};

// ---- the exit door and the finale ----

// The door's handle in "zoom38": turns only once the key is in the lock; the open door is shown.
class Symbol6copy_990 : public SceneClip {
public:
    Symbol6copy_990() {
        frame(1).stop().showIf("open10", 2).click("zs1", [](SceneClip& c) {
            RoomLevel* l = c.level();
            if (!l || !l->flag("use10")) return;
            l->setFlag("open10");
            l->showScene("zoom39");
        });
        frame(2).stop();
    }
};

// The same door in the main view: open once its handle was turned.
class Symbol6copy2_881 : public SceneClip {
public:
    Symbol6copy2_881() {
        frame(1).stop().showIf("open10", 2);
        frame(2).stop();
    }
};

// The doorway ("zoom39"): shut unless the door was opened on the way in; open, the level ends.
class Symbol6copy3_979 : public SceneClip {
public:
    Symbol6copy3_979() {
        frame(1).stop().showIf("open10", 2);
        frame(2).stop().hideBack().finale();
    }
};

// ---- panel contents ----

// A container opened in its panel by clicks, one frame per click up to its last, which holds the
// item inside; the item's own picture in the storage device follows each stage.
template <int Container, int Content, int Stages>
class PanelContainer : public SceneClip {
public:
    PanelContainer() {
        frame(1).stop().clickNext("zs1");
        for (int f = 2; f < Stages; ++f) frame(f).stop().itemPicture(Container, f).clickNext("zs1");
        frame(Stages).stop().itemPicture(Container, Stages).pickUps({"thing" + std::to_string(Content)});
    }
};

class ss1_951 : public PanelContainer<1, 6, 3> {};          // the tin and the medallion
class ss2_955 : public PanelContainer<2, 9, 3> {};          // the casket and the red gem
class ss3_959 : public PanelContainer<3, 10, 3> {};         // the pouch and the blue gem
class ss4_963 : public PanelContainer<4, 11, 3> {};         // the matchbox and the green gem
class Symbol2copy3_967 : public PanelContainer<5, 13, 2> {};  // the envelope and the coin

// Panel 6: the medallion with its use target, where the gems are set.
class fujgyik_970 : public SceneClip {
public:
    fujgyik_970() { frame(1).stop().target("hitstobj11"); }
};

// The medallion in panel 6 (objj): each gem set shows on the item's own picture too.
class Symbol1copy10_971 : public SceneClip {
public:
    Symbol1copy10_971() {
        frame(1).stop();
        for (int f = 2; f <= 4; ++f) frame(f).stop().itemPicture(6, f);
    }
};

// Panel 7: the folder, with the shutter key and the photograph of the star map.
class fgyuhgijk_973 : public SceneClip {
public:
    fgyuhgijk_973() { frame(1).stop().pickUps({"thing12"}); }
};

template <class T>
void add(Stage& stage, const char* name) {
    stage.registerClass(name, [] { return std::make_unique<T>(); });
}

}  // namespace

void registerLevel4Clips(Stage& stage) {
    add<dREAM_853>(stage, "dREAM_853");
    add<BLACKBORD_817>(stage, "BLACKBORD_817");
    add<Symbol9_877>(stage, "Symbol9_877");
    add<SIKEL_813>(stage, "SIKEL_813");
    add<box1_828>(stage, "box1_828");
    add<paret_839>(stage, "paret_839");
    add<nnnn_874>(stage, "nnnn_874");
    add<level4_mapview>(stage, "level4_mapview");
    add<bap_844>(stage, "bap_844");
    add<Symbol4copy2_856>(stage, "Symbol4copy2_856");
    add<rr_982>(stage, "rr_982");
    add<rr_859>(stage, "rr_859");
    add<NESW_883>(stage, "NESW_883");
    add<bocopy_847>(stage, "bocopy_847");
    add<bo_819>(stage, "bo_819");
    add<Symbol1copy13_808>(stage, "Symbol1copy13_808");
    add<Symbol8_860>(stage, "Symbol8_860");
    add<dhyygj_988>(stage, "dhyygj_988");
    add<Symbol6copy_990>(stage, "Symbol6copy_990");
    add<Symbol6copy2_881>(stage, "Symbol6copy2_881");
    add<Symbol6copy3_979>(stage, "Symbol6copy3_979");
    add<ss1_951>(stage, "ss1_951");
    add<ss2_955>(stage, "ss2_955");
    add<ss3_959>(stage, "ss3_959");
    add<ss4_963>(stage, "ss4_963");
    add<Symbol2copy3_967>(stage, "Symbol2copy3_967");
    add<fujgyik_970>(stage, "fujgyik_970");
    add<Symbol1copy10_971>(stage, "Symbol1copy10_971");
    add<fgyuhgijk_973>(stage, "fgyuhgijk_973");
}

}  // namespace lk
