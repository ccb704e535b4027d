// The game shell: the root clip with the six screens, the progress store, the level clocks and
// scores, the background music, the quit dialog, and what levels call on it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services.h"
#include "runtime/clip.h"
#include "shell/level_catalogue.h"
#include "shell/settings.h"

namespace lk {

class HintCard;

class Mainclass : public Clip {
public:
    static constexpr const char* kMusic = "bgSound";
    static constexpr int kMusicLoops = 2147483647;  // as many as a signed 32-bit count allows
    static constexpr Ms kClockTick = 1000;          // ms
    static constexpr Ms kBuildDelay = 10;           // ms from level-screen entry to the level
    static constexpr Ms kLoadingHold = 1000;        // ms from the full counter to the title
    static constexpr Ms kIdleTick = 3000;           // ms
    static constexpr int kIdleTicksPerAdvert = 7;

    // `levels`: which class each level is built from (see LevelCatalogue).
    explicit Mainclass(Services services, LevelCatalogue levels = {}, Settings settings = Settings::builtIn());
    ~Mainclass() override;

    // The shell above any clip of the running game (null when the clip is not under one).
    static Mainclass* of(const Clip* anyClip);
    // The random source of the game a clip runs in: the shell's, else its stage's; null if none.
    static Random* randomFor(const Clip& anyClip);

    // ---- what levels and their clips call ----
    // The running level, null when none is (before the first, and once it has left the stage).
    Clip* bgClip() const { return bgClip_.get(); }
    const LevelCatalogue& levels() const { return levels_; }
    void interAdFun();       // ask for one interstitial advert now
    // Starts a sound effect unless the sound is off or the game is in the background.
    void playEffect(std::string_view name);
    Clip* options() const;   // the options button of the level screen
    Clip* ophide() const;    // the shell blocker over the options button
    HintCard* hintCard() const;    // the hint card of the level screen, null elsewhere
    std::array<TimerId, 6> tId{};  // level clock handles, tId[1]..tId[5]
    void timerFunc(int n);         // one tick of clock n
    // Starts clock n: timerFunc(n) every 1000 ms into tId[n]; a running tick is replaced.
    void startClock(int n);
    void stopClock(int n);
    bool clockRunning(int n) const;
    void scoreFunc(int n);  // stops clock n and computes gameScore[n]
    void incFunc();         // records progress and flushes the store
    // A flag of the running level changed (it is kept across runs, see LevelResume).
    void levelChanged();
    // Shows a screen by its label ("playPage", "levelpage", "addlevel", "escapepage", "scorepage").
    void showScreen(std::string_view label);

    // ---- state (names as the game uses them) ----
    int lev = 2;
    bool pauseSoundVar = false;
    bool soundVar = false;
    bool adCallVar = false;
    double selectCnt = 4;
    std::array<long long, 6> gameScore{};  // [1]..[5]
    std::array<long long, 6> timeCount{};  // [1]..[5], seconds
    bool selvar = false, hfj1 = false, hfj2 = false, hfj3 = false;
    long long overallScore = 0, overallTime = 0;
    // Adverts: the idle tick, presses since it last counted, the cached network's advert on screen,
    // the application inactive.
    TimerId adId = 0;
    int adCnt = 0;
    bool adDisplay = false;
    bool adTimer = false;

    // ---- device events (the app forwards them) ----
    void handleKeys(bool isBackKey);  // a key of the device; only the back key does something
    void onActivate();
    void onDeactivate();
    // The game is closing: the level in play is kept for the next start.
    void onClose();
    // What keeps the level in play across runs (tests look at it).
    const class LevelResume& keeper() const;

    // ---- the shell's own operations (public for tests and automation) ----
    void initFun2();    // stage set-up: awake, full screen
    void playfun();     // Play pressed
    void startFunc();   // builds the level `lev` into cont_mc
    void yesFunclose1();
    void noFunclose1();
    void nextfunction();   // carousel arrow nextlevel
    void slideCarousel(int step);
    void prevlevelfun();   // carousel arrow prevlevel
    void levelSelected(int n);
    void final_refresh();  // reloads scores and times from the store
    void totalScrCalculation();
    void againfunc();
    void backfunc();
    // Options panel.
    void optionsFunc();
    void closeOptionsPanel();
    void muteFunc();
    void walkFun();
    void optionsLevSel();
    void menuFunc();
    // Adverts, rating prompt, more-games panel.
    void mainAdCallFun();
    void adCallFun();
    void checkClickFun();
    void rateFun();
    void ratefun2() { rateFun(); }
    void decorefun();
    void closeBtnFun();
    bool movePanVar() const;  // the more-games list is scrolling

    // Carousel page (1..3) the level strip rests at, or 0 while it moves.
    int carouselPage() const;
    // The loaded share of the program in [0, 1]. Everything the game needs is loaded before the
    // shell is built, so the default source reports 1; a streaming build plugs in its own.
    double loadedShare() const;
    void setLoadProgress(std::function<double()> source);

    // The label of the screen shown ("loading" while loading).
    std::string screen() const;
    const Services& services() const { return services_; }
    const Settings& settings() const { return settings_; }

    // Registers the shell's clip classes with a stage.
    static void registerClasses(class Stage& stage);

protected:
    void onAttached() override;

private:
    struct Impl;
    void loadProgress();
    void noteStore();        // tells the player once when progress could not be saved
    bool levelLoads(int n);  // false, with a word to the player, when level n's data is damaged
    void registerFields();
    void enterLoading();
    void enterTitle();
    void enterLevelSelect();
    void enterLevel();
    void enterGameComplete();
    void enterTotals();
    void hideOptionsBlocker();
    void startMusic();
    void stopSound();
    void stopIdleTick();
    void setPage(int page);
    void labelArrows(int page);
    Clip* comlevel() const;
    Clip* gamesPanel() const;

    std::unique_ptr<Impl> impl_;
    WeakRef<Clip> bgClip_;
    LevelCatalogue levels_;
    Services services_;
    Settings settings_;
};

}  // namespace lk
