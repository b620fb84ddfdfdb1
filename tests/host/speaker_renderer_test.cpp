#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "core/clock.h"
#include "host/speaker_renderer.h"

namespace a2 {
namespace {

constexpr int kRate = 48000;
constexpr double kLatency = 0.020;
constexpr double kCyclesPerSample = static_cast<double>(kCpuHz) / kRate;
// The emulation's progress when the sound starts: its first sample then lies at
// cycle kLatency seconds behind it.
constexpr uint64_t kStart = 1'000'000;
constexpr uint64_t kLatencyCycles = static_cast<uint64_t>(kLatency * kCpuHz);
constexpr double kFirstSample = kStart - kLatency * kCpuHz;

uint64_t CycleOfSample(double sample) { return static_cast<uint64_t>(kFirstSample + sample * kCyclesPerSample); }

// A renderer whose sound starts at kStart at the real speed.
class SpeakerRendererTest : public ::testing::Test {
protected:
    SpeakerRendererTest() {
        speaker.Advance(kStart, kRealSpeed);
        speaker.Ready(0);  // the device's first look sets where the sound starts
    }

    // As a device keeping pace with the emulation: before each buffer of 480
    // samples the emulation has run a latency beyond it.
    std::vector<int16_t> Render(int samples) {
        std::vector<int16_t> out(samples);
        for (int done = 0; done < samples; done += 480) {
            speaker.Advance(CycleOfSample(done) + kLatencyCycles, kRealSpeed);
            speaker.Render(&out[done], std::min(480, samples - done));
        }
        return out;
    }
    // Without the emulation moving on.
    std::vector<int16_t> RenderOnly(int samples) {
        std::vector<int16_t> out(samples);
        speaker.Render(out.data(), samples);
        return out;
    }

    SpeakerRenderer speaker{kRate, kLatency};
};

// The speaker's flips in a wave: its steps, up and down by turns from its still
// position below (a flip between two samples steps over both).
int Flips(const std::vector<int16_t>& wave) {
    int flips = 0, last = -1, previous = 0;
    for (int16_t sample : wave) {
        int step = sample - previous;
        previous = sample;
        int direction = step > SpeakerRenderer::kAmplitude / 2 ? 1 : step < -SpeakerRenderer::kAmplitude / 2 ? -1 : 0;
        if (direction == 0 || direction == last) continue;
        ++flips;
        last = direction;
    }
    return flips;
}

TEST_F(SpeakerRendererTest, AStillSpeakerIsSilent) {
    for (int16_t sample : Render(4800)) ASSERT_EQ(sample, 0);
}

TEST_F(SpeakerRendererTest, AToggleIsAStepAtItsOwnCycle) {
    // Halfway through sample 48: that sample is half moved.
    speaker.Toggle(CycleOfSample(48.5));
    auto wave = Render(480);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(wave[i], 0) << "sample " << i;
    EXPECT_NEAR(wave[48], SpeakerRenderer::kAmplitude, 800) << "to a cycle";
    EXPECT_NEAR(wave[49], 2 * SpeakerRenderer::kAmplitude, 50);
    EXPECT_LT(wave[400], wave[49]) << "then it fades, as a cone does";
    for (int i = 50; i < 480; ++i) EXPECT_LE(wave[i], wave[i - 1]) << "sample " << i;
}

TEST_F(SpeakerRendererTest, ToggledEveryHalfMillisecondItSoundsAKilohertzSquareWave) {
    for (int k = 0; k < 400; ++k) speaker.Toggle(CycleOfSample(480) + k * kCpuHz / 2000);  // 10 ms to 210 ms
    auto wave = Render(14400);
    EXPECT_EQ(Flips(wave), 400);
    auto [low, high] = std::minmax_element(wave.begin() + 2400, wave.begin() + 7200);
    EXPECT_NEAR(*high, 1.5 * SpeakerRenderer::kAmplitude, 0.5 * SpeakerRenderer::kAmplitude);
    EXPECT_NEAR(*low, -1.5 * SpeakerRenderer::kAmplitude, 0.5 * SpeakerRenderer::kAmplitude);
    // Once the toggles stop the sound fades out to silence, without a click.
    for (size_t i = 12000; i < wave.size(); ++i) ASSERT_LT(std::abs(wave[i]), 100) << "sample " << i;
    for (size_t i = 10081; i < wave.size(); ++i) ASSERT_LE(std::abs(wave[i] - wave[i - 1]), 200) << "sample " << i;
}

TEST_F(SpeakerRendererTest, ADeviceAheadOfTheEmulationWaitsAndLosesNoToggle) {
    // A kilohertz tone for a second, the emulation running in steps of 5 ms
    // while the device asks for 10 ms each time.
    std::vector<int16_t> wave;
    uint64_t toggle = CycleOfSample(0);
    int waited = 0, given = 0;
    for (int step = 1; step <= 260; ++step) {
        uint64_t progress = kStart + step * kCpuHz / 200;
        for (; toggle < progress && toggle < CycleOfSample(48000); toggle += kCpuHz / 2000, ++given)
            speaker.Toggle(toggle);
        speaker.Advance(progress, kRealSpeed);
        waited += !speaker.Ready(480);
        std::vector<int16_t> out = RenderOnly(480);
        wave.insert(wave.end(), out.begin(), out.end());
    }
    EXPECT_GT(waited, 0) << "the device was ahead";
    EXPECT_EQ(Flips(wave), given);
}

TEST_F(SpeakerRendererTest, ASoundBehindItsLatencyIsCaughtUpAtAQuarterPerCentAtMost) {
    // The emulation has run a tenth of a second more than the latency: the
    // kilohertz tone comes 0.25 % high, never more.
    for (uint64_t toggle = CycleOfSample(0); toggle < kStart + 2 * kCpuHz; toggle += kCpuHz / 2000)
        speaker.Toggle(toggle);
    std::vector<int16_t> wave;
    for (int done = 0; done < 48000; done += 480) {
        speaker.Advance(CycleOfSample(done) + kLatencyCycles + kCpuHz / 10, kRealSpeed);
        std::vector<int16_t> out = RenderOnly(480);
        wave.insert(wave.end(), out.begin(), out.end());
    }
    int flips = Flips(wave);
    EXPECT_GE(flips, 2004);
    EXPECT_LE(flips, 2006);
}

TEST_F(SpeakerRendererTest, HalfASecondBehindItIsCaughtUpInPitchWithoutDroppingToggles) {
    // A second ahead: a second of samples plays all of it, more than a second.
    int before = 0;
    for (uint64_t toggle = CycleOfSample(0); toggle < kStart + 2 * kCpuHz; toggle += kCpuHz / 2000) {
        speaker.Toggle(toggle);
        before += toggle < kStart + kCpuHz;
    }
    speaker.Advance(kStart + kCpuHz, kRealSpeed);
    EXPECT_EQ(Flips(RenderOnly(48000)), before);
    EXPECT_TRUE(speaker.TogglesPending()) << "the later ones wait for the emulation";
}

TEST_F(SpeakerRendererTest, AtTheHighestSpeedItIsSilentAndStartsAgainALatencyBehind) {
    speaker.Toggle(CycleOfSample(10));
    speaker.Advance(kStart + 1000, kMaxSpeed);
    for (int k = 0; k < 100; ++k) speaker.Toggle(kStart + 1000 + k * 1000);
    EXPECT_TRUE(speaker.Ready(480)) << "nothing to wait for";
    for (int16_t sample : RenderOnly(4800)) ASSERT_EQ(sample, 0);
    EXPECT_FALSE(speaker.TogglesPending()) << "none queued at the highest speed";
    // Back to the real speed: the sound starts again a latency behind.
    uint64_t now = kStart + 10 * kCpuHz;
    speaker.Advance(now, kRealSpeed);
    speaker.Ready(0);
    speaker.Toggle(now - kLatencyCycles + static_cast<uint64_t>(100 * kCyclesPerSample));
    auto wave = RenderOnly(480);
    EXPECT_LT(std::abs(wave[99] - wave[98]), 100);
    EXPECT_GT(std::abs(wave[100] - wave[99]), SpeakerRenderer::kAmplitude);
}

TEST_F(SpeakerRendererTest, TogglesFasterThanSoundAreDroppedWhenTheQueueIsFull) {
    for (int k = 0; k < 100000; ++k) speaker.Toggle(kStart + k);
    for (int16_t sample : Render(96000)) ASSERT_LE(std::abs(sample), 2 * SpeakerRenderer::kAmplitude + 1);
}

TEST_F(SpeakerRendererTest, ProducerAndConsumerOnTwoThreads) {
    std::thread emulation([&] {
        for (int k = 0; k < 20000; ++k) {
            speaker.Toggle(kStart + k * 50);
            if (k % 100 == 0) speaker.Advance(kStart + k * 50, kRealSpeed);
        }
        speaker.Advance(kStart + 20000 * 50, kRealSpeed);
    });
    for (int i = 0; i < 100; ++i) {
        speaker.Ready(480);
        Render(480);
    }
    emulation.join();
    SUCCEED();
}

}  // namespace
}  // namespace a2
