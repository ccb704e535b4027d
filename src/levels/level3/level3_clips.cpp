#include "levels/level3/level3_clips.h"

#include <memory>

#include "room/room_level.h"
#include "room/scene_clip.h"
#include "runtime/stage.h"

namespace lk {

namespace {

// ---- props with use targets and timed sequences ----

// The paper hoop in the wall (place1, "zoom9"): the oil shows the numbers on its rim, the match
// sets it alight, the paper burns away and the hatch behind it opens on the umbrella.
class fiearRing_75 : public SceneClip {
public:
    fiearRing_75() {
        frame(1).stop().target("hitstobj1").showIf("use1", 2);
        frame(2).stop().target("hitstobj12").showIf("use12", 11);
        sequence(3, 11);
        frame(11).stop().clickScene("zss1", "zoom6");
    }
};

// The juggling automaton (place2, "zoom19"): a club in each hand, a turn of its crank sends the
// player out; on the next visit it juggles for three and a half seconds and drops the key.
class MAN_81 : public SceneClip {
public:
    MAN_81() {
        frame(1).stop().target("hitstobj2").showIf("use2", 2);
        frame(2).stop().target("hitstobj3").showIf("use3", 3);
        frame(3).stop().once("open8", "open9", 4, 11).click("zs1", [](SceneClip& c) {
            if (RoomLevel* l = c.level()) {
                l->setFlag("open8");
                l->showScene("bg1");
            }
        });
        sequence(4, 11, Sequence{.delays = {1000, 1000, 300}, .blockers = {.panel = true, .stop = true}});
        frame(11).stop().pickUps({"thing10"});
    }
};

// The lion on its pedestal (place4, "zoom29"): the meat opens its jaws on the collar's lock; the
// key only makes it shake its head. Unlocked, the collar leaves the tin in its mouth.
class LION_110 : public SceneClip {
public:
    LION_110() {
        frame(1).stop().target("hitstobj4").showIf("use4", 10);
        frame(2).stop().next(200, 1);
        sequence(3, 10);
        frame(10).stop().showIf("use5", 11).clickScene("zss1", "zoom25");
        frame(11).stop().pickUps({"thing1"});
    }
};

// The collar's lock inside the lion's mouth (place5, "zoom25"): the key turns and the lion is shown again.
class dtuyi_196 : public SceneClip {
public:
    dtuyi_196() {
        frame(1).stop().target("hitstobj5");
        sequence(2, 4, Sequence{.endScene = "zoom29"});
    }
};

// The ball door (place6, "zoom34"): a star, a moon and a sun in their niches open it.
class balldor_54 : public SceneClip {
public:
    balldor_54() {
        frame(1)
            .stop()
            .target("hitstobj6")
            .target("hitstobj7")
            .target("hitstobj8")
            .run([](SceneClip& c) {
                const char* niches[][2] = {{"s1", "use6"}, {"s2", "use7"}, {"s3", "use8"}};
                for (const auto& [niche, used] : niches)
                    if (Clip* s = c.descendant(niche); s && c.flag(used)) s->gotoAndStop(2);
            })
            .showIfAll({"use6", "use7", "use8"}, 2);
        frame(2).stop().pickUps({"thing14", "thing15", "thing16"});
    }
};

// The circus cannon (place9, "zoom36"): powder, ball and torch, one after the other; the shot
// blows the wagon's wall open and ends the level.
class THROBALL_100 : public SceneClip {
public:
    THROBALL_100() {
        frame(1).stop().target("hitstobj9").showIf("use9", 4);
        sequence(2, 4);
        frame(4).stop().target("hitstobj10").showIf("use10", 7);
        sequence(5, 7);
        frame(7).stop().target("hitstobj11");
        sequence(8, 11, Sequence{.delays = {300, 300, 2000}, .blockers = {.panel = true, .hideBack = true},
                                 .hideAtEnd = false});
        frame(11).stop().finale();
    }
};

// ---- props opened by a click ----

// A prop that a click on its `zs1` opens for good: frame 1 closed, frame 2 open (the flag says which).
class ClickOpened : public SceneClip {
protected:
    ClickOpened(const char* opened, std::initializer_list<std::string> spots) {
        frame(1).stop().showIf(opened, 2).click("zs1", [opened](SceneClip& c) {
            if (RoomLevel* l = c.level()) l->setFlag(opened);
            c.gotoAndStop(2);
        });
        frame(2).stop().pickUps(spots);
    }
};

// The paper flower in its pot ("zoom2"): it opens on a ribbon with four signs.
class FL_107 : public ClickOpened {
public:
    FL_107() : ClickOpened("open6", {}) {}
};

// The furled umbrella behind the hoop ("zoom6"): opened, it lets the sun medallion fall.
class Umbrala_104 : public ClickOpened {
public:
    Umbrala_104() : ClickOpened("open7", {"thing13"}) {}
};

// The same umbrella seen through the burnt hoop from "zoom9".
class ti8uyo_190 : public SceneClip {
public:
    ti8uyo_190() {
        frame(1).stop().showIf("open7", 2);
        frame(2).stop().pickUps({"thing13"});
    }
};

// A prize behind a dial lock: closed, or open with its item once the lock's flag is set.
template <const char* Opened, int Item>
class Prize : public SceneClip {
public:
    Prize() {
        frame(1).stop().showIf(Opened, 2);
        frame(2).stop().pickUps({"thing" + std::to_string(Item)});
    }
};
constexpr char kOpen1[] = "open1";
constexpr char kOpen2[] = "open2";
constexpr char kOpen3[] = "open3";
constexpr char kOpen4[] = "open4";
using box1_88 = Prize<kOpen1, 7>;    // the casket on the cabinet: the oil can
using box3_94 = Prize<kOpen2, 4>;    // the hat box on the shelf below: the top hat
using bo_67 = Prize<kOpen3, 17>;     // the big drum: the popcorn box
using BAX_118 = Prize<kOpen4, 11>;   // the safe: the gold star

// The juggler as the main view shows it: clubs in its hands, its act over once it was seen, and
// the key it dropped until that is taken.
class level3_juggler_view : public SceneClip {
public:
    level3_juggler_view() {
        frame(1).stop().showIf("use2", 2);
        frame(2).stop().showIf("use3", 3);
        frame(3).stop().showIf("open9", 11);
        frame(11).stop().run([](SceneClip& c) {
            if (Clip* key = c.descendant("key"); key && c.flag("th10")) key->hide();
        });
    }
};

// ---- panel contents ----

// Panel 1's tin: its lid lifts on the ticket, and the tin shows open in the storage device.
class BOX111_111 : public SceneClip {
public:
    BOX111_111() {
        frame(1).stop().clickTo("zs1", 2);
        frame(2).stop().itemPicture(1, 2).pickUps({"thing2"});
    }
};

// Panel 3's jack-in-the-box: four turns of the crank, the lid springs, the jack holds the matches.
class machboox_85 : public SceneClip {
public:
    machboox_85() {
        frame(1).stop().clickNext("zs1");
        frame(2).stop().itemPicture(3, 2).clickNext("zs1");
        frame(3).stop().itemPicture(3, 3).clickNext("zs1");
        frame(4).stop().clickNext("zs1");
        frame(5).stop().next(300, 6);
        frame(6).stop().next(300, 7);
        frame(7).stop().itemPicture(3, 7).pickUps({"thing9"});
    }
};

// Panel 4's top hat: five taps and the rabbit is out, holding up its card of four signs.
class magk_181 : public SceneClip {
public:
    magk_181() {
        frame(1).stop().clickNext("zs1");
        frame(2).stop().clickNext("zs1");
        for (int f = 3; f <= 5; ++f) frame(f).stop().itemPicture(4, f).clickNext("zs1");
        frame(6).stop().itemPicture(4, 6);
    }
};

// Panel 5, the popcorn box opened: the two clubs.
class fgui_184 : public SceneClip {
public:
    fgui_184() { frame(1).stop().pickUps({"thing5", "thing6"}); }
};

template <class T>
void add(Stage& stage, const char* name) {
    stage.registerClass(name, [] { return std::make_unique<T>(); });
}

}  // namespace

void registerLevel3Clips(Stage& stage) {
    add<fiearRing_75>(stage, "fiearRing_75");
    add<MAN_81>(stage, "MAN_81");
    add<LION_110>(stage, "LION_110");
    add<dtuyi_196>(stage, "dtuyi_196");
    add<balldor_54>(stage, "balldor_54");
    add<THROBALL_100>(stage, "THROBALL_100");
    add<FL_107>(stage, "FL_107");
    add<Umbrala_104>(stage, "Umbrala_104");
    add<ti8uyo_190>(stage, "ti8uyo_190");
    add<box1_88>(stage, "box1_88");
    add<box3_94>(stage, "box3_94");
    add<bo_67>(stage, "bo_67");
    add<BAX_118>(stage, "BAX_118");
    add<level3_juggler_view>(stage, "level3_juggler_view");
    add<BOX111_111>(stage, "BOX111_111");
    add<machboox_85>(stage, "machboox_85");
    add<magk_181>(stage, "magk_181");
    add<fgui_184>(stage, "fgui_184");
}

}  // namespace lk
