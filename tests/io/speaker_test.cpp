/*
 * Checks that accesses to the speaker addresses reach the machine's speaker sink, first by calling
 * the I/O page handlers directly, then by running 6502 code with page $C0 mapped to them. A
 * recording sink keeps the cycle of each toggle, so both the number and the timing can be
 * compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/io_page.h"
#include "core/machine.h"
#include "core/speaker_sink.h"
#include "tests/core/cpu/cpu_fixture.h"

namespace a2 {
namespace {

class RecordingSpeaker : public SpeakerSink {
public:
    void Toggle(uint64_t cycle) override { toggles.push_back(cycle); }
    void Advance(uint64_t, unsigned) override {}
    std::vector<uint64_t> toggles;
};

TEST(Speaker, EveryAccessOfC030ToC03FTogglesOnce) {
    Machine m;
    RecordingSpeaker speaker;
    m.platform.speaker = &speaker;
    for (uint16_t address = 0xC030; address <= 0xC03F; ++address) {
        size_t before = speaker.toggles.size();
        // The value expected is the low address byte doubled: $60 for $C030, $7E for $C03F.
        EXPECT_EQ(IoPageRead(m, address), (address & 0xFF) * 2) << "no value of its own";
        IoPageWrite(m, address, 0x00);
        EXPECT_EQ(speaker.toggles.size(), before + 2) << std::hex << address;
    }
    IoPageRead(m, 0xC020);
    IoPageRead(m, 0xC040);
    // 16 addresses, each read once and written once.
    EXPECT_EQ(speaker.toggles.size(), 32u) << "the cassette output and $C040 are no speaker";
}

TEST(Speaker, WithoutASoundDeviceAccessesStillYieldTheirValue) {
    Machine m;
    EXPECT_EQ(IoPageRead(m, 0xC030), 0x60);
}

class SpeakerProgram : public test::CpuTest {};

TEST_F(SpeakerProgram, EachToggleCarriesTheCycleOfItsInstruction) {
    RecordingSpeaker speaker;
    m.platform.speaker = &speaker;
    m.memory.pageRead[0xC0] = IoPageRead;
    m.memory.pageWrite[0xC0] = IoPageWrite;
    // LDA $C030; NOP; STA $C030; LDX #$30; LDA $C000,X; LDA $C030: a toggle at
    // the start of each access instruction.
    uint64_t start = m.cpu.Cycles();
    RunProgram({0xAD, 0x30, 0xC0, 0xEA, 0x8D, 0x30, 0xC0, 0xA2, 0x30, 0xBD, 0x00, 0xC0, 0xAD, 0x30, 0xC0,
                test::kStop});
    ASSERT_EQ(speaker.toggles.size(), 4u);
    // Offsets add up the instructions in between: LDA absolute 4 + NOP 2 = 6; STA 4 + LDX 2 = 12;
    // the indexed LDA crosses no page and takes 4, giving 16.
    EXPECT_EQ(speaker.toggles[0], start);
    EXPECT_EQ(speaker.toggles[1], start + 6);
    EXPECT_EQ(speaker.toggles[2], start + 12);
    EXPECT_EQ(speaker.toggles[3], start + 16);
}

}  // namespace
}  // namespace a2
