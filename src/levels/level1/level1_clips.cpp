#include "levels/level1/level1_clips.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "levels/level1/level1.h"
#include "runtime/stage.h"
#include "shell/effects.h"

namespace lk {

namespace {

constexpr const char* kKey = "level1clip";
constexpr Ms kStep = 300;  // ms between the frames of a sequence

// A clip of level one: it reaches the level through its parents and reads and sets its flags.
class Level1Clip : public Clip {
protected:
    Level1* level() const {
        for (Clip* p = parent(); p; p = p->parent())
            if (auto* l = dynamic_cast<Level1*>(p)) return l;
        return nullptr;
    }
    bool ph(int n) const {
        Level1* l = level();
        return l && l->ph(n);
    }
    bool picked(int item) const {
        Level1* l = level();
        return l && l->picked(item);
    }
    void setPh(int n) const {
        if (Level1* l = level()) l->setPh(n);
    }
    void removeBy(int request) const {
        if (Level1* l = level()) l->removeBy(request);
    }

    // The entry of frame k: the clip rests there and runs `fn`.
    void onFrame(int k, std::function<void()> fn) {
        setFrameScript(k, [this, fn = std::move(fn)] {
            stop();
            fn();
        });
    }
    // Moves on to frame k when `cond` holds; true when it did (the rest of the entry is skipped).
    bool goIf(bool cond, int k) {
        if (!cond || currentFrame() == k) return false;
        gotoAndStop(k);
        return true;
    }
    Clip* part(const char* name) const { return name[0] ? descendant(name) : nullptr; }
    static void disarm(Clip* c) {
        if (!c) return;
        c->off(PointerType::Press, kKey);
        c->setButtonMode(false);
    }
    // A button that takes one press and then no more (`keep`: it stays armed; such a button
    // answers for itself).
    void button(Clip* c, std::function<void()> fn, bool keep = false) {
        if (!c) return;
        c->setButtonMode(true);
        c->on(PointerType::Press, [c, fn = std::move(fn), keep](const PointerEvent&) {
            if (!keep) {
                disarm(c);
                playEffect(c, sfx::kButton);
            }
            fn();
        }, kKey);
    }
    // A use target for `item`: taken while the item is selected, for good; the highlights go either
    // way, the selection stays.
    void useTarget(Clip* target, int item, std::function<void()> fn) {
        if (!target) return;
        target->setButtonMode(true);
        target->on(PointerType::Press, [this, target, item, fn = std::move(fn)](const PointerEvent&) {
            Level1* l = level();
            if (!l) return;
            if (l->h(item)) {
                playEffect(this, sfx::kUse);
                disarm(target);
                fn();
            } else {
                l->refuseUse();
            }
            l->fillnull();
        }, kKey);
    }
    void spot(const char* name) {
        if (Level1* l = level()) l->armSpot(part(name));
    }
    void hideIf(const char* name, bool cond) {
        if (Clip* c = part(name); c && cond) c->hide();
    }
    // Frame k after `ms`, by the level's clock: the step is only dropped once this clip is gone.
    void frameLater(Ms ms, int k) {
        if (Level1* l = level())
            l->later(ms, [w = weak(), k] {
                if (Clip* c = w.get()) c->gotoAndStop(k);
            });
    }
};

// ---- s1: the cloth cover over the bicycle, its basket holding the music box (item 4) ----

class fbnmcopy_451 : public Level1Clip {
public:
    fbnmcopy_451() {
        onFrame(2, [this] {
            if (goIf(ph(3), 3)) return;
            button(part("cycle"), [this] {
                gotoAndStop(3);
                setPh(3);
            });
        });
        onFrame(3, [this] { spot("object4"); });
    }
};

// ---- s3: the lion; a bone and it yawns, dropping the matchbox in "s22" ----

class hbnmvnbvcopy6_596 : public Level1Clip {
public:
    hbnmvnbvcopy6_596() {
        onFrame(1, [this] {
            if (goIf(ph(1), 4)) return;
            useTarget(part("lion3"), level1::kBone, [this] {
                removeBy(1);
                gotoAndStop(2);
                frameLater(kStep, 3);
                Level1* l = level();
                l->later(2 * kStep, [l, w = weak()] {
                    l->setPh(1);
                    if (Clip* c = w.get()) c->gotoAndStop(4);
                });
                l->later(2 * kStep + 200, [l] { l->showScene("s22"); });
            });
        });
        onFrame(4, [this] { hideIf("object3", picked(level1::kMatches)); });
    }
};

// ---- s4: the fireplace; matches light it, the fire burns through the rope, the torch drops ----

class vvbcnvcopy3_648 : public Level1Clip {
public:
    vvbcnvcopy3_648() {
        onFrame(1, [this] {
            if (goIf(ph(4), 3)) return;
            useTarget(part("fire1"), level1::kMatches, [this] {
                level()->hideBack();
                gotoAndStop(3);
                setPh(4);
                removeBy(2);
            });
        });
        onFrame(3, [this] {
            button(part("rope"), [this] {
                if (!ph(5)) playEffect(this, sfx::kButton);
                setPh(5);
                gotoAndStop(4);
            }, /*keep=*/true);
            goIf(ph(5), 4);
        });
        onFrame(4, [this] { spot("object5"); });
    }
};

// The fireplace seen from "pg1".
class vvbcnv_460 : public Level1Clip {
public:
    vvbcnv_460() {
        onFrame(1, [this] { goIf(ph(4), 3); });
        onFrame(3, [this] { goIf(ph(5), 4); });
        onFrame(4, [this] { hideIf("object5", picked(level1::kTorch)); });
    }
};

// ---- s7: the cannon; the ball goes in, the torch lights the fuse, the shot lands on "pg2" ----

class hvvcnvbcnv_655 : public Level1Clip {
public:
    hvvcnvbcnv_655() {
        onFrame(1, [this] {
            if (goIf(ph(6), 3)) return;
            useTarget(part("cannon1"), level1::kCannonball, [this] {
                gotoAndStop(2);
                setPh(6);
                removeBy(3);
                frameLater(kStep, 3);
            });
        });
        onFrame(3, [this] {
            if (goIf(ph(7), 5)) return;
            useTarget(part("cann"), level1::kTorch, [this] {
                gotoAndStop(4);
                setPh(7);
                removeBy(4);
                frameLater(kStep, 5);
            });
        });
        onFrame(5, [this] {
            hideIf("clrbl", ph(8));
            if (!ph(7) || ph(8)) return;
            Level1* l = level();
            l->later(kStep, [l] {
                if (l->ph(8)) return;
                l->setPh(8);
                l->showScene("pg2");
            });
        });
    }
};

// The cannon seen from "pg1".
class hvvcnvbcnvcopy_587 : public Level1Clip {
public:
    hvvcnvbcnvcopy_587() {
        onFrame(1, [this] { goIf(ph(6), 3); });
        onFrame(3, [this] { goIf(ph(7), 5); });
    }
};

// ---- s2: the vase on the shelf that the cannonball breaks, the gear (item 6) inside ----

class bvnbmnv_661 : public Level1Clip {
public:
    bvnbmnv_661() {
        onFrame(1, [this] { goIf(ph(8), 3); });
        onFrame(3, [this] { spot("object6"); });
    }
};

class bvnbmnvcopy_621 : public Level1Clip {
public:
    bvnbmnvcopy_621() {
        onFrame(1, [this] { goIf(ph(8), 3); });
        onFrame(3, [this] { hideIf("object6", picked(level1::kGear)); });
    }
};

// ---- s11: the fuse box; a fuse and its door springs open on the crank (item 8) ----

class VBNBVNB_511 : public Level1Clip {
public:
    VBNBVNB_511() {
        onFrame(1, [this] {
            if (goIf(ph(10), 3)) return;
            useTarget(this, level1::kFuse, [this] {
                setPh(10);
                removeBy(5);
                gotoAndStop(2);
                frameLater(kStep, 3);
            });
        });
        onFrame(3, [this] { spot("object8"); });
    }
};

// ---- the barrel of "pg2" and "s5": open once both tile swaps are done, the drumstick inside ----

class cxvcvcb_573 : public Level1Clip {
public:
    cxvcvcb_573() {
        // The closed lid carries the two tile swaps small, dealt as "s9" will show them.
        onFrame(1, [this] {
            Level1* l = level();
            if (!l) return;
            for (int p = 0; p < 2; ++p)
                for (int k = 1; k <= 4; ++k)
                    if (Clip* t = part((std::string(p == 0 ? "lida" : "lidb") + std::to_string(k)).c_str()))
                        t->gotoAndStop(l->dealtTile(p, k));
        });
        onFrame(2, [this] { hideIf("object10", picked(level1::kDrumstick)); });
    }
};

// The drumstick in the open barrel ("s10").
class cxvcvcbcopy2_681 : public Level1Clip {
public:
    cxvcvcbcopy2_681() {
        onFrame(1, [this] { spot("object10"); });
    }
};

// ---- s16: the drum; the drumstick opens it, four flags in their order, the star note inside ----

class hvxcvncvb_685 : public Level1Clip {
public:
    hvxcvncvb_685() {
        onFrame(1, [this] {
            if (goIf(ph(17), 3)) return;
            useTarget(this, level1::kDrumstick, [this] {
                setPh(17);
                removeBy(8);
                gotoAndStop(3);
            });
        });
        for (int f = 3; f <= 6; ++f) {
            onFrame(f, [this, f] {
                const int flag = f + 15;  // ph18..ph21
                if (goIf(ph(flag), f + 1)) return;
                const std::string name = level1::numbered("flg", f - 2);
                button(descendant(name), [this, f, flag] {
                    gotoAndStop(f + 1);
                    setPh(flag);
                });
            });
        }
        onFrame(7, [this] { spot("object13"); });
    }
};

// The drum seen from "pg1": the frame of the highest step done.
class hvxcvncvbcopy2_507 : public Level1Clip {
public:
    hvxcvncvbcopy2_507() {
        onFrame(1, [this] {
            for (int f = 7; f >= 3; --f)
                if (goIf(ph(f + 14), f)) return;
        });
        onFrame(7, [this] { hideIf("object13", picked(level1::kNoteE)); });
    }
};

// ---- s15: the trophy cup on the cabinet of three locks; the small dials show each lock ----

// The cup's three rows, each behind a padlocked shutter until its lock is open.
struct CupLock {
    const char* prefix;
    int flag;
};
constexpr CupLock kCupLocks[] = {{"f", 23}, {"e", 24}, {"b", 25}};

class vcncbmv_695 : public Level1Clip {
public:
    vcncbmv_695() {
        onFrame(1, [this] {
            for (const CupLock& lk : kCupLocks) {
                // A shut lock's row sits behind a padlocked shutter; an open one shows its code.
                hideIf((std::string("shut_") + lk.prefix).c_str(), ph(lk.flag));
                if (!ph(lk.flag)) continue;
                for (int d = 2; d <= 3; ++d)
                    if (Clip* c = descendant(level1::numbered(lk.prefix, d))) c->gotoAndStop(d);
            }
        });
        onFrame(2, [this] { spot("object14"); });
    }
};

// The cup as the balloon's view shows it: the same three shutters, gone as their locks open.
class vcncbmvcopy4_475 : public Level1Clip {
public:
    vcncbmvcopy4_475() {
        onFrame(1, [this] {
            for (const CupLock& lk : kCupLocks) hideIf((std::string("shut_") + lk.prefix).c_str(), ph(lk.flag));
        });
        onFrame(2, [this] { hideIf("object14", picked(level1::kScissors)); });
    }
};

// ---- s15: the balloon tied to the cabinet; the scissors cut its string and it rises ----

class bcxbnvbv_699 : public Level1Clip {
public:
    bcxbnvbv_699() {
        onFrame(1, [this] {
            if (goIf(ph(27), 2)) return;
            useTarget(part("bal"), level1::kScissors, [this] {
                removeBy(12);
                setPh(27);
                gotoAndStop(2);
            });
        });
        onFrame(2, [this] {
            if (ph(28)) {
                gotoAndStop(3);
                hideIf("swd1", true);
                return;
            }
            button(part("swd"), [this] {
                setPh(28);
                gotoAndStop(3);
                hideIf("swd1", true);
                Level1* l = level();
                l->later(kStep, [l] { l->balloonfun(); });
            });
        });
    }
};

// The balloon and the cup seen from "pg1".
class bcxbnvbvcopy6_474 : public Level1Clip {
public:
    bcxbnvbvcopy6_474() {
        auto cup = [this] {
            if (Clip* c = part("cup"); c && ph(26)) c->gotoAndStop(2);
        };
        onFrame(1, [this, cup] {
            cup();
            goIf(ph(27), 2);
        });
        onFrame(2, [this, cup] {
            cup();
            goIf(ph(28), 3);
        });
        onFrame(3, [this, cup] {
            cup();
            hideIf("OBJ", ph(28));
        });
    }
};

// ---- s17: the bird on the curtain rail; the balloon scares it off to the shelf of "s18" ----

class jjbvnb_502 : public Level1Clip {
public:
    jjbvnb_502() {
        onFrame(1, [this] { goIf(ph(28), 3); });
        onFrame(3, [this] {
            setPh(29);
            hideIf("brd", ph(30));
        });
    }
};

// ---- s18: the bird on the three gears; turned in order they open the key stand ----

class bvnbv_706 : public Level1Clip {
public:
    bvnbv_706() {
        onFrame(1, [this] {
            if (goIf(ph(29), 2)) return;
            answerLocked(0);  // dim until the bird lands: none turns yet
        });
        for (int f = 2; f <= 4; ++f) {
            onFrame(f, [this, f, name = kGears[f - 2]] {
                if (f == 2 && !ph(30)) flyIn();
                if (f == 2) setPh(30);
                const int flag = f + 29;  // ph31..ph33
                if (goIf(ph(flag), f + 1)) return;
                answerLocked(f - 1);
                button(part(name), [this, f, flag] {
                    gotoAndStop(f + 1);
                    setPh(flag);
                    if (f != 4) return;
                    Level1* l = level();
                    l->later(kStep, [l] { l->finalkeyfun(); });
                });
            });
        }
    }

private:
    static constexpr const char* kGears[] = {"onecy", "twocy", "threecy"};
    static constexpr double kFlightHeight = 150;  // how far above the nest the bird comes from
    static constexpr Ms kFlight = 600;

    // The first time the bird is here it comes down into the nest, so the cut string and the
    // bird by the gears read as one happening.
    void flyIn() {
        Clip* bird = part("bird");
        Stage* st = stage();
        if (!bird || !st) return;
        const double restY = bird->y();
        bird->setY(restY - kFlightHeight);
        st->tweens().to(bird, TweenProps{.y = restY}, kFlight);
    }
    // The gears that do not turn yet (all but gear `next`, 1..3; 0: none turns) answer a press
    // with the refusal and a short shake, so the player sees they wait their turn.
    void answerLocked(int next) {
        // Dim, they are part of the shelf's picture: the whole shelf answers and shakes.
        if (next == 0) {
            on(PointerType::Press, [this](const PointerEvent&) { refuseAndShake(this); }, "locked");
            return;
        }
        off(PointerType::Press, "locked");
        for (int g = 1; g <= 3; ++g) {
            Clip* gear = part(kGears[g - 1]);
            if (!gear) continue;
            if (g == next) {
                gear->off(PointerType::Press, "locked");
                continue;
            }
            gear->on(PointerType::Press, [gear](const PointerEvent&) { refuseAndShake(gear); }, "locked");
        }
    }
    static void refuseAndShake(Clip* c) {
        playEffect(c, sfx::kRefuse);
        if (Stage* st = c->stage()) st->tweens().shake(c, 6, 300);
    }
};

// The three gears seen from "pg1".
class bvnbvcopy2_515 : public Level1Clip {
public:
    bvnbvcopy2_515() {
        onFrame(1, [this] { goIf(ph(29), 2); });
        onFrame(2, [this] {
            setPh(30);
            goIf(ph(31), 3);
        });
        onFrame(3, [this] { goIf(ph(32), 4); });
        onFrame(4, [this] { goIf(ph(33), 5); });
    }
};

// ---- s18: the key stand; it opens in three steps and holds the key (item 15) ----

class fbnvbmv_703 : public Level1Clip {
public:
    fbnvbmv_703() {
        onFrame(1, [this] { goIf(ph(34), 4); });
        onFrame(4, [this] { spot("object15"); });
    }
};

class fbnvbmvcopy5_444 : public Level1Clip {
public:
    fbnvbmvcopy5_444() {
        onFrame(4, [this] { hideIf("object15", picked(level1::kKey)); });
    }
};

// ---- s19: the exit door's keyhole; the key goes in and turns ----

class bnmvnbvbcopy8_711 : public Level1Clip {
public:
    bnmvnbvbcopy8_711() {
        onFrame(1, [this] {
            if (goIf(ph(36), 2)) return;
            useTarget(part("keyhl"), level1::kKey, [this] {
                setPh(36);
                removeBy(13);
                gotoAndStop(2);
            });
        });
        onFrame(2, [this] {
            if (goIf(ph(37), 3)) return;
            button(part("keyone"), [this] {
                setPh(37);
                gotoAndStop(3);
                Level1* l = level();
                l->hideOptions();
                l->later(200, [l] { l->opendrfun(); });
            });
        });
    }
};

// The exit door seen from "pg2".
class bnmvnbvb_555 : public Level1Clip {
public:
    bnmvnbvb_555() {
        onFrame(1, [this] { goIf(ph(36), 2); });
        onFrame(2, [this] { goIf(ph(37), 3); });
    }
};

// ---- panel 1: the music box; the gear and the crank go in, the card (item 9) comes out ----

class fvhchndcopy_538 : public Level1Clip {
public:
    fvhchndcopy_538() {
        // b2 takes the crank once; a press without it changes nothing and leaves it waiting.
        onFrame(2, [this] {
            button(part("b2"), [this] {
                Level1* l = level();
                if (!l || ph(16)) return;
                if (!l->h(level1::kCrank)) {
                    l->refuseUse();
                    return;
                }
                playEffect(this, sfx::kUse);
                disarm(part("b2"));
                setPh(16);
                removeBy(7);
                gotoAndStop(3);
            }, /*keep=*/true);
        });
        onFrame(3, [this] { spot("object9"); });
    }
};

// ---- panel 2: the umbrella; opened, the note (item 12) falls out ----

class vcvncncvcopy8_541 : public Level1Clip {
public:
    vcvncncvcopy8_541() {
        onFrame(2, [this] { spot("object12"); });
    }
};

// Registers class T under `name` with the instance names its frames look up, which the asset
// check holds its layout to.
template <class T>
void reg(Stage& stage, const char* name, std::vector<std::string> parts = {}) {
    stage.registerClass(name, [] { return std::make_unique<T>(); });
    if (!parts.empty()) stage.expect(name, std::move(parts));
}

}  // namespace

void registerLevel1Clips(Stage& stage) {
    reg<fbnmcopy_451>(stage, "fbnmcopy_451", {"cycle", "object4"});
    reg<hbnmvnbvcopy6_596>(stage, "hbnmvnbvcopy6_596", {"lion3", "object3"});
    reg<vvbcnvcopy3_648>(stage, "vvbcnvcopy3_648", {"fire1", "rope", "object5"});
    reg<vvbcnv_460>(stage, "vvbcnv_460", {"object5"});
    reg<hvvcnvbcnv_655>(stage, "hvvcnvbcnv_655", {"cannon1", "cann", "clrbl"});
    reg<hvvcnvbcnvcopy_587>(stage, "hvvcnvbcnvcopy_587");
    reg<bvnbmnv_661>(stage, "bvnbmnv_661", {"object6"});
    reg<bvnbmnvcopy_621>(stage, "bvnbmnvcopy_621", {"object6"});
    reg<VBNBVNB_511>(stage, "VBNBVNB_511", {"object8"});
    reg<cxvcvcb_573>(stage, "cxvcvcb_573",
                     {"object10", "lida1", "lida2", "lida3", "lida4", "lidb1", "lidb2", "lidb3", "lidb4"});
    reg<cxvcvcbcopy2_681>(stage, "cxvcvcbcopy2_681", {"object10"});
    reg<hvxcvncvb_685>(stage, "hvxcvncvb_685", {"flg1", "flg2", "flg3", "flg4", "object13"});
    reg<hvxcvncvbcopy2_507>(stage, "hvxcvncvbcopy2_507", {"object13"});
    reg<vcncbmv_695>(stage, "vcncbmv_695", {"f2", "f3", "e2", "e3", "b2", "b3", "shut_f", "shut_e", "shut_b", "object14"});
    reg<vcncbmvcopy4_475>(stage, "vcncbmvcopy4_475", {"object14", "shut_f", "shut_e", "shut_b"});
    reg<bcxbnvbv_699>(stage, "bcxbnvbv_699", {"bal", "swd", "swd1"});
    reg<bcxbnvbvcopy6_474>(stage, "bcxbnvbvcopy6_474", {"OBJ", "cup"});
    reg<jjbvnb_502>(stage, "jjbvnb_502", {"brd"});
    reg<bvnbv_706>(stage, "bvnbv_706", {"onecy", "twocy", "threecy"});
    reg<bvnbvcopy2_515>(stage, "bvnbvcopy2_515");
    reg<fbnvbmv_703>(stage, "fbnvbmv_703", {"object15"});
    reg<fbnvbmvcopy5_444>(stage, "fbnvbmvcopy5_444", {"object15"});
    reg<bnmvnbvbcopy8_711>(stage, "bnmvnbvbcopy8_711", {"keyhl", "keyone"});
    reg<bnmvnbvb_555>(stage, "bnmvnbvb_555");
    reg<fvhchndcopy_538>(stage, "fvhchndcopy_538", {"b1", "b2", "object9", "close1"});
    reg<vcvncncvcopy8_541>(stage, "vcvncncvcopy8_541", {"object12"});
}

}  // namespace lk
