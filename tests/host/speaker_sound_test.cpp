// The sound of the real program at the real speed, through SDL's disk audio
// driver: a program toggles the speaker at 440 Hz for two seconds, and the
// sound written to the file is that square wave, every toggle in it, whether
// the device takes its buffers (512 samples, 10.7 ms) fast or slow.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "host/speaker_renderer.h"
#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

using test::TempDirectory;

constexpr int kRate = 48000;
constexpr int kToggles = 1760;
constexpr double kToneHz = 1'020'484.0 / 2 / 1160;  // 439.9

// The left channel of the stereo stream; the speaker is the same in both.
std::vector<int16_t> Samples(const std::string& bytes) {
    std::vector<int16_t> frames(bytes.size() / 2);
    std::memcpy(frames.data(), bytes.data(), frames.size() * 2);
    std::vector<int16_t> left;
    for (size_t i = 0; i + 1 < frames.size(); i += 2) {
        EXPECT_EQ(frames[i], frames[i + 1]) << i;
        left.push_back(frames[i]);
    }
    return left;
}

// The speaker's flips: its steps, up and down by turns (a flip between two
// samples steps over both); first and last say where the tone lies.
int Flips(const std::vector<int16_t>& wave, size_t& first, size_t& last) {
    int flips = 0, direction = -1, previous = 0;
    for (size_t i = 0; i < wave.size(); ++i) {
        int step = wave[i] - previous;
        previous = wave[i];
        int now = step > SpeakerRenderer::kAmplitude / 2 ? 1 : step < -SpeakerRenderer::kAmplitude / 2 ? -1 : 0;
        if (now == 0 || now == direction) continue;
        if (flips++ == 0) first = i;
        last = i;
        direction = now;
    }
    return flips;
}

// The strongest frequency between 400 and 480 Hz, in quarter hertz (Goertzel).
double DominantFrequency(const std::vector<int16_t>& wave, size_t from, size_t to) {
    double best = 0, bestPower = -1;
    for (double f = 400; f <= 480; f += 0.25) {
        double c = 2 * std::cos(2 * std::numbers::pi * f / kRate), s1 = 0, s2 = 0;
        for (size_t i = from; i < to; ++i) {
            double s0 = wave[i] + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        if (power > bestPower) bestPower = power, best = f;
    }
    return best;
}

class SpeakerSound : public ::testing::TestWithParam<int> {};

TEST_P(SpeakerSound, A440HzToneKeepsItsPitchAndEveryToggle) {
    TempDirectory dir;
    std::vector<uint8_t> rom(0x3000, 0xEA);
    rom[0x2FFC] = 0x00, rom[0x2FFD] = 0xFF;  // reset: $FF00, JMP $FF00
    rom[0x2F00] = 0x4C, rom[0x2F01] = 0x00, rom[0x2F02] = 0xFF;
    dir.Write("Apple.ROM", rom);
    dir.Write("Apple.INI", "[CPU]\nTYPE=MIXED\n[SLOT 1]\nTYPE=EMPTY\n[SLOT 5]\nTYPE=EMPTY\n[SLOT 6]\nTYPE=EMPTY\n");
    std::string command = "cd '" + dir.path().string() +
                          "' && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=sound.raw SDL_DISKAUDIODELAY=" +
                          std::to_string(GetParam()) + " '" APPLE2_BINARY
                          "' --headless --speed real --com1 none --load '" APPLE2_BUILD_DIR
                          "/tests/tone440.bin'@800 --run 800 --timeout 30 >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << dir.Read("err.txt");
    std::vector<int16_t> wave = Samples(dir.Read("sound.raw"));
    size_t first = 0, last = 0;
    EXPECT_EQ(Flips(wave, first, last), kToggles);
    ASSERT_GT(last, first);
    EXPECT_NEAR(DominantFrequency(wave, first, last), kToneHz, kToneHz / 100);
}

// The device's period in milliseconds: SDL's disk driver sleeps that long
// between buffers.
INSTANTIATE_TEST_SUITE_P(DevicePeriods, SpeakerSound, ::testing::Values(9, 10, 11, 12));

}  // namespace
}  // namespace a2
