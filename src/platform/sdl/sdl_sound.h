// Music on SDL's own audio device: one looping music asset at a time, from
// assets/music/<asset>.ogg (decoded as it plays) or .wav (tests and tools write those).
// Without an audio device it keeps going silently and still reports what was asked of it.
#pragma once

#include <memory>
#include <set>
#include <string>

#include <SDL.h>

#include "platform/services.h"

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

    bool deviceOpen() const { return device_ != 0; }

    // A decoded music file: its sample format and the bytes of its samples, as they come.
    class Track;

private:
    static void feed(void* self, Uint8* out, int len);
    void fill(Uint8* out, int len);  // on the audio thread, the device locked
    void halt();                     // the device locked
    std::string fileOf(const std::string& asset) const;

    std::string root_;
    bool audioStarted_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec have_{};
    int asked_ = 0;  // without a device: 1 from a successful play until stopAll
    std::set<std::string> reported_;  // assets already reported as unplayable
    // Shared with the audio thread, under the device's lock.
    std::unique_ptr<Track> track_;
    SDL_AudioStream* stream_ = nullptr;  // the track's samples in the device's format
    int playsLeft_ = 0;                  // after this one; -1: endless
    bool playing_ = false;
};

}  // namespace lk
