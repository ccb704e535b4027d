// Deterministic stand-ins for the device services: each records what the game asked of it and
// answers at once, so tests and automation can check every call without a device.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_store.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/state_file.h"

namespace lk {

class HeadlessSound : public Sound {
public:
    void playMusic(const std::string& asset, int loops) override;
    void stopAll() override { playing_ = 0; }
    int musicPlaying() const override { return playing_; }
    void playEffect(const std::string& name) override {
        ++effects_;
        lastEffect_ = name;
    }
    int effectsStarted() const override { return effects_; }
    std::string lastEffect() const override { return lastEffect_; }

    int playCount() const { return playCount_; }
    const std::string& lastAsset() const { return lastAsset_; }
    int lastLoops() const { return lastLoops_; }

private:
    int playing_ = 0;
    int playCount_ = 0;
    int lastLoops_ = 0;
    std::string lastAsset_;
    int effects_ = 0;
    std::string lastEffect_;
};

class HeadlessBrowser : public Browser {
public:
    bool open(const std::string& url) override;
    std::string lastOpened() const override { return lastOpened_; }
    int opened() const { return opened_; }

private:
    std::string lastOpened_;
    int opened_ = 0;
};

class HeadlessLifecycle : public Lifecycle {
public:
    explicit HeadlessLifecycle(std::string architecture = "x86_64") : architecture_(std::move(architecture)) {}
    void exit() override { exited_ = true; }
    bool exited() const override { return exited_; }
    void keepAwake(bool on) override { keepAwake_ = on; }
    void setFullScreen(bool on) override { fullScreen_ = on; }
    std::string processorArchitecture() const override { return architecture_; }

    void setArchitecture(std::string architecture) { architecture_ = std::move(architecture); }
    bool keptAwake() const { return keepAwake_; }
    bool fullScreen() const { return fullScreen_; }

private:
    std::string architecture_;
    bool exited_ = false;
    bool keepAwake_ = false;
    bool fullScreen_ = false;
};

// Every load succeeds at once and every show opens at once; the advert is never closed.
class HeadlessInterstitial : public InterstitialService {
public:
    void setZone(const std::string& zone) override { zone_ = zone; }
    void setListener(InterstitialListener listener) override { listener_ = std::move(listener); }
    void load(const std::string& zone) override;
    void show() override;
    int requests() const override { return requests_; }

    int shows() const { return shows_; }
    const std::string& zone() const { return zone_; }
    const std::string& lastLoadZone() const { return lastLoadZone_; }

private:
    InterstitialListener listener_;
    std::string zone_, lastLoadZone_;
    int requests_ = 0;
    int shows_ = 0;
};

class HeadlessBanner : public BannerService {
public:
    void setUnitIds(const std::string& bannerUnit, const std::string& interstitialUnit) override {
        bannerUnit_ = bannerUnit;
        interstitialUnit_ = interstitialUnit;
    }
    void showSmartBannerBottomCentre() override {
        shown_ = true;
        ++shows_;
    }
    bool bannerShown() const override { return shown_; }

    const std::string& bannerUnit() const { return bannerUnit_; }
    const std::string& interstitialUnit() const { return interstitialUnit_; }
    int shows() const { return shows_; }

private:
    std::string bannerUnit_, interstitialUnit_;
    bool shown_ = false;
    int shows_ = 0;
};

// An advert is on screen from show() until hide(); shown and hidden are reported at once.
class HeadlessCachedNetwork : public CachedAdNetwork {
public:
    void setLogLevelInfo() override { logLevelInfo_ = true; }
    void setPublisherKey(const std::string& key) override { publisherKey_ = key; }
    void cacheAdverts() override { caching_ = true; }
    void setListener(CachedAdListener listener) override { listener_ = std::move(listener); }
    void show() override;
    int shows() const override { return shows_; }
    // Reports hidden only for an advert on screen: nothing else can be closed.
    void hide() override;

    bool showing() const { return showing_; }
    bool logLevelInfo() const { return logLevelInfo_; }
    bool caching() const { return caching_; }
    const std::string& publisherKey() const { return publisherKey_; }

private:
    CachedAdListener listener_;
    std::string publisherKey_;
    bool logLevelInfo_ = false;
    bool caching_ = false;
    bool showing_ = false;
    int shows_ = 0;
};

// A prompt stays open until answer() is given.
class HeadlessRating : public RatingService {
public:
    void create(const RatingConfig& config) override {
        config_ = config;
        created_ = true;
    }
    void reportLaunch() override { ++launches_; }
    bool ratedThisVersion() const override { return rated_; }
    void prompt(const std::string& title, const std::string& message) override;
    int prompts() const override { return prompts_; }
    // "now" and "never" settle the matter for this version; "later" only closes the prompt.
    bool answer(const std::string& choice) override;

    bool created() const { return created_; }
    const RatingConfig& config() const { return config_; }
    int launches() const { return launches_; }
    bool promptOpen() const { return open_; }
    const std::string& lastTitle() const { return lastTitle_; }
    const std::string& lastMessage() const { return lastMessage_; }

private:
    RatingConfig config_;
    std::string lastTitle_, lastMessage_;
    bool created_ = false;
    bool rated_ = false;
    bool open_ = false;
    int launches_ = 0;
    int prompts_ = 0;
};

// One of each headless service, with a seeded random source and the progress store at `storePath`
// (the level in play kept beside it).
class HeadlessPlatform {
public:
    explicit HeadlessPlatform(const std::string& storePath, std::uint64_t seed = 1)
        : random(seed), store(storePath), levelState(FileStateFile::besideStore(storePath)) {}
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    Services services();

    HeadlessSound sound;
    HeadlessBrowser browser;
    HeadlessLifecycle lifecycle;
    SeededRandom random;
    FileStore store;
    FileStateFile levelState;
    HeadlessInterstitial interstitial;
    HeadlessBanner banner;
    HeadlessCachedNetwork cached;
    HeadlessRating rating;
};

}  // namespace lk
