#include "levels/level4/level4_clips.h"

#include <string>

#include "levels/level4/level4.h"
#include "room/room_level.h"
#include "room/scene_clip.h"
#include "runtime/stage.h"
#include "shell/effects.h"

namespace lk {

namespace {

using namespace level4;

std::string spot(int item) { return "thing" + std::to_string(item); }

// An item's picture moved on to `frame` from inside its own panel (the dimmed copy in its slot
// follows it).
void showItemStage(SceneClip& c, int item, int frame) {
    if (RoomLevel* l = c.level()) l->setItemPicture(item, frame);
}

// A view with two looks: frame 2 once the flag is set.
class FlagView : public SceneClip {
public:
    explicit FlagView(const char* flag) {
        frame(1).stop().showIf(flag, 2);
        frame(2).stop();
    }
};

// ---- props with a use target and a timed sequence to a done frame ----

// The slide projector (place1, "zoom3"): the lens goes in, the lamp throws the slide onto the
// screen, and the screen can be looked at from close ("zoom40").
class Projector : public SceneClip {
public:
    Projector() {
        frame(1).stop().target("hitstobj1").showIf("use1", 3);
        sequence(2, 3);
        frame(3).stop().clickScene("zss1", "zoom40");
    }
};

// The same projector as the main view shows it, on its stool: the lens dark until it is fitted.
class ProjectorInRoom : public SceneClip {
public:
    ProjectorInRoom() {
        frame(1).stop().showIf("use1", 3);
        frame(3).stop();
    }
};

// The blackboard (place2, "zoom8" and the main view): the chalk writes the chest's six figures,
// two at a time.
class Blackboard : public SceneClip {
public:
    Blackboard() {
        frame(1).stop().target("hitstobj2").showIf("use2", 6);
        sequence(2, 6);
        frame(6).stop();
    }
};

// The music box (place3): unlocked by its key, its lid opens on a click and falls shut again
// whenever the box is left.
class MusicBox : public SceneClip {
public:
    MusicBox() {
        frame(1).stop().target("hitstobj3").showIf("use3", 2);
        frame(2).stop().clickTo("zs1", 3);
        frame(3).stop().pickUps({spot(kGear)});
    }
};

// The music box's lid on its unlocked frame: shut while the gear lies inside, open for good once it
// is taken, so the room and the box agree after the lid was lifted.
class MusicBoxLid : public FlagView {
public:
    MusicBoxLid() : FlagView("th19") {}
};

// The orrery (place4): the gear goes on its axle, the crank turns the planets and the sun opens
// on the drawer knob.
class Orrery : public SceneClip {
public:
    static constexpr Ms kOpening = 300;  // ms, without the blocker

    Orrery() {
        frame(1).stop().target("hitstobj4").showIf("use4", 2);
        frame(2).stop().showIf("open9", 4).clickFlag("zs1", "open9", 3);
        frame(3).stop().next(kOpening, 4);
        frame(4).stop().pickUps({spot(kDrawerKnob)});
    }
};

// The map chest's drawer (place5): the knob screwed on, the drawer slides out on the five little
// containers.
class MapDrawer : public SceneClip {
public:
    MapDrawer() {
        frame(1).stop().target("hitstobj5").showIf("use5", 6);
        sequence(2, 6);
        frame(6).stop().pickUps({spot(kTin), spot(kCasket), spot(kPouch), spot(kMatchbox), spot(kEnvelope)});
    }
};

// The parrot automaton behind the cupboard's doors (place6): shut until the symbol lock opens; a
// coin in its slot makes it bow and drop the folder.
class Parrot : public SceneClip {
public:
    Parrot() {
        frame(1).stop().showIf("open3", 2);
        frame(2).stop().target("hitstobj6").showIf("use6", 6);
        sequence(3, 6);
        frame(6).stop().pickUps({spot(kFolder)});
    }
};

// The star map behind its shutter (pux, "zoom25"): the key opens the shutter on the six tiles;
// the map put right swings aside on the hammer.
class StarMap : public SceneClip {
public:
    StarMap() {
        frame(1).stop().target("hitstobj7").showIf("use7", 2);
        frame(2).stop().showIf("open4", 3);
        frame(3).stop().pickUps({spot(kHammer)});
    }
};

// The same star map as the main view shows it: shutter, tiles, swung aside (no live tiles).
class StarMapInRoom : public SceneClip {
public:
    StarMapInRoom() {
        frame(1).stop().showIf("use7", 2);
        frame(2).stop().showIf("open4", 3);
        frame(3).stop();
    }
};

// The piggy bank (place8): one blow of the hammer, and the safe's wheel lies in the shards.
class PiggyBank : public SceneClip {
public:
    PiggyBank() {
        frame(1).stop().target("hitstobj8").showIf("use8", 3);
        sequence(2, 3);
        frame(3).stop().pickUps({spot(kSafeWheel)});
    }
};

// The wall safe (place9): the wheel goes on, turns, and the door swings open on the card.
class WallSafe : public SceneClip {
public:
    WallSafe() {
        frame(1).stop().target("hitstobj9").showIf("use9", 7);
        sequence(2, 7);
        frame(7).stop().pickUps({spot(kPunchCard)});
    }
};

// The exit door's lock (place10): the key in it once used; in "zoom38" it takes the key, on the
// door as the main view and the doorway show it, it only shows it.
class DoorLock : public SceneClip {
public:
    DoorLock() {
        frame(1).stop().target("hitstobj10").showIf("use10", 2);
        frame(2).stop();
    }
};

class DoorLockView : public FlagView {
public:
    DoorLockView() : FlagView("use10") {}
};

// ---- props opened by a click or by a puzzle ----

// The inlaid box on the bookshelf: lifting its lid by the brass catch uncovers the lens.
class InlaidBox : public SceneClip {
public:
    InlaidBox() {
        frame(1).stop().showIf("open8", 2).clickFlag("zs1", "open8", 2);
        frame(2).stop().pickUps({spot(kLens)});
    }
};

// A cabinet opened by one of the level's puzzles: frame 1 shut, frame 2 open on its item.
class OpenedCabinet : public SceneClip {
public:
    OpenedCabinet(const char* openFlag, int item) {
        frame(1).stop().showIf(openFlag, 2);
        frame(2).stop().pickUps({spot(item)});
    }
};

class DigitCabinet : public OpenedCabinet {  // "zoom6": the digit lock's cabinet, with the chalk
public:
    DigitCabinet() : OpenedCabinet("open1", kChalk) {}
};
class Chest : public OpenedCabinet {  // "zoom10": the six dials' chest, with the music box's key
public:
    Chest() : OpenedCabinet("open2", kMusicBoxKey) {}
};
class ShelfCabinet : public OpenedCabinet {  // "zoom36": the buttons' cabinet, with the door key
public:
    ShelfCabinet() : OpenedCabinet("open7", kDoorKey) {}
};

// The symbol lock's recess for the medallion: empty, three blank sockets; its rim lights up once
// the medallion in the storage device is full (it fits now, but is still in the bar), and the
// medallion itself shows in it only once it has been used on the lock.
class TokenRecess : public SceneClip {
public:
    static constexpr int kPlaced = 2;
    static constexpr int kReady = 3;

    TokenRecess() {
        frame(1).stop().showIf("open3", kPlaced).run([](SceneClip& c) {
            RoomLevel* l = c.level();
            if (l && !l->flag("open3") && l->itemPictureFrame(kMedallion) == kMedallionFull) c.gotoAndStop(kReady);
        });
        frame(kPlaced).stop();
        frame(kReady).stop();
    }
};

// The switchboard's card holder: padlocked while the punched card is still to be found (the board
// takes presses but waits for it), open and lit once the card is held, the card in it once the
// board is set.
class CardHolder : public SceneClip {
public:
    static constexpr int kReady = 2;
    static constexpr int kSet = 3;

    CardHolder() {
        frame(1).stop().run([](SceneClip& c) {
            RoomLevel* l = c.level();
            if (!l) return;
            if (l->flag("open5"))
                c.gotoAndStop(kSet);
            else if (l->flag("th8"))
                c.gotoAndStop(kReady);
        });
        frame(kReady).stop();
        frame(kSet).stop();
    }
};

// ---- the lamp ----

// The main view's lamp (lig): dark, then warming up over five steps when the level's light rule
// starts it, then lit, with a way up to its shade.
class Lamp : public SceneClip {
public:
    static constexpr int kLit = 7;

    Lamp() {
        frame(1).stop();
        sequence(2, kLit);
        frame(kLit).stop().clickScene("zss1", "zoom34");
    }
};

// The same lamp above the switchboard: lit once the switchboard is set.
class LampAboveSwitchboard : public SceneClip {
public:
    LampAboveSwitchboard() {
        frame(1).stop().showIf("open5", Lamp::kLit);
        frame(Lamp::kLit).stop().clickScene("zss1", "zoom34");
    }
};

// The glare of a lit lamp in the main view and above the switchboard: the shade's pattern is
// read only from close ("zoom34"), where the buttons' lock starts to take it; after that look the
// glare is gone and every view shows the same shade.
class LampGlare : public FlagView {
public:
    LampGlare() : FlagView("cl1") {}
};

// The switchboard as the main view shows it: its buttons as they were left once it is set.
class SwitchboardInRoom : public FlagView {
public:
    SwitchboardInRoom() : FlagView("open5") {}
};

// The switchboard up close ("zoom33"): the live buttons until it is set; once set, the buttons as
// they were left (its six down and lit, as the main view shows them), since a fresh board after
// its success would tell the player the lamp's circuit was undone.
class SwitchboardCloseUp : public SceneClip {
public:
    SwitchboardCloseUp() {
        frame(1).stop().showIf("open5", 2);
        frame(2).stop().run([](SceneClip& c) {
            for (const auto& child : c.children())
                if (child->name().rfind("down", 0) == 0) child->gotoAndStop(2);
        });
    }
};

// ---- the exit door and the finale ----

// The door's handle in "zoom38": it turns only once the key is in the lock, and the door opens.
class DoorHandle : public SceneClip {
public:
    DoorHandle() {
        frame(1).stop().showIf("open10", 2).click("zs1", [](SceneClip& c) {
            RoomLevel* l = c.level();
            if (!l) return;
            if (!l->flag("use10")) {
                // Locked: the handle gives a little and stays, so the press reads as heard.
                playEffect(&c, sfx::kRefuse);
                if (Stage* st = c.stage()) st->tweens().shake(&c, 6, 300);
                return;
            }
            l->setFlag("open10");
            l->showScene("zoom39");
        });
        frame(2).stop();
    }
};

// The same door in the main view: open once its handle was turned.
class DoorInRoom : public FlagView {
public:
    DoorInRoom() : FlagView("open10") {}
};

// The doorway ("zoom39"): shut unless the door was opened on the way in; open, the level ends.
class Doorway : public SceneClip {
public:
    Doorway() {
        frame(1).stop().showIf("open10", 2);
        frame(2).stop().hideBack().finale();
    }
};

// ---- panel contents ----

// A container opened in its panel by clicks, one frame per click up to its last, which holds the
// item inside; the container's own picture in the storage device follows each stage.
template <int Container, int Content, int Stages>
class PanelContainer : public SceneClip {
public:
    PanelContainer() {
        frame(1).stop().clickNext("zs1");
        for (int f = 2; f < Stages; ++f)
            frame(f).stop().run([f](SceneClip& c) { showItemStage(c, Container, f); }).clickNext("zs1");
        frame(Stages).stop().run([](SceneClip& c) { showItemStage(c, Container, Stages); }).pickUps({spot(Content)});
    }
};

using Tin = PanelContainer<kTin, kMedallion, 3>;
using Casket = PanelContainer<kCasket, kRedGem, 3>;
using Pouch = PanelContainer<kPouch, kBlueGem, 3>;
using Matchbox = PanelContainer<kMatchbox, kGreenGem, 3>;
using Envelope = PanelContainer<kEnvelope, kCoin, 2>;

// Panel 6: the medallion with its use target, where the gems are set.
class MedallionPanel : public SceneClip {
public:
    MedallionPanel() { frame(1).stop().target("hitstobj11"); }
};

// The medallion in panel 6 (objj): each gem set shows on the item's own picture too.
class Medallion : public SceneClip {
public:
    Medallion() {
        frame(1).stop();
        for (int f = 2; f <= kMedallionFull; ++f) frame(f).stop().run([f](SceneClip& c) { showItemStage(c, kMedallion, f); });
    }
};

// Panel 7: the folder, with the shutter key and the photograph of the star map.
class FolderPanel : public SceneClip {
public:
    FolderPanel() { frame(1).stop().pickUps({spot(kShutterKey)}); }
};

}  // namespace

std::vector<PropClass> level4Props() {
    return {
        prop<Projector>("dREAM_853"),          prop<ProjectorInRoom>("level4_projectorview"),
        prop<Blackboard>("BLACKBORD_817"),     prop<MusicBoxLid>("level4_musicboxlid"),
        prop<TokenRecess>("level4_tokenrecess"),
        prop<MusicBox>("Symbol9_877"),         prop<Orrery>("SIKEL_813"),
        prop<MapDrawer>("box1_828"),           prop<Parrot>("paret_839"),
        prop<StarMap>("nnnn_874"),             prop<StarMapInRoom>("level4_mapview"),
        prop<PiggyBank>("bap_844"),            prop<WallSafe>("Symbol4copy2_856"),
        prop<DoorLock>("rr_982"),              prop<DoorLockView>("rr_859"),
        prop<InlaidBox>("NESW_883"),           prop<DigitCabinet>("bocopy_847"),
        prop<Chest>("bo_819"),                 prop<ShelfCabinet>("Symbol1copy13_808"),
        prop<Lamp>("Symbol8_860"),             prop<LampAboveSwitchboard>("dhyygj_988"),
        prop<LampGlare>("level4_lampglare"),   prop<SwitchboardInRoom>("level4_switchview"),
        prop<SwitchboardCloseUp>("level4_switchpanel"),
        prop<DoorHandle>("Symbol6copy_990"),   prop<DoorInRoom>("Symbol6copy2_881"),
        prop<Doorway>("Symbol6copy3_979"),     prop<Tin>("ss1_951"),
        prop<Casket>("ss2_955"),               prop<Pouch>("ss3_959"),
        prop<Matchbox>("ss4_963"),             prop<Envelope>("Symbol2copy3_967"),
        prop<MedallionPanel>("fujgyik_970"),   prop<Medallion>("Symbol1copy10_971"),
        prop<FolderPanel>("fgyuhgijk_973"),   prop<CardHolder>("level4_cardholder"),
    };
}

}  // namespace lk
