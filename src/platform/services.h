// Interfaces to the device. platform/sdl implements them for a real device, platform/headless
// deterministically for tests and automation.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lk {

// One looping music asset at a time; stopAll silences everything.
class Sound {
public:
    virtual ~Sound() = default;
    // Starts `asset` from its beginning, repeating `loops` times; replaces any music playing.
    virtual void playMusic(const std::string& asset, int loops) = 0;
    virtual void stopAll() = 0;  // the music and every effect
    virtual int musicPlaying() const = 0;  // loops playing: 0 or 1
    // Starts the short effect `name` (sounds/<name>.ogg) over the music; several play at once.
    // The caller decides whether sound is on: this plays whatever it is asked to.
    virtual void playEffect(const std::string& name) = 0;
    // Effects started so far, and the name of the last one ("" before any).
    virtual int effectsStarted() const = 0;
    virtual std::string lastEffect() const = 0;
};

// A local key/value store of numbers, written to disk only on flush.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual std::optional<double> getNumber(const std::string& key) const = 0;
    virtual void setNumber(const std::string& key, double value) = 0;
    virtual bool has(const std::string& key) const { return getNumber(key).has_value(); }
    // Writes every value atomically; false (and the old file left as it was) on failure.
    virtual bool flush() = 0;
    // True while progress waits to be written: a flush failed and its values are kept in memory.
    // A store that cannot keep anything at all (no folder, blocked browser storage) reports it
    // from its first failed flush on.
    virtual bool pending() const { return false; }
    // Writes what is pending, if anything: true when nothing waits any more.
    virtual bool retry() { return !pending() || flush(); }
    // The value of `key` as last written to disk, if any.
    virtual std::optional<double> flushedNumber(const std::string& key) const = 0;
};

// A small text file kept beside the progress store: the state of the level in play, so that a
// game closed or killed inside a level can take the player back there.
class StateFile {
public:
    virtual ~StateFile() = default;
    // The text kept, or none. A file that cannot be read is set aside and gives none.
    virtual std::optional<std::string> read() = 0;
    // Replaces the text whole (a crash leaves the old text or the new); false on failure, the
    // old text kept.
    virtual bool write(const std::string& text) = 0;
    virtual void remove() = 0;
    // Moves a text found damaged out of the way, kept for a look but never read again.
    virtual void setAside() = 0;
};

class Browser {
public:
    virtual ~Browser() = default;
    // Opens an http or https address in the external browser; anything else is refused (false).
    virtual bool open(const std::string& url) = 0;
    virtual std::string lastOpened() const = 0;
};

class Lifecycle {
public:
    virtual ~Lifecycle() = default;
    virtual void exit() = 0;
    virtual bool exited() const = 0;
    virtual void keepAwake(bool on) = 0;
    virtual void setFullScreen(bool on) = 0;
    // "ARM" on ARM processors, else another name ("x86", "x86_64", ...).
    virtual std::string processorArchitecture() const = 0;
};

// Uniform numbers in [0, 1).
class Random {
public:
    virtual ~Random() = default;
    virtual double next() = 0;
};

struct InterstitialListener {
    std::function<void()> loaded, loadFailed, leftApplication, opened, closed;
};

class InterstitialService {
public:
    virtual ~InterstitialService() = default;
    virtual void setZone(const std::string& zone) = 0;
    virtual void setListener(InterstitialListener listener) = 0;
    virtual void load(const std::string& zone) = 0;
    virtual void show() = 0;
    virtual int requests() const = 0;  // loads asked for
};

class BannerService {
public:
    virtual ~BannerService() = default;
    virtual void setUnitIds(const std::string& bannerUnit, const std::string& interstitialUnit) = 0;
    virtual void showSmartBannerBottomCentre() = 0;
    virtual bool bannerShown() const = 0;
};

struct CachedAdListener {
    std::function<void()> shown, hidden;
};

class CachedAdNetwork {
public:
    virtual ~CachedAdNetwork() = default;
    virtual void setLogLevelInfo() = 0;
    virtual void setPublisherKey(const std::string& key) = 0;
    virtual void cacheAdverts() = 0;
    virtual void setListener(CachedAdListener listener) = 0;
    virtual void show() = 0;
    virtual int shows() const = 0;  // adverts asked for
    // Tells the network the advert on screen was closed (automation, stand-ins).
    virtual void hide() = 0;
};

struct RatingConfig {
    std::string appId, title, message, rateButton, laterButton, neverButton;
    int a = 0, b = 0, c = 0;
};

class RatingService {
public:
    virtual ~RatingService() = default;
    virtual void create(const RatingConfig& config) = 0;
    virtual void reportLaunch() = 0;
    virtual bool ratedThisVersion() const = 0;
    virtual void prompt(const std::string& title, const std::string& message) = 0;
    virtual int prompts() const = 0;
    // The player's answer to an open prompt: "now", "later" or "never".
    virtual bool answer(const std::string& choice) = 0;
};

// Everything the game reaches on the device.
struct Services {
    Sound* sound = nullptr;
    KeyValueStore* store = nullptr;
    StateFile* levelState = nullptr;  // none: levels are not kept across runs
    Browser* browser = nullptr;
    Lifecycle* lifecycle = nullptr;
    Random* random = nullptr;
    InterstitialService* interstitial = nullptr;
    BannerService* banner = nullptr;
    CachedAdNetwork* cached = nullptr;
    RatingService* rating = nullptr;
};

// True for addresses the external browser may be given: http:// or https:// and a host.
bool isWebAddress(const std::string& url);

}  // namespace lk
