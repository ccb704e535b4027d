/*
 * Runs one level of a point-and-click room game, in which each scene is a frame of the clip and a
 * table-driven config says what the props, items and panels do. Entering a frame runs its entry
 * step, which wires the presses, sets props to match the flags and then calls the level's hooks. A
 * press on an item leaves it in num and dummy, and a press on a target tries the item rules
 * against them. Flags are the shared memory of it all: rules, pick-ups and panels set them, and
 * looks, hotspots and snapshots read them. A kept state is checked and applied before the level
 * joins the stage, and is finished off by the first scene entry.
 */
#include "room/room_level.h"

#include <algorithm>
#include <charconv>

#include "room/room_looks.h"
#include "room/scene_clip.h"
#include "runtime/stage.h"
#include "shell/effects.h"
#include "shell/mainclass.h"

namespace lk {

// The whole rest of the name has to be a number: "hit12" after "hit" gives 12, while "hitstobj3"
// after "hit" gives 0 because "stobj3" is no number. A value too large for int also gives 0. A
// minus sign is accepted, so "hit-2" gives -2, and callers that index with the result test for n <
// 1 rather than for 0.
int numberAfter(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
    std::string_view digits = name.substr(prefix.size());
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
    return n;
}

namespace {

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

}  // namespace

RoomLevel::RoomLevel(RoomConfig config) : config_(std::move(config)) {
    // These names exist from the start, so they can be read as fields before anything sets them.
    // Being registered here is not the same as being declared: declares() goes by the config
    // alone, so "use3" counts as a stray unless the config lists it.
    for (int n = 1; n <= 40; ++n) {
        addFlag(numbered("th", n));
        addFlag(numbered("use", n));
    }
    for (int n = 1; n <= 36; ++n) addFlag(numbered("open", n));
    addFlag("open40");
    for (int n = 1; n <= 15; ++n) addFlag(numbered("fr", n));
    addFlag("cl1");
    // Config names may repeat the ones above or each other, since addFlag ignores a name it
    // already has.
    for (const auto& f : config_.flags) addFlag(f);
    for (const auto& f : config_.records) addFlag(f);

    fields().add("gamestart", &gamestart);
    fields().add("num", &num);
    fields().add("panelvar1", &panelvar1);
    fields().add("dummy", [this]() -> Value { return dummy ? numbered("stobj", dummy) : std::string("none"); });
    fields().add("scount1", &storage_.scount1);
    fields().add("inVar1", &storage_.inVar1);
    fields().add("inVar2", &storage_.inVar2);
    fields().add("inVar3", &storage_.inVar3);
    fields().add("backarray", [this]() -> Value {
        std::string out;
        for (const auto& l : backarray_) out += (out.empty() ? "" : ",") + l;
        return out;
    });
}

RoomLevel::~RoomLevel() = default;

void RoomLevel::addFlag(const std::string& name) {
    auto [it, fresh] = flags_.emplace(name, false);
    // The field keeps a pointer to the value inside the map. That works because std::map never
    // moves its nodes on insertion; a container that relocates its elements would leave the fields
    // dangling.
    if (fresh) fields().add(name, &it->second);
}

// ---- LevelHost ----

std::vector<std::string> RoomLevel::flagNames() const {
    std::vector<std::string> out = config_.flags;
    out.insert(out.end(), config_.records.begin(), config_.records.end());
    for (int n = 1; n <= config_.items; ++n) out.push_back(numbered("th", n));
    return out;
}

bool RoomLevel::declares(std::string_view name) const {
    // The item count limits this, so with 12 items "th12" is declared and "th13" is not, although
    // the constructor registers both.
    if (int n = numberAfter(name, "th"); n >= 1 && n <= config_.items) return true;
    auto in = [name](const std::vector<std::string>& list) { return std::find(list.begin(), list.end(), name) != list.end(); };
    return in(config_.flags) || in(config_.records);
}

void RoomLevel::note(std::string_view name, bool set) const {
    auto& seen = set ? flagsSet_ : flagsRead_;
    // Looking up first avoids building a std::string for a name already noted, which matters
    // because each flag read passes through here.
    if (seen.find(name) == seen.end()) seen.emplace(name);
    if (!declares(name) && strays_.find(name) == strays_.end()) strays_.emplace(name);
}

bool RoomLevel::flag(std::string_view name) const {
    note(name, false);
    auto it = flags_.find(name);
    // An unknown name reads as false and is not created, though note() has recorded it.
    return it != flags_.end() && it->second;
}

void RoomLevel::setFlag(std::string_view name, bool value) {
    // Optional flags in the config tables are left empty, and callers such as fire() and
    // closePanel() pass them on unchecked; an empty name therefore has to do nothing.
    if (name.empty()) return;
    note(name, true);
    auto it = flags_.find(name);
    if (it == flags_.end()) {
        addFlag(std::string(name));
        it = flags_.find(name);
    }
    // The shell hears of real changes only. Setting a flag to the value it has, or creating a new
    // one as false, ends here.
    if (it->second == value) return;
    it->second = value;
    if (Mainclass* sh = shell()) sh->levelChanged();
}

int RoomLevel::itemPictureFrame(int item) const {
    Clip* s = storage_.itemClip(item);
    Clip* o = s ? s->descendant(numbered("obj", item)) : nullptr;
    // Frames count from 1, so 0 tells the caller that the item or its picture is absent.
    return o ? o->currentFrame() : 0;
}

void RoomLevel::setItemPicture(int item, int frame) {
    Clip* s = storage_.itemClip(item);
    if (Clip* o = s ? s->descendant(numbered("obj", item)) : nullptr) o->gotoAndStop(frame);
    // The slot of an item out in its panel shows a copy of it: that copy changes with it.
    storage_.refreshInspecting();
}

void RoomLevel::freefun(int n) {
    // The loop goes on after a match, so one n can take several items. Rows sharing the same once
    // flag exclude each other: the first sets it and the next then finds it set. A row with an
    // empty openFlag has no condition to wait for.
    for (const FreefunRow& row : config_.freefuns) {
        if (row.n != n) continue;
        if ((row.openFlag.empty() || flag(row.openFlag)) && !flag(row.once)) {
            setFlag(row.once);
            storage_.removeItem(row.item);
        }
    }
}

void RoomLevel::showScene(std::string_view label) { gotoAndStop(label); }

Clip* RoomLevel::clipNamed(std::string_view name) const {
    // A direct child wins over a deeper clip of the same name.
    if (Clip* c = child(name)) return c;
    return descendant(name);
}

// Walks a dotted path: for "box.lid" the level is searched for "box", then "lid" is searched for
// at any depth inside it. An empty path, or an empty part as in "box." or "box..lid", gives null,
// as does a part that is not found.
Clip* RoomLevel::levelClip(std::string_view path) {
    Clip* c = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t dot = path.find('.', start);
        const std::size_t len = dot == std::string_view::npos ? std::string_view::npos : dot - start;
        std::string_view part = path.substr(start, len);
        if (part.empty()) return nullptr;
        c = c ? c->descendant(part) : clipNamed(part);
        if (!c || dot == std::string_view::npos) return c;
        start = dot + 1;
    }
    return c;
}

// ---- set-up ----

void RoomLevel::onAttached() {
    Clip* device = child("storagedevice");
    // A device that already contains stobj1 brings its own items. Otherwise they are added here,
    // ahead of bind(), which is handed the device with its items in place.
    if (device && !device->descendant("stobj1") && stage()) {
        // The item pictures are the level's own: one layout class holds them all.
        std::string cls = config_.itemsClass.empty() ? className() + "_items" : config_.itemsClass;
        if (stage()->library() && stage()->library()->find(cls)) {
            auto items = stage()->create(cls);
            items->setName("items");
            device->addChild(std::move(items));
        }
    }
    storage_.bind(device, config_.items, child("next_inv"), child("prev_inv"), child("nhit"), child("phit"));
    // What swallows a press answers it: the blockers of sequences and panels, and the covers of
    // the page arrows while there is no page to go to.
    for (const char* blocker : {"panel_stop_mc", "stop_mc", "nhit", "phit"})
        if (Clip* b = child(blocker))
            b->on(PointerType::Press, [this](const PointerEvent&) { playEffect(this, sfx::kRefuse); }, "refuse");
    for (const PanelRow& row : config_.panels) storage_.markInspectable(row.item);
    // Frame 1 is the main view and the other frames are close-ups. The entry work hangs on the
    // frames, so showScene() needs do no more than change frame, whoever calls it.
    for (int f = 1; f <= totalFrames(); ++f) {
        if (f == 1)
            setFrameScript(1, [this] { mainViewEntry(); });
        else
            setFrameScript(f, [this, f] { closeUpEntry(f); });
    }
    // takeUp() leaves resume_ in place, because showKeptProps() still needs it after the first
    // scene's entry.
    if (resume_) takeUp(*resume_);
}

// ---- kept across runs ----

std::optional<LevelSnapshot> RoomLevel::snapshot() const {
    // Before startGame() there is no play to keep.
    if (!gamestart) return std::nullopt;
    LevelSnapshot s;
    s.level = config_.level;
    s.scene = currentLabel();
    s.back = backarray_;
    for (const auto& [name, set] : flags_)
        if (set) s.flags.push_back(name);
    s.inventory.slots = storage_.held();
    // The item of an open panel is out of sight because its panel is open: the panel is kept
    // open, and opening it hides the item again.
    s.inventory.hidden = storage_.heldOutOfSight([this](int n) { return panelvar1 && panelOf(n); });
    // The panel is kept by its item number, not by its table row; showKeptProps() turns the number
    // back into a row with panelOf().
    if (panelvar1 && openPanel_) s.inventory.panel = config_.panels[*openPanel_].item;
    s.inventory.page = storage_.scount1;
    s.inventory.arrows = storage_.arrowLook();
    s.inventory.selected = dummy;
    s.inventory.last = num;
    for (const std::string& part : keptParts())
        if (const Clip* c = clipAtPath(*this, part)) recordParts(*c, part, s);
    // A prop standing in several neighbouring scenes keeps its frame from one to the next rather
    // than taking it from the flags (level five's orb between its bolts): props are kept as shown.
    for (const auto& c : children())
        if (dynamic_cast<const SceneClip*>(c.get()) && c->totalFrames() > 1 && !c->name().empty())
            s.pictures[c->name()] = c->currentFrame();
    return s;
}

// Gives the first reason why a kept state does not fit this level, or an empty string if it fits.
// The level number comes first, since flags and scene names mean something only within their own
// level. A flag missing from the tables is a reason too, so a flag that rules set has to be
// declared for its snapshots to be accepted.
std::string RoomLevel::resumeFault(const LevelSnapshot& s) const {
    if (s.level != config_.level) return "it is level " + std::to_string(s.level) + "'s";
    for (const auto& f : s.flags)
        if (!declares(f)) return "no flag " + f;
    if (!hasLabel(s.scene)) return "no scene " + s.scene;
    for (const auto& b : s.back)
        if (!hasLabel(b)) return "no scene " + b;
    const auto& inv = s.inventory;
    // An item counts as picked up when its thN flag is among the kept ones, so the slots can be
    // checked against the flags.
    auto pickedUp = [&s](int n) { return std::find(s.flags.begin(), s.flags.end(), numbered("th", n)) != s.flags.end(); };
    if (std::string fault = storage_.restoreFault(inv.slots, inv.page, config_.items, inv.hidden, pickedUp);
        !fault.empty())
        return fault;
    auto held = [&inv](int n) { return std::find(inv.slots.begin(), inv.slots.end(), n) != inv.slots.end(); };
    if (inv.selected != 0 && !held(inv.selected)) return "item " + std::to_string(inv.selected) + " selected but not held";
    // A panel is opened from an item in the storage device, so the item must be both held and
    // listed in the panel table.
    if (inv.panel != 0 && (!held(inv.panel) || !panelOf(inv.panel)))
        return "no panel of item " + std::to_string(inv.panel) + " to be open";
    if (inv.last < 0 || inv.last > config_.items) return "no item " + std::to_string(inv.last);
    return "";
}

// Must run on a fresh level before it joins the stage. Nothing changes until the whole snapshot
// has passed, so after a refusal the level can still start from the beginning. Flags are written
// straight into the map, which keeps the shell from being told of changes and the read and set
// records free of them. Kept flags are only ever switched on, hence the need for a fresh level.
bool RoomLevel::resumeFrom(const LevelSnapshot& s, std::string& why) {
    why = resumeFault(s);
    if (!why.empty()) return false;
    for (const auto& f : s.flags) flags_[f] = true;
    // The kept stack includes the parent of the scene shown. For a close-up directly under the
    // main view it is [bg1]: the pop below leaves it empty, and closeUpEntry() pushes bg1 back.
    // Without the pop it would become [bg1, bg1].
    backarray_ = s.back;
    // The scene's entry pushes its parent again.
    if (s.scene != "bg1" && !backarray_.empty()) backarray_.pop_back();
    // Before the level joins the stage this picks its first scene: the scene is built once,
    // from the flags as they were.
    gotoAndStop(s.scene);
    resume_ = s;
    return true;
}

std::vector<std::string> RoomLevel::keptParts() const {
    std::vector<std::string> parts;
    for (const PanelRow& row : config_.panels) parts.push_back(row.panel);
    parts.push_back("storagedevice");
    return parts;
}

// startGame() has to come first: it empties the slots and clears dummy, which would wipe out what
// the lines after it restore. It also sets gamestart, so the start queued by a main view entry
// does not reset the storage again. The controls are installed here because a level resumed in a
// close-up has not passed through mainViewEntry().
void RoomLevel::takeUp(const LevelSnapshot& s) {
    startGame();
    installControls();
    storage_.restore(s.inventory.slots, s.inventory.page, s.inventory.hidden);
    storage_.setArrowLook(s.inventory.arrows);
    num = s.inventory.last;
    dummy = s.inventory.selected;
    applyParts(*this, keptParts(), s, {glowLook(), glow1Look()});
}

void RoomLevel::installControls() {
    if (Clip* b = backButton()) {
        b->setButtonMode(true);
        b->on(PointerType::Press, [this](const PointerEvent&) {
            playEffect(this, sfx::kStep);
            backfun();
        }, "backfun");
    }
    if (Clip* a = child("next_inv")) {
        a->setButtonMode(true);
        a->on(PointerType::Press, [this](const PointerEvent&) {
            playEffect(this, sfx::kStep);
            storage_.movenext_inv();
        }, "movenext_inv");
    }
    if (Clip* a = child("prev_inv")) {
        a->setButtonMode(true);
        a->on(PointerType::Press, [this](const PointerEvent&) {
            playEffect(this, sfx::kStep);
            storage_.moveprev_inv();
        }, "moveprev_inv");
    }
}

// ---- navigation ----

void RoomLevel::mainViewEntry() {
    stop();
    currentbg("bg1");
    // This runs on each return to the main view, not just the first; startGame() itself decides
    // what to repeat.
    later(0, [this] { startGame(); });
    installControls();
    for (int n = 1; n <= config_.hotspots; ++n) {
        Clip* h = child(numbered("hit", n));
        if (!h) continue;
        h->setMouseEnabled(true);
        h->setMouseChildren(true);
        h->setButtonMode(true);
        h->on(PointerType::Press, [this](const PointerEvent& e) { hitfun(*e.currentTarget); }, "hitfun");
    }
    for (const auto& spot : config_.mainPickUps) wirePickUp(child(spot));
    applyLooks();
    if (config_.onMainEntry) config_.onMainEntry(*this);
    // The config's entry rule may have moved the level to another scene, and the main view's hook
    // must not run there.
    if (currentFrame() == 1) onMainViewEntry();
    showKeptProps();
}

void RoomLevel::closeUpEntry(int frame) {
    stop();
    const std::string label = currentLabel();
    currentbg(label);
    const SceneRow* row = sceneRow(label);
    // Pushing on each entry, also when coming back, keeps the parent of the shown scene on top.
    // Going from bg1 to A and on to B, a child of A, gives [bg1, A]; back pops A, and the entry of
    // A pushes bg1 again. A scene without a table row returns to bg1.
    backarray_.push_back(row ? row->parent : std::string("bg1"));
    if (row) {
        for (const ZoomButton& z : row->zoomButtons) {
            Clip* b = child(z.button);
            if (!b) continue;
            wireZoom(b, z.target);
            // Reached after wiring, so the button is ready for use if something shows it again.
            if (!z.hideFlag.empty() && flag(z.hideFlag)) b->hide();
        }
        for (const auto& spot : row->pickUps) wirePickUp(child(spot));
    }
    applyLooks();
    // applyLooks() can move the level on as well, so the frame is tested before the rule and again
    // before the hook.
    if (row && row->onEntry && currentFrame() == frame) row->onEntry(*this);
    // An entry rule that moved on to another scene has had that scene's entry run already.
    if (currentFrame() == frame) onSceneEntry(label);
    showKeptProps();
}

// Works once per resume. If an entry rule moves on to another scene, the inner entry gets here
// first and uses up resume_, and the outer one then finds nothing to do.
void RoomLevel::showKeptProps() {
    if (!resume_) return;
    // After the entry's looks: a prop a click took past the frame its flags give stays there.
    applyParts(*this, {}, *resume_);
    // An open panel opens after the main view's start, which takes the blockers down.
    std::size_t index = 0;
    // The index is captured by value because the call runs after resume_ has been cleared.
    if (resume_->inventory.panel && panelOf(resume_->inventory.panel, &index))
        later(0, [this, index] { openPanel(index, false); });
    resume_.reset();
}

void RoomLevel::applyLooks(std::string_view view) {
    const int frame = currentFrame();
    // Rows apply in table order and later ones overwrite earlier ones. If one row puts a prop on
    // frame 2 and a later row puts it on frame 3, with both flags set it ends on 3, so rows for
    // later stages belong further down.
    for (const PropLook& look : config_.looks) {
        if (!flag(look.flag)) continue;
        for (const auto& v : look.views) {
            if (!view.empty() && v != view) continue;
            if (Clip* c = child(v)) c->gotoAndStop(look.frame);
            if (currentFrame() != frame) return;  // a prop's entry moved the level on
        }
    }
}

const SceneRow* RoomLevel::sceneRow(std::string_view label) const {
    for (const SceneRow& r : config_.scenes)
        if (r.label == label) return &r;
    return nullptr;
}

void RoomLevel::currentbg(std::string_view label) {
    // The weak reference means nobody has to release the hold: once the prop is destroyed or off
    // the stage, the next scene entry shows the button again.
    const Clip* holder = backHeldBy_.get();
    const bool held = holder && holder->onStage();
    if (Clip* b = backButton()) b->setVisible(label != "bg1" && !held);
}

void RoomLevel::holdBackHidden(Clip& prop) {
    backHeldBy_ = prop.weak();
    if (Clip* b = backButton()) b->hide();
}

void RoomLevel::hitfun(const Clip& hotspot) {
    int n = numberAfter(hotspot.name(), "hit");
    // Hotspot numbers index the table directly, so hit3 leads to bg1array[3] and entry 0 is not
    // reachable. With 5 entries, hit1 to hit4 can work. An empty label marks a hotspot that leads
    // nowhere.
    if (n < 1 || n >= static_cast<int>(config_.bg1array.size())) return;
    const std::string& label = config_.bg1array[static_cast<std::size_t>(n)];
    if (label.empty()) return;
    playEffect(this, sfx::kStep);
    showScene(label);
}

void RoomLevel::backfun() {
    // The hook runs even if the stack turns out to be empty.
    onBackPressed();
    if (backarray_.empty()) return;
    // A copy is needed, since pop_back() destroys the string that back() refers to.
    std::string label = backarray_.back();
    backarray_.pop_back();
    showScene(label);
}

// What comes before the gamestart test is repeated at each main view entry: blockers down and the
// shell's ophide hidden. What follows happens once per level, because a second pass would restart
// the clock and empty the storage.
void RoomLevel::startGame() {
    showBlocker(Blocker::Panel, false);
    if (hidesStopMcOnEveryMainEntry()) showBlocker(Blocker::Stop, false);
    Mainclass* sh = shell();
    if (sh && sh->ophide()) sh->ophide()->hide();
    if (gamestart) return;
    if (sh) sh->startClock(config_.level);
    gamestart = true;
    dummy = 0;
    storage_.start();  // arrows disabled, slots homed and empty
    if (!hidesStopMcOnEveryMainEntry()) showBlocker(Blocker::Stop, false);
    for (int n = 1; n <= storage_.itemCount(); ++n) {
        Clip* c = storage_.itemClip(n);
        if (!c) continue;
        c->setButtonMode(true);
        c->on(PointerType::Press, [this](const PointerEvent& e) { selectfun(numberAfter(e.currentTarget->name(), "stobj")); },
              "selectfun");
    }
}

// ---- items ----

void RoomLevel::wirePickUp(Clip* spot) {
    if (!spot) return;
    spot->setButtonMode(true);
    spot->on(PointerType::Press, [this](const PointerEvent& e) { addstoragefunction(*e.currentTarget); }, "pickup");
    // Spot thing4 belongs to flag th4, so a scene rebuilt after the pick-up does not offer the
    // item again.
    if (flag(numbered("th", numberAfter(spot->name(), "thing")))) spot->hide();
}

void RoomLevel::wireTarget(Clip* target) {
    if (!target) return;
    target->setButtonMode(true);
    target->on(PointerType::Press, [this](const PointerEvent& e) { hitobject(*e.currentTarget); }, "hitobject");
}

void RoomLevel::wireZoom(Clip* button, std::string label) {
    if (!button) return;
    button->setButtonMode(true);
    button->on(PointerType::Click, [this, label](const PointerEvent&) {
        playEffect(this, sfx::kStep);
        showScene(label);
    }, "zoom");
}

void RoomLevel::addstoragefunction(Clip& spot) {
    const int n = numberAfter(spot.name(), "thing");
    const std::string th = numbered("th", n);
    // A second spot of an item already taken (two views of one prop) only hides itself: storing
    // the item twice would give it two slots.
    const bool taken = flag(th);
    // Hiding comes before the check, so the second view of a taken prop disappears as well.
    spot.hide();
    if (n < 1 || taken) return;
    if (Clip* c = storage_.itemClip(n)) c->show();
    playEffect(this, sfx::kPickUp);
    setFlag(th);
    afterPickUp(n);
    // If the item is not stored its clip is hidden again, but its flag stays set and the spot
    // stays hidden.
    if (!storage_.addstorage(n)) {
        hideItem(n);
        return;
    }
    storage_.move_inv();
}

void RoomLevel::showItem(int n) {
    if (Clip* c = storage_.itemClip(n)) c->show();
}

void RoomLevel::hideItem(int n) {
    if (Clip* c = storage_.itemClip(n)) c->hide();
}

const PanelRow* RoomLevel::panelOf(int item, std::size_t* index) const {
    for (std::size_t i = 0; i < config_.panels.size(); ++i) {
        if (config_.panels[i].item != item) continue;
        if (index) *index = i;
        return &config_.panels[i];
    }
    return nullptr;
}

// Drops the selection but leaves num alone, so the item pressed last can still be told afterwards.
// The argument has no effect.
void RoomLevel::stobjfixed(bool) {
    fillnull();
    dummy = 0;
}

void RoomLevel::selectfun(int n) {
    if (!storage_.validItem(n)) return;
    stobjfixed();
    storage_.highlight(n);
    num = n;
    dummy = n;
    storage_.item(n).id = n;
    std::size_t index = 0;
    const PanelRow* row = panelOf(n, &index);
    // While a panel is open, an item with a panel of its own is selected like any other, so it can
    // be used on things inside the open one. Pressing item 7 then leaves dummy and num at 7; with
    // no panel open, its own panel opens, dummy goes back to 0 and num stays 7.
    if (!row || panelvar1) {
        playEffect(this, sfx::kSelect);
        return;
    }
    dummy = 0;  // an item that opens a panel is never selected for use
    openPanel(index, true);
}

// With slide the panel moves in with a sound and needs the level to be on the stage for the tween.
// Without it the panel appears in place silently, which is how a resumed level gets its panel
// back.
void RoomLevel::openPanel(std::size_t index, bool slide) {
    const PanelRow* row = &config_.panels[index];
    if (slide) playEffect(this, sfx::kPanelOpen);
    Mainclass* sh = shell();
    if (sh && sh->ophide()) sh->ophide()->show();
    showBlocker(Blocker::Panel);
    panelvar1 = true;
    openPanel_ = index;
    hideItem(row->item);
    // The item's own clip is hidden, so the storage device is told to treat the slot as being
    // looked at.
    storage_.setInspecting(row->item, true);
    Clip* panel = clipNamed(row->panel);
    if (!panel) return;
    panel->show();
    if (slide)
        stage()->tweens().to(panel, TweenProps{room::kPanelInX, room::kPanelInY}, room::kPanelSlide);
    else
        panel->setPos(room::kPanelInX, room::kPanelInY);
    if (Clip* close = panel->descendant(row->close)) {
        close->setButtonMode(true);
        close->on(PointerType::Click, [this, index](const PointerEvent&) { closePanel(index); }, "closePanel");
    }
}

void RoomLevel::closePanel(std::size_t index) {
    if (index >= config_.panels.size()) return;
    const PanelRow& row = config_.panels[index];
    playEffect(this, sfx::kPanelClose);
    storage_.setInspecting(row.item, false);
    Mainclass* sh = shell();
    if (sh && sh->ophide()) sh->ophide()->hide();
    Clip* panel = clipNamed(row.panel);
    if (panel) {
        stage()->tweens().to(panel, TweenProps{room::kPanelOutX, room::kPanelOutY}, room::kPanelSlide);
        // The handler belongs to the open panel only: a click while it slides out does nothing.
        if (Clip* close = panel->descendant(row.close)) close->off(PointerType::Click, "closePanel");
    }
    dummy = 0;
    showBlocker(Blocker::Panel, false);
    panelvar1 = false;
    openPanel_.reset();
    // An empty consumeWhen means the item is never used up by its panel. It needs its own test
    // because std::all_of is true for an empty range.
    const bool consumed = !row.consumeWhen.empty() &&
                          std::all_of(row.consumeWhen.begin(), row.consumeWhen.end(),
                                      [this](const std::string& f) { return flag(f); });
    if (!consumed) {
        // An item a puzzle took meanwhile (the panel left open) stays gone.
        if (storage_.holds(row.item)) showItem(row.item);
        if (Clip* c = storage_.itemClip(row.item)) c->setGlow(std::nullopt);
    } else if (row.consumeOnce.empty() || !flag(row.consumeOnce)) {
        setFlag(row.consumeOnce);
        storage_.removeItem(row.item);
    }
    fillnull();
}

// Empty conditions hold: no scene means any scene, and no clip means no frame to compare. A clip
// that is named but not found makes the rule fail.
bool RoomLevel::ruleApplies(const ItemRule& rule, int item, int target) {
    if (rule.target != target) return false;
    if (std::find(rule.items.begin(), rule.items.end(), item) == rule.items.end()) return false;
    if (!rule.when.scene.empty() && currentLabel() != rule.when.scene) return false;
    if (!rule.when.clip.empty()) {
        Clip* c = levelClip(rule.when.clip);
        if (!c || c->currentFrame() != rule.when.frame) return false;
    }
    return true;
}

// Carries out a rule in a fixed order: effect, props, flag, item removal, the closing step, then
// the delayed follow-up. The advert falls just before or just after the removal. The props move
// before the flag is set, so they already stand on their new frames when the shell hears of the
// change.
void RoomLevel::fire(const ItemRule& rule) {
    if (rule.effect) rule.effect(*this);
    for (const PropFrame& p : rule.props) {
        Clip* c = levelClip(p.clip);
        if (!c) continue;
        if (p.play)
            c->gotoAndPlay(p.frame);
        else
            c->gotoAndStop(p.frame);
    }
    setFlag(rule.flag);
    if (rule.advert && rule.advertFirst) interAdFun();
    // This removes item num, not one named by the rule, so num must still be the item that was
    // used.
    if (rule.removeItem) freeobject();
    if (rule.advert && !rule.advertFirst) interAdFun();
    if (rule.then) rule.then(*this);
    if (rule.followUp) {
        showBlocker(rule.followUpBlocker);
        // The function and blocker are copied, so the timer does not depend on the rule reference.
        // The blocker comes down before the follow-up runs, which lets the follow-up raise it
        // again for a further step.
        later(rule.followUpDelay, [this, fn = rule.followUp, b = rule.followUpBlocker] {
            showBlocker(b, false);
            fn(*this);
        });
    }
}

void RoomLevel::hitobject(const Clip& target) {
    // Nothing in hand: the thing wants something, and says so softly.
    if (dummy == 0) {
        playEffect(this, sfx::kRefuse);
        return;
    }
    const int t = numberAfter(target.name(), "hitstobj");
    const int n = num;  // stays the same through every rule, also after one removed the item
    bool fired = false;
    // Each rule is tested against the state the rules before it have left, and the loop does not
    // stop at a match. If one rule moves a clip from frame 1 to 2, a later rule for the same item
    // and target that asks for frame 2 fires in the same press. The order of the table therefore
    // matters.
    for (const ItemRule& rule : config_.rules) {
        if (!ruleApplies(rule, n, t)) continue;
        // Heard before the rule acts: a sequence it starts has its own sound on top.
        if (!fired) playEffect(this, sfx::kUse);
        fired = true;
        fire(rule);
    }
    if (!fired) {
        playEffect(this, sfx::kRefuse);
        storage_.shake(n);
    }
    // The selection is dropped whether or not a rule fired, so each try needs the item to be
    // chosen anew.
    stobjfixed();
}

// ---- blockers, shell ----

Clip* RoomLevel::backButton() const { return child("back_btn"); }

void RoomLevel::showBlocker(Blocker b, bool shown) {
    Clip* c = nullptr;
    if (b == Blocker::Panel) c = child("panel_stop_mc");
    if (b == Blocker::Stop) c = child("stop_mc");
    // A blocker clip that the level does not have is passed over.
    if (c) c->setVisible(shown);
}

// Null when the level has no Mainclass to find, which is why callers test the result. The weak
// reference does not keep the shell alive, and a lost one is looked up again.
Mainclass* RoomLevel::shell() const {
    if (Mainclass* sh = shell_.get()) return sh;
    Mainclass* sh = Mainclass::of(this);  // found once, then held
    if (sh) shell_ = sh->weakAs(sh);
    return sh;
}

void RoomLevel::interAdFun() {
    if (Mainclass* sh = shell()) sh->interAdFun();
}

// ---- completion ----

void RoomLevel::hideOptions() {
    Mainclass* sh = shell();
    if (sh && sh->options()) sh->options()->hide();
}

void RoomLevel::startFinale() {
    playEffect(this, sfx::kDoor);  // the way out stands open
    hideOptions();
    later(room::kFinaleDelay, [this] { endfnn(); });
}

// tweeningFunc() only starts the banner and its timers, so the score is recorded while the banner
// is still sliding in. It comes first because it stops the clock before scoreFunc() is called.
void RoomLevel::endfnn() {
    tweeningFunc();
    Mainclass* sh = shell();
    if (!sh) return;
    sh->scoreFunc(config_.level);
    if (config_.callsIncFunc) sh->incFunc();
}

// Starts the closing chain: the banner slides in and stays, finalTweeingFn33() sends it out, and
// finish2ndLevel() changes the screen. Each step is queued with later(), so the chain ends if the
// level leaves the stage midway.
void RoomLevel::tweeningFunc() {
    playEffect(this, sfx::kEscape);
    if (Mainclass* sh = shell()) sh->stopClock(config_.level);
    if (Clip* banner = child("levelCompleted")) {
        // The banner's quiet last line says where the game goes next; it holds no button.
        if (Clip* line = banner->child("onward"); line && config_.finishScreen != "levelpage")
            line->setText("On to the way home...");
        banner->show();
        stage()->tweens().to(banner, TweenProps{room::kBannerX, room::kBannerInY}, room::kBannerSlide);
    }
    // The storage device fades over the same time as the banner takes to slide in, so both finish
    // together.
    if (stage()) storage_.fadeAway(stage()->tweens(), room::kBannerSlide);
    later(room::kBannerStay, [this] { finalTweeingFn33(); });
}

void RoomLevel::finalTweeingFn33() {
    if (Clip* banner = child("levelCompleted"))
        stage()->tweens().to(banner, TweenProps{room::kBannerX, room::kBannerOutY}, room::kBannerSlide);
    later(room::kBannerLeave, [this] { finish2ndLevel(); });
}

void RoomLevel::finish2ndLevel() {
    if (Mainclass* sh = shell()) sh->showScreen(config_.finishScreen);
}

}  // namespace lk
