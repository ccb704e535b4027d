// The game shell: the root clip with the six screens, the progress store, the level clocks and
// scores, the background music, the quit dialog, and what levels call on it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services.h"
#include "runtime/clip.h"
#include "shell/settings.h"

namespace lk {

class Mainclass : public Clip {
public:
    explicit Mainclass(Services services, Settings settings = Settings::builtIn());
    ~Mainclass() override;

    // The shell above any clip of the running game (null when the clip is not under one).
    static Mainclass* of(const Clip* anyClip);

    // ---- what levels and their clips call ----
    Clip* bgClip = nullptr;  // the running level (an empty placeholder before the first)
    void interAdFun();       // ask for one interstitial advert now
    Clip* options() const;   // the options button of the level screen
    Clip* ophide() const;    // the shell blocker over the options button
    std::array<TimerId, 6> tId{};  // level clock handles, tId[1]..tId[5]
    void timerFunc(int n);         // one tick of clock n
    // Starts clock n: timerFunc(n) every 1000 ms into tId[n]; a running tick is replaced.
    void startClock(int n);
    void stopClock(int n);
    void scoreFunc(int n);  // stops clock n and computes gameScore[n]
    void incFunc();         // records progress and flushes the store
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

    // ---- device events (the app forwards them) ----
    void handleKeys(bool isBackKey);  // a key of the device; only the back key does something
    void onActivate();
    void onDeactivate();

    // The label of the screen shown ("loading" while loading).
    std::string screen() const;
    const Services& services() const { return services_; }
    const Settings& settings() const { return settings_; }

    // Registers the shell's clip classes with a stage.
    static void registerClasses(class Stage& stage);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Services services_;
    Settings settings_;
};

}  // namespace lk
