#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cards/mockingboard_sound.h"
#include "core/clock.h"
#include "core/machine.h"
#include "io/speaker.h"
#include "window/audio.h"

namespace a2 {
namespace {

// SDL's dummy driver stands in for a sound card: the device opens, its
// callback renders while the speaker is toggled and the card's chips are
// written, and it closes cleanly.
TEST(SdlAudio, SpeakerTogglesReachAnOpenDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    MockingboardSound card;
    std::string error;
    auto audio = SdlAudio::Open(card, error);
    ASSERT_NE(audio, nullptr) << error;
    Machine m;
    m.platform.speaker = &audio->Speaker();
    m.platform.speaker->Advance(0, kRealSpeed);
    for (int i = 0; i < 1000; ++i) IoPageRead(m, 0xC030 + (i & 15));
    SDL_Delay(30);
    for (int i = 0; i < 1000; ++i) {
        IoPageWrite(m, 0xC030, 0);
        card.ChipWrite(500 + i, static_cast<uint8_t>(i & 1), static_cast<uint8_t>(i & 15), static_cast<uint8_t>(i));
    }
    m.platform.speaker->Advance(1000, kRealSpeed);
    audio.reset();
}

// A driver with no device behind it: nullptr, and SDL's reason.
TEST(SdlAudio, NoDeviceGivesTheReason) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    MockingboardSound card;
    std::string error;
    EXPECT_EQ(SdlAudio::Open(card, error), nullptr);
    EXPECT_NE(error, "");
}

}  // namespace
}  // namespace a2
