/*
 * Plays one music track and overlapping short effects through a single SDL audio device. Music is
 * decoded piece by piece inside the device callback and converted by an SDL audio stream, while
 * effects are decoded whole beforehand, kept by name, and added on top of the music. The callback
 * runs on SDL's audio thread, so the track, its stream, the play count and the mixer's voices are
 * touched only under the device lock once the device runs. Files are opened and decoded outside
 * that lock, so disk work does not hold up the sound. Without a device, the calls only check that
 * the files exist and record what was asked.
 */
#include "platform/sdl/sdl_sound.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace lk {

// Voices sit in the order they were started, so when the list is full the front one, the oldest,
// is cut off to make room. Null or empty samples take no voice.
void EffectMixer::start(Samples samples) {
    if (!samples || samples->empty()) return;
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back(Voice{std::move(samples), 0});
}

// `count` is in samples over all channels: 4096 with two channels is 2048 frames. Effects are
// mono, so one sample is added to every channel of its frame. It adds to what `out` already holds,
// so the buffer must be filled first.
void EffectMixer::mixInto(std::int16_t* out, std::size_t count) {
    const std::size_t frames = count / channels_;
    for (Voice& v : voices_) {
        const std::vector<std::int16_t>& s = *v.samples;
        // `at` grows by no more than what is left, so this unsigned subtraction cannot wrap.
        const std::size_t n = std::min(frames, s.size() - v.at);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t c = 0; c < channels_; ++c) {
                std::int16_t& o = out[i * channels_ + c];
                // The sum is made as int and clamped: 30000 + 5000 gives 32767, where a plain
                // 16-bit sum would wrap to -30536, a loud click.
                o = std::int16_t(std::clamp(int(o) + int(s[v.at + i]), -32768, 32767));
            }
        }
        v.at += n;
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return v.at >= v.samples->size(); }),
                  voices_.end());
}

// OGG Vorbis decoded from the file's bytes as it plays, or a WAV's samples held whole.
class SdlSound::Track {
public:
    // Also cleans up after a failed open(), which may return with only some of these set.
    ~Track() {
        if (vorbis_) stb_vorbis_close(vorbis_);
        if (wav_) SDL_FreeWAV(wav_);
    }

    // Returns null with `error` set on failure. On success the format, channels and rate describe
    // what read() delivers, which is what the callers build their converting stream from.
    static std::unique_ptr<Track> open(const std::string& file, std::string& error) {
        // The constructor is private, so std::make_unique cannot reach it.
        auto t = std::unique_ptr<Track>(new Track);
        const bool ogg = file.size() > 4 && SDL_strcasecmp(file.c_str() + file.size() - 4, ".ogg") == 0;
        if (ogg) {
            std::size_t size = 0;
            void* data = SDL_LoadFile(file.c_str(), &size);
            if (!data) {
                error = SDL_GetError();
                return nullptr;
            }
            t->bytes_.assign(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
            SDL_free(data);
            int code = 0;
            t->vorbis_ = stb_vorbis_open_memory(t->bytes_.data(), int(t->bytes_.size()), &code, nullptr);
            if (!t->vorbis_) {
                error = "not an OGG Vorbis file (error " + std::to_string(code) + ")";
                return nullptr;
            }
            const stb_vorbis_info info = stb_vorbis_get_info(t->vorbis_);
            t->format_ = AUDIO_S16SYS;
            t->channels_ = info.channels;
            t->rate_ = int(info.sample_rate);
        } else {
            SDL_AudioSpec wavFormat{};
            if (!SDL_LoadWAV(file.c_str(), &wavFormat, &t->wav_, &t->wavLen_)) {
                error = SDL_GetError();
                return nullptr;
            }
            t->format_ = wavFormat.format;
            t->channels_ = wavFormat.channels;
            t->rate_ = wavFormat.freq;
        }
        if (t->channels_ <= 0 || t->rate_ <= 0) {
            error = "no samples";
            return nullptr;
        }
        return t;
    }

    SDL_AudioFormat format() const { return format_; }
    int channels() const { return channels_; }
    int rate() const { return rate_; }

    // Up to `max` bytes of samples into `out`; 0 at the end.
    int read(Uint8* out, int max) {
        if (vorbis_) {
            // The decoder takes its room in 16-bit values but answers in frames. For 8192 bytes of
            // stereo it is offered 4096 values, returns up to 2048 frames, and 2048 * 2 * 2 is
            // 8192 bytes again.
            const int frames = stb_vorbis_get_samples_short_interleaved(
                vorbis_, channels_, reinterpret_cast<short*>(out), max / 2);
            return frames * channels_ * 2;
        }
        // `at_` stops at `wavLen_`, so further reads give 0 until rewind().
        const int n = int(SDL_min(Uint32(max), wavLen_ - at_));
        SDL_memcpy(out, wav_ + at_, std::size_t(n));
        at_ += Uint32(n);
        return n;
    }

    void rewind() {
        if (vorbis_) stb_vorbis_seek_start(vorbis_);
        at_ = 0;
    }

private:
    Track() = default;
    std::vector<unsigned char> bytes_;  // the decoder reads from these
    stb_vorbis* vorbis_ = nullptr;
    Uint8* wav_ = nullptr;
    Uint32 wavLen_ = 0, at_ = 0;
    SDL_AudioFormat format_ = AUDIO_S16SYS;
    int channels_ = 0, rate_ = 0;
};

SdlSound::SdlSound(std::string assetsRoot, bool headless) : root_(std::move(assetsRoot)) {
    // The hint only matters while the subsystem picks its driver. It is set at override priority
    // to win over the environment, and reset straight after so later initialisations are not
    // affected.
    if (headless) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (headless) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initialised != 0) {
        std::fprintf(stderr, "latchkey: no audio (%s); playing silently\n", SDL_GetError());
        return;
    }
    // Set before the device is opened, so the destructor shuts the subsystem down even when that
    // open fails.
    audioStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 2048;
    want.callback = &SdlSound::feed;
    want.userdata = this;
    // Any rate and channels the device takes: each track's samples are converted to them as they
    // play, each effect's once. The samples stay 16-bit (SDL converts them for the device if it
    // needs another format), so effects add onto the music with plain integer sums.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have_,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                                      SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
        std::fprintf(stderr, "latchkey: cannot open the audio device (%s); playing silently\n", SDL_GetError());
        return;
    }
    // The device opens paused, so the mixer can be set to the channel count actually obtained
    // without a lock. The callback starts running with the next line.
    mixer_ = EffectMixer(have_.channels);
    SDL_PauseAudioDevice(device_, 0);
    // Every effect decoded now, once: a press never waits for a decoder.
    std::error_code ec;
    // With the error code form, a missing folder throws nothing; the loop is just skipped.
    std::filesystem::directory_iterator it(root_.empty() ? "sounds" : root_ + "/sounds", ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (p.extension() == ".ogg" || p.extension() == ".wav") effect(p.stem().string());
    }
}

SdlSound::~SdlSound() {
    if (device_) {
        // Must come before halt(): once the callback can no longer run, the track and stream can
        // be freed without the lock.
        SDL_CloseAudioDevice(device_);  // waits for the callback to return
        halt();
    }
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlSound::fileOf(const std::string& folder, const std::string& asset) const {
    // The game ships OGG; a WAV of the same name still plays (tests and tools write those).
    const std::string stem = (root_.empty() ? std::string() : root_ + "/") + folder + "/" + asset;
    for (const char* ext : {".ogg", ".wav"}) {
        if (SDL_RWops* rw = SDL_RWFromFile((stem + ext).c_str(), "rb")) {
            SDL_RWclose(rw);
            return stem + ext;
        }
    }
    return stem + ".ogg";
}

// The caller must hold the device lock or have closed the device, since the callback reads from
// the track and stream freed here.
void SdlSound::halt() {
    playing_ = false;
    track_.reset();
    if (stream_) SDL_FreeAudioStream(stream_);
    stream_ = nullptr;
}

void SdlSound::playMusic(const std::string& asset, int loops) {
    // Plays in all: one for 0 or 1, endless for a count this large.
    const int plays = loops < 0 || loops >= (1 << 20) ? -1 : SDL_max(loops, 1);
    const std::string file = fileOf("music", asset);
    if (!device_) {
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        // With no device this flag is all musicPlaying() has to report.
        asked_ = rw ? 1 : 0;
        if (rw) SDL_RWclose(rw);
        else if (reported_.insert(asset).second)
            std::fprintf(stderr, "latchkey: no music file '%s'\n", file.c_str());
        return;
    }
    // The old music stops here, whether or not the new one plays.
    SDL_LockAudioDevice(device_);
    halt();
    SDL_UnlockAudioDevice(device_);
    std::string error;
    std::unique_ptr<Track> track = Track::open(file, error);
    SDL_AudioStream* stream = track ? SDL_NewAudioStream(track->format(), Uint8(track->channels()), track->rate(),
                                                         have_.format, have_.channels, have_.freq)
                                    : nullptr;
    // When the track itself failed, open() has already filled in `error`.
    if (track && !stream) error = SDL_GetError();
    if (!stream) {
        if (reported_.insert(asset).second)
            std::fprintf(stderr, "latchkey: cannot load music '%s' (%s)\n", file.c_str(), error.c_str());
        return;
    }
    SDL_LockAudioDevice(device_);
    track_ = std::move(track);
    stream_ = stream;
    // Counts the plays still to come after the current one: `loops` of 3 gives 2 here, so two
    // rewinds. -1 stays endless.
    playsLeft_ = plays < 0 ? -1 : plays - 1;
    playing_ = true;
    SDL_UnlockAudioDevice(device_);
}

void SdlSound::stopAll() {
    asked_ = 0;
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    halt();
    mixer_.clear();
    SDL_UnlockAudioDevice(device_);
}

// An effect's name is a plain word: nothing that could lead out of the sounds folder.
static bool plainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Failures are cached too, as null, so a bad name is reported once and then stays silent. The
// mixer is not touched, so no lock is needed.
EffectMixer::Samples SdlSound::effect(const std::string& name) {
    if (auto it = effects_.find(name); it != effects_.end()) return it->second;
    EffectMixer::Samples& cached = effects_[name];  // null until it decodes: tried once only
    if (!plainName(name)) {
        std::fprintf(stderr, "latchkey: no effect named '%s'\n", name.c_str());
        return nullptr;
    }
    const std::string file = fileOf("sounds", name);
    std::string error;
    std::unique_ptr<Track> track = Track::open(file, error);
    // One channel at the device's rate, the form mixInto() expects.
    SDL_AudioStream* stream = track ? SDL_NewAudioStream(track->format(), Uint8(track->channels()), track->rate(),
                                                         AUDIO_S16SYS, 1, have_.freq)
                                    : nullptr;
    if (track && !stream) error = SDL_GetError();
    if (!stream) {
        std::fprintf(stderr, "latchkey: cannot load effect '%s' (%s)\n", file.c_str(), error.c_str());
        return nullptr;
    }
    // Effects are short: anything past ten seconds is not one, and is cut there.
    const std::size_t limit = std::size_t(have_.freq) * 10;
    auto samples = std::make_shared<std::vector<std::int16_t>>();
    Uint8 chunk[8192];
    bool failed = false;
    // Ten seconds of the file itself, whatever its rate: a long file is not decoded to its end.
    const std::size_t sourceLimit = std::size_t(track->rate()) * 10 * std::size_t(track->channels()) *
                                    std::size_t(SDL_AUDIO_BITSIZE(track->format()) / 8);
    // Bytes in the file's own format. For 44100 Hz 16-bit stereo the limit is 44100 * 10 * 2 * 2 =
    // 1764000. The check comes before each read, so the last chunk may run over a little; the
    // final resize trims the result.
    std::size_t fed = 0;
    for (int n; !failed && fed < sourceLimit && (n = track->read(chunk, int(sizeof chunk))) > 0; fed += std::size_t(n))
        failed = SDL_AudioStreamPut(stream, chunk, n) != 0;
    // The converter holds back some samples until it is flushed; without this the effect's tail
    // would be lost.
    if (!failed) failed = SDL_AudioStreamFlush(stream) != 0;
    while (!failed) {
        const int available = SDL_AudioStreamAvailable(stream);
        if (available <= 0) break;
        const std::size_t at = samples->size();
        // Room is made for all that is offered, then cut back to what really arrived. Sizes are
        // halved because the stream counts bytes.
        samples->resize(at + std::size_t(available) / 2);
        const int got = SDL_AudioStreamGet(stream, samples->data() + at, available);
        if (got < 0) failed = true;
        samples->resize(at + std::size_t(std::max(got, 0)) / 2);
    }
    SDL_FreeAudioStream(stream);
    if (failed || samples->empty()) {
        std::fprintf(stderr, "latchkey: cannot decode effect '%s'\n", file.c_str());
        return nullptr;
    }
    if (samples->size() > limit) samples->resize(limit);
    samples->shrink_to_fit();
    // From here the samples are shared read-only between the cache and any voices playing them.
    cached = std::move(samples);
    return cached;
}

void SdlSound::playEffect(const std::string& name) {
    if (!device_) {
        // Nothing to hear, but what was asked is reported as it would be with a device.
        if (effects_.find(name) == effects_.end()) {
            SDL_RWops* rw = plainName(name) ? SDL_RWFromFile(fileOf("sounds", name).c_str(), "rb") : nullptr;
            if (rw) SDL_RWclose(rw);
            // An empty but non-null entry means the file was found; null means it was not. Either
            // way the file is looked for once per name.
            effects_[name] = rw ? std::make_shared<const std::vector<std::int16_t>>() : nullptr;
            if (!rw) std::fprintf(stderr, "latchkey: no effect file '%s'\n", name.c_str());
        }
        if (!effects_[name]) return;
        ++effectsStarted_;
        lastEffect_ = name;
        return;
    }
    // Any decoding happens here, before the lock is taken.
    EffectMixer::Samples samples = effect(name);
    if (!samples) return;
    SDL_LockAudioDevice(device_);
    mixer_.start(std::move(samples));
    SDL_UnlockAudioDevice(device_);
    ++effectsStarted_;
    lastEffect_ = name;
}

std::size_t SdlSound::effectsPlaying() const {
    if (!device_) return 0;
    SDL_LockAudioDevice(device_);
    const std::size_t n = mixer_.playing();
    SDL_UnlockAudioDevice(device_);
    return n;
}

int SdlSound::musicPlaying() const {
    if (!device_) return asked_;
    SDL_LockAudioDevice(device_);
    // The callback clears this itself when the last play runs out, hence the lock.
    const bool playing = playing_;
    SDL_UnlockAudioDevice(device_);
    return playing ? 1 : 0;
}

void SdlSound::feed(void* self, Uint8* out, int len) { static_cast<SdlSound*>(self)->fill(out, len); }

void SdlSound::fill(Uint8* out, int len) {
    // The order matters: silence first, so whatever the music leaves unfilled is quiet, then
    // music, which overwrites, then effects, which add.
    SDL_memset(out, have_.silence, std::size_t(len));
    fillMusic(out, len);
    if (have_.format == AUDIO_S16SYS) mixer_.mixInto(reinterpret_cast<std::int16_t*>(out), std::size_t(len) / 2);
}

// Takes converted samples from the stream and feeds it another chunk of the track whenever it runs
// short, until `len` bytes are written. Leaving early keeps the silence already in the rest of the
// buffer.
void SdlSound::fillMusic(Uint8* out, int len) {
    if (!playing_) return;
    Uint8 chunk[8192];
    int got = 0;
    bool rewound = false;  // a track with no samples at all must not spin here
    while (got < len) {
        const int n = SDL_AudioStreamGet(stream_, out + got, len - got);
        if (n < 0) break;
        got += n;
        if (got >= len) break;
        if (n > 0) rewound = false;
        const int more = track_->read(chunk, int(sizeof chunk));
        if (more > 0) {
            if (SDL_AudioStreamPut(stream_, chunk, more) != 0) break;
            rewound = false;
            continue;
        }
        // The stream is not flushed between plays, so the conversion runs on from the track's end
        // into its start without a gap. `rewound` allows only one rewind until samples flow again.
        if ((playsLeft_ < 0 || playsLeft_ > 0) && !rewound) {
            if (playsLeft_ > 0) --playsLeft_;
            track_->rewind();
            rewound = true;
            continue;
        }
        // The last play is over: what the stream still holds, then silence.
        SDL_AudioStreamFlush(stream_);
        const int rest = SDL_AudioStreamGet(stream_, out + got, len - got);
        if (rest > 0) got += rest;
        // If the stream still holds more than fitted, `playing_` stays set and the next callback
        // comes back here for the rest. The track and stream themselves are freed later, by
        // halt().
        if (SDL_AudioStreamAvailable(stream_) == 0) playing_ = false;
        break;
    }
}

}  // namespace lk
