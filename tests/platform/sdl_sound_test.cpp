// Music on the dummy driver, and with no device at all: one loop at a time, stopAll
// silences it, and musicPlaying tells what was asked either way. Also checks the game's loop.
#include <gtest/gtest.h>

#include <SDL.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_sound.h"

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

}  // namespace
}  // namespace lk
