#include "shell/mainclass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "runtime/stage.h"
#include "shell/effects.h"
#include "shell/games_panel.h"
#include "shell/hint_card.h"
#include "shell/level_data.h"
#include "shell/notice.h"
#include "shell/level_resume.h"
#include "shell/preloader.h"
#include "shell/progress.h"
#include "shell/refusal_mark.h"
#include "shell/scores.h"

namespace lk {

namespace {

constexpr const char* kKey = "shell";  // handler key: a repeated entry replaces, never adds
// Playing adds the stage listener under this key, and stopIdleTick and the destructor remove it by
// the same key, so the three must agree.
constexpr const char* kIdlePressListener = "shell.checkClickFun";

// Where the level strip rests on each carousel page.
constexpr std::array<double, 4> kPageX{0, 60, -1000, -2000};
// The strip of doors shows only between the two arrows (in the strip's parent's coordinates): a
// page shows its own doors and nothing of its neighbours', and doors slide in and out under it.
constexpr Rect kStripWindow{175, 0, 930, 810};
constexpr double kStripY = -24.9;
constexpr Ms kCarouselSlide = 1000;  // ms

// The dialog is shown at (647, 381) and parked at y 1500 once its fade has ended.
constexpr double kDialogX = 647, kDialogY = 381, kDialogRestY = 1500;
constexpr Ms kDialogFade = 700;  // ms

constexpr double kPanelX = 560, kPanelOpenY = 328, kPanelRestY = -540.15;
constexpr Ms kPanelSlide = 500;  // ms

// A level, page or door number as an index into the arrays kept by it (checked by the callers).
constexpr std::size_t at(int n) { return static_cast<std::size_t>(n); }

// Two doors to a page: levels 1 and 2 give page 1, levels 3 and 4 page 2, and level 5 page 3.
int pageOfLevel(int n) { return n <= 2 ? 1 : (n <= 4 ? 2 : 3); }

// A shell control answers with its effect after it has acted, so the sound toggle is heard as it
// turns the sound on and not as it turns it off.
void onEvent(PointerType type, Clip* c, std::function<void()> fn, std::string_view effect) {
    if (!c) return;
    c->setButtonMode(true);
    // The shell, not the control: a control that changes the screen is gone once it has acted.
    Mainclass* shell = Mainclass::of(c);
    auto sh = shell ? shell->weakAs(shell) : WeakRef<Mainclass>{};
    c->on(type, [fn = std::move(fn), effect = std::string(effect), sh](const PointerEvent&) {
        fn();
        if (Mainclass* s = sh.get()) s->playEffect(effect);
    }, kKey);
}

// A blocker swallows presses; it answers them with the refusal, so a tap it takes is not lost
// in silence.
void answerRefused(Clip* blocker) {
    if (!blocker) return;
    blocker->on(PointerType::Press, [w = blocker->weak()](const PointerEvent&) {
        if (Clip* self = w.get()) playEffect(self, sfx::kRefuse);
    }, kKey);
}

void onPress(Clip* c, std::function<void()> fn, std::string_view effect = sfx::kShellButton) {
    onEvent(PointerType::Press, c, std::move(fn), effect);
}

void onClick(Clip* c, std::function<void()> fn, std::string_view effect = sfx::kShellButton) {
    onEvent(PointerType::Click, c, std::move(fn), effect);
}

}  // namespace

struct Mainclass::Impl {
    std::function<double()> loadProgress;
    bool setUp = false;              // stage set-up done
    bool activationHandlers = false;  // focus changes reach the music and the idle count
    bool armLaunchHandler = false;   // activation reports a launch to the rating service
    bool dialogFading = false;
    TimerId levelBuild = 0;          // the pending build of the level screen's level
    bool resumeClock = false;        // the options panel stopped a running clock of level `lev`
    bool away = false;               // the application has lost the focus
    bool toldNotKept = false;        // the player was told that progress could not be saved
    std::unique_ptr<LevelResume> keeper;  // the level in play, kept across runs
};

Mainclass::Mainclass(Services services, LevelCatalogue levels, Settings settings)
    : impl_(std::make_unique<Impl>()), levels_(std::move(levels)), services_(services), settings_(std::move(settings)) {
    impl_->keeper = std::make_unique<LevelResume>(*this);
    setFrameScript(1, [this] { enterLoading(); });
    setFrameScript(2, [] {});  // the place between loading and the title: nothing happens here
    setFrameScript("playPage", [this] { enterTitle(); });
    setFrameScript("levelpage", [this] { enterLevelSelect(); });
    setFrameScript("addlevel", [this] { enterLevel(); });
    setFrameScript("escapepage", [this] { enterGameComplete(); });
    setFrameScript("scorepage", [this] { enterTotals(); });
    if (services_.interstitial) services_.interstitial->setZone(settings_.interstitialZone);
    if (services_.lifecycle) services_.lifecycle->keepAwake(true);
    loadProgress();
    registerFields();
}

Mainclass::~Mainclass() {
    // Nothing of the shell may be called once it is gone.
    if (Stage* s = stage()) {
        s->removeStageListener(PointerType::Press, kIdlePressListener);
    }
    if (services_.cached) services_.cached->setListener({});
    if (services_.interstitial) services_.interstitial->setListener({});
}

// The search starts at the clip itself, so passing the shell returns the shell. The result is
// non-const even for a const clip, because levels change the shell through it.
Mainclass* Mainclass::of(const Clip* anyClip) {
    for (const Clip* c = anyClip; c; c = c->parent())
        if (auto* m = dynamic_cast<const Mainclass*>(c)) return const_cast<Mainclass*>(m);
    return nullptr;
}

// A clip that is not under a shell, or whose shell has no random source, falls back to the stage's
// services. Callers must handle null.
Random* Mainclass::randomFor(const Clip& anyClip) {
    if (Mainclass* shell = of(&anyClip))
        if (shell->services().random) return shell->services().random;
    const Stage* stage = anyClip.stage();
    return stage && stage->services() ? stage->services()->random : nullptr;
}

void Mainclass::registerClasses(Stage& stage) {
    stage.registerClass("PreloaderClass", [] { return std::make_unique<PreloaderClass>(); });
    stage.registerClass(GamesPanel::kClass, [] { return std::make_unique<GamesPanel>(); });
    stage.registerClass(HintCard::kClass, [] { return std::make_unique<HintCard>(); });

    // What the shell's code looks up in its layouts.
    std::vector<std::string> shellNames{
        "preloader", "play_btn", "more_btn", "gamesPanel_mc", "coml.comlevel", "nextlevel", "prevlevel",
        "nextlevel_label", "prevlevel_label", "cont_mc",
        "options", "ophide", "optionsPanel.closeOp", "optionsPanel.sound", "optionsPanel.walk_mc",
        "optionsPanel.levelSelectBtn", "optionsPanel.menuBtn", "nextbtnn", "rate_mc", "totaltime_mc",
        "totalscore_mc", "Again_btn", "backbtnn", "newlevel_mc", "stopPanel", "gamesClose_mc.yes_btn",
        "gamesClose_mc.no_btn", "hintCard",
        "notice_mc.heading_txt", "notice_mc.message_txt", "notice_mc.ok_btn"};
    for (int n = 1; n <= 5; ++n) shellNames.push_back("coml.comlevel.levl" + std::to_string(n));
    stage.expect("Mainclass", shellNames, {"playPage", "levelpage", "addlevel", "escapepage", "scorepage"});
    stage.expect("PreloaderClass", {"percent_txt", "bar"});
    std::vector<std::string> panelNames{"clip_mc", "up_mc", "down_mc", "close_mc"};
    for (int n = 1; n <= GamesPanel::kEntries; ++n) panelNames.push_back("clip_mc.link" + std::to_string(n));
    stage.expect(GamesPanel::kClass, panelNames);
    stage.expect(HintCard::kClass, {"hint_text", "hint_tier", "hint_more", "hint_close"});
}

void Mainclass::onAttached() {
    // The stage is set up as soon as the shell is on it.
    initFun2();
    hideOptionsBlocker();
}

// The flag makes this a one-time step, so attaching the shell again does not ask for full screen a
// second time.
void Mainclass::initFun2() {
    if (impl_->setUp || !services_.lifecycle) return;
    impl_->setUp = true;
    services_.lifecycle->keepAwake(true);
    services_.lifecycle->setFullScreen(true);
}

// Exposes state by name. Plain members are bound by address, so the table sees later changes
// directly; handles, clock states and the carousel page go through functions that work the value
// out when it is read.
void Mainclass::registerFields() {
    FieldTable& f = fields();
    f.add("lev", &lev);
    f.add("selectCnt", &selectCnt);
    for (int n = 1; n <= 5; ++n) {
        const std::string k = std::to_string(n);
        f.add("gameScore" + k, &gameScore[at(n)]);
        f.add("timeCount" + k, &timeCount[at(n)]);
        f.add("tId" + k, [this, n]() -> Value { return static_cast<long long>(tId[at(n)]); });
        f.add("clock" + k, [this, n]() -> Value { return clockRunning(n); });
    }
    f.add("pauseSoundVar", &pauseSoundVar);
    f.add("soundVar", &soundVar);
    f.add("adCallVar", &adCallVar);
    f.add("selvar", &selvar);
    f.add("hfj1", &hfj1);
    f.add("hfj2", &hfj2);
    f.add("hfj3", &hfj3);
    f.add("overallScore", &overallScore);
    f.add("overallTime", &overallTime);
    f.add("adCnt", &adCnt);
    f.add("adDisplay", &adDisplay);
    f.add("adTimer", &adTimer);
    f.add("adId", [this]() -> Value { return static_cast<long long>(adId); });
    f.add("movePanVar", [this]() -> Value { return movePanVar(); });
    f.add("carouselPage", [this]() -> Value { return static_cast<long long>(carouselPage()); });
    f.add("bgClip", [this]() -> Value {
        const Clip* level = bgClip();
        return level ? level->className() : std::string("none");
    });
}

// ---- progress store ----

void Mainclass::loadProgress() {
    ProgressStore store(services_.store);
    // A value the store does not hold leaves the member as it was, so the defaults in the header
    // apply to a new player.
    if (auto v = store.unlock()) selectCnt = *v;
    for (int n = 1; n <= 5; ++n) {
        if (auto v = store.score(n)) gameScore[at(n)] = *v;
        if (auto v = store.time(n)) timeCount[at(n)] = *v;
    }
}

// The unlock count only grows. Finishing level 3 with 2 stored gives 4, while replaying level 1
// with 5 stored leaves 5. Finishing level 5 gives 6, which enterLevelSelect caps at the five
// doors.
void Mainclass::incFunc() {
    ProgressStore store(services_.store);
    if (auto v = store.unlock()) selectCnt = *v;
    if (selectCnt < lev + 1) selectCnt = lev + 1;
    store.setUnlock(selectCnt);
    // Record once: the first score and time of a level that reach the store stay there.
    for (int n = 1; n <= 5; ++n) {
        // Zero means no result yet and is not written. A stored value wins over the new one: with
        // 900 in the store, a replay worth 1200 sets the member back to 900 and writes 900 again.
        if (gameScore[at(n)] > 0) {
            if (auto v = store.score(n)) gameScore[at(n)] = *v;
            store.setScore(n, gameScore[at(n)]);
        }
    }
    for (int n = 1; n <= 5; ++n) {
        if (timeCount[at(n)] > 0) {
            if (auto v = store.time(n)) timeCount[at(n)] = *v;
            store.setTime(n, timeCount[at(n)]);
        }
    }
    store.flush();
}

void Mainclass::noteStore() {
    if (impl_->toldNotKept || !services_.store || !services_.store->pending()) return;
    // Not over a level's finale: the level select that follows it says so.
    if (screen() == "addlevel" || screen() == "loading") return;
    impl_->toldNotKept = true;
    showNotice(*this, kProgressNotKept);
}

// Drops results that were never recorded wherever the store has an older one. Unlike loadProgress
// it leaves selectCnt alone.
void Mainclass::final_refresh() {
    ProgressStore store(services_.store);
    for (int n = 1; n <= 5; ++n) {
        if (auto v = store.score(n)) gameScore[at(n)] = *v;
        if (auto v = store.time(n)) timeCount[at(n)] = *v;
    }
}

// ---- clocks and scores ----

void Mainclass::timerFunc(int n) {
    if (n >= 1 && n <= 5) ++timeCount[at(n)];
}

void Mainclass::startClock(int n) {
    if (n < 1 || n > 5 || !stage()) return;
    stopClock(n);
    // A level taken up again picks its clock up mid-second, where it was when it was kept.
    tId[at(n)] = stage()->scheduler().everyFrom(impl_->keeper->firstTick(n), kClockTick, [this, n] { timerFunc(n); },
                                                [w = weak()] {
                                                    const Clip* shell = w.get();
                                                    return shell && shell->onStage();
                                                });
}

void Mainclass::stopClock(int n) {
    if (n < 1 || n > 5 || !stage()) return;
    // Stopped by anything else (the level's completion above all), the clock stays stopped
    // when the options panel closes.
    if (n == lev) impl_->resumeClock = false;
    // The handle keeps its old value after the cancel, which is why clockRunning asks the
    // scheduler whether it is still pending instead of testing it for zero.
    if (tId[at(n)]) stage()->scheduler().cancel(tId[at(n)]);
}

bool Mainclass::clockRunning(int n) const {
    if (n < 1 || n > 5 || !stage() || !tId[at(n)]) return false;
    return stage()->scheduler().pending(tId[at(n)]);
}

void Mainclass::scoreFunc(int n) {
    if (n < 1 || n > 5) return;
    if (n == lev) impl_->keeper->discard();  // completed: the door opens on a fresh level again
    stopClock(n);
    gameScore[at(n)] = scoreFor(timeCount[at(n)]);
}

void Mainclass::totalScrCalculation() {
    // The sums start from zero at each call, so coming back to the totals screen does not add the
    // levels twice.
    overallScore = 0;
    overallTime = 0;
    for (int n = 1; n <= 5; ++n) {
        overallScore += gameScore[at(n)];
        overallTime += timeCount[at(n)];
    }
}

// ---- screens ----

std::string Mainclass::screen() const {
    // Frames 1 and 2 both count as loading; from frame 3 on, the frame label names the screen.
    if (currentFrame() <= 2) return "loading";
    return currentLabel();
}

void Mainclass::showScreen(std::string_view label) { gotoAndStop(label); }

void Mainclass::enterLoading() {
    stop();
    hideOptionsBlocker();
}

double Mainclass::loadedShare() const {
    if (impl_->loadProgress) return impl_->loadProgress();
    return 1.0;
}

void Mainclass::setLoadProgress(std::function<double()> source) { impl_->loadProgress = std::move(source); }

// Every return to the title resets the advert state and ends the idle count, which starts again
// only with Play. Focus handling, switched off on the game-complete screen, is switched on again
// here.
void Mainclass::enterTitle() {
    stop();
    mainAdCallFun();
    hideOptionsBlocker();
    onPress(child("play_btn"), [this] { playfun(); });
    if (!pauseSoundVar) startMusic();
    else stopSound();
    adCnt = 0;
    adDisplay = false;
    adTimer = false;
    impl_->activationHandlers = true;
    stopIdleTick();
    // The cached adverts report here when one appears and when it goes; while adDisplay is true,
    // adCallFun does not count.
    if (services_.cached)
        services_.cached->setListener(CachedAdListener{[this] { adDisplay = true; }, [this] { adDisplay = false; }});
    onClick(child("more_btn"), [this] { decorefun(); });
}

void Mainclass::playfun() {
    // Clears an earlier tick and press listener first, so pressing Play twice cannot leave two
    // timers counting.
    stopIdleTick();
    adId = every(kIdleTick, [this] { adCallFun(); });
    stage()->addStageListener(PointerType::Press, kIdlePressListener, [this](const PointerEvent&) { checkClickFun(); });
    showScreen("levelpage");
}

Clip* Mainclass::comlevel() const {
    Clip* coml = child("coml");
    return coml ? coml->child("comlevel") : nullptr;
}

// The exact comparison works because setPage and the slide use the same kPageX constants as their
// targets. The search starts at 1, so the unused entry 0 never matches a strip at x 0.
int Mainclass::carouselPage() const {
    Clip* strip = comlevel();
    if (!strip) return 0;
    for (int p = 1; p <= 3; ++p)
        if (strip->x() == kPageX[at(p)]) return p;
    return 0;
}

void Mainclass::setPage(int page) {
    Clip* strip = comlevel();
    if (!strip) return;
    strip->setPos(kPageX[at(page)], kStripY);
    Clip* next = child("nextlevel");
    Clip* prev = child("prevlevel");
    if (next) next->setVisible(page != 1);
    if (prev) prev->setVisible(page != 3);
    labelArrows(page);
}

// Under each shown arrow, the doors it leads to: a player who lands on doors 3 and 4 sees at
// once where door 1 is.
void Mainclass::labelArrows(int page) {
    static const char* const kBack[4] = {"", "", "Doors 1 & 2", "Doors 3 & 4"};
    static const char* const kOn[4] = {"", "Doors 3 & 4", "Door 5", ""};
    const struct {
        const char* arrow;
        const char* label;
        const char* const* texts;
    } sides[] = {{"nextlevel", "nextlevel_label", kBack}, {"prevlevel", "prevlevel_label", kOn}};
    for (const auto& side : sides) {
        Clip* label = child(side.label);
        if (!label) continue;
        const Clip* arrow = child(side.arrow);
        const bool shown = arrow && arrow->visible() && page >= 1 && page <= 3;
        label->setVisible(shown);
        if (shown) label->setText(side.texts[at(page)]);
    }
}

void Mainclass::enterLevelSelect() {
    stop();
    hideOptionsBlocker();  // the panel may have been open as the level ended
    noteStore();           // a store that reports its failure later (the browser's) is heard here
    int page;
    if (selvar) page = hfj1 ? 1 : hfj2 ? 2 : hfj3 ? 3 : 1;
    else page = selectCnt <= 2 ? 1 : selectCnt <= 4 ? 2 : 3;
    setPage(page);
    if (Clip* strip = comlevel()) strip->setWindow(kStripWindow);
    onPress(child("nextlevel"), [this] { nextfunction(); });
    onPress(child("prevlevel"), [this] { prevlevelfun(); });
    Clip* strip = comlevel();
    // A door already escaped through carries a tick.
    for (int n = 1; strip && n <= 5; ++n)
        if (Clip* button = strip->child("levl" + std::to_string(n)))
            if (Clip* mark = button->child("done_mc")) mark->setVisible(gameScore[at(n)] > 0);
    const int unlocked = static_cast<int>(std::min(selectCnt, 5.0));
    for (int n = 1; strip && n <= unlocked; ++n) {
        Clip* button = strip->child("levl" + std::to_string(n));
        if (!button) continue;
        button->gotoAndStop(2);
        // The level number is the button's name after "levl".
        const std::string name = button->name();
        const int chosen = std::atoi(name.c_str() + 4);
        onPress(button, [this, chosen] { levelSelected(chosen); });
    }
    // A locked door stays shut, and says so.
    for (int n = unlocked + 1; strip && n <= 5; ++n) answerRefused(strip->child("levl" + std::to_string(n)));
    if (selectCnt == 1)
        if (Clip* next = child("nextlevel")) next->hide();
    labelArrows(page);
}

void Mainclass::prevlevelfun() { slideCarousel(+1); }
void Mainclass::nextfunction() { slideCarousel(-1); }

// One page along the strip: `prevlevel` leads to the later pages, `nextlevel` back to page 1.
// A press between pages (mid-slide) or past either end does nothing.
void Mainclass::slideCarousel(int step) {
    Clip* strip = comlevel();
    Clip* next = child("nextlevel");
    Clip* prev = child("prevlevel");
    const int from = carouselPage();
    const int to = from + step;
    if (!strip || !next || !prev || from == 0 || to < 1 || to > 3) return;
    prev->setVisible(to < 3);
    next->setVisible(to > 1);
    labelArrows(to);
    stage()->tweens().to(strip, TweenProps{.x = kPageX[at(to)], .y = kStripY}, kCarouselSlide);
}

void Mainclass::levelSelected(int n) {
    if (n < 1 || n > 5 || n > selectCnt) return;  // locked buttons never reach here
    if (!levelLoads(n)) return;  // the player stays here, told so; the other doors still open
    lev = n;
    showScreen("addlevel");
    const int page = pageOfLevel(n);
    hfj1 = page == 1;
    hfj2 = page == 2;
    hfj3 = page == 3;
}

void Mainclass::enterLevel() {
    stop();
    // One level per entry: a build still pending from an earlier entry is dropped.
    if (impl_->levelBuild) stage()->scheduler().cancel(impl_->levelBuild);
    impl_->levelBuild = after(kBuildDelay, [this] {
        impl_->levelBuild = 0;
        startFunc();
    });
    if (Clip* o = child("options")) {
        o->show();
        onClick(o, [this] { optionsFunc(); }, sfx::kPanelOpen);
    }
    answerRefused(ophide());
    answerRefused(child("stopPanel"));
    hideOptionsBlocker();
}

void Mainclass::startFunc() {
    Clip* cont = child("cont_mc");
    // The delay runs whatever the screen; a level only lives in the level screen's container.
    if (!cont || screen() != "addlevel") return;
    const LevelCatalogue::Entry* entry = levels_.find(lev);
    if (!entry) return;  // a number the catalogue does not list has nothing to build
    std::unique_ptr<Clip> level;
    if (entry->built) {
        try {
            level = stage()->create(entry->className);
        } catch (const std::exception& e) {
            // Never an empty stage: back to the doors, told so.
            std::fprintf(stderr, "latchkey: level %d cannot be opened: %s\n", lev, e.what());
            showScreen("levelpage");
            showNotice(*this, kRoomNotOpened);
            return;
        }
    } else {
        // A level not built yet: an empty room of its name.
        level = std::make_unique<Clip>();
        stage()->adopt(*level, entry->className);
    }
    // The level goes with the level screen's children; nothing reaches it after that.
    bgClip_ = level->weak();
    impl_->keeper->levelBuilt(lev, *level);
    hideOptionsBlocker();
    level->setPos(0, 0);
    cont->addChild(std::move(level));
}

bool Mainclass::levelLoads(int n) {
    const LevelCatalogue::Entry* entry = levels_.find(n);
    if (!entry || !entry->built || !stage()) return true;
    const std::string fault = levelDataFault(*stage(), entry->className);
    if (fault.empty()) return true;
    std::fprintf(stderr, "latchkey: level %d cannot be opened: %s\n", n, fault.c_str());
    showNotice(*this, kRoomNotOpened);
    return false;
}

Clip* Mainclass::options() const { return child("options"); }
Clip* Mainclass::ophide() const { return child("ophide"); }

void Mainclass::enterGameComplete() {
    stop();
    hideOptionsBlocker();
    onPress(child("nextbtnn"), [this] { showScreen("scorepage"); });
    after(10, [this] {
        // The screen is tested again when the timer fires, because the player may have moved on
        // within the 10 ms.
        if (screen() == "escapepage") onClick(child("rate_mc"), [this] { ratefun2(); });
    });
    // The game is over: no more focus handling and no idle adverts until the title.
    impl_->activationHandlers = false;
    stopIdleTick();
    rateFun();
}

void Mainclass::enterTotals() {
    stop();
    hideOptionsBlocker();
    totalScrCalculation();
    if (Clip* t = child("totaltime_mc")) t->setText(totalTimeText(overallTime));
    if (Clip* s = child("totalscore_mc")) s->setText(std::to_string(overallScore));
    onPress(child("Again_btn"), [this] { againfunc(); });
    onPress(child("backbtnn"), [this] { backfunc(); });
    onClick(child("more_btn"), [this] { decorefun(); });
    if (Clip* badge = child("newlevel_mc"))
        stage()->tweens().pulse(badge, TweenProps{.scaleX = 0.9, .scaleY = 0.9}, 500, 200);
}

void Mainclass::againfunc() {
    // Makes the next level selection open on page 1 whatever is unlocked. selvar stays set after
    // this, so later visits follow the flags.
    hfj1 = true;
    hfj2 = hfj3 = false;
    selvar = true;
    final_refresh();
    showScreen("playPage");
}

void Mainclass::backfunc() { showScreen("escapepage"); }

// ---- music, focus, back key ----

void Mainclass::startMusic() {
    if (services_.sound) services_.sound->playMusic(kMusic, kMusicLoops);
}

void Mainclass::stopSound() {
    if (services_.sound) services_.sound->stopAll();
}

void Mainclass::playEffect(std::string_view name) {
    // A refusal is also seen, sound or no sound: a tap that does nothing yet must not look missed.
    if (name == sfx::kRefuse && stage() && !impl_->away) showRefusalMark(*this, stage()->pointer());
    if (!services_.sound || pauseSoundVar || impl_->away) return;
    services_.sound->playEffect(std::string(name));
}

void Mainclass::onActivate() {
    impl_->away = false;
    if (impl_->armLaunchHandler) {
        if (services_.rating) services_.rating->reportLaunch();
        if (services_.lifecycle) services_.lifecycle->keepAwake(true);
    }
    if (!impl_->activationHandlers) return;
    if (!pauseSoundVar) startMusic();
    adTimer = false;
}

void Mainclass::onDeactivate() {
    impl_->away = true;
    // A phone may end a game in the background at any moment: the level is kept first, and
    // progress left waiting by a failed save is tried again.
    impl_->keeper->keepNow();
    if (services_.store) services_.store->retry();
    noteStore();
    if (!impl_->activationHandlers) return;
    stopSound();
    adTimer = true;
}

void Mainclass::handleKeys(bool isBackKey) {
    if (!isBackKey) return;
    Clip* dialog = child("gamesClose_mc");
    if (!dialog) return;
    // A fade still running from an earlier No must not take the dialog away again.
    stage()->tweens().cancelAll(dialog);
    // noFunclose1 ignores presses while this is set, so it must be cleared along with the
    // cancelled fade or the reopened dialog could not be dismissed.
    impl_->dialogFading = false;
    // The last No may have left the dialog hidden, transparent and parked at y 1500, so position,
    // alpha and visibility are all restored.
    dialog->setPos(kDialogX, kDialogY);
    dialog->setAlpha(1);
    dialog->show();
    onPress(dialog->child("yes_btn"), [this] { yesFunclose1(); });
    onPress(dialog->child("no_btn"), [this] { noFunclose1(); });
}

void Mainclass::yesFunclose1() {
    onClose();
    stopSound();
    if (services_.lifecycle) services_.lifecycle->exit();
}

void Mainclass::noFunclose1() {
    Clip* dialog = child("gamesClose_mc");
    if (!dialog || impl_->dialogFading) return;
    impl_->dialogFading = true;
    // The dialog can be gone before the 700 ms are over, so the end of the fade looks it up
    // through a weak reference.
    auto weak = dialog->weak();
    stage()->tweens().to(
        dialog, TweenProps{.alpha = 0.0}, kDialogFade,
        [this, weak] {
            impl_->dialogFading = false;
            if (Clip* d = weak.get()) {
                d->hide();
                d->setY(kDialogRestY);
            }
        },
        Ease::Linear);
}

// ---- options panel ----

void Mainclass::optionsFunc() {
    Clip* panel = child("optionsPanel");
    if (!panel) return;
    interAdFun();
    if (Clip* s = child("stopPanel")) s->show();
    stage()->tweens().to(panel, TweenProps{.x = kPanelX, .y = kPanelOpenY}, kPanelSlide);
    onClick(panel->child("closeOp"), [this] { closeOptionsPanel(); }, sfx::kPanelClose);
    const bool running = clockRunning(lev);
    stopClock(lev);
    impl_->resumeClock = running;
    if (screen() == "addlevel") onClick(panel->child("menuBtn"), [this] { menuFunc(); });
    onClick(panel->child("sound"), [this] { muteFunc(); });
    if (Clip* walk = panel->child("walk_mc")) {
        // The button says what it gives: the level's video, or the hint card in its place.
        walk->setText(settings_.hasWalkthrough(lev) ? "Walkthrough" : "Hints");
        onClick(walk, [this] { walkFun(); });
    }
    onClick(panel->child("levelSelectBtn"), [this] { optionsLevSel(); });
    if (Clip* toggle = panel->child("sound")) toggle->gotoAndStop(pauseSoundVar ? 2 : 1);
}

void Mainclass::hideOptionsBlocker() {
    if (Clip* s = child("stopPanel")) s->hide();
}

void Mainclass::closeOptionsPanel() {
    if (HintCard* card = hintCard()) card->close();
    if (impl_->resumeClock) startClock(lev);
    impl_->resumeClock = false;
    hideOptionsBlocker();
    if (Clip* panel = child("optionsPanel"))
        stage()->tweens().to(panel, TweenProps{.x = kPanelX, .y = kPanelRestY}, kPanelSlide);
}

void Mainclass::muteFunc() {
    Clip* panel = child("optionsPanel");
    Clip* toggle = panel ? panel->child("sound") : nullptr;
    if (!toggle) return;
    // The toggle's frame decides, not the flag. pauseSoundVar is what later keeps the title screen
    // and a regained focus from starting the music.
    if (toggle->currentFrame() == 1) {
        pauseSoundVar = soundVar = true;
        toggle->gotoAndStop(2);
        stopSound();
    } else {
        pauseSoundVar = soundVar = false;
        toggle->gotoAndStop(1);
        startMusic();
    }
}

void Mainclass::walkFun() {
    if (lev < 1 || lev > 5) return;
    // A build with no walkthrough video for the level offers the hint card in its place.
    if (!settings_.hasWalkthrough(lev)) {
        if (HintCard* card = hintCard()) card->open(nextHintOf(bgClip()), hasHints(bgClip()));
        return;
    }
    if (services_.browser) services_.browser->open(settings_.walkthrough[at(lev)]);
}

HintCard* Mainclass::hintCard() const { return childAs<HintCard>("hintCard"); }

void Mainclass::onClose() { impl_->keeper->keepNow(); }

void Mainclass::levelChanged() { impl_->keeper->levelChanged(); }

const LevelResume& Mainclass::keeper() const { return *impl_->keeper; }

void Mainclass::optionsLevSel() {
    impl_->keeper->discard();  // left on purpose: the door opens on a fresh level
    hideOptionsBlocker();
    showScreen("levelpage");
}

void Mainclass::menuFunc() {
    impl_->keeper->discard();
    hideOptionsBlocker();
    stopSound();
    showScreen("playPage");
}

// ---- adverts and rating ----

void Mainclass::interAdFun() {
    InterstitialService* ads = services_.interstitial;
    if (!ads) return;
    // The listener is set before the load, so an advert that is ready at once is still shown. It
    // captures the service and not the shell.
    ads->setListener(InterstitialListener{[ads] { ads->show(); }, [] {}, [] {}, [] {}, [] {}});
    ads->load(settings_.interstitialZone);
}

void Mainclass::mainAdCallFun() {
    // The title screen calls this on each entry; the flag lets the banner, the rating set-up and
    // the advert caching happen once per shell.
    if (adCallVar) return;
    adCallVar = true;
    if (services_.banner) {
        services_.banner->setUnitIds(settings_.bannerUnit, settings_.interstitialUnit);
        services_.banner->showSmartBannerBottomCentre();
    }
    if (services_.rating) {
        RatingConfig config;
        config.appId = "";
        config.title = "Rate This App";
        config.message = "If you like this app, please rate it!";
        config.rateButton = "Rate Now";
        config.laterButton = "Ask Me Later";
        config.neverButton = "Don't ask again";
        config.a = 0;
        config.b = 6;
        config.c = 0;
        services_.rating->create(config);
    }
    if (services_.lifecycle && services_.lifecycle->processorArchitecture() == "ARM") impl_->armLaunchHandler = true;
    if (services_.cached) {
        services_.cached->setLogLevelInfo();
        services_.cached->setPublisherKey(settings_.cachedPublisherKey);
        services_.cached->cacheAdverts();
    }
}

// Undoes what playfun sets up: the tick and the press listener go together. Zeroing the handle
// makes repeated calls harmless.
void Mainclass::stopIdleTick() {
    if (adId && stage()) stage()->scheduler().cancel(adId);
    adId = 0;
    if (stage()) stage()->removeStageListener(PointerType::Press, kIdlePressListener);
}

void Mainclass::adCallFun() {
    // Returns before counting, so time with an advert on screen or the application inactive does
    // not add to the idle time.
    if (adDisplay || adTimer) return;
    ++adCnt;
    // Seven ticks of 3000 ms make 21 seconds without a press. The count runs on after an advert,
    // so the next is due at 14.
    if (adCnt % kIdleTicksPerAdvert == 0 && services_.cached) services_.cached->show();
}

// Any press on the stage starts the idle count again: after six ticks and a press, seven more are
// needed.
void Mainclass::checkClickFun() { adCnt = 0; }

// Runs when the game-complete screen opens and again from its rate button; once this version is
// rated, both do nothing.
void Mainclass::rateFun() {
    if (services_.rating && !services_.rating->ratedThisVersion())
        services_.rating->prompt("Rate This App", "Please rate my app!");
}

// ---- more-games panel ----

Clip* Mainclass::gamesPanel() const { return child("gamesPanel_mc"); }

void Mainclass::decorefun() {
    // The cast fails for a missing child and for one that is not a GamesPanel, so on such a screen
    // the button does nothing.
    if (auto* p = dynamic_cast<GamesPanel*>(gamesPanel())) p->open();
}

void Mainclass::closeBtnFun() {
    if (auto* p = dynamic_cast<GamesPanel*>(gamesPanel())) p->close();
}

bool Mainclass::movePanVar() const {
    auto* p = dynamic_cast<GamesPanel*>(gamesPanel());
    return p && p->movePanVar;
}

}  // namespace lk
