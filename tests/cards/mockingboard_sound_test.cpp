// The sound card heard as a user hears it: a program of ours sets the chips
// through the card at the real speed, and SDL's disk audio driver records the
// stereo stream. Each chip's tones sound on its own side at clock / (16 x TP)
// within 1 %, noise and the envelope are there, and the speaker sounds in
// both channels with the card.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

using test::TempDirectory;

constexpr int kRate = 48000;
constexpr double kClock = 1'020'484.0;
constexpr double kSpeakerHz = kClock / 2 / 1159;  // the program's half periods

struct Write {
    uint8_t via, reg, value;
};

struct Stereo {
    std::vector<double> left, right;
};

// Runs a program at the real speed in a machine with the card (and a ROM that
// idles, unless the directory has one); the recording, both sides.
Stereo RecordRun(TempDirectory& dir, const std::string& arguments) {
    if (!std::filesystem::exists(dir.path() / "Apple.ROM")) {
        std::vector<uint8_t> rom(0x3000, 0xEA);
        rom[0x2FFC] = 0x00, rom[0x2FFD] = 0xFF;  // reset: $FF00, JMP $FF00
        rom[0x2F00] = 0x4C, rom[0x2F01] = 0x00, rom[0x2F02] = 0xFF;
        dir.Write("Apple.ROM", rom);
    }
    dir.Write("Apple.INI",
              "[CPU]\nTYPE=MIXED\n[SLOT 1]\nTYPE=EMPTY\n[SLOT 4]\nTYPE=MOCKINGBOARD\n[SLOT 5]\nTYPE=EMPTY\n"
              "[SLOT 6]\nTYPE=EMPTY\n");
    std::string command = "cd '" + dir.path().string() +
                          "' && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=sound.raw '" APPLE2_BINARY
                          "' --headless --speed real --com1 none " +
                          arguments + " --timeout 30 >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << dir.Read("err.txt");
    std::string bytes = dir.Read("sound.raw");
    std::vector<int16_t> frames(bytes.size() / 2);
    std::memcpy(frames.data(), bytes.data(), frames.size() * 2);
    Stereo s;
    for (size_t i = 0; i + 1 < frames.size(); i += 2) s.left.push_back(frames[i]), s.right.push_back(frames[i + 1]);
    return s;
}

// The tones program with a table of writes.
Stereo Record(bool speaker, const std::vector<Write>& writes) {
    TempDirectory dir;
    // $C030 toggles the speaker; $C000 is read for the same time without a sound.
    std::vector<uint8_t> table = {static_cast<uint8_t>(speaker ? 0x30 : 0x00), 0xC0};
    for (const Write& w : writes) table.insert(table.end(), {w.via, w.reg, w.value});
    table.push_back(0xFF);
    dir.Write("table.bin", table);
    return RecordRun(dir, "--load '" APPLE2_BUILD_DIR "/tests/mockingboard_tones.bin'@800 --load table.bin@900 --run 800");
}

double Power(const std::vector<double>& wave, double hz) {
    double c = 2 * std::cos(2 * std::numbers::pi * hz / kRate), s1 = 0, s2 = 0;
    for (double sample : wave) {
        double s0 = sample + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return (s1 * s1 + s2 * s2 - c * s1 * s2) / (static_cast<double>(wave.size()) * wave.size());
}

// The strongest frequency within 5 % of hz, in steps of 0.05 %.
double Strongest(const std::vector<double>& wave, double hz) {
    double best = 0, bestPower = -1;
    for (double f = hz * 0.95; f <= hz * 1.05; f += hz * 0.0005)
        if (double p = Power(wave, f); p > bestPower) bestPower = p, best = f;
    return best;
}

double Rms(const std::vector<double>& wave) {
    double sum = 0;
    for (double sample : wave) sum += sample * sample;
    return std::sqrt(sum / static_cast<double>(wave.size()));
}

double ToneHz(unsigned period) { return kClock / (16.0 * period); }

// Full amplitude and the tone on for one channel of one chip.
std::vector<Write> Tone(uint8_t via, int channel, unsigned period, uint8_t& mixer) {
    mixer = static_cast<uint8_t>(mixer & ~(1u << channel));
    return {{via, static_cast<uint8_t>(2 * channel), static_cast<uint8_t>(period)},
            {via, static_cast<uint8_t>(2 * channel + 1), static_cast<uint8_t>(period >> 8)},
            {via, static_cast<uint8_t>(8 + channel), 0x0F}};
}

class MockingboardTones : public ::testing::TestWithParam<int> {};

// Chip 0 channel k on the left, chip 1 channel k + 1 on the right, at other pitches.
TEST_P(MockingboardTones, EachChannelAtItsPitchOnItsChipsSide) {
    int leftChannel = GetParam(), rightChannel = (GetParam() + 1) % 3;
    const unsigned leftPeriod = 0x100 + 0x40 * GetParam(), rightPeriod = 0x90;
    uint8_t leftMixer = 0x3F, rightMixer = 0x3F;
    std::vector<Write> writes = Tone(0x00, leftChannel, leftPeriod, leftMixer);
    std::vector<Write> right = Tone(0x80, rightChannel, rightPeriod, rightMixer);
    writes.insert(writes.end(), right.begin(), right.end());
    writes.push_back({0x00, 7, leftMixer});
    writes.push_back({0x80, 7, rightMixer});
    Stereo s = Record(false, writes);
    ASSERT_GT(s.left.size(), static_cast<size_t>(kRate / 2));
    double leftHz = ToneHz(leftPeriod), rightHz = ToneHz(rightPeriod);
    double leftHeard = Strongest(s.left, leftHz), rightHeard = Strongest(s.right, rightHz);
    EXPECT_NEAR(leftHeard, leftHz, leftHz / 100);
    EXPECT_NEAR(rightHeard, rightHz, rightHz / 100);
    // Each tone on its side only, compared where it is heard: the renderer bends
    // the pitch by up to a quarter of a per cent to keep its latency, a whole
    // frequency step of a one-second recording at 443 Hz.
    EXPECT_GT(Power(s.left, leftHeard), 100 * Power(s.right, leftHeard));
    EXPECT_GT(Power(s.right, rightHeard), 100 * Power(s.left, rightHeard));
}

INSTANTIATE_TEST_SUITE_P(Channels, MockingboardTones, ::testing::Values(0, 1, 2));

TEST(MockingboardSound, NoiseOnTheLeftEnvelopeOnTheRight) {
    // Left: noise alone on channel A, a shift every 16 x 16 clocks. Right: no
    // tone, no noise, channel A following the envelope's sawtooth (shape $C)
    // at clock / (256 x 16), 249.1 Hz.
    const std::vector<Write> writes = {
        {0x00, 6, 0x10}, {0x00, 7, 0x37}, {0x00, 8, 0x0F},
        {0x80, 11, 0x10}, {0x80, 12, 0x00}, {0x80, 13, 0x0C}, {0x80, 7, 0x3F}, {0x80, 8, 0x10},
    };
    Stereo s = Record(false, writes);
    ASSERT_GT(s.left.size(), static_cast<size_t>(kRate / 2));
    EXPECT_GT(Rms(s.left), 1000);
    int crossings = 0;
    for (size_t i = 1; i < s.left.size(); ++i) crossings += (s.left[i - 1] < 0) != (s.left[i] < 0);
    double perSecond = crossings * static_cast<double>(kRate) / static_cast<double>(s.left.size());
    EXPECT_GT(perSecond, 500);
    EXPECT_LT(perSecond, 4000);
    double envelopeHz = kClock / (256.0 * 16);
    EXPECT_GT(Rms(s.right), 1000);
    EXPECT_NEAR(Strongest(s.right, envelopeHz), envelopeHz, envelopeHz / 100);
}

TEST(MockingboardSound, SpeakerInBothChannelsWithTheCard) {
    uint8_t leftMixer = 0x3F, rightMixer = 0x3F;
    std::vector<Write> writes = Tone(0x00, 0, 0x200, leftMixer);
    std::vector<Write> right = Tone(0x80, 2, 0x50, rightMixer);
    writes.insert(writes.end(), right.begin(), right.end());
    writes.push_back({0x00, 7, leftMixer});
    writes.push_back({0x80, 7, rightMixer});
    Stereo s = Record(true, writes);
    ASSERT_GT(s.left.size(), static_cast<size_t>(kRate / 2));
    for (const std::vector<double>* side : {&s.left, &s.right})
        EXPECT_NEAR(Strongest(*side, kSpeakerHz), kSpeakerHz, kSpeakerHz / 100);
    EXPECT_NEAR(Strongest(s.left, ToneHz(0x200)), ToneHz(0x200), ToneHz(0x200) / 100);
    EXPECT_NEAR(Strongest(s.right, ToneHz(0x50)), ToneHz(0x50), ToneHz(0x50) / 100);
}

// The chord program, its levels kept up by its interrupt handler through the
// project's ROM: the three notes on both sides.
TEST(MockingboardSound, ChordOfThreeNotesOnBothSides) {
    TempDirectory dir;
    ASSERT_EQ(std::system(("cp '" APPLE2_BUILD_DIR "/demo/Apple.ROM' '" + dir.path().string() + "/'").c_str()), 0);
    dir.Write("steps.txt", "wait 1500\nquit\n");
    Stereo s = RecordRun(dir, "--load '" APPLE2_BUILD_DIR "/tests/mockingboard_chord.bin'@800 --run 800 --script steps.txt");
    ASSERT_GT(s.left.size(), static_cast<size_t>(kRate));
    for (unsigned period : {244u, 193u, 163u}) {
        double hz = ToneHz(period);
        EXPECT_NEAR(Strongest(s.left, hz), hz, hz / 100) << period;
        EXPECT_NEAR(Strongest(s.right, hz), hz, hz / 100) << period;
    }
}

}  // namespace
}  // namespace a2
