// A level of the room framework (levels two to five): scenes as labelled frames with a back stack,
// the level start, the storage device, pick-up, selection, item panels, the item rules, the level
// flags, and the completion chain. A level is a RoomConfig plus the hooks it overrides.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "room/level_host.h"
#include "room/room_config.h"
#include "room/storage_device.h"
#include "shell/hints.h"
#include "runtime/clip.h"
#include "shell/level_snapshot.h"

namespace lk {

class Mainclass;

class RoomLevel : public Clip, public LevelHost, public HintedLevel, public ResumableLevel {
public:
    explicit RoomLevel(RoomConfig config);
    ~RoomLevel() override;

    const RoomConfig& config() const { return config_; }

    // ---- HintedLevel ----
    const HintTable& hints() const override { return config_.hints; }
    // The declared flags, the records and the pick-up flags thN.
    std::vector<std::string> flagNames() const override;

    // ---- LevelHost ----
    bool flag(std::string_view name) const override;
    void setFlag(std::string_view name, bool value = true) override;
    int itemPictureFrame(int item) const override;
    void freefun(int n) override;
    void showScene(std::string_view label) override;
    Clip* levelClip(std::string_view path) override;

    // ---- kept across runs ----
    std::optional<LevelSnapshot> snapshot() const override;
    bool resumeFrom(const LevelSnapshot& s, std::string& why) override;

    // ---- navigation ----
    void currentbg(std::string_view label);
    void hitfun(const Clip& hotspot);
    void backfun();
    void startGame();
    const std::vector<std::string>& backarray() const { return backarray_; }
    std::string scene() const { return currentLabel(); }

    // ---- items ----
    void addstoragefunction(Clip& spot);
    void selectfun(int n);
    void hitobject(const Clip& target);
    void fillnull() { storage_.fillnull(); }
    void stobjfixed(bool = false);
    void freeobject() { storage_.removeItem(num); }
    void closePanel(std::size_t row);
    // Item n back in its slot (after a rule hid it), or out of sight with its slot kept.
    void showItem(int n);
    void hideItem(int n);
    // Item n out of the storage device: hidden, slot emptied, compaction.
    void removeItem(int n) { storage_.removeItem(n); }
    // Sets the picture `objN` inside item N to a frame.
    void setItemPicture(int item, int frame);

    // Wiring used by scenes, scene clips and panel contents (installing again changes nothing).
    void wirePickUp(Clip* spot);  // on press: addstoragefunction; hidden once its item was taken
    void wireTarget(Clip* target);  // on press: hitobject
    void wireZoom(Clip* button, std::string label);  // on click: shows the scene

    // ---- blockers and controls ----
    Clip* backButton() const;
    // Hides the back button for as long as `prop` stays in the scene: a close-up's own entry,
    // which runs after its props are built, leaves it hidden.
    void holdBackHidden(Clip& prop);
    void showBlocker(Blocker b, bool shown = true);

    // ---- looks and flags ----
    // The looks table on the props of the scene shown (only on `view`'s clips when given): for a
    // rule or hook that sets a flag after the scene was built and wants its props to follow.
    void applyLooks(std::string_view view = {});
    // Whether the level's tables declare a flag (config().flags, or thN of an item).
    bool declares(std::string_view name) const;
    // A flag's value without noting a read (tests and tools looking on).
    bool peekFlag(std::string_view name) const {
        auto it = flags_.find(name);
        return it != flags_.end() && it->second;
    }
    // Every flag name read and set so far, and those of them the tables do not declare.
    const std::set<std::string, std::less<>>& flagsRead() const { return flagsRead_; }
    const std::set<std::string, std::less<>>& flagsSet() const { return flagsSet_; }
    const std::set<std::string, std::less<>>& strayFlags() const { return strays_; }
    void interAdFun();
    Mainclass* shell() const;

    // ---- completion ----
    // The shell's options button goes as the finale's last sequence starts: leaving through the
    // panel then would drop an escape already earned.
    void hideOptions();
    // The finale's last frame: options hidden, completion after 400 ms.
    void startFinale();
    virtual void endfnn();
    void tweeningFunc();
    void finalTweeingFn33();
    void finish2ndLevel();

    // A step of the level after `ms` (dropped once the level has left the stage).
    TimerId later(Ms ms, std::function<void()> fn) { return after(ms, std::move(fn)); }

    StorageDevice& storage() { return storage_; }
    const StorageDevice& storage() const { return storage_; }

    // ---- state (names as the game uses them) ----
    bool gamestart = false;
    int dummy = 0;  // the selected item, 0 none
    int num = 0;    // the item pressed last
    bool panelvar1 = false;

protected:
    void onAttached() override;

    // ---- hooks for what a level does beyond its tables ----
    // Before the back stack is popped.
    virtual void onBackPressed() {}
    // False: stop_mc is hidden only at the first start.
    virtual bool hidesStopMcOnEveryMainEntry() const { return true; }
    // After a pick-up has set its flag, before the item is stored.
    virtual void afterPickUp(int /*n*/) {}
    // After the main view's entry rules.
    virtual void onMainViewEntry() {}
    // After a close-up's entry rules.
    virtual void onSceneEntry(const std::string& /*label*/) {}

private:
    void mainViewEntry();
    void closeUpEntry(int frame);
    void installControls();
    void addFlag(const std::string& name);
    void note(std::string_view name, bool set) const;
    bool ruleApplies(const ItemRule& rule, int item, int target);
    void fire(const ItemRule& rule);
    const SceneRow* sceneRow(std::string_view label) const;
    const PanelRow* panelOf(int item, std::size_t* index = nullptr) const;
    Clip* clipNamed(std::string_view name) const;
    std::string resumeFault(const LevelSnapshot& s) const;
    // Slides panel `index` in (or puts it there at once) and takes the level into its open state.
    void openPanel(std::size_t index, bool slide);
    void takeUp(const LevelSnapshot& s);
    void showKeptProps();
    // The level-wide clips kept part by part: the panels and the storage device.
    std::vector<std::string> keptParts() const;

    RoomConfig config_;
    std::map<std::string, bool, std::less<>> flags_;
    mutable std::set<std::string, std::less<>> flagsRead_, flagsSet_, strays_;
    std::vector<std::string> backarray_;
    WeakRef<Clip> backHeldBy_;
    mutable WeakRef<Mainclass> shell_;
    StorageDevice storage_;
    std::optional<std::size_t> openPanel_;  // the panel row open
    std::optional<LevelSnapshot> resume_;  // a kept state to start from, taken up on joining the stage
};

// The number after a prefix in an instance name ("hitstobj19" after "hitstobj" gives 19); 0 when
// the name does not start with the prefix or no plain number follows.
int numberAfter(std::string_view name, std::string_view prefix);

}  // namespace lk
