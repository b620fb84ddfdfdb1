#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/speaker_renderer.h"

namespace a2 {
namespace {

constexpr int kRate = 48000;
constexpr int64_t kLatency = 20'000'000;
constexpr int64_t kStart = 5'000'000'000;  // host time of the first sample
constexpr double kSampleNs = 1e9 / kRate;

// Renders the sound that begins at kStart in callbacks of 480 samples (10 ms),
// each one called when its samples lie a latency in the past.
std::vector<int16_t> RenderFrom(SpeakerRenderer& speaker, int callbacks) {
    std::vector<int16_t> out(480 * callbacks);
    for (int i = 0; i < callbacks; ++i) speaker.Render(&out[480 * i], 480, kStart + kLatency + i * 10'000'000LL);
    return out;
}

int ZeroCrossings(const std::vector<int16_t>& wave, size_t from, size_t to) {
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) crossings += (wave[i - 1] < 0) != (wave[i] < 0);
    return crossings;
}

TEST(SpeakerRenderer, AStillSpeakerIsSilent) {
    SpeakerRenderer speaker(kRate, kLatency);
    for (int16_t sample : RenderFrom(speaker, 10)) ASSERT_EQ(sample, 0);
}

TEST(SpeakerRenderer, AToggleIsAStepAtItsOwnTime) {
    SpeakerRenderer speaker(kRate, kLatency);
    // Halfway through sample 48: that sample is half moved.
    speaker.Toggle(kStart + static_cast<int64_t>(48.5 * kSampleNs));
    auto wave = RenderFrom(speaker, 1);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(wave[i], 0) << "sample " << i;
    EXPECT_NEAR(wave[48], SpeakerRenderer::kAmplitude, 2);
    EXPECT_NEAR(wave[49], 2 * SpeakerRenderer::kAmplitude, 50);
    EXPECT_LT(wave[400], wave[49]) << "then it fades, as a cone does";
    for (int i = 50; i < 480; ++i) EXPECT_LE(wave[i], wave[i - 1]) << "sample " << i;
}

TEST(SpeakerRenderer, ToggledEveryHalfMillisecondItSoundsAKilohertzSquareWave) {
    SpeakerRenderer speaker(kRate, kLatency);
    for (int k = 0; k < 400; ++k) speaker.Toggle(kStart + 10'000'000 + k * 500'000LL);  // 10 ms to 210 ms
    auto wave = RenderFrom(speaker, 30);
    // From 50 ms to 150 ms: 100 periods, two crossings each.
    EXPECT_NEAR(ZeroCrossings(wave, 2400, 7200), 200, 2);
    auto [low, high] = std::minmax_element(wave.begin() + 2400, wave.begin() + 7200);
    EXPECT_NEAR(*high, 1.5 * SpeakerRenderer::kAmplitude, 0.5 * SpeakerRenderer::kAmplitude);
    EXPECT_NEAR(*low, -1.5 * SpeakerRenderer::kAmplitude, 0.5 * SpeakerRenderer::kAmplitude);
    // Once the toggles stop the sound fades out to silence, without a click.
    for (size_t i = 12000; i < wave.size(); ++i) ASSERT_LT(std::abs(wave[i]), 100) << "sample " << i;
    int previous = wave[10080];
    for (size_t i = 10081; i < wave.size(); ++i) {
        ASSERT_LE(std::abs(wave[i] - previous), 200) << "sample " << i;
        previous = wave[i];
    }
}

TEST(SpeakerRenderer, ALateToggleCountsAtOnceInsteadOfBeingLost) {
    SpeakerRenderer speaker(kRate, kLatency);
    std::vector<int16_t> first(480), second(480);
    speaker.Render(first.data(), 480, kStart + kLatency);
    speaker.Toggle(kStart + 1'000'000);  // already rendered
    speaker.Render(second.data(), 480, kStart + kLatency + 10'000'000);
    EXPECT_NEAR(second[0], 2 * SpeakerRenderer::kAmplitude, 50);
}

TEST(SpeakerRenderer, AStalledCallbackStartsAgainAtTheHostClockSilently) {
    SpeakerRenderer speaker(kRate, kLatency);
    std::vector<int16_t> out(480);
    speaker.Render(out.data(), 480, kStart + kLatency);
    speaker.Render(out.data(), 480, kStart + kLatency + 2'000'000'000);  // two seconds later
    for (int16_t sample : out) ASSERT_EQ(sample, 0);
    // The sound clock now stands at the host's: a toggle 5 ms into the next
    // callback's span is heard 5 ms in.
    speaker.Toggle(kStart + 2'010'000'000 + 5'000'000);
    speaker.Render(out.data(), 480, kStart + kLatency + 2'010'000'000);
    for (int i = 0; i < 240; ++i) ASSERT_EQ(out[i], 0) << "sample " << i;
    EXPECT_NEAR(out[240], 2 * SpeakerRenderer::kAmplitude, 50);
}

TEST(SpeakerRenderer, TogglesFasterThanSoundAreDroppedWhenTheQueueIsFull) {
    SpeakerRenderer speaker(kRate, kLatency);
    for (int k = 0; k < 100000; ++k) speaker.Toggle(kStart + k);
    auto wave = RenderFrom(speaker, 2);
    for (int16_t sample : wave) ASSERT_LE(std::abs(sample), 2 * SpeakerRenderer::kAmplitude + 1);
}

TEST(SpeakerRenderer, ProducerAndConsumerOnTwoThreads) {
    SpeakerRenderer speaker(kRate, kLatency);
    std::thread emulation([&] {
        for (int k = 0; k < 20000; ++k) speaker.Toggle(kStart + k * 5'000LL);
    });
    auto wave = RenderFrom(speaker, 20);
    emulation.join();
    EXPECT_EQ(wave.size(), 9600u);
}

}  // namespace
}  // namespace a2
