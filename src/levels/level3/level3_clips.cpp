#include "levels/level3/level3_clips.h"

#include <cmath>

#include "levels/level3/level3.h"
#include "room/room_level.h"
#include "room/scene_clip.h"
#include "runtime/stage.h"

namespace lk {

namespace {

using namespace level3;

std::string spot(int item) { return "thing" + std::to_string(item); }

// ---- props with use targets and timed sequences ----

// The paper hoop in the wall (place1, "zoom9"): the oil shows the numbers on its rim, the match
// sets it alight, the paper burns away and the hatch behind it opens on the umbrella.
class PaperHoop : public SceneClip {
public:
    PaperHoop() {
        frame(1).stop().target("hitstobj1").showIf("use1", 2);
        frame(2).stop().target("hitstobj12").showIf("use12", 11);
        sequence(3, 11);
        frame(11).stop().clickScene("zss1", "zoom6");
    }
};

// Both views of the juggler: the clubs as they were given (frames 12..22 of `clubs` have the blue
// club in the left hand), drawn on the juggler's frame.
void showClubs(SceneClip& c) {
    const auto* l = dynamic_cast<const Level3*>(c.level());
    if (Clip* clubs = c.descendant("clubs"))
        clubs->gotoAndStop(c.currentFrame() + (l && l->leftClub() == kBlueClub ? 11 : 0));
}

// The juggling automaton (place2, "zoom19"): a club in each hand, a turn of its crank sends the
// player out; on the next visit it juggles for three and a half seconds and a drawer in its box
// slides out with the key.
class Juggler : public SceneClip {
public:
    Juggler() {
        for (int f = 1; f <= 11; ++f) frame(f).run(showClubs);
        frame(1).stop().target("hitstobj2").showIf("use2", 2);
        frame(2).stop().target("hitstobj3").showIf("use3", 3);
        frame(3).stop().once("open8", "open9", 4, 11).click("zs1", [](SceneClip& c) {
            if (RoomLevel* l = c.level()) {
                l->setFlag("open8");
                l->showScene("bg1");
            }
        });
        sequence(4, 11, Sequence{.delays = {1000, 1000, 300}, .blockers = {.panel = true, .stop = true}});
        frame(11).stop().pickUps({spot(kKey)});
    }
};

// The lion on its pedestal (place4, "zoom29"): the meat opens its jaws on the collar's lock; the
// key only makes it shake its head. Unlocked, the collar leaves the tin in its mouth.
class Lion : public SceneClip {
public:
    Lion() {
        frame(1).stop().target("hitstobj4").showIf("use4", 10);
        frame(2).stop().next(200, 1);
        sequence(3, 10);
        frame(10).stop().showIf("use5", 11).clickScene("zss1", "zoom25");
        frame(11).stop().pickUps({spot(kTin)});
    }
};

// The collar's lock inside the lion's mouth (place5, "zoom25"): the key turns and the lion is shown again.
class LionStrongbox : public SceneClip {
public:
    LionStrongbox() {
        frame(1).stop().target("hitstobj5");
        sequence(2, 4, Sequence{.endScene = "zoom29"});
    }
};

// The ball door (place6, "zoom34"): a star, a moon and a sun in their niches open it.
class BallDoor : public SceneClip {
public:
    BallDoor() {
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
        frame(2).stop().pickUps({spot(kPowder), spot(kTorch), spot(kCannonball)});
    }
};

// The circus cannon (place9, "zoom36"): powder, ball and torch, one after the other; the shot
// blows the wagon's wall open and ends the level.
class Cannon : public SceneClip {
public:
    Cannon() {
        frame(1).stop().target("hitstobj9").showIf("use9", 4);
        sequence(2, 4);
        frame(4).stop().target("hitstobj10").showIf("use10", 7);
        sequence(5, 7);
        frame(7).stop().target("hitstobj11");
        frame(8).hideOptions();
        sequence(8, 11, Sequence{.delays = {300, 300, 2000}, .blockers = {.panel = true, .hideBack = true},
                                 .hideAtEnd = false});
        // The blast is held two seconds: its flash and smoke keep moving all that while.
        frame(10).run([](SceneClip& c) { flicker(c, 1); });
        frame(11).stop().finale();
    }

private:
    static constexpr Ms kFlicker = 200;

    static void flicker(SceneClip& c, int step) {
        Clip* blast = c.descendant("blast");
        if (!blast || c.currentFrame() != 10) return;
        blast->gotoAndStop(step);
        c.after(kFlicker, [self = c.weakAs(&c), step] {
            if (SceneClip* s = self.get()) flicker(*s, step % 4 + 1);
        });
    }
};

// ---- props opened by a click ----

// A prop that a click on its `zs1` opens for good: frame 1 closed, frame 2 open (the flag says which).
class ClickOpened : public SceneClip {
protected:
    ClickOpened(const char* opened, std::initializer_list<std::string> spots) {
        frame(1).stop().showIf(opened, 2).clickFlag("zs1", opened, 2);
        frame(2).stop().pickUps(spots);
    }
};

// The paper flower in its pot ("zoom2"): it opens on a ribbon with four signs.
class PaperFlower : public ClickOpened {
public:
    PaperFlower() : ClickOpened("open6", {}) {}
};

// The furled umbrella behind the hoop ("zoom6"): opened, it lets the sun medallion fall.
class Umbrella : public ClickOpened {
public:
    Umbrella() : ClickOpened("open7", {spot(kSun)}) {}
};

// The same umbrella seen through the burnt hoop from "zoom9".
class UmbrellaThroughHoop : public SceneClip {
public:
    UmbrellaThroughHoop() {
        frame(1).stop().showIf("open7", 2);
        frame(2).stop().pickUps({spot(kSun)});
    }
};

// A prize behind a dial lock: closed, or open with its item once the lock's flag is set.
template <const char* Opened, int Item>
class Prize : public SceneClip {
public:
    Prize() {
        frame(1).stop().showIf(Opened, 2);
        frame(2).stop().pickUps({spot(Item)});
    }
};
constexpr char kOpen1[] = "open1";
constexpr char kOpen2[] = "open2";
constexpr char kOpen3[] = "open3";
constexpr char kOpen4[] = "open4";
using Casket = Prize<kOpen1, kOilCan>;      // the casket on the cabinet
using HatBox = Prize<kOpen2, kTopHat>;      // the hat box on the shelf below
using Drum = Prize<kOpen3, kPopcorn>;       // the big drum
using Safe = Prize<kOpen4, kStar>;          // the safe

// The juggler as the main view shows it: clubs in its hands, its act over once it was seen, and
// the key in its drawer until that is taken.
class JugglerInRoom : public SceneClip {
public:
    JugglerInRoom() {
        for (int f = 1; f <= 11; ++f) frame(f).run(showClubs);
        frame(1).stop().showIf("use2", 2);
        frame(2).stop().showIf("use3", 3);
        // Cranked, its act not yet watched: it juggles in the room until the player looks closer.
        frame(3).stop().showIf("open9", 11).showIf("open8", 5);
        for (int f = 5; f <= 9; ++f) frame(f).stop().next(400, f == 9 ? 5 : f + 1);
        frame(11).stop().run([](SceneClip& c) {
            if (Clip* key = c.descendant("key"); key && c.flag("th10")) key->hide();
        });
    }
};

// ---- panel contents ----

// Panel 1's tin: its lid lifts on the ticket, and the tin shows open in the storage device.
class Tin : public SceneClip {
public:
    Tin() {
        frame(1).stop().clickTo("zs1", 2);
        frame(2).stop().itemPicture(kTin, 2).pickUps({spot(kTicket)});
    }
};

// Panel 3's jack-in-the-box: four turns of the crank, the lid springs, the jack holds the matches.
// Each turn winds the crank on a quarter: it rests up, right, down, then left, so every turn shows
// after the finger is gone. While a finger is down on the crank, the crank points at it; let go, it
// runs on round to its rest, where the box's picture in the slot shows it too.
class JackInTheBox : public SceneClip {
public:
    JackInTheBox() {
        frame(1).stop().run(settle).run(followFinger).clickNext("zs1");
        frame(2).stop().itemPicture(kJackBox, 2).run(settle).run(followFinger).clickNext("zs1");
        frame(3).stop().itemPicture(kJackBox, 3).run(settle).run(followFinger).clickNext("zs1");
        frame(4).stop().run(settle).run(followFinger).clickNext("zs1");
        frame(5).stop().next(300, 6);
        frame(6).stop().next(300, 7);
        frame(7).stop().itemPicture(kJackBox, 7).pickUps({spot(kMatches)});
    }
    ~JackInTheBox() override { letGo(); }

private:
    static constexpr double kPivotX = 189, kPivotY = 50.4;  // the crank's pivot in the box's picture
    static constexpr int kSteps = 8;                          // the crank's pictures, 45 degrees apart
    static constexpr Ms kRunOn = 35;                          // each step of its run back to rest
    static constexpr const char* kListener = "level3.crank";

    // The crank's picture at rest after the turns this frame counts: two 45-degree steps a turn.
    static int restPicture(int frame) { return (frame - 1) * 2 % kSteps + 1; }

    // On each turn's frame: the slot's picture rests its crank where this one comes to rest, and
    // this one runs on there unless a finger holds it.
    static void settle(SceneClip& c) {
        auto& j = static_cast<JackInTheBox&>(c);
        if (RoomLevel* l = c.level()) {
            Clip* icon = l->storage().itemClip(kJackBox);
            if (Clip* crank = icon ? icon->descendant("crank") : nullptr) {
                crank->gotoAndStop(c.currentFrame());
                l->storage().refreshInspecting();
            }
        }
        if (!j.held_) j.runOn(j.turn_);
    }

    static void followFinger(SceneClip& c) {
        Clip* button = c.descendant("zs1");
        if (!button) return;
        auto self = c.weakAs(static_cast<JackInTheBox*>(&c));
        button->on(PointerType::Press, [self](const PointerEvent& ev) {
            if (JackInTheBox* j = self.get()) j->grab(ev.stage);
        }, "crank");
    }

    void grab(Point at) {
        Stage* st = stage();
        if (!st) return;
        ++turn_;  // a run back to rest still under way stops here
        held_ = true;
        point(at);
        auto self = weakAs(this);
        st->addStageListener(PointerType::Move, kListener, [self](const PointerEvent& ev) {
            if (JackInTheBox* j = self.get()) j->point(ev.stage);
        });
        st->addStageListener(PointerType::Release, kListener, [self](const PointerEvent&) {
            if (JackInTheBox* j = self.get()) {
                j->letGo();
                j->held_ = false;
                j->runOn(j->turn_);
            }
        });
    }

    void point(Point at) {
        Clip* crank = descendant("crank");
        if (!crank) return;
        const Point p = globalToLocal(at);
        const double dx = p.x - kPivotX, dy = p.y - kPivotY;
        if (dx * dx + dy * dy < 1) return;  // on the pivot itself: no way to point
        // Frame 1 stands up (-90 degrees, y grows downwards), each next one 45 degrees on clockwise.
        const double deg = std::atan2(dy, dx) * 180 / M_PI + 90;
        const int step = static_cast<int>(std::lround(deg / 45));
        crank->gotoAndStop((step % kSteps + kSteps) % kSteps + 1);
    }

    void letGo() {
        if (Stage* st = stage()) {
            st->removeStageListener(PointerType::Move, kListener);
            st->removeStageListener(PointerType::Release, kListener);
        }
    }

    // One step on towards rest, then the next, unless the finger took the crank again.
    void runOn(int turn) {
        Clip* crank = descendant("crank");
        if (!crank || turn != turn_ || crank->currentFrame() == restPicture(currentFrame())) return;
        crank->gotoAndStop(crank->currentFrame() % kSteps + 1);
        after(kRunOn, [self = weakAs(this), turn] {
            if (JackInTheBox* j = self.get()) j->runOn(turn);
        });
    }

    int turn_ = 0;
    bool held_ = false;  // a finger is down on the crank
};

// Panel 4's top hat: five taps and the rabbit is out, holding up its card of four signs.
class TopHat : public SceneClip {
public:
    TopHat() {
        frame(1).stop().clickNext("zs1");
        frame(2).stop().clickNext("zs1");
        for (int f = 3; f <= 5; ++f) frame(f).stop().itemPicture(kTopHat, f).clickNext("zs1");
        frame(6).stop().itemPicture(kTopHat, 6);
    }
};

// Panel 5, the popcorn box opened: the two clubs.
class PopcornBox : public SceneClip {
public:
    PopcornBox() { frame(1).stop().pickUps({spot(kRedClub), spot(kBlueClub)}); }
};

}  // namespace

std::vector<PropClass> level3Props() {
    return {
        prop<PaperHoop>("fiearRing_75"),      prop<Juggler>("MAN_81"),         prop<Lion>("LION_110"),
        prop<LionStrongbox>("dtuyi_196"),     prop<BallDoor>("balldor_54"),    prop<Cannon>("THROBALL_100"),
        prop<PaperFlower>("FL_107"),          prop<Umbrella>("Umbrala_104"),   prop<UmbrellaThroughHoop>("ti8uyo_190"),
        prop<Casket>("box1_88"),              prop<HatBox>("box3_94"),         prop<Drum>("bo_67"),
        prop<Safe>("BAX_118"),                prop<JugglerInRoom>("level3_juggler_view"),
        prop<Tin>("BOX111_111"),              prop<JackInTheBox>("machboox_85"), prop<TopHat>("magk_181"),
        prop<PopcornBox>("fgui_184"),
    };
}

}  // namespace lk
