// Music on the dummy driver, and with no device at all: one loop at a time, stopAll
// silences it, and musicPlaying tells what was asked either way. Also checks the game's loop.
#include <gtest/gtest.h>

#include <SDL.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_sound.h"
#include "shell/effects.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

// A quiet tone as a 16-bit mono WAV.
void writeWav(const fs::path& file, int ms = 1000, int rate = 22050) {
    std::vector<std::int16_t> samples(std::size_t(rate) * std::size_t(ms) / 1000);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::int16_t((i / 25) % 2 ? 1000 : -1000);
    auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(file, std::ios::binary);
    const std::uint32_t bytes = std::uint32_t(samples.size() * 2);
    o.write("RIFF", 4);
    u32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, std::uint32_t(rate));
    u32(o, std::uint32_t(rate * 2));
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, bytes);
    o.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

class SdlSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = fs::temp_directory_path() / ("lk_sdl_sound_" + std::to_string(getpid()));
        fs::create_directories(dir_ / "music");
        writeWav(dir_ / "music" / "tone.wav");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

void checkOneLoop(SdlSound& sound) {
    EXPECT_EQ(sound.musicPlaying(), 0);
    sound.playMusic("tone", INT_MAX);
    EXPECT_EQ(sound.musicPlaying(), 1);
    sound.playMusic("tone", INT_MAX);  // a restart, never a second loop
    EXPECT_EQ(sound.musicPlaying(), 1);
    sound.stopAll();
    EXPECT_EQ(sound.musicPlaying(), 0);
    sound.playMusic("absent", INT_MAX);
    EXPECT_EQ(sound.musicPlaying(), 0);
    sound.playMusic("tone", INT_MAX);
    EXPECT_EQ(sound.musicPlaying(), 1);
    sound.playMusic("absent", INT_MAX);  // replaces what played, and plays nothing
    EXPECT_EQ(sound.musicPlaying(), 0);
}

TEST_F(SdlSoundTest, OneMusicLoopOnTheDummyDevice) {
    SdlSound sound(dir_.string(), true);
    if (!sound.deviceOpen()) GTEST_SKIP() << "no dummy audio device: " << SDL_GetError();
    checkOneLoop(sound);
}

TEST_F(SdlSoundTest, WithoutADeviceTheStateIsKeptAnyway) {
    // A driver that does not exist: the device never opens.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    SdlSound sound(dir_.string(), false);
    EXPECT_FALSE(sound.deviceOpen());
    checkOneLoop(sound);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

TEST_F(SdlSoundTest, MusicPlayedOnceEnds) {
    SdlSound sound(dir_.string(), true);
    if (!sound.deviceOpen()) GTEST_SKIP() << "no dummy audio device: " << SDL_GetError();
    writeWav(dir_ / "music" / "blip.wav", 100);
    sound.playMusic("blip", 0);
    EXPECT_EQ(sound.musicPlaying(), 1);
    // The dummy device plays in real time; give it ample time to reach the end.
    for (int i = 0; i < 100 && sound.musicPlaying(); ++i) SDL_Delay(20);
    EXPECT_EQ(sound.musicPlaying(), 0);
}

TEST_F(SdlSoundTest, MusicPlaysAsManyTimesAsAsked) {
    SdlSound sound(dir_.string(), true);
    if (!sound.deviceOpen()) GTEST_SKIP() << "no dummy audio device: " << SDL_GetError();
    writeWav(dir_ / "music" / "blip.wav", 100);
    sound.playMusic("blip", 3);
    // The device plays in real time: a third of the way through it cannot be over.
    SDL_Delay(150);
    EXPECT_EQ(sound.musicPlaying(), 1);
    for (int i = 0; i < 250 && sound.musicPlaying(); ++i) SDL_Delay(20);
    EXPECT_EQ(sound.musicPlaying(), 0);
}

#ifdef LATCHKEY_TEST_DIR
TEST(SdlMusicAsset, BgSoundIsACalmSixteenSecondLoop) {
    const fs::path file = fs::path(LATCHKEY_TEST_DIR) / ".." / "assets" / "music" / "bgSound.ogg";
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_LT(fs::file_size(file), 100u * 1024u);  // it goes into every package, the web one too
    int channels = 0, freq = 0;
    short* samples = nullptr;
    const int n = stb_vorbis_decode_filename(file.string().c_str(), &channels, &freq, &samples);  // frames
    ASSERT_GT(n, 0);
    ASSERT_GT(channels, 0);
    const short* s = samples;
    EXPECT_NEAR(double(n) / freq, 16, 0.5);
    // Seamless: the step from the last frame back to the first is like any other step.
    double meanStep = 0;
    int peak = 0;
    for (std::size_t i = 1; i < std::size_t(n); ++i) {
        const std::size_t k = i * std::size_t(channels);
        meanStep += std::abs(s[k] - s[k - std::size_t(channels)]);
        peak = std::max(peak, std::abs(int(s[k])));
    }
    meanStep /= double(n - 1);
    EXPECT_LT(std::abs(s[0] - s[std::size_t(n - 1) * std::size_t(channels)]), 4 * meanStep + 200);
    EXPECT_LT(peak, 32700);  // never clips
    EXPECT_GT(peak, 8000);   // and is not silent
    free(samples);

    // And it plays: decoded as it goes, on the dummy device.
    SdlSound sound((fs::path(LATCHKEY_TEST_DIR) / ".." / "assets").string(), true);
    if (!sound.deviceOpen()) GTEST_SKIP() << "no dummy audio device: " << SDL_GetError();
    sound.playMusic("bgSound", 0);
    SDL_Delay(100);
    EXPECT_EQ(sound.musicPlaying(), 1);
}
#endif


// ---- effects ----

EffectMixer::Samples samplesOf(std::vector<std::int16_t> v) {
    return std::make_shared<const std::vector<std::int16_t>>(std::move(v));
}

TEST(EffectMixer, SeveralEffectsAddOntoTheMusicAndEachEndsOnItsOwn) {
    EffectMixer mixer;
    mixer.start(samplesOf({100, 200, 300, 400}));
    mixer.start(samplesOf({10, 20}));
    mixer.start(samplesOf({}));  // nothing to play: never a voice
    EXPECT_EQ(mixer.playing(), 2u);
    std::int16_t out[3] = {1000, -1000, 5};  // the music already there
    mixer.mixInto(out, 3);
    EXPECT_EQ(std::vector<std::int16_t>(out, out + 3), (std::vector<std::int16_t>{1110, -780, 305}));
    EXPECT_EQ(mixer.playing(), 1u) << "the short one is over";
    std::int16_t more[3] = {0, 0, 0};
    mixer.mixInto(more, 3);
    EXPECT_EQ(std::vector<std::int16_t>(more, more + 3), (std::vector<std::int16_t>{400, 0, 0}));
    EXPECT_EQ(mixer.playing(), 0u);
}

TEST(EffectMixer, AMonoEffectSoundsOnEveryChannelOfTheDevice) {
    EffectMixer mixer(2);
    mixer.start(samplesOf({100, 200, 300}));
    std::int16_t out[4] = {1, 2, 3, 4};  // two stereo frames
    mixer.mixInto(out, 4);
    EXPECT_EQ(std::vector<std::int16_t>(out, out + 4), (std::vector<std::int16_t>{101, 102, 203, 204}));
    EXPECT_EQ(mixer.playing(), 1u);
    std::int16_t rest[4] = {0, 0, 0, 0};
    mixer.mixInto(rest, 4);
    EXPECT_EQ(std::vector<std::int16_t>(rest, rest + 4), (std::vector<std::int16_t>{300, 300, 0, 0}));
    EXPECT_EQ(mixer.playing(), 0u);
}

TEST(EffectMixer, LoudSumsClipAtSixteenBitsInsteadOfWrappingRound) {
    EffectMixer mixer;
    mixer.start(samplesOf({30000, -30000, 20000, 32767}));
    mixer.start(samplesOf({30000, -30000, -20000, 32767}));
    std::int16_t out[4] = {1000, -1000, 0, -32768};
    mixer.mixInto(out, 4);
    EXPECT_EQ(std::vector<std::int16_t>(out, out + 4), (std::vector<std::int16_t>{32767, -32768, 0, 32766}));
}

TEST(EffectMixer, ANinthEffectTakesThePlaceOfTheOldestAndClearSilencesAll) {
    EffectMixer mixer;
    for (std::size_t k = 0; k <= EffectMixer::kMaxVoices; ++k)
        mixer.start(samplesOf({std::int16_t(k + 1), std::int16_t(k + 1)}));
    EXPECT_EQ(mixer.playing(), EffectMixer::kMaxVoices);
    std::int16_t out[1] = {0};
    mixer.mixInto(out, 1);
    // 2 + 3 + ... + 9: the first (1) made room for the ninth.
    EXPECT_EQ(out[0], 44);
    mixer.clear();
    EXPECT_EQ(mixer.playing(), 0u);
    std::int16_t quiet[1] = {7};
    mixer.mixInto(quiet, 1);
    EXPECT_EQ(quiet[0], 7);
}

TEST_F(SdlSoundTest, EffectsPlayOverTheMusicAndStopAllSilencesThem) {
    fs::create_directories(dir_ / "sounds");
    writeWav(dir_ / "sounds" / "blip.wav", 400);
    SdlSound sound(dir_.string(), true);
    if (!sound.deviceOpen()) GTEST_SKIP() << "no dummy audio device: " << SDL_GetError();
    sound.playMusic("tone", INT_MAX);
    sound.playEffect("blip");
    sound.playEffect("blip");
    sound.playEffect("blip");
    EXPECT_EQ(sound.effectsStarted(), 3);
    EXPECT_EQ(sound.lastEffect(), "blip");
    EXPECT_GE(sound.effectsPlaying(), 1u);
    EXPECT_EQ(sound.musicPlaying(), 1) << "the music goes on under them";
    sound.stopAll();
    EXPECT_EQ(sound.effectsPlaying(), 0u);
    EXPECT_EQ(sound.musicPlaying(), 0);
    // What cannot play is not counted: a missing effect, and a name that is not a plain word.
    sound.playEffect("absent");
    sound.playEffect("../music/tone");
    EXPECT_EQ(sound.effectsStarted(), 3);
    EXPECT_EQ(sound.lastEffect(), "blip");
    // An effect runs out by itself.
    sound.playEffect("blip");
    for (int i = 0; i < 100 && sound.effectsPlaying(); ++i) SDL_Delay(20);
    EXPECT_EQ(sound.effectsPlaying(), 0u);
}

TEST_F(SdlSoundTest, WithoutADeviceEffectsAreCountedAsTheyWouldBePlayed) {
    fs::create_directories(dir_ / "sounds");
    writeWav(dir_ / "sounds" / "blip.wav", 100);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    SdlSound sound(dir_.string(), false);
    EXPECT_FALSE(sound.deviceOpen());
    sound.playEffect("blip");
    sound.playEffect("absent");
    sound.playEffect("../music/tone");
    EXPECT_EQ(sound.effectsStarted(), 1);
    EXPECT_EQ(sound.lastEffect(), "blip");
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

#ifdef LATCHKEY_TEST_DIR
TEST(SdlEffectAssets, EveryEffectIsShortSoftAndCleanAndAllFitIn150KB) {
    const fs::path folder = fs::path(LATCHKEY_TEST_DIR) / ".." / "assets" / "sounds";
    std::uintmax_t total = 0;
    for (std::string_view name : sfx::kAll) {
        SCOPED_TRACE(std::string(name));
        const fs::path file = folder / (std::string(name) + ".ogg");
        ASSERT_TRUE(fs::exists(file)) << file;
        total += fs::file_size(file);
        int channels = 0, freq = 0;
        short* samples = nullptr;
        const int n = stb_vorbis_decode_filename(file.string().c_str(), &channels, &freq, &samples);
        ASSERT_GT(n, 0);
        ASSERT_GT(channels, 0);
        EXPECT_LT(double(n) / freq, 2.0);
        int peak = 0, edge = 0;
        for (std::size_t i = 0; i < std::size_t(n) * std::size_t(channels); ++i) peak = std::max(peak, std::abs(int(samples[i])));
        // The first and last 2 ms: from and back to rest, so no effect starts or ends on a click.
        const std::size_t rim = std::size_t(freq) / 500 * std::size_t(channels);
        for (std::size_t i = 0; i < rim; ++i)
            edge = std::max({edge, std::abs(int(samples[i])), std::abs(int(samples[std::size_t(n) * std::size_t(channels) - 1 - i]))});
        EXPECT_LT(peak, 24000) << "below the music's loudest, with room for two at once";
        EXPECT_GT(peak, 6000) << "and heard";
        EXPECT_LT(edge, peak / 16);
        free(samples);
    }
    EXPECT_LE(total, 150u * 1024u);
}
#endif

}  // namespace
}  // namespace lk
