#include <string>

#include "core/console_sink.h"
#include "core/cpu/cpu_escapes.h"
#include "tests/core/cpu/cpu_fixture.h"

namespace a2::test {
namespace {

struct UndefinedOpcode {
    uint8_t opcode, length;
};

constexpr UndefinedOpcode kUndefinedOpcodes[] = {
    {0x0B, 1}, {0x1B, 1}, {0x2B, 1}, {0x3B, 1}, {0x4B, 1}, {0x5B, 1}, {0x6B, 1}, {0x7B, 1}, {0x8B, 1},
    {0x9B, 1}, {0xAB, 1}, {0xBB, 1}, {0xCB, 1}, {0xDB, 1}, {0xEB, 1}, {0xFB, 1}, {0x02, 2}, {0x03, 2},
    {0x13, 2}, {0x23, 2}, {0x33, 2}, {0x43, 2}, {0x53, 2}, {0x63, 2}, {0x73, 2}, {0x83, 2}, {0x93, 2},
    {0xA3, 2}, {0xB3, 2}, {0xC2, 2}, {0xC3, 2}, {0xD3, 2}, {0xD4, 2}, {0xE2, 2}, {0xE3, 2}, {0xF3, 2},
    {0x44, 3}, {0x54, 3}, {0x62, 3}, {0x82, 3}, {0xDC, 3}, {0xF4, 3}, {0xFC, 3}, {0x22, 4}, {0x5C, 4},
};

// Each enters the debugger right after itself: the run stops with PC past its
// operands, the event pending and nothing else changed.
TEST_F(CpuTest, UndefinedOpcodesSkipTheirOperandsAndEnterTheDebugger) {
    for (const UndefinedOpcode& u : kUndefinedOpcodes) {
        m.attention.flags = 0;
        m.cpu.a = 0x11, m.cpu.x = 0x22, m.cpu.y = 0x33, m.cpu.s = 0x44;
        SetStatus(kN | kC);
        // NOP filler, then a second stop: a missing attention bit would stop later.
        Place(0x0300, {u.opcode, 0x10, 0x10, 0x10, 0xEA, 0xEA, 0xEA, kStop});
        Run(0x0300);
        EXPECT_EQ(StopAddress(), 0x0300 + u.length) << "opcode " << std::hex << int(u.opcode);
        EXPECT_TRUE(DebuggerEventPending()) << std::hex << int(u.opcode);
        EXPECT_EQ(m.cpu.a, 0x11);
        EXPECT_EQ(m.cpu.x, 0x22);
        EXPECT_EQ(m.cpu.y, 0x33);
        EXPECT_EQ(m.cpu.s, 0x44);
        EXPECT_EQ(Status(), kN | kC | 0x20);
        EXPECT_EQ(m.Ram()[0x10], 0x00) << "operands address nothing";
    }
}

TEST_F(CpuTest, BitInstructionsWithEnhancedMode) {
    m.run.cpuModeEnhanced = true;
    for (int n = 0; n < 8; ++n) {
        auto bit = static_cast<uint8_t>(1 << n);
        auto rmb = static_cast<uint8_t>(0x07 | n << 4), smb = static_cast<uint8_t>(0x87 | n << 4);
        auto bbr = static_cast<uint8_t>(0x0F | n << 4), bbs = static_cast<uint8_t>(0x8F | n << 4);
        m.Ram()[0x12] = 0xFF;
        m.Ram()[0x13] = 0x00;
        SetStatus(kZ);
        // RMBn $12; SMBn $13; BBSn $12 (not taken); BBRn $12 to the stop at $0320.
        Place(0x0320, {kStop});
        RunProgram({rmb, 0x12, smb, 0x13, bbs, 0x12, 0x7F, bbr, 0x12, 0x16, kStop});
        EXPECT_EQ(m.Ram()[0x12], 0xFF & ~bit) << "RMB" << n;
        EXPECT_EQ(m.Ram()[0x13], bit) << "SMB" << n;
        EXPECT_EQ(StopAddress(), 0x0321) << "BBR" << n << " branches relative to its end";
        EXPECT_EQ(Status(), kZ | 0x20) << "no flag changes";

        // BBSn taken on a set bit, BBRn not taken.
        m.Ram()[0x12] = bit;
        Place(0x0330, {kStop});
        RunProgram({bbr, 0x12, 0x7F, bbs, 0x12, 0x2A, kStop});
        EXPECT_EQ(StopAddress(), 0x0331) << "BBS" << n;
    }
}

TEST_F(CpuTest, BitInstructionsAreNoOperationsWithoutEnhancedMode) {
    // $0F $12 $34 $56: one 4-byte no-operation; RMB and SMB skip 2 bytes.
    m.Ram()[0x12] = 0xFF;
    m.Ram()[0x13] = 0x00;
    RunProgram({0x0F, 0x12, 0x34, 0x56, 0x77, 0x12, 0xF7, 0x13, 0x8F, 0x12, 0x00, 0x00, kStop});
    EXPECT_EQ(StopAddress(), 0x030D);
    EXPECT_EQ(m.Ram()[0x12], 0xFF);
    EXPECT_EQ(m.Ram()[0x13], 0x00);

    m.run.cpuModeEnhanced = true;  // the same bytes: BBR0 $12,+$34 not taken; $56 is next
    m.Ram()[0x12] = 0x01;
    Place(0x0303, {kStop});
    Run(0x0300);
    EXPECT_EQ(StopAddress(), 0x0304);
}

TEST_F(CpuTest, OpcodeFortyTwoWithoutMixedTypeIsATwoByteNoOperation) {
    RunProgram({0x42, kStop, kStop});
    EXPECT_EQ(StopAddress(), 0x0303);
}

// Records what the program writes to the host's console.
class RecordingConsole : public ConsoleSink {
public:
    void Write(const void* bytes, size_t count) override { text.append(static_cast<const char*>(bytes), count); }
    std::string text;
};

TEST_F(CpuTest, HostRoutinesOfOpcodeFortyTwo) {
    m.run.cpuTypeMixed = true;
    RecordingConsole console;
    m.platform.console = &console;
    // LDA #'O' host 2; LDA #'K' host 2; host 0; host 1 (exit).
    RunProgram({0xA9, 'O', 0x42, kHostWriteConsole, 0xA9, 'K', 0x42, kHostWriteConsole, 0x42, kHostNothing, 0x42,
                kHostExit, 0xEA, kStop});
    EXPECT_EQ(console.text, "OK");
    EXPECT_EQ(StopAddress(), 0x030C) << "the exit event is taken right after the escape";
    EXPECT_EQ(m.attention.flags.load(), kEventExit);
    EXPECT_EQ(m.cpu.a, 'K');

    for (uint8_t number : {uint8_t{0x03}, uint8_t{0xFF}}) {
        m.attention.flags = 0;
        RunProgram({0x42, number, 0xEA, kStop});
        EXPECT_EQ(StopAddress(), 0x0302) << "routine " << int(number) << " enters the debugger";
        EXPECT_EQ(m.attention.flags.load(), kEventDebugger);
    }
}

}  // namespace
}  // namespace a2::test
