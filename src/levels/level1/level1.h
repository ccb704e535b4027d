// Level one, the teal playroom: two main views joined by an arrow each way, close-ups whose back
// button leads to their own main view, a fifteen-slot inventory with one flag per selected item,
// five item panels, two tile swaps, three dial locks and the exit scene that completes the level.
// It stands on its own, not on the room framework; only the inventory's rules and the puzzles'
// models are shared with the later levels.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "levels/level1/level1_names.h"
#include "puzzles/dial_lock_model.h"
#include "puzzles/tile_swap_model.h"
#include "room/storage_device.h"
#include "runtime/clip.h"
#include "shell/hints.h"
#include "shell/level_snapshot.h"

namespace lk {

class Mainclass;
class Stage;

class Level1 : public Clip, public HintedLevel, public ResumableLevel {
public:
    static constexpr const char* kClass = "level1";
    static constexpr int kLevel = 1;
    static constexpr Ms kIntroTime = 1000;     // ms on the intro frame
    static constexpr Ms kTileTestDelay = 200;  // ms from a tile press to its test
    static constexpr Ms kSolvedStep = 300;     // ms from a solving test to the solved flag, and on
    static constexpr Ms kDialStep = 500;       // ms from the press that opens a lock to its outcome
    static constexpr Ms kFinaleDelay = 400;    // ms from the exit scene to the completion
    static constexpr double kPanelX = 565, kPanelY = 349;
    static constexpr double kBannerX = 638, kBannerInY = 331, kBannerOutY = -331;
    static constexpr Ms kBannerSlide = 1000, kBannerStay = 1800, kBannerLeave = 1000;  // ms

    Level1();
    ~Level1() override;

    // ---- flags (names as the game uses them) ----
    bool ph(int n) const { return valid(n, level1::kProgressFlags) && ph_[idx(n)]; }
    void setPh(int n) {
        if (!valid(n, level1::kProgressFlags) || ph_[idx(n)]) return;
        ph_[idx(n)] = true;
        changed();
    }
    bool picked(int item) const { return valid(item, level1::kItems) && n_[idx(item)]; }  // nN
    bool h(int item) const { return valid(item, level1::kItems) && h_[idx(item)]; }
    bool mi(int n) const { return valid(n, level1::kRemovals) && mi_[idx(n)]; }
    // Sets removal request miN and performs it (moveinventory).
    void removeBy(int request);
    bool panel = false;      // an item panel is open
    bool gamestart = false;  // the level clock runs
    bool ini = false;        // the slots' home positions are saved
    int dummyObjMc = 0;      // the item pressed last, 0 before any

    // ---- scenes ----
    std::string scene() const { return currentLabel(); }
    void showScene(std::string_view label);
    // The back button, the arrow to "pg2" and the arrow to "pg1".
    void backTo(std::string_view label);
    void hideBack();
    Clip* backButton() const { return child("back_btn"); }

    // ---- inventory ----
    StorageDevice& inventory() { return inventory_; }
    const StorageDevice& inventory() const { return inventory_; }
    void addfun(Clip& spot);
    // Arms a pick-up spot objectN: on press addfun; hidden once item N was picked up.
    void armSpot(Clip* spot);
    void moveinventory();
    void fillnull() { inventory_.fillnull(); }
    void selectItem(int item);  // inventobjNfunc
    void closePanel(int panelNo);
    // A use that did not fit: the refusal heard, and the item in hand (if any) shakes in its slot.
    void refuseUse();

    // ---- timed sequences ----
    void balloonfun();
    void finalkeyfun();
    void opendrfun();

    // ---- puzzles ----
    void functionv(int puzzle, int tile);  // a press on a tile of puzzle 0 (A) or 1 (B)
    void finalfunc(int puzzle);            // its test, 200 ms after the press
    void gotofunct();
    void clikDial(int lock, int dial);  // a press on a dial of lock 0 (F), 1 (E) or 2 (B)
    void outfun(int lock);
    void commonfun();
    const std::optional<TileSwapModel>& tiles(int puzzle) const { return tileModels_[static_cast<std::size_t>(puzzle)]; }
    // The picture tile k (1..4) of puzzle 0 (A) or 1 (B) shows as "s9" is entered: its target once
    // solved, its dealt start before; the barrel's lid draws the same tiles small.
    int dealtTile(int puzzle, int k) const;

    // ---- the shell ----
    Mainclass* shell() const;
    void interAdFun();
    // The shell's options button goes as the last step starts: leaving through its panel then
    // would drop an escape already earned.
    void hideOptions();
    // A step of the level after `ms`; it runs whatever scene is shown by then.
    TimerId later(Ms ms, std::function<void()> fn) { return after(ms, std::move(fn)); }
    // A clip of the scene shown (or of the level-wide objects) by instance name, or null.
    Clip* levelClip(std::string_view name) const;

    std::optional<Value> field(std::string_view name) const override;

    // ---- hints ----
    const HintTable& hints() const override;
    // Every flag: phN, nN, hN and miN.
    std::vector<std::string> flagNames() const override;

    // ---- kept across runs ----
    std::optional<LevelSnapshot> snapshot() const override;
    bool resumeFrom(const LevelSnapshot& s, std::string& why) override;

protected:
    void onAttached() override;

private:
    static bool valid(int n, int last) { return n >= 1 && n <= last; }
    static std::size_t idx(int n) { return static_cast<std::size_t>(n); }
    void setPicked(int item) {
        n_[idx(item)] = true;
        changed();
    }
    // A flag changed: the shell keeps the level across runs.
    void changed();
    void clearSelection();

    void enter(int frame);
    void enterMainView(bool pg1);
    void enterCloseUp(std::string_view label);
    void showClueHolders();
    void startGame();
    void armHotspots(int count);
    void armItemsAndArrows();
    void arm(Clip* c, PointerType type, std::function<void()> fn, const char* key);
    static void disarm(Clip* c);
    // The buttons <prefix>1..<prefix>count of the scene shown (tiles, dials).
    void armSet(const char* prefix, int count, const std::function<void(int)>& onPress);
    void disarmSet(const char* prefix, int count);
    void hotspot(int n);
    void openPanel(int item);
    void setUpTiles();
    void setUpLock(int lock);
    void showTiles(int puzzle);
    void showDials(int lock);
    void tileDone(int puzzle);
    void completion();
    void tweeningFunc();
    // The flag a name stands for (phN, nN, hN, miN), or null.
    bool* flagNamed(std::string_view name);
    std::string resumeFault(const LevelSnapshot& s);
    void takeUp(const LevelSnapshot& s);
    // The level-wide clips kept part by part: the panels and the inventory.
    static std::vector<std::string> keptParts();

    std::array<bool, level1::kProgressFlags + 1> ph_{};
    std::array<bool, level1::kItems + 1> n_{};
    std::array<bool, level1::kItems + 1> h_{};
    std::array<bool, level1::kRemovals + 1> mi_{};
    StorageDevice inventory_;
    std::array<std::optional<TileSwapModel>, 2> tileModels_;
    std::array<bool, 2> tileSolved_{};  // disarmed for good by a test that found the target
    std::array<std::optional<DialLockModel>, 3> dialModels_;
    std::optional<LevelSnapshot> resume_;  // a kept state to start from, taken up on joining the stage
};

// The steps of level one in the order a player meets them (level1_hints.cpp).
const HintTable& level1Hints();

// Registers `level1` and every clip class of its scenes and panels, with what their layouts must
// hold; returns the level's class name for the catalogue.
std::string registerLevel1(Stage& stage);

}  // namespace lk
