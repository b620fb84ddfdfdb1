#include <gtest/gtest.h>

#include "core/machine.h"
#include "platform/speaker.h"

namespace a2 {
namespace {

class CountingSpeaker : public SpeakerSink {
public:
    void Toggle() override { ++toggles; }
    int toggles = 0;
};

TEST(Speaker, EveryAccessOfC030ToC03FTogglesOnce) {
    Machine m;
    CountingSpeaker speaker;
    m.platform.speaker = &speaker;
    for (uint16_t address = 0xC030; address <= 0xC03F; ++address) {
        int before = speaker.toggles;
        EXPECT_EQ(IoPageRead(m, address), (address & 0xFF) * 2) << "no value of its own";
        IoPageWrite(m, address, 0x00);
        EXPECT_EQ(speaker.toggles, before + 2) << std::hex << address;
    }
    IoPageRead(m, 0xC020);
    IoPageRead(m, 0xC040);
    EXPECT_EQ(speaker.toggles, 32) << "the cassette output and $C040 are no speaker";
}

TEST(Speaker, WithoutASoundDeviceAccessesStillYieldTheirValue) {
    Machine m;
    EXPECT_EQ(IoPageRead(m, 0xC030), 0x60);
}

}  // namespace
}  // namespace a2
