// Music and effects on SDL's own audio device: one looping music asset at a time, from
// assets/music/<asset>.ogg (decoded as it plays) or .wav (tests and tools write those), and short
// effects from assets/sounds/<name>.ogg (or .wav), decoded once on their first play and mixed
// over the music, several at a time.
// Without an audio device it keeps going silently and still reports what was asked of it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/services.h"

namespace lk {

// The effects under way, each a run of mono 16-bit samples at the device's rate (half the memory
// of stereo; every effect sounds from the middle anyway), added onto each channel of what the
// device is given and clipped to 16 bits.
class EffectMixer {
public:
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;
    static constexpr std::size_t kMaxVoices = 8;  // a ninth effect takes the place of the oldest

    explicit EffectMixer(int channels = 1) : channels_(std::size_t(channels < 1 ? 1 : channels)) {}
    void start(Samples samples);
    // Adds every voice's next samples onto the `count` interleaved samples of `out`; voices that
    // have ended are dropped.
    void mixInto(std::int16_t* out, std::size_t count);
    void clear() { voices_.clear(); }
    std::size_t playing() const { return voices_.size(); }

private:
    struct Voice {
        Samples samples;
        std::size_t at = 0;
    };
    std::size_t channels_;
    std::vector<Voice> voices_;
};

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
    void playEffect(const std::string& name) override;
    int effectsStarted() const override { return effectsStarted_; }
    std::string lastEffect() const override { return lastEffect_; }

    bool deviceOpen() const { return device_ != 0; }
    // Effects still sounding (0 without a device).
    std::size_t effectsPlaying() const;

    // A decoded music file: its sample format and the bytes of its samples, as they come.
    class Track;

private:
    static void feed(void* self, Uint8* out, int len);
    void fill(Uint8* out, int len);  // on the audio thread, the device locked
    void fillMusic(Uint8* out, int len);
    void halt();                     // the device locked
    std::string fileOf(const std::string& folder, const std::string& asset) const;
    // The effect's samples in the device's format, decoded on first use; null when unplayable.
    EffectMixer::Samples effect(const std::string& name);

    std::string root_;
    bool audioStarted_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec have_{};
    int asked_ = 0;  // without a device: 1 from a successful play until stopAll
    std::set<std::string> reported_;  // assets already reported as unplayable
    std::map<std::string, EffectMixer::Samples> effects_;  // decoded effects (null: unplayable)
    int effectsStarted_ = 0;
    std::string lastEffect_;
    // Shared with the audio thread, under the device's lock.
    std::unique_ptr<Track> track_;
    SDL_AudioStream* stream_ = nullptr;  // the track's samples in the device's format
    int playsLeft_ = 0;                  // after this one; -1: endless
    bool playing_ = false;
    EffectMixer mixer_;
};

}  // namespace lk
