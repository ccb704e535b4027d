#include "platform/sdl/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cstdio>

namespace lk {

SdlSound::SdlSound(std::string assetsRoot, bool headless) : root_(std::move(assetsRoot)) {
    if (headless) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (headless) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initialised != 0) {
        std::fprintf(stderr, "latchkey: no audio (%s); playing silently\n", SDL_GetError());
        return;
    }
    audioStarted_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        std::fprintf(stderr, "latchkey: cannot open the audio device (%s); playing silently\n", Mix_GetError());
        return;
    }
    deviceOpen_ = true;
}

SdlSound::~SdlSound() {
    if (deviceOpen_) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& [asset, m] : cache_)
            if (m) Mix_FreeMusic(m);
        Mix_CloseAudio();
    }
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlSound::fileOf(const std::string& asset) const {
    // The game ships OGG; a WAV of the same name still plays (tests and tools write those).
    const std::string stem = (root_.empty() ? std::string() : root_ + "/") + "music/" + asset;
    for (const char* ext : {".ogg", ".wav"}) {
        if (SDL_RWops* rw = SDL_RWFromFile((stem + ext).c_str(), "rb")) {
            SDL_RWclose(rw);
            return stem + ext;
        }
    }
    return stem + ".ogg";
}

Mix_Music* SdlSound::music(const std::string& asset) {
    if (auto it = cache_.find(asset); it != cache_.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(fileOf(asset).c_str());
    if (!m && reported_.insert(asset).second)
        std::fprintf(stderr, "latchkey: cannot load music '%s' (%s)\n", fileOf(asset).c_str(), Mix_GetError());
    // Only successes are kept: a file that turns up later still gets its chance.
    if (m) cache_[asset] = m;
    return m;
}

void SdlSound::playMusic(const std::string& asset, int loops) {
    // SDL_mixer counts loops as plays, and -1 is endless; a count this large is endless anyway.
    const int mixLoops = loops < 0 || loops >= (1 << 20) ? -1 : loops;
    if (!deviceOpen_) {
        SDL_RWops* rw = SDL_RWFromFile(fileOf(asset).c_str(), "rb");
        asked_ = rw ? 1 : 0;
        if (rw) SDL_RWclose(rw);
        else if (reported_.insert(asset).second)
            std::fprintf(stderr, "latchkey: no music file '%s'\n", fileOf(asset).c_str());
        return;
    }
    // Halting first also keeps Mix_PlayMusic from waiting on a fade: the old loop stops here.
    Mix_HaltMusic();
    Mix_Music* m = music(asset);
    if (m && Mix_PlayMusic(m, mixLoops) != 0 && reported_.insert(asset).second)
        std::fprintf(stderr, "latchkey: cannot play music '%s' (%s)\n", asset.c_str(), Mix_GetError());
}

void SdlSound::stopAll() {
    asked_ = 0;
    if (!deviceOpen_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
}

int SdlSound::musicPlaying() const {
    if (!deviceOpen_) return asked_;
    return Mix_PlayingMusic() ? 1 : 0;
}

}  // namespace lk
