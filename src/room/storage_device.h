// The storage device of a room level: 30 slots `posN` shown five at a time, the items `stobjN`
// that fill them from slot 1 on, compaction after a removal, paging and the page arrows' state.
// Level one's inventory runs the same rules on a smaller strip (StorageShape).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/tween.h"

namespace lk {

// How big a strip is and what its items are called; the default is the room framework's.
struct StorageShape {
    int slots = 30;
    int lastPage = 3;  // the next arrow never leads beyond it
    std::string itemPrefix = "stobj";
};

class StorageDevice {
public:
    static constexpr int kSlots = 30;  // the room framework's strip
    static constexpr int kPageSize = 5;
    static constexpr double kParkX = 0.45, kParkY = -428.6;  // outside the visible strip
    static constexpr double kArrowOn = 1, kArrowOff = 0.5, kArrowUntouched = 0.58;

    struct Slot {
        int free = 0;      // 1 taken
        int objectId = 0;  // item held, 0 none
        double x = 0, y = 0;        // where the slot is now
        double xpos = 0, ypos = 0;  // home, recorded at the level start
    };
    explicit StorageDevice(StorageShape shape = {});

    struct Item {
        int id = 0;     // its own number once stored
        int refid = 0;  // the slot holding it
    };

    // Binds the clips: `device` holds the slots pos1.. and the items stobj1..stobjN (or the shape's
    // prefix) somewhere below it.
    // Any of them may be missing; the model works the same without its pictures.
    void bind(Clip* device, int itemCount, Clip* nextArrow, Clip* prevArrow, Clip* nhit, Clip* phit);

    // The level is escaped: the bar and its arrows fade out over `ms`, but never slower than a
    // blink, so no half-faded bar shows behind the banner and the way out is seen whole.
    void fadeAway(Tweens& tweens, Ms ms);

    // Level start: home positions recorded, every slot empty, page 0, both arrows disabled (0.58).
    // An arrow drawn with two frames shows frame 1 while enabled and its flat frame 2 while not.
    void start();

    int getfreespace();  // the first empty slot, now taken; 0 when all are taken
    // Item n into the first empty slot; false (nothing changes) when every slot is taken.
    bool addstorage(int n);
    void placeobj(int n);
    void move_inv();
    void checkout();
    // Page moves; each does nothing while its arrow is disabled.
    void movenext_inv();
    void moveprev_inv();

    // The arrows' look beyond what the page and the slots decide, as it is kept: whether the
    // next and the previous arrow are untouched since the start (1, 0: a disabled arrow keeps the
    // start look until it was first enabled), then their opacities in hundredths.
    std::vector<int> arrowLook() const;
    // Gives a restored strip the look kept with it (the opacities only where an arrow is
    // disabled); anything but four values is passed over.
    void setArrowLook(const std::vector<int>& look);

    // The items of the taken slots, from slot 1 on.
    std::vector<int> held() const;
    // Those of them whose picture is out of sight, leaving out those `except` names.
    std::vector<int> heldOutOfSight(const std::function<bool(int)>& except) const;
    // Puts back a strip as it was kept: `held` the items of slots 1, 2, ... (those of them in
    // `outOfSight` hidden) and `page` shown, the arrows as that page and those slots make them.
    // Run after start(); the strip must have passed restoreFault.
    void restore(const std::vector<int>& held, int page, const std::vector<int>& outOfSight);
    // Why `held`, `page` and `outOfSight` cannot be this strip's (an item outside 1..items, one
    // item twice, more items than slots, a page past the last one, an item held that `pickedUp`,
    // the level's own flags, says was never picked up, one out of sight but not held); "" when
    // they can. It needs no binding.
    std::string restoreFault(const std::vector<int>& held, int page, int items, const std::vector<int>& outOfSight,
                             const std::function<bool(int)>& pickedUp) const;

    // Takes item n out: hidden, its slot emptied, then compaction. An item that holds no slot is
    // only hidden, so a second removal can never empty another item's slot.
    void removeItem(int n);
    // Whether item n sits in a slot.
    bool holds(int n) const;

    // A short shake of item n in its slot (a use refused); a move of its slot ends it there.
    void shake(int n);
    static constexpr double kShakeAmplitude = 9;  // stage units
    static constexpr Ms kShakeTime = 320;         // ms

    // Highlights: `glow` on an item, `glow1` on its slot; fillnull clears all of them. A slot
    // drawn with two frames shows its lit frame 2 exactly while it carries `glow1`.
    void highlight(int n);
    void fillnull();

    // Looks that tell items apart in the strip. An item that opens a panel carries a small
    // magnifier, so it reads apart from the items that are used on things. While it is out in its
    // panel its slot shows a dimmed copy of it with that magnifier lit, so the slot never reads as
    // empty or as holding something else. Neither look takes presses or changes what the strip
    // holds.
    void markInspectable(int n);
    void setInspecting(int n, bool on);
    // The dimmed copy drawn again from the item as it looks now: its panel changed its picture.
    void refreshInspecting();

    int itemCount() const { return static_cast<int>(items_.size()) - 1; }
    int slotCount() const { return shape_.slots; }
    const Slot& slot(int s) const { return slots_[static_cast<std::size_t>(s)]; }
    const Item& item(int n) const { return items_[static_cast<std::size_t>(n)]; }
    Item& item(int n) { return items_[static_cast<std::size_t>(n)]; }
    Clip* itemClip(int n) const;
    Clip* slotClip(int s) const;
    bool validItem(int n) const { return n >= 1 && n <= itemCount(); }

    int scount1 = 0;  // page shown, from 0
    bool inVar1 = false, inVar2 = false, inVar3 = false;
    bool nextEnabled() const { return nextOn_; }
    bool prevEnabled() const { return prevOn_; }

private:
    bool pageFlag(int page) const;  // inVar of page 1..3
    int maxPage() const { return shape_.slots / kPageSize - 1; }
    void applyArrows(int page, bool arrivedByNext);
    void setArrow(bool on, bool& state, bool& untouched, Clip* arrow, Clip* blocker, double offAlpha);
    void moveSlot(int s, double x, double y);
    void showSlotLooks();  // each slot lit exactly while it carries the slot glow
    void moveItemToSlot(int n, int s);
    void layoutFrom(int firstVisible);

    StorageShape shape_;
    std::vector<Slot> slots_;
    std::vector<WeakRef<Clip>> slotClips_;
    std::vector<Item> items_{1};
    std::vector<WeakRef<Clip>> itemClips_{1};
    WeakRef<Clip> device_, next_, prev_, nhit_, phit_;
    WeakRef<Clip> inspecting_;  // the look in the slot of the item out in its panel
    int inspectingItem_ = 0;    // that item, 0 none
    bool nextOn_ = false, prevOn_ = false;
    bool nextUntouched_ = true, prevUntouched_ = true;
};

}  // namespace lk
