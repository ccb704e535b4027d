#include "levels/level1/level1.h"

#include <algorithm>
#include <vector>

#include "levels/level1/level1_clips.h"
#include "room/room_looks.h"
#include "runtime/stage.h"
#include "shell/effects.h"
#include "shell/mainclass.h"

namespace lk {

using level1::numbered;

namespace {

constexpr const char* kPressKey = "level1";
constexpr double kPlateShake = 8;  // stage units
constexpr Ms kPlateShakeTime = 320;

// The item chosen before the last one.
Glow fadedLook() {
    return Glow{.name = "faded", .color = Color{255, 255, 204, 255}, .blurX = 2, .blurY = 2, .strength = 2, .quality = 2};
}

// The two tile swaps of "s9": tiles <prefix>1..4, dealt in a fixed order.
struct TilePuzzle {
    const char* prefix;
    // Entry k-1 is the piece at tile k, and showTiles uses the piece number as the frame to show.
    // Puzzle A therefore opens with puzz1 on frame 4 and is solved with puzz1 on frame 1.
    std::vector<int> start, target;
    int solvedPh;
};

const std::array<TilePuzzle, 2>& tilePuzzles() {
    static const std::array<TilePuzzle, 2> table = {{
        {"puzz", {4, 3, 2, 1}, {1, 2, 3, 4}, 11},  // A: the rocket
        {"c", {1, 2, 3, 4}, {2, 3, 4, 1}, 13},     // B: the sailing boat
    }};
    return table;
}

// The three-dial locks F, E and B: dials <prefix>1..3, faces 1..3, all opening on 1, 2, 3 once
// their clue panel has been seen.
struct LockRow {
    // setUpLock is reached by matching this label, and showDials draws nothing while another scene
    // is showing.
    std::string_view scene;
    const char* prefix;
    int clue;      // hN that must be set: the clue item's panel was opened
    int solvedPh;  // set 500 ms after the opening press
    int removal;   // miN: the clue item leaves the inventory
};

constexpr std::array<LockRow, 3> kLocks = {{
    {"s12", "f", level1::kNoteF, 23, 9},
    {"s13", "e", level1::kNoteE, 24, 10},
    {"s14", "b", level1::kCardB, 25, 11},
}};

const DialLockDef& lockDef() {
    // The prerequisite and payoff stay empty because clikDial passes the clue test to press itself
    // and schedules what follows an opening. The three locks share this one definition.
    static const DialLockDef def{.name = "level1_lock", .dials = 3, .lastFace = 3, .wrapFace = 1,
                                 .target = {1, 2, 3}, .prerequisite = {}, .payoff = {}};
    return def;
}

// hits1..hits3 of "s15" lead to locks B, F and E.
constexpr std::array<int, 3> kHitsLock = {2, 0, 1};

// The intro is frame 1 and the scenes follow in table order, so entry 0 of kScenes is frame 2 and
// entry 5 is frame 7. An unknown label gives 0, which showScene takes as a reason to stay put.
int frameOf(std::string_view label) {
    if (label == level1::kIntro) return 1;
    for (std::size_t i = 0; i < level1::kScenes.size(); ++i)
        if (level1::kScenes[i].label == label) return static_cast<int>(i) + 2;
    return 0;
}

// An empty result means there is no main view to go back to: enter then hides the back button, and
// its press handler does nothing.
std::string_view groupOf(std::string_view label) {
    for (const auto& s : level1::kScenes)
        if (s.label == label) return s.group;
    return {};
}

}  // namespace

// Registers the numbered flags under names such as "ph14" or "h3". Numbers start at 1 here and in
// the loops below, and fields() is given the addresses of the members, so they must not move while
// the level lives.
Level1::Level1() : inventory_(StorageShape{.slots = level1::kItems, .lastPage = 2, .itemPrefix = "obj"}) {
    for (int n = 1; n <= level1::kProgressFlags; ++n) fields().add(numbered("ph", n), &ph_[idx(n)]);
    for (int n = 1; n <= level1::kItems; ++n) {
        fields().add(numbered("n", n), &n_[idx(n)]);
        fields().add(numbered("h", n), &h_[idx(n)]);
    }
    for (int n = 1; n <= level1::kRemovals; ++n) fields().add(numbered("mi", n), &mi_[idx(n)]);
    fields().add("panel", &panel);
    fields().add("gamestart", &gamestart);
    fields().add("ini", &ini);
    fields().add("scount1", &inventory_.scount1);
    fields().add("inVar1", &inventory_.inVar1);
    fields().add("inVar2", &inventory_.inVar2);
}

Level1::~Level1() = default;

// The item in hand is kept as a number but reads as a clip name: 7 gives "obj7", and 0 gives
// "none". Other names fall through to the registered fields.
std::optional<Value> Level1::field(std::string_view name) const {
    if (name == "dummyObjMc") return dummyObjMc ? Value(numbered("obj", dummyObjMc)) : Value(std::string("none"));
    return Clip::field(name);
}

const HintTable& Level1::hints() const { return level1Hints(); }

std::vector<std::string> Level1::flagNames() const {
    std::vector<std::string> out;
    for (int n = 1; n <= level1::kProgressFlags; ++n) out.push_back(numbered("ph", n));
    for (int n = 1; n <= level1::kItems; ++n) {
        out.push_back(numbered("n", n));
        out.push_back(numbered("h", n));
    }
    for (int n = 1; n <= level1::kRemovals; ++n) out.push_back(numbered("mi", n));
    return out;
}

Mainclass* Level1::shell() const { return Mainclass::of(this); }

void Level1::changed() {
    if (Mainclass* sh = shell()) sh->levelChanged();
}

void Level1::interAdFun() {
    if (Mainclass* sh = shell()) sh->interAdFun();
}

// A direct child wins over a deeper clip of the same name. The deeper search is what finds "ump",
// which sits inside a panel.
Clip* Level1::levelClip(std::string_view name) const {
    if (Clip* c = child(name)) return c;
    return descendant(name);
}

// ---- set-up and scenes ----

void Level1::onAttached() {
    inventory_.bind(child("inventory"), level1::kItems, child("next_inv"), child("prev_inv"), child("nhit"), child("phit"));
    for (int n : level1::kPanelItem) inventory_.markInspectable(n);
    for (int f = 1; f <= totalFrames(); ++f) setFrameScript(f, [this, f] { enter(f); });
    // What swallows a press answers it: the cover of the scene while a panel is open, and those of
    // the page arrows while there is no page to go to.
    for (const char* blocker : {"panel_mc", "nhit", "phit"})
        if (Clip* b = child(blocker))
            b->on(PointerType::Press, [this](const PointerEvent&) { playEffect(this, sfx::kRefuse); }, "refuse");
    arm(backButton(), PointerType::Press, [this] {
        const std::string_view group = groupOf(scene());
        if (!group.empty()) backTo(group);
    }, kPressKey);
    if (resume_) takeUp(*resume_);
}

// ---- kept across runs ----

bool* Level1::flagNamed(std::string_view name) {
    struct Family {
        std::string_view prefix;
        bool* first;
        int last;
    };
    // "ph" and "mi" before "h" and "n": a name is read by its longest family prefix.
    const std::array<Family, 4> families{{{"ph", ph_.data(), level1::kProgressFlags},
                                          {"mi", mi_.data(), level1::kRemovals},
                                          {"n", n_.data(), level1::kItems},
                                          {"h", h_.data(), level1::kItems}}};
    for (const Family& f : families) {
        if (name.substr(0, f.prefix.size()) != f.prefix) continue;
        const int k = level1::numberAfterPrefix(name, f.prefix);
        return valid(k, f.last) && name == numbered(f.prefix, k) ? f.first + k : nullptr;
    }
    return nullptr;
}

std::optional<LevelSnapshot> Level1::snapshot() const {
    if (!gamestart) return std::nullopt;
    LevelSnapshot s;
    s.level = kLevel;
    s.scene = scene();
    auto add = [&s](std::string_view prefix, const bool* first, int last) {
        for (int k = 1; k <= last; ++k)
            if (first[k]) s.flags.push_back(numbered(prefix, k));
    };
    add("ph", ph_.data(), level1::kProgressFlags);
    add("n", n_.data(), level1::kItems);
    add("h", h_.data(), level1::kItems);
    add("mi", mi_.data(), level1::kRemovals);
    s.inventory.slots = inventory_.held();
    // A panel's item is out of sight because its panel is open: the panel is kept open, and
    // opening it hides the item again.
    s.inventory.hidden = inventory_.heldOutOfSight([this](int n) {
        return panel && std::find(level1::kPanelItem.begin(), level1::kPanelItem.end(), n) != level1::kPanelItem.end();
    });
    s.inventory.page = inventory_.scount1;
    s.inventory.arrows = inventory_.arrowLook();
    s.inventory.last = dummyObjMc;
    for (std::size_t p = 0; panel && p < level1::kPanelItem.size(); ++p)
        if (const Clip* pc = child(numbered("panel", static_cast<int>(p) + 1) + "_mc"); pc && pc->visible())
            s.inventory.panel = level1::kPanelItem[p];
    for (const std::string& part : keptParts())
        if (const Clip* c = child(part)) recordParts(*c, part, s);
    return s;
}

std::string Level1::resumeFault(const LevelSnapshot& s) {
    if (s.level != kLevel) return "it is level " + std::to_string(s.level) + "'s";
    for (const auto& f : s.flags)
        if (!flagNamed(f)) return "no flag " + f;
    if (frameOf(s.scene) < 2) return "no scene " + s.scene;
    // Entering it completes the level: it is never kept, and a text that names it is no one's.
    if (s.scene == level1::kExit) return "the exit scene";
    if (!s.back.empty()) return "a back route, which this level has none of";
    const auto& inv = s.inventory;
    auto pickedUp = [&s](int n) { return std::find(s.flags.begin(), s.flags.end(), numbered("n", n)) != s.flags.end(); };
    if (std::string fault = inventory_.restoreFault(inv.slots, inv.page, level1::kItems, inv.hidden, pickedUp);
        !fault.empty())
        return fault;
    // Selection here is one flag per item: nothing else may say an item is selected.
    if (inv.selected != 0) return "a selected item outside the selection flags";
    if (inv.panel != 0 && (std::find(inv.slots.begin(), inv.slots.end(), inv.panel) == inv.slots.end() ||
                           std::find(level1::kPanelItem.begin(), level1::kPanelItem.end(), inv.panel) == level1::kPanelItem.end()))
        return "no panel of item " + std::to_string(inv.panel) + " to be open";
    if (!valid(inv.last, level1::kItems) && inv.last != 0) return "no item " + std::to_string(inv.last);
    return "";
}

bool Level1::resumeFrom(const LevelSnapshot& s, std::string& why) {
    why = resumeFault(s);
    if (!why.empty()) return false;
    for (const auto& f : s.flags) *flagNamed(f) = true;
    // Before the level joins the stage this picks its first scene: the intro is passed over and
    // the scene is built once, from the flags as they were.
    gotoAndStop(s.scene);
    resume_ = s;
    return true;
}

std::vector<std::string> Level1::keptParts() {
    std::vector<std::string> parts;
    for (int p = 1; p <= static_cast<int>(level1::kPanelItem.size()); ++p) parts.push_back(numbered("panel", p) + "_mc");
    parts.push_back("inventory");
    return parts;
}

void Level1::takeUp(const LevelSnapshot& s) {
    startGame();
    armItemsAndArrows();
    inventory_.restore(s.inventory.slots, s.inventory.page, s.inventory.hidden);
    inventory_.setArrowLook(s.inventory.arrows);
    dummyObjMc = s.inventory.last;
    applyParts(*this, keptParts(), s, {glowLook(), glow1Look(), fadedLook()});
}

void Level1::showScene(std::string_view label) {
    if (frameOf(label) != 0) gotoAndStop(label);
}

void Level1::enter(int frame) {
    stop();
    const std::string label = currentLabel();
    Clip* back = backButton();
    const std::string_view group = groupOf(label);
    // A close-up's back button leads to its main view; the fire keeps it until the torch is taken.
    const bool heldByFire = label == level1::kFireScene && ph(4) && !picked(level1::kTorch);
    if (back) back->setVisible(!group.empty() && !heldByFire);
    if (frame == 1) {
        later(kIntroTime, [this] { showScene(level1::kPg1); });
        return;
    }
    if (label == level1::kPg1 || label == level1::kPg2)
        enterMainView(label == level1::kPg1);
    else
        enterCloseUp(label);
    showClueHolders();
    // The barrel's side view shows its shut lid strapped down, with no tiles: they are played from
    // the lid in the door wall, which glints until the barrel is open. An open barrel shows its mouth.
    if (Clip* film = child("lidfilm")) film->setVisible(!ph(14));
    if (Clip* glint = child("lidglint")) glint->setVisible(!ph(14));
    if (resume_) {
        // An open panel opens after the scene's entry: the main view's takes the shell's
        // blocker down.
        if (resume_->inventory.panel) openPanel(resume_->inventory.panel);
        resume_.reset();
    }
}

// A lock's plate shows a padlocked empty card until its clue has been read, then the lock's first
// face, with a tick once the lock is open: every view of the lock shows the same plate. While it
// waits for its card its dials stand behind glass (they still turn); an open lock's compartment
// door stands open on the cabinet.
void Level1::showClueHolders() {
    for (const LockRow& row : kLocks) {
        const bool open = ph(row.solvedPh);
        const bool waiting = !open && !h(row.clue);
        if (Clip* plate = child(std::string("plate_") + row.prefix)) plate->gotoAndStop(open ? 3 : waiting ? 1 : 2);
        if (Clip* glass = child(std::string("glass_") + row.prefix)) glass->setVisible(waiting);
        if (Clip* door = child(std::string("open_") + row.prefix)) door->setVisible(open);
    }
}

// A null clip is accepted, so callers can pass the result of a lookup directly and a scene without
// that clip is simply left unarmed.
void Level1::arm(Clip* c, PointerType type, std::function<void()> fn, const char* key) {
    if (!c) return;
    c->setButtonMode(true);
    c->on(type, [fn = std::move(fn)](const PointerEvent&) { fn(); }, key);
}

void Level1::disarm(Clip* c) {
    if (!c) return;
    c->off(PointerType::Press, kPressKey);
    c->setButtonMode(false);
}

// Arms <prefix>1 to <prefix>count. Each handler keeps its own copy of onPress and of k, because it
// outlives this call.
void Level1::armSet(const char* prefix, int count, const std::function<void(int)>& onPress) {
    for (int k = 1; k <= count; ++k) arm(child(numbered(prefix, k)), PointerType::Press, [onPress, k] { onPress(k); }, kPressKey);
}

void Level1::disarmSet(const char* prefix, int count) {
    for (int k = 1; k <= count; ++k) disarm(child(numbered(prefix, k)));
}

void Level1::armHotspots(int count) {
    for (int n = 1; n <= count; ++n) arm(child(numbered("hit", n)), PointerType::Press, [this, n] { hotspot(n); }, kPressKey);
}

void Level1::armItemsAndArrows() {
    for (int n = 1; n <= level1::kItems; ++n)
        arm(inventory_.itemClip(n), PointerType::Press, [this, n] { selectItem(n); }, kPressKey);
    arm(child("next_inv"), PointerType::Press, [this] {
        playEffect(this, sfx::kStep);
        inventory_.movenext_inv();
    }, kPressKey);
    arm(child("prev_inv"), PointerType::Press, [this] {
        playEffect(this, sfx::kStep);
        inventory_.moveprev_inv();
    }, kPressKey);
}

void Level1::enterMainView(bool pg1) {
    Mainclass* sh = shell();
    if (pg1) {
        armHotspots(static_cast<int>(level1::kPg1Hotspots.size()) - 1);
        if (sh && sh->ophide()) sh->ophide()->hide();
        if (!gamestart) startGame();
        arm(child("backbutton"), PointerType::Press, [this] { backTo(level1::kPg2); }, kPressKey);
        armItemsAndArrows();
        if (picked(level1::kCannonball))
            if (Clip* c = child("object1")) c->hide();
        if (ph(2))
            if (Clip* c = child("cy")) {
                c->gotoAndStop(2);
                // The basket as the close-up left it: open, and the music box in it until taken.
                if (Clip* lid = c->child("lidv")) lid->setVisible(ph(3));
                if (Clip* box = c->child("boxv")) box->setVisible(ph(3) && !picked(level1::kMusicBox));
            }
        if (ph(33))
            if (Clip* c = child("keystand")) c->gotoAndStop(4);
        // The room's own decor follows what was done in the close-ups.
        if (ph(10))
            if (Clip* c = child("fusev")) c->gotoAndStop(2);
        if (ph(28))
            if (Clip* c = child("birdv")) c->hide();
        return;
    }
    armHotspots(level1::kPg2Hotspots);
    if (!ini) {
        inventory_.start();
        ini = true;
    }
    armItemsAndArrows();
    arm(child("pre_btn"), PointerType::Press, [this] { backTo(level1::kPg1); }, kPressKey);
    for (int item : {level1::kBone, level1::kFuse, level1::kUmbrella})
        if (picked(item))
            if (Clip* c = child(numbered("object", item))) c->hide();
    if (ph(14))
        if (Clip* c = child("drum")) c->gotoAndStop(2);
    if (ph(1))
        if (Clip* c = child("lionv")) c->gotoAndStop(2);
}

// Runs when the first main view is entered while gamestart is unset, and sets that flag at the end
// so that later visits skip it.
void Level1::startGame() {
    if (Mainclass* sh = shell()) sh->startClock(kLevel);
    if (Clip* c = child("panel_mc")) c->hide();
    if (!ini) {
        inventory_.start();  // homes saved, slots empty, both arrows under their blockers at 0.58
        ini = true;
    } else {
        // The inventory was already started from the second main view, so its contents are kept
        // and only the arrows and their blockers return to the untouched look.
        for (Clip* b : {child("nhit"), child("phit")})
            if (b) b->show();
        for (Clip* a : {child("next_inv"), child("prev_inv")})
            if (a) a->setAlpha(StorageDevice::kArrowUntouched);
    }
    fillnull();
    gamestart = true;
}

void Level1::hotspot(int n) {
    std::string_view target;
    if (scene() == level1::kPg1) {
        if (n >= 1 && n < static_cast<int>(level1::kPg1Hotspots.size())) target = level1::kPg1Hotspots[idx(n)];
    } else if (scene() == level1::kPg2) {
        switch (n) {
            case 1: target = ph(1) ? "s22" : "s3"; break;
            case 2: target = "s2"; break;
            case 3: target = "s6"; break;
            case 4: target = "s8"; break;
            case 5: target = "s5"; break;
            case 6: target = ph(14) ? "s10" : "s9"; break;
            case 7: target = "s19"; break;
            default: break;  // hit8, the window, leads nowhere
        }
    }
    if (target.empty()) {
        playEffect(this, sfx::kRefuse);
        return;
    }
    playEffect(this, sfx::kStep);
    showScene(target);
}

void Level1::enterCloseUp(std::string_view label) {
    if (label == "s1") {
        Clip* cy = child("cy");
        if (cy && ph(2)) {
            cy->gotoAndStop(2);
        } else if (cy) {
            arm(cy, PointerType::Press, [this] {
                Clip* c = child("cy");
                if (!c) return;
                disarm(c);
                playEffect(this, sfx::kButton);
                c->gotoAndStop(2);
                setPh(2);
            }, kPressKey);
        }
    } else if (label == "s2") {
        armSpot(child("object2"));
    } else if (label == "s5") {
        if (ph(14))
            if (Clip* c = child("drum")) c->gotoAndStop(2);
    } else if (label == "s6") {
        armSpot(child("object11"));
        for (int item : {level1::kUmbrella, level1::kFuse, level1::kBone})
            if (picked(item))
                if (Clip* c = child(numbered("object", item))) c->hide();
    } else if (label == "s8") {
        setPh(12);
        armSpot(child("object7"));
    } else if (label == "s9") {
        setUpTiles();
    } else if (label == "s12" || label == "s13" || label == "s14") {
        for (int l = 0; l < 3; ++l)
            if (kLocks[idx(l)].scene == label) setUpLock(l);
    } else if (label == "s15") {
        for (int k = 1; k <= 3; ++k) {
            Clip* hs = child(numbered("hits", k));
            if (!hs) continue;
            const int lock = kHitsLock[idx(k - 1)];
            const bool open = ph(kLocks[idx(lock)].solvedPh);
            hs->setVisible(!open && !ph(26));
            if (!open)
                arm(hs, PointerType::Press, [this, lock] {
                    playEffect(this, sfx::kStep);
                    showScene(kLocks[idx(lock)].scene);
                }, kPressKey);
        }
        if (ph(26))
            if (Clip* c = child("cup")) c->gotoAndStop(2);
    } else if (label == level1::kExit) {
        completion();
    } else if (label == "s21") {
        armSpot(child("object1"));
    } else if (label == "s22") {
        armSpot(child("object3"));
    }
}

void Level1::backTo(std::string_view label) {
    playEffect(this, sfx::kStep);
    if (dummyObjMc != 0) {
        clearSelection();
        // Nothing is in hand any more: its slot's frame goes too, and the item pressed last keeps
        // only the faint faded glow that marks it as the one chosen before.
        inventory_.fillnull();
        if (Clip* c = inventory_.itemClip(dummyObjMc)) {
            c->setAlpha(1);
            c->setGlow(fadedLook());
        }
    }
    showScene(label);
}

void Level1::hideBack() {
    if (Clip* b = backButton()) b->hide();
}

// ---- inventory ----

void Level1::armSpot(Clip* spot) {
    if (!spot) return;
    // The item number comes from the clip's name: "object11" gives 11. A spot whose item is
    // already picked is hidden instead of armed, so it cannot be collected again on a later visit.
    const int n = level1::numberAfterPrefix(spot->name(), "object");
    if (picked(n)) {
        spot->hide();
        return;
    }
    // The handler holds a weak handle rather than the pointer, so a press does nothing if the spot
    // no longer exists.
    arm(spot, PointerType::Press, [this, w = spot->weak()] {
        if (Clip* s = w.get()) addfun(*s);
    }, kPressKey);
}

void Level1::addfun(Clip& spot) {
    const int n = level1::numberAfterPrefix(spot.name(), "object");
    spot.hide();
    // A second spot of an item already taken only hides itself: the item has its slot.
    if (!valid(n, level1::kItems) || picked(n)) return;
    playEffect(this, sfx::kPickUp);
    setPicked(n);
    if (!inventory_.addstorage(n)) return;
    if (Clip* c = inventory_.itemClip(n)) c->show();
    if (picked(level1::kTorch) && !ph(35)) {
        if (Clip* b = backButton()) b->show();
        setPh(35);
    }
    inventory_.move_inv();
}

// A request number is not an item number: kRemovalItem translates it. Numbers outside 1 to
// kRemovals are ignored.
void Level1::removeBy(int request) {
    if (!valid(request, level1::kRemovals)) return;
    mi_[idx(request)] = true;
    moveinventory();
}

void Level1::refuseUse() {
    playEffect(this, sfx::kRefuse);
    if (dummyObjMc != 0 && h(dummyObjMc)) inventory_.shake(dummyObjMc);
}

void Level1::moveinventory() {
    for (int r = 1; r <= level1::kRemovals; ++r) {
        if (!mi_[idx(r)]) continue;
        const int n = level1::kRemovalItem[idx(r)];
        // An item used up takes its highlight with it: a glowing empty slot reads as something held.
        if (inventory_.holds(n))
            if (Clip* slot = inventory_.slotClip(inventory_.item(n).refid)) slot->setGlow(std::nullopt);
        if (Clip* c = inventory_.itemClip(n)) c->setGlow(std::nullopt);
        inventory_.removeItem(n);
        mi_[idx(r)] = false;
    }
}

// Only the selectable items are cleared. For the others, h records that their panel has been read,
// and the locks rely on that staying set.
void Level1::clearSelection() {
    for (int n : level1::kSelectable) h_[idx(n)] = false;
}

void Level1::selectItem(int item) {
    if (!valid(item, level1::kItems)) return;
    fillnull();
    Clip* previous = dummyObjMc ? inventory_.itemClip(dummyObjMc) : nullptr;
    auto fadePrevious = [previous] {
        if (!previous) return;
        previous->setAlpha(1);
        previous->setGlow(fadedLook());
    };
    // The first four items glow before the one before them fades; the others after.
    if (item <= 4) {
        inventory_.highlight(item);
        fadePrevious();
    } else {
        fadePrevious();
        inventory_.highlight(item);
    }
    dummyObjMc = item;
    clearSelection();
    if (level1::selectable(item) || panel) playEffect(this, sfx::kSelect);
    changed();
    if (level1::selectable(item)) {
        h_[idx(item)] = true;
        return;
    }
    if (panel) return;
    playEffect(this, sfx::kPanelOpen);
    h_[idx(item)] = true;  // the panel has been seen
    openPanel(item);
    showClueHolders();
}

void Level1::openPanel(int item) {
    const auto it = std::find(level1::kPanelItem.begin(), level1::kPanelItem.end(), item);
    if (it == level1::kPanelItem.end()) return;
    const int p = static_cast<int>(it - level1::kPanelItem.begin()) + 1;
    Clip* pc = child(numbered("panel", p) + "_mc");
    if (Clip* c = inventory_.itemClip(item)) c->hide();
    inventory_.setInspecting(item, true);
    if (pc) {
        pc->setPos(kPanelX, kPanelY);
        pc->show();
    }
    if (Clip* c = child("panel_mc")) c->show();
    if (pc && p == 1 && !ph(15)) {
        arm(pc->descendant("b1"), PointerType::Press, [this] {
            if (ph(15)) return;
            if (!h(level1::kGear)) {
                refuseUse();
                return;
            }
            playEffect(this, sfx::kUse);
            setPh(15);
            removeBy(6);
            if (Clip* c = child("panel1_mc")) c->gotoAndStop(2);
        }, kPressKey);
    }
    if (pc && p == 2) {
        arm(pc->descendant("ump"), PointerType::Press, [this] {
            Clip* u = levelClip("ump");
            // Open already, it only passes on a press on the note inside, which is heard there.
            if (u && u->currentFrame() != 2) playEffect(this, sfx::kButton);
            if (u) u->gotoAndStop(2);
            setPh(22);
        }, kPressKey);
    }
    if (Mainclass* sh = shell())
        if (sh->ophide()) sh->ophide()->show();
    if (pc) arm(pc->descendant(numbered("close", p)), PointerType::Press, [this, p] { closePanel(p); }, kPressKey);
    panel = true;
}

void Level1::closePanel(int p) {
    if (p < 1 || p > static_cast<int>(level1::kPanelItem.size())) return;
    const int item = level1::kPanelItem[idx(p - 1)];
    playEffect(this, sfx::kPanelClose);
    if (Mainclass* sh = shell())
        if (sh->ophide()) sh->ophide()->hide();
    fillnull();
    inventory_.setInspecting(item, false);
    Clip* obj = inventory_.itemClip(item);
    // An item a lock took while its panel was open stays gone.
    if (obj && inventory_.holds(item)) obj->show();
    if (Clip* pc = child(numbered("panel", p) + "_mc")) pc->hide();
    if (Clip* c = child("panel_mc")) c->hide();
    panel = false;
    if (item == level1::kMusicBox) {
        if (obj && ph(16))
            obj->gotoAndStop(3);
        else if (obj && ph(15))
            obj->gotoAndStop(2);
        if (picked(level1::kCardB)) inventory_.removeItem(item);
    } else if (item == level1::kUmbrella) {
        if (obj && ph(22)) obj->gotoAndStop(2);
        if (picked(level1::kNoteF)) inventory_.removeItem(item);
    }
}

// ---- timed sequences ----

void Level1::balloonfun() {
    if (!ph(28)) return;
    showScene("s17");
    interAdFun();
    later(700, [this] { showScene("s18"); });  // nextfunbrd
}

void Level1::finalkeyfun() {
    // ph(33) must be set first, and ph(34) keeps the sequence from being started twice.
    if (!ph(33) || ph(34)) return;
    setPh(34);
    // The clip is looked up at each step, so a delayed step finds whatever is there at that time
    // and does nothing if the clip is absent.
    auto standAt = [this](int frame) {
        if (Clip* k = levelClip("keystand")) k->gotoAndStop(frame);
    };
    standAt(2);
    interAdFun();
    later(kSolvedStep, [standAt] { standAt(3); });       // nextf
    // Both delays count from now, hence the doubled one: frame 2 at once, frame 3 after one step
    // and frame 4 after two.
    later(2 * kSolvedStep, [standAt] { standAt(4); });   // nextkey
}

void Level1::opendrfun() { showScene(level1::kExit); }

// ---- tile swaps ----

void Level1::setUpTiles() {
    for (int p = 0; p < 2; ++p) {
        const TilePuzzle& tp = tilePuzzles()[idx(p)];
        // tileSolved_ is set a step before the ph flag. Testing both keeps a solved puzzle from
        // being dealt afresh if the scene is entered in between.
        const bool solved = ph(tp.solvedPh) || tileSolved_[idx(p)];
        // An unsolved puzzle is dealt from its start order on each entry, so half-done swaps are
        // lost when the player leaves.
        tileModels_[idx(p)].emplace(tp.target, solved ? tp.target : tp.start);
        if (solved)
            disarmSet(tp.prefix, 4);
        else
            armSet(tp.prefix, 4, [this, p](int k) { functionv(p, k); });
        showTiles(p);
    }
}

int Level1::dealtTile(int p, int k) const {
    const TilePuzzle& t = tilePuzzles()[idx(p)];
    const auto& frames = ph(t.solvedPh) ? t.target : t.start;
    return frames[static_cast<std::size_t>(k - 1)];
}

void Level1::showTiles(int p) {
    const auto& m = tileModels_[idx(p)];
    if (!m || scene() != "s9") return;
    for (int k = 1; k <= 4; ++k)
        if (Clip* t = child(numbered(tilePuzzles()[idx(p)].prefix, k))) t->gotoAndStop(m->piece(k));
}

void Level1::functionv(int p, int tile) {
    auto& m = tileModels_[idx(p)];
    if (!m || tileSolved_[idx(p)]) return;
    m->swap(tile);
    showTiles(p);
    playEffect(this, sfx::kTile);
    // In place, but the puzzle takes no test before the clue across the room has been seen.
    if (!ph(12) && m->onTarget()) playEffect(this, sfx::kRefuse);
    if (ph(12)) later(kTileTestDelay, [this, p] { finalfunc(p); });
}

void Level1::finalfunc(int p) {
    const auto& m = tileModels_[idx(p)];
    if (!m || tileSolved_[idx(p)] || !m->onTarget()) return;
    tileSolved_[idx(p)] = true;
    playEffect(this, sfx::kOpen);
    disarmSet(tilePuzzles()[idx(p)].prefix, 4);
    later(kSolvedStep, [this, p] { tileDone(p); });  // lastfunc, last3func
}

void Level1::tileDone(int p) {
    setPh(tilePuzzles()[idx(p)].solvedPh);
    later(kSolvedStep, [this] { gotofunct(); });
}

void Level1::gotofunct() {
    // Each finished puzzle gets here, but the first finds the other's flag missing: with 11 set
    // and 13 not, it returns. The second moves on, and ph(14) blocks a repeat.
    if (!ph(11) || !ph(13) || ph(14)) return;
    showScene("s10");
    setPh(14);
    interAdFun();
}

// ---- dial locks ----

void Level1::setUpLock(int l) {
    const LockRow& row = kLocks[idx(l)];
    auto& m = dialModels_[idx(l)];
    // A fresh model on each entry means partly turned dials do not carry over. A solved lock shows
    // its opened faces and takes no presses.
    m.emplace(lockDef());
    const bool solved = ph(row.solvedPh);
    if (solved)
        m->showSolved();
    else
        m->enable();
    if (solved)
        disarmSet(row.prefix, 3);
    else
        armSet(row.prefix, 3, [this, l](int d) { clikDial(l, d); });
    showDials(l);
}

void Level1::showDials(int l) {
    const auto& m = dialModels_[idx(l)];
    if (!m || scene() != kLocks[idx(l)].scene) return;
    for (int d = 1; d <= 3; ++d)
        if (Clip* dial = child(numbered(kLocks[idx(l)].prefix, d))) dial->gotoAndStop(m->face(d));
}

void Level1::clikDial(int l, int dial) {
    auto& m = dialModels_[idx(l)];
    if (!m) return;
    const LockRow& row = kLocks[idx(l)];
    bool waiting = false;  // the combination stands, and its clue has not been read yet
    const bool opened = m->press(dial, [this, &row, &waiting] {
        waiting = !h(row.clue);
        return !waiting;
    });
    showDials(l);
    playEffect(this, opened ? sfx::kOpen : sfx::kDial);
    if (waiting) {
        // The lock answers, but plainly not yet: its padlocked plate and the glass shake.
        playEffect(this, sfx::kRefuse);
        for (const char* part : {"plate_", "glass_"})
            if (Clip* c = child(std::string(part) + row.prefix))
                if (stage()) stage()->tweens().shake(c, kPlateShake, kPlateShakeTime);
    }
    if (!opened) return;
    disarmSet(row.prefix, 3);
    interAdFun();
    later(kDialStep, [this, l] { outfun(l); });
}

// For lock F this sets ph(23), serves removal 9 and returns to the door in "s15", where the entry
// code hides that lock's hit area.
void Level1::outfun(int l) {
    const LockRow& row = kLocks[idx(l)];
    setPh(row.solvedPh);
    removeBy(row.removal);
    showScene("s15");
    later(kSolvedStep, [this] { commonfun(); });
}

void Level1::commonfun() {
    // Runs after each lock, but passes only when all three are solved. After F and E alone, ph(25)
    // is still unset and it returns.
    if (!ph(23) || !ph(24) || !ph(25) || ph(26)) return;
    showScene("s15");
    if (Clip* c = child("cup")) c->gotoAndStop(2);
    for (int k = 1; k <= 3; ++k)
        if (Clip* hs = child(numbered("hits", k))) hs->hide();
    setPh(26);
}

// ---- completion ----

void Level1::hideOptions() {
    Mainclass* sh = shell();
    if (sh && sh->options()) sh->options()->hide();
}

void Level1::completion() {
    playEffect(this, sfx::kDoor);
    hideOptions();
    later(kFinaleDelay, [this] {  // endfnn
        tweeningFunc();
        if (Mainclass* s = shell()) {
            s->scoreFunc(kLevel);
            s->incFunc();
        }
    });
}

void Level1::tweeningFunc() {
    playEffect(this, sfx::kEscape);
    if (Mainclass* sh = shell()) sh->stopClock(kLevel);
    Clip* banner = child("levelCompleted");
    if (banner && stage()) {
        banner->show();
        stage()->tweens().to(banner, TweenProps{kBannerX, kBannerInY}, kBannerSlide);
    }
    if (stage()) inventory_.fadeAway(stage()->tweens(), kBannerSlide);
    later(kBannerStay, [this] {  // finalTweeingFn33
        if (Clip* b = child("levelCompleted"); b && stage())
            stage()->tweens().to(b, TweenProps{kBannerX, kBannerOutY}, kBannerSlide);
        later(kBannerLeave, [this] {  // finish2ndLevel
            if (Mainclass* s = shell()) s->showScreen("levelpage");
        });
    });
}

// Registers the class and tells the stage which clips and labels the code expects. The names are
// built from the same tables as the lookups, so a new puzzle row is covered here without further
// change.
std::string registerLevel1(Stage& stage) {
    stage.registerClass(Level1::kClass, [] { return std::make_unique<Level1>(); });
    // What the level looks up in its layout.
    std::vector<std::string> names = {"back_btn", "inventory", "next_inv", "prev_inv", "nhit", "phit", "panel_mc",
                                      "levelCompleted", "backbutton", "pre_btn", "cy", "keystand", "drum", "fusev",
                                      "birdv", "lionv", "cup", "panel1_mc.b1", "panel2_mc.ump"};
    for (int n = 1; n <= 9; ++n) names.push_back(numbered("hit", n));
    for (int n = 1; n <= 3; ++n) names.push_back(numbered("hits", n));
    // These are the numbers of the spots that enterCloseUp arms, so a new item spot needs its
    // number added here by hand.
    for (int n : {1, 2, 3, 7, 11}) names.push_back(numbered("object", n));
    for (int p = 1; p <= static_cast<int>(level1::kPanelItem.size()); ++p)
        names.push_back(numbered("panel", p) + "_mc." + numbered("close", p));
    for (const TilePuzzle& tp : tilePuzzles())
        for (int k = 1; k <= 4; ++k) names.push_back(numbered(tp.prefix, k));
    for (const LockRow& row : kLocks)
        for (int d = 1; d <= 3; ++d) names.push_back(numbered(row.prefix, d));
    std::vector<std::string> labels{std::string(level1::kIntro)};
    for (const auto& s : level1::kScenes) labels.emplace_back(s.label);
    stage.expect(Level1::kClass, std::move(names), std::move(labels));
    std::vector<std::string> strip;
    for (int n = 1; n <= level1::kItems; ++n) {
        strip.push_back(numbered("pos", n));
        strip.push_back(numbered("obj", n));
    }
    stage.expect("level1_inventory", std::move(strip));
    registerLevel1Clips(stage);
    return Level1::kClass;
}

}  // namespace lk
