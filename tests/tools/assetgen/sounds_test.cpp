// Sound effects: normalised, click-free ends, lengths that fit their moments in the game.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "sounds.hpp"
#include "wav_file.hpp"

namespace assetgen {
namespace {

// Counts one float per sample, so it holds for mono sound only.
double Seconds(const std::vector<float>& s) { return static_cast<double>(s.size()) / kSampleRate; }

// Root mean square over a window given in seconds. Reading stops at the end of the sound but the
// division uses the full window, so a part past the end counts as silence. The window must not be
// empty.
double Rms(const std::vector<float>& s, double from, double to) {
    double sum = 0.0;
    const std::size_t a = static_cast<std::size_t>(from * kSampleRate), b = static_cast<std::size_t>(to * kSampleRate);
    for (std::size_t i = a; i < b && i < s.size(); ++i) sum += s[i] * s[i];
    return std::sqrt(sum / static_cast<double>(b - a));
}

TEST(Sounds, NormalisedAndSilentAtBothEnds) {
    for (const SoundEffect& e : AllSounds()) {
        ASSERT_FALSE(e.samples.empty()) << e.name;
        float peak = 0.0f;
        for (float s : e.samples) {
            // Checked before the peak is taken, because std::max(peak, NaN) returns peak and a bad
            // sample would go unnoticed.
            ASSERT_TRUE(std::isfinite(s)) << e.name;
            peak = std::max(peak, std::fabs(s));
        }
        // The upper bound leaves headroom below full scale and the lower one rejects a sound that
        // is too quiet. The first sample must be exactly zero; the last may still hold the tail of
        // a fade.
        EXPECT_LE(peak, 0.9f) << e.name;
        EXPECT_GE(peak, 0.4f) << e.name;
        EXPECT_EQ(e.samples.front(), 0.0f) << e.name;
        EXPECT_LT(std::fabs(e.samples.back()), 1e-3f) << e.name;
    }
}

TEST(Sounds, LengthsFitTheirUse) {
    // The table follows the sequence of AllSounds, since entries are matched by index. A new sound
    // needs a row at the same place.
    const struct {
        const char* name;
        double min, max;
    } cases[] = {
        {"countdown", 5.2, 6.0}, {"correct", 0.3, 1.2}, {"wrong", 0.3, 1.0}, {"clap_small", 1.2, 2.0}, {"clap_big", 2.5, 3.6}};
    const std::vector<SoundEffect> all = AllSounds();
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].name, cases[i].name);
        EXPECT_GE(Seconds(all[i].samples), cases[i].min) << cases[i].name;
        EXPECT_LE(Seconds(all[i].samples), cases[i].max) << cases[i].name;
    }
}

TEST(CountdownSound, TicksEverySecondAndTheGoAtFive) {
    const std::vector<float> s = CountdownSound();
    for (int tick = 0; tick < 5; ++tick) {
        // The start of each second must be over 20 times louder than its later half. The quiet
        // window stops at 0.95 so that it stays clear of the next tick.
        EXPECT_GT(Rms(s, tick, tick + 0.1), 20 * Rms(s, tick + 0.5, tick + 0.95)) << "tick " << tick;
    }
    // The go is the loudest and longest moment of the sound.
    EXPECT_GT(Rms(s, 5.0, 5.3), Rms(s, 4.0, 4.3));
}

TEST(WavFile, HeaderDescribesMono16BitAt44k) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "assetgen_wav_test.wav";
    ASSERT_TRUE(WriteWav({0.0f, 0.5f, -0.5f, 1.0f}, path.string()));
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    // Four samples of two bytes follow the 44 byte header, 52 bytes in all.
    ASSERT_EQ(b.size(), 44u + 8u);
    // Both helpers put the low byte first, as WAV stores numbers, and work whatever the byte order
    // of the machine.
    auto u16 = [&](std::size_t at) { return b[at] | (b[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return static_cast<unsigned>(u16(at)) | (static_cast<unsigned>(u16(at + 2)) << 16); };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 52 - 8 = 44.
    EXPECT_EQ(u32(4), 36u + 8u);
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(u32(40), 8u);
    // Sample 1 starts at byte 46. 0.5 × 32767 = 16383.5, which rounds up to 16384.
    EXPECT_EQ(u16(46), 16384);  // 0.5 rounds to half scale
    // Read as unsigned, -16384 in two's complement appears as 65536 - 16384 = 49152.
    EXPECT_EQ(u16(48), 0x10000 - 16384);
    EXPECT_EQ(u16(50), 32767);
}

}  // namespace
}  // namespace assetgen
