// Music through SDL_mixer: one looping music asset at a time, from assets/music/<asset>.ogg
// (or .wav).
// Without an audio device it keeps going silently and still reports what was asked of it.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/services.h"

typedef struct _Mix_Music Mix_Music;

namespace lk {

class SdlSound : public Sound {
public:
    // `assetsRoot` holds music/. `headless` uses SDL's dummy audio driver (silence, real timing).
    explicit SdlSound(std::string assetsRoot, bool headless = false);
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    void playMusic(const std::string& asset, int loops) override;
    void stopAll() override;
    int musicPlaying() const override;

    bool deviceOpen() const { return deviceOpen_; }

private:
    Mix_Music* music(const std::string& asset);
    std::string fileOf(const std::string& asset) const;

    std::string root_;
    bool audioStarted_ = false;
    bool deviceOpen_ = false;
    int asked_ = 0;  // without a device: 1 from a successful play until stopAll
    std::map<std::string, Mix_Music*> cache_;
    std::set<std::string> reported_;  // assets already reported as unplayable
};

}  // namespace lk
