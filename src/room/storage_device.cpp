#include "room/storage_device.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "room/room_looks.h"
#include "runtime/stage.h"

namespace lk {

namespace {

WeakRef<Clip> ref(Clip* c) { return c ? c->weak() : WeakRef<Clip>{}; }

constexpr const char* kBadgeClass = "room_inspect_badge";
constexpr const char* kBadgeName = "inspect_badge";
constexpr const char* kInspectingClass = "room_inspecting";
constexpr double kBadgeX = 27, kBadgeY = 27;  // inside the slot's lower right corner, from its centre
constexpr double kGhostAlpha = 0.6;  // dimmed, yet plainly the item itself
constexpr Ms kBarFade = 150;        // ms; the bar is gone long before the banner comes to rest
constexpr int kArrowLit = 1, kArrowFlat = 2;  // an arrow's frames: raised and usable, flat and not

constexpr int kSlotPlain = 1, kSlotLit = 2;  // a slot's frames: as it stands, holding the selection

// An arrow's picture follows its state, so at the dimmed opacities a disabled arrow reads as
// unavailable beside a usable one. Arrows drawn with one picture only keep it.
void showArrowState(Clip* arrow, bool on) {
    if (arrow && arrow->totalFrames() >= kArrowFlat) arrow->gotoAndStop(on ? kArrowLit : kArrowFlat);
}

// A copy of a look with no names and no behaviours: a picture of the item that nothing looks up
// by name and that does nothing. Classes its children name are copied in place.
std::shared_ptr<ClipDef> plainCopy(const ClipDef& d, const ClipLibrary* library, int depth = 0) {
    auto out = std::make_shared<ClipDef>(d);
    out->className.clear();
    out->mouseEnabled = false;
    out->mouseChildren = false;
    for (ChildDef& c : out->children) {
        std::shared_ptr<const ClipDef> from = c.inlineDef;
        if (!from && library && !c.className.empty() && library->provides(c.className)) from = library->find(c.className);
        c.inlineDef = from && depth < 8 ? plainCopy(*from, library, depth + 1) : std::make_shared<ClipDef>();
        c.name.clear();
        c.className.clear();
    }
    return out;
}

// Children of `to` (a plain copy of `from`'s look) show the frames of `from`'s and are hidden
// where those are: an item whose state is an inner picture's frame (a sheet unfolded) or a part
// taken out of it looks the same in its copy.
void mirrorFrames(const Clip& from, Clip& to, int depth = 0) {
    const auto& a = from.children();
    const auto& b = to.children();
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i]->currentFrame() != b[i]->currentFrame()) b[i]->gotoAndStop(a[i]->currentFrame());
        if (!a[i]->visible()) b[i]->hide();
        if (depth < 8) mirrorFrames(*a[i], *b[i], depth + 1);
    }
}

// A clip of a layout class, or null when no layout defines it (a fixture's own library).
std::unique_ptr<Clip> look(Stage* stage, const char* cls) {
    if (!stage || !stage->library() || !stage->library()->provides(cls)) return nullptr;
    auto c = stage->create(cls);
    c->setMouseEnabled(false);
    c->setMouseChildren(false);
    return c;
}

}  // namespace

// One entry more than there are slots, so numbers from 1 index directly and 0 can mean "no slot".
StorageDevice::StorageDevice(StorageShape shape)
    : shape_(std::move(shape)),
      slots_(static_cast<std::size_t>(std::max(0, shape_.slots)) + 1),
      slotClips_(slots_.size()) {}

void StorageDevice::bind(Clip* device, int itemCount, Clip* nextArrow, Clip* prevArrow, Clip* nhit, Clip* phit) {
    device_ = ref(device);
    next_ = ref(nextArrow);
    prev_ = ref(prevArrow);
    nhit_ = ref(nhit);
    phit_ = ref(phit);
    items_.assign(static_cast<std::size_t>(std::max(0, itemCount)) + 1, Item{});
    itemClips_.assign(items_.size(), WeakRef<Clip>{});
    for (int s = 1; s <= shape_.slots; ++s) {
        Clip* c = device ? device->descendant("pos" + std::to_string(s)) : nullptr;
        slotClips_[static_cast<std::size_t>(s)] = ref(c);
        if (!c) continue;
        slots_[static_cast<std::size_t>(s)].x = c->x();
        slots_[static_cast<std::size_t>(s)].y = c->y();
        c->fields().add("free", [this, s]() -> Value { return static_cast<long long>(slot(s).free); });
        c->fields().add("objectId", [this, s]() -> Value { return static_cast<long long>(slot(s).objectId); });
    }
    for (int n = 1; n <= this->itemCount(); ++n) {
        Clip* c = device ? device->descendant(shape_.itemPrefix + std::to_string(n)) : nullptr;
        itemClips_[static_cast<std::size_t>(n)] = ref(c);
        if (!c) continue;
        c->hide();  // until picked up
        c->fields().add("id", [this, n]() -> Value { return static_cast<long long>(item(n).id); });
        c->fields().add("refid", [this, n]() -> Value { return static_cast<long long>(item(n).refid); });
    }
}

Clip* StorageDevice::itemClip(int n) const {
    return validItem(n) ? itemClips_[static_cast<std::size_t>(n)].get() : nullptr;
}

Clip* StorageDevice::slotClip(int s) const {
    return s >= 1 && s <= shape_.slots ? slotClips_[static_cast<std::size_t>(s)].get() : nullptr;
}

void StorageDevice::fadeAway(Tweens& tweens, Ms ms) {
    for (const WeakRef<Clip>* part : {&device_, &next_, &prev_})
        if (Clip* c = part->get()) tweens.to(c, TweenProps{.alpha = 0.0}, std::min(ms, kBarFade));
}

void StorageDevice::start() {
    for (int s = 1; s <= shape_.slots; ++s) {
        Slot& sl = slots_[static_cast<std::size_t>(s)];
        sl.xpos = sl.x;
        sl.ypos = sl.y;
        sl.free = 0;
        sl.objectId = 0;
    }
    scount1 = 0;
    inVar1 = inVar2 = inVar3 = false;
    nextOn_ = prevOn_ = false;
    nextUntouched_ = prevUntouched_ = true;
    for (Clip* b : {nhit_.get(), phit_.get()})
        if (b) b->show();
    for (Clip* a : {next_.get(), prev_.get()}) {
        if (a) a->setAlpha(kArrowUntouched);
        showArrowState(a, false);
    }
}

// The slot is only reserved: it counts as taken but holds item 0 until placeobj() enters the
// number, and move_inv() does not shift it in that state.
int StorageDevice::getfreespace() {
    for (int s = 1; s <= shape_.slots; ++s) {
        Slot& sl = slots_[static_cast<std::size_t>(s)];
        if (sl.free == 0) {
            sl.free = 1;
            return s;
        }
    }
    return 0;
}

bool StorageDevice::addstorage(int n) {
    if (!validItem(n)) return false;
    int s = getfreespace();
    if (s == 0) return false;
    item(n).refid = s;
    item(n).id = n;
    placeobj(n);
    return true;
}

// Expects refid to be set already. The item goes to where its slot is now, not to the slot's home,
// so it fits whichever page is open.
void StorageDevice::placeobj(int n) {
    Item& it = item(n);
    it.id = n;
    if (it.refid < 1 || it.refid > shape_.slots) return;
    slots_[static_cast<std::size_t>(it.refid)].objectId = n;
    moveItemToSlot(n, it.refid);
}

// Each pass moves one item down into the first gap, which pushes the gap up by one: with slot 2
// empty and 3 and 4 held, 3 goes to 2, then 4 to 3. A gap at slot 1 of a full strip of 30 needs 29
// shifts, and the last pass then refreshes the arrows. Two empty slots in a row end the shifting.
void StorageDevice::move_inv() {
    for (int pass = 0; pass < shape_.slots; ++pass) {
        int f = 0;
        for (int s = 1; s <= shape_.slots; ++s) {
            if (slots_[static_cast<std::size_t>(s)].free == 0) {
                f = s;
                break;
            }
        }
        checkout();
        applyArrows(scount1, false);
        if (f == 0 || f == shape_.slots) continue;
        Slot& gap = slots_[static_cast<std::size_t>(f)];
        Slot& after = slots_[static_cast<std::size_t>(f + 1)];
        if (after.free != 1 || after.objectId == 0) continue;
        int n = after.objectId;
        gap.free = 1;
        gap.objectId = n;
        after.free = 0;
        after.objectId = 0;
        if (validItem(n)) {
            item(n).refid = f;
            moveItemToSlot(n, f);
        }
    }
}

// Slots 6, 11 and 16 open pages 1, 2 and 3. A strip too short to have one of them reports that
// page as empty.
void StorageDevice::checkout() {
    auto taken = [this](int s) { return s <= shape_.slots && slots_[static_cast<std::size_t>(s)].free == 1; };
    inVar1 = taken(6);
    inVar2 = taken(11);
    inVar3 = taken(16);
}

bool StorageDevice::pageFlag(int page) const {
    switch (page) {
        case 1: return inVar1;
        case 2: return inVar2;
        case 3: return inVar3;
        default: return false;
    }
}

// The page is passed in because moveprev_inv() calls this before it updates scount1. With six
// items on page 0, slot 6 is taken, so next is on and prev is off.
void StorageDevice::applyArrows(int page, bool arrivedByNext) {
    bool prevOn = page > 0;
    bool nextOn = page < shape_.lastPage && pageFlag(page + 1);
    setArrow(prevOn, prevOn_, prevUntouched_, prev_.get(), phit_.get(), kArrowOff);
    // A next arrow that dies on arriving at the third or fourth page keeps the start look.
    double nextOff = arrivedByNext && page >= 2 ? kArrowUntouched : kArrowOff;
    setArrow(nextOn, nextOn_, nextUntouched_, next_.get(), nhit_.get(), nextOff);
}

void StorageDevice::setArrow(bool on, bool& state, bool& untouched, Clip* arrow, Clip* blocker, double offAlpha) {
    state = on;
    if (on) untouched = false;
    if (blocker) blocker->setVisible(!on);
    if (arrow) arrow->setAlpha(on ? kArrowOn : (untouched ? kArrowUntouched : offAlpha));
    showArrowState(arrow, on);
}

void StorageDevice::moveSlot(int s, double x, double y) {
    Slot& sl = slots_[static_cast<std::size_t>(s)];
    sl.x = x;
    sl.y = y;
    if (Clip* c = slotClip(s)) c->setPos(x, y);
    if (sl.objectId != 0 && validItem(sl.objectId)) moveItemToSlot(sl.objectId, s);
}

void StorageDevice::moveItemToSlot(int n, int s) {
    const Slot& sl = slots_[static_cast<std::size_t>(s)];
    Clip* c = itemClip(n);
    if (!c) return;
    // A shake still under way would pull the item back to where it stood.
    if (Stage* st = c->stage()) st->tweens().cancelAll(c);
    c->setPos(sl.x, sl.y);
    // The look of an item out in its panel goes with it, or the slot it left keeps a faint copy
    // under the item that closes up into it.
    if (n == inspectingItem_ && inspecting_.get()) setInspecting(n, true);
}

void StorageDevice::shake(int n) {
    Clip* c = validItem(n) ? itemClip(n) : nullptr;
    if (!c || !holds(n) || !c->stage()) return;
    c->stage()->tweens().shake(c, kShakeAmplitude, kShakeTime);
}

// Slot shift + 1 takes the home of slot 1, and so on: with a shift of 5, slot 6 goes to home 1 and
// slot 30 to home 25.
void StorageDevice::layoutFrom(int shift) {
    for (int s = shift + 1; s <= shape_.slots; ++s) {
        const Slot& home = slots_[static_cast<std::size_t>(s - shift)];
        moveSlot(s, home.xpos, home.ypos);
    }
}

void StorageDevice::movenext_inv() {
    if (!nextOn_) return;
    // addstorage() does not refresh the page flags, so they are read again before the arrows are
    // set.
    checkout();
    scount1 = std::min(scount1 + 1, maxPage());
    applyArrows(scount1, true);
    for (int s = 1; s <= std::min(shape_.slots, kPageSize * scount1); ++s) moveSlot(s, kParkX, kParkY);
    layoutFrom(kPageSize * scount1);
}

void StorageDevice::moveprev_inv() {
    if (!prevOn_) return;
    checkout();
    int q = std::max(0, scount1 - 1);
    applyArrows(q, false);
    layoutFrom(kPageSize * q);  // slots before it stay parked
    scount1 = q;
}

std::vector<int> StorageDevice::arrowLook() const {
    auto percent = [](const Clip* c) { return static_cast<int>(std::lround((c ? c->alpha() : kArrowUntouched) * 100)); };
    return {nextUntouched_ ? 1 : 0, prevUntouched_ ? 1 : 0, percent(next_.get()), percent(prev_.get())};
}

void StorageDevice::setArrowLook(const std::vector<int>& look) {
    if (look.size() != 4) return;
    nextUntouched_ = look[0] != 0;
    prevUntouched_ = look[1] != 0;
    if (Clip* next = next_.get(); next && !nextOn_) next->setAlpha(look[2] / 100.0);
    if (Clip* prev = prev_.get(); prev && !prevOn_) prev->setAlpha(look[3] / 100.0);
}

std::vector<int> StorageDevice::held() const {
    std::vector<int> out;
    for (int s = 1; s <= shape_.slots && slots_[static_cast<std::size_t>(s)].free == 1; ++s)
        out.push_back(slots_[static_cast<std::size_t>(s)].objectId);
    return out;
}

std::vector<int> StorageDevice::heldOutOfSight(const std::function<bool(int)>& except) const {
    std::vector<int> out;
    for (int n : held()) {
        const Clip* c = itemClip(n);
        if (c && !c->visible() && !except(n)) out.push_back(n);
    }
    return out;
}

std::string StorageDevice::restoreFault(const std::vector<int>& held, int page, int items,
                                        const std::vector<int>& outOfSight,
                                        const std::function<bool(int)>& pickedUp) const {
    if (static_cast<int>(held.size()) > shape_.slots) return "more items than slots";
    if (page < 0 || page > shape_.lastPage) return "no page " + std::to_string(page);
    std::vector<bool> seen(static_cast<std::size_t>(std::max(0, items)) + 1, false);
    for (int n : held) {
        if (n < 1 || n > items) return "no item " + std::to_string(n);
        if (seen[static_cast<std::size_t>(n)]) return "item " + std::to_string(n) + " in two slots";
        seen[static_cast<std::size_t>(n)] = true;
    }
    for (int n : held)
        if (!pickedUp(n)) return "item " + std::to_string(n) + " held but never picked up";
    for (int n : outOfSight)
        if (n < 1 || n > items || !seen[static_cast<std::size_t>(n)])
            return "item " + std::to_string(n) + " hidden but not held";
    return "";
}

void StorageDevice::restore(const std::vector<int>& held, int page, const std::vector<int>& outOfSight) {
    for (std::size_t i = 0; i < held.size(); ++i) {
        const int n = held[i];
        const int s = static_cast<int>(i) + 1;
        if (!validItem(n) || s > shape_.slots) continue;
        Slot& sl = slots_[static_cast<std::size_t>(s)];
        sl.free = 1;
        sl.objectId = n;
        item(n).refid = s;
        item(n).id = n;
        if (Clip* c = itemClip(n)) c->show();
    }
    scount1 = std::clamp(page, 0, shape_.lastPage);
    checkout();
    // As the page moves leave it: earlier pages' slots parked, the rest from the first place on.
    for (int s = 1; s <= std::min(shape_.slots, kPageSize * scount1); ++s) moveSlot(s, kParkX, kParkY);
    layoutFrom(kPageSize * scount1);
    applyArrows(scount1, false);
    for (int n : outOfSight)
        if (Clip* c = itemClip(n)) c->hide();
}

// refid alone is not enough, since removeItem() and start() leave it at its old value; the slot
// has to name the item too.
bool StorageDevice::holds(int n) const {
    if (!validItem(n)) return false;
    int s = item(n).refid;
    return s >= 1 && s <= shape_.slots && slots_[static_cast<std::size_t>(s)].objectId == n;
}

void StorageDevice::removeItem(int n) {
    if (!validItem(n)) return;
    if (Clip* m = inspecting_.get())
        if (holds(n) && m->parent() == slotClip(item(n).refid)) setInspecting(n, false);
    if (Clip* c = itemClip(n)) c->hide();
    if (!holds(n)) return;
    // A slot's glow marks the item in it: the removed item's goes with it, and the glow of an item
    // that closes up moves with that item, so no empty or wrong slot stays lit.
    std::vector<std::pair<int, Glow>> lit;
    for (int s = 1; s <= shape_.slots; ++s) {
        Clip* c = slotClip(s);
        if (!c || !c->glow()) continue;
        const int held = slots_[static_cast<std::size_t>(s)].objectId;
        if (held != n && held != 0) lit.emplace_back(held, *c->glow());
        c->setGlow(std::nullopt);
    }
    Slot& sl = slots_[static_cast<std::size_t>(item(n).refid)];
    sl.free = 0;
    sl.objectId = 0;
    move_inv();
    for (auto& [held, glow] : lit)
        if (holds(held))
            if (Clip* c = slotClip(item(held).refid)) c->setGlow(std::move(glow));
    showSlotLooks();
}

void StorageDevice::highlight(int n) {
    if (Clip* c = itemClip(n)) c->setGlow(glowLook());
    if (holds(n))
        if (Clip* s = slotClip(item(n).refid)) s->setGlow(glow1Look());
    showSlotLooks();
}

void StorageDevice::showSlotLooks() {
    // The slot that glows is lit as well, so the selection reads at a glance and apart from any
    // fainter glow an item may carry; the lit look never outlasts the slot's glow.
    for (int s = 1; s <= shape_.slots; ++s)
        if (Clip* c = slotClip(s); c && c->totalFrames() >= kSlotLit) {
            const int frame = c->glow() ? kSlotLit : kSlotPlain;
            if (c->currentFrame() != frame) c->gotoAndStop(frame);
        }
}

void StorageDevice::markInspectable(int n) {
    Clip* c = itemClip(n);
    if (!c || c->child(kBadgeName)) return;
    auto badge = look(c->stage(), kBadgeClass);
    if (!badge) return;
    badge->setName(kBadgeName);
    badge->setPos(kBadgeX, kBadgeY);
    c->addChild(std::move(badge));
}

void StorageDevice::setInspecting(int n, bool on) {
    if (Clip* old = inspecting_.get())
        if (Clip* p = old->parent()) p->removeChild(old);
    inspecting_ = {};
    inspectingItem_ = 0;
    Clip* c = itemClip(n);
    Clip* s = holds(n) ? slotClip(item(n).refid) : nullptr;
    if (!on || !c || !s || !c->def()) return;
    auto mark = look(s->stage(), kInspectingClass);
    if (!mark) return;
    auto holder = std::make_unique<Clip>();
    holder->initFromDef(s->stage(), "", std::make_shared<ClipDef>());
    holder->setMouseEnabled(false);
    holder->setMouseChildren(false);
    // The dimmed copy is built from the item's own look, at the frame it shows, with the lit
    // magnifier the layout draws where the item's own small one sits.
    auto ghost = std::make_unique<Clip>();
    ghost->initFromDef(s->stage(), "", plainCopy(*c->def(), s->stage()->library()));
    ghost->setAlpha(kGhostAlpha);
    const int frame = c->currentFrame();
    Clip* g = holder->addChild(std::move(ghost));
    if (g && frame > 1) g->gotoAndStop(frame);
    if (g) mirrorFrames(*c, *g);
    mark->setPos(kBadgeX, kBadgeY);
    holder->addChild(std::move(mark));
    inspecting_ = ref(s->addChild(std::move(holder)));
    inspectingItem_ = n;
}

void StorageDevice::refreshInspecting() {
    if (inspectingItem_ != 0 && inspecting_.get()) setInspecting(inspectingItem_, true);
}

void StorageDevice::fillnull() {
    for (int s = 1; s <= shape_.slots; ++s)
        if (Clip* c = slotClip(s)) c->setGlow(std::nullopt);
    for (int n = 1; n <= itemCount(); ++n)
        if (Clip* c = itemClip(n)) c->setGlow(std::nullopt);
    showSlotLooks();
}

}  // namespace lk
