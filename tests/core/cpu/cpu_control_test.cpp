#include "tests/core/cpu/cpu_fixture.h"

namespace a2::test {
namespace {

// JSR $0400, where TSX RTS; the return lands on the stop after the JSR.
TEST_F(CpuTest, SubroutineReturnAddressWrapsOnlyWithinItsPush) {
    struct Case {
        uint8_t s;
        uint16_t lowAt, highAt;
        uint8_t sInside;
    } cases[] = {{0xFF, 0x01FE, 0x01FF, 0xFD}, {0x00, 0x01FF, 0x0200, 0xFE}, {0x80, 0x017F, 0x0180, 0x7E}};
    for (const Case& c : cases) {
        m.cpu.s = c.s;
        Place(0x0400, {0xBA, 0x60});
        RunProgram({0x20, 0x00, 0x04, kStop});
        EXPECT_EQ(m.Ram()[c.lowAt], 0x02) << "S=" << int(c.s);
        EXPECT_EQ(m.Ram()[c.highAt], 0x03) << "S=" << int(c.s);
        EXPECT_EQ(m.cpu.x, c.sInside);
        EXPECT_EQ(m.cpu.s, c.s);
        EXPECT_EQ(StopAddress(), 0x0304);
    }
}

TEST_F(CpuTest, PushedStatusHasBit5SetAndBAsHeld) {
    // PHP; PLP of $FF; PHP; PLP of $00; PHP.
    RunProgram({0x08, 0xA9, 0xFF, 0x48, 0x28, 0x08, 0xA9, 0x00, 0x48, 0x28, 0x08, kStop});
    EXPECT_EQ(m.Ram()[0x01FF], 0x20) << "fresh reset status";
    EXPECT_EQ(m.Ram()[0x01FE], 0xFF);
    EXPECT_EQ(m.Ram()[0x01FD], 0x20);
    EXPECT_EQ(m.cpu.attention.load(), 0) << "a pulled bit 5 never raises attention";
}

TEST_F(CpuTest, BrkPushesWithBSetKeepsDAndRtiRestores) {
    Place(0xFFFE, {0x00, 0x05});
    Place(0x0500, {0x08, 0x68, 0x40});  // PHP PLA RTI
    SetStatus(kD | kC);
    RunProgram({0x00, 0xEE, kStop});
    EXPECT_EQ(m.Ram()[0x01FE], 0x02) << "return address is BRK + 2";
    EXPECT_EQ(m.Ram()[0x01FF], 0x03);
    EXPECT_EQ(m.Ram()[0x01FD], 0x39) << "N V 1 B D I Z C with B set";
    EXPECT_EQ(m.cpu.a, 0x2D) << "inside: I set, D kept, held B still clear";
    EXPECT_EQ(StopAddress(), 0x0303);
    EXPECT_EQ(Status(), 0x39) << "RTI pulls every flag, B included";
    EXPECT_EQ(m.cpu.s, 0xFF);
}

TEST_F(CpuTest, BrkFromResetStatusPushes30) {
    Place(0xFFFE, {0x00, 0x05});
    Place(0x0500, {kStop});
    RunProgram({0x00, 0x00});
    EXPECT_EQ(m.Ram()[0x01FD], 0x30);
    EXPECT_EQ(Status(), 0x24);
}

TEST_F(CpuTest, PullsSetNegativeAndZero) {
    struct Case {
        uint8_t pullOpcode, value, flags;
    } cases[] = {{0x68, 0x80, kN}, {0xFA, 0x80, kN}, {0x7A, 0x80, kN}, {0x68, 0x00, kZ}, {0xFA, 0x00, kZ},
                 {0x7A, 0x00, kZ}};
    for (const Case& c : cases) {
        m.cpu.s = 0xFF;
        RunProgram({0xA9, c.value, 0x48, 0xA9, 0x01, c.pullOpcode, kStop});
        uint8_t pulled = c.pullOpcode == 0x68 ? m.cpu.a : c.pullOpcode == 0xFA ? m.cpu.x : m.cpu.y;
        EXPECT_EQ(pulled, c.value);
        EXPECT_EQ(Status() & (kN | kZ), c.flags) << std::hex << int(c.pullOpcode);
    }
}

TEST_F(CpuTest, PhxPhyPushTheirRegisters) {
    m.cpu.x = 0x11, m.cpu.y = 0x22;
    RunProgram({0xDA, 0x5A, kStop});
    EXPECT_EQ(m.Ram()[0x01FF], 0x11);
    EXPECT_EQ(m.Ram()[0x01FE], 0x22);
    EXPECT_EQ(m.cpu.s, 0xFD);
}

TEST_F(CpuTest, IndirectJumpsReadTheirPointerAcrossPages) {
    struct Case {
        std::initializer_list<uint8_t> code;
        uint16_t pointerAt;
    } cases[] = {
        {{0x6C, 0xFF, 0x10}, 0x10FF},   // JMP ($10FF): high byte from $1100
        {{0x6C, 0xFF, 0xFF}, 0xFFFF},   // JMP ($FFFF): high byte from $0000
        {{0x7C, 0xFC, 0x10}, 0x10FF},   // JMP ($10FC,X) with X = 3
        {{0x7C, 0xFE, 0xFF}, 0x0001},   // JMP ($FFFE,X): pointer address wraps
    };
    m.Ram()[0x1000] = 0x07;  // what a page-wrapping read would take
    for (const Case& c : cases) {
        m.Ram()[c.pointerAt] = 0x00;
        m.Ram()[static_cast<uint16_t>(c.pointerAt + 1)] = 0x05;
        Place(0x0500, {kStop});
        m.cpu.x = 3;
        RunProgram(c.code);
        EXPECT_EQ(StopAddress(), 0x0501) << "pointer at " << std::hex << c.pointerAt;
    }
}

TEST_F(CpuTest, BranchesFollowTheirConditions) {
    struct Case {
        uint8_t opcode, status;
        bool taken;
    } cases[] = {{0x10, 0, true},  {0x10, kN, false}, {0x30, kN, true},  {0x30, 0, false}, {0x50, 0, true},
                 {0x50, kV, false}, {0x70, kV, true},  {0x70, 0, false},  {0x90, 0, true},  {0x90, kC, false},
                 {0xB0, kC, true},  {0xB0, 0, false},  {0xD0, 0, true},   {0xD0, kZ, false}, {0xF0, kZ, true},
                 {0xF0, 0, false},  {0x80, uint8_t(kN | kV | kZ | kC), true}};
    for (const Case& c : cases) {
        SetStatus(c.status);
        Place(0x02F0, {kStop});
        RunProgram({c.opcode, 0xEE, kStop});  // offset -18: to $02F0
        EXPECT_EQ(StopAddress(), c.taken ? 0x02F1 : 0x0303) << std::hex << int(c.opcode) << " " << int(c.status);
        EXPECT_EQ(Status(), c.status | 0x20) << "branches change no flag";
    }
}

TEST_F(CpuTest, BranchNearTheTopWrapsToLowMemory) {
    Place(0xFFF0, {0x80, 0x20});  // BRA to $0012
    Place(0x0012, {kStop});
    Run(0xFFF0);
    EXPECT_EQ(StopAddress(), 0x0013);
}

TEST_F(CpuTest, OperandsAndFetchesWrapFromFFFFToZero) {
    m.Ram()[0x1234] = 0x99;
    Place(0xFFFE, {0xAD, 0x34});  // LDA $1234, its high byte at $0000
    Place(0x0000, {0x12, kStop});
    Run(0xFFFE);
    EXPECT_EQ(m.cpu.a, 0x99);
    EXPECT_EQ(StopAddress(), 0x0002);

    Place(0xFFFF, {0xEA});  // NOP at $FFFF: the next opcode is at $0000
    Place(0x0000, {kStop});
    Run(0xFFFF);
    EXPECT_EQ(StopAddress(), 0x0001);
}

// Code that runs on past $FFFF into $0000 behaves as it would anywhere else:
// the same cycles, the same pushed return address, no page crossing counted
// for a branch within page zero.
TEST_F(CpuTest, CodeRunningOnPastTheTopBehavesAsAnywhereElse) {
    // NOP NOP NOP, BRA in its page, JSR to the next byte, there PLA TAX PLA TAY.
    const std::initializer_list<uint8_t> code = {0xEA, 0xEA, 0xEA, 0x80, 0x00, 0x20, 0x00, 0x00,
                                                 0x68, 0xAA, 0x68, 0xA8, kStop};
    struct Run {
        uint64_t cycles;
        uint8_t x, y;
        uint16_t stop;
    };
    auto runAt = [&](uint16_t at) {
        uint16_t to = at;
        for (uint8_t byte : code) m.Ram()[to++] = byte;
        auto target = static_cast<uint16_t>(at + 8);  // the JSR's target
        m.Ram()[static_cast<uint16_t>(at + 6)] = static_cast<uint8_t>(target);
        m.Ram()[static_cast<uint16_t>(at + 7)] = static_cast<uint8_t>(target >> 8);
        m.cpu.s = 0xFF;
        uint64_t before = m.cpu.Cycles();
        this->Run(at);
        return Run{m.cpu.Cycles() - before, m.cpu.x, m.cpu.y, StopAddress()};
    };
    Run middle = runAt(0x7FFD);
    Run top = runAt(0xFFFD);
    EXPECT_EQ(top.cycles, middle.cycles);
    EXPECT_EQ(middle.x, 0x04);  // the JSR at $8002 pushed $8004
    EXPECT_EQ(middle.y, 0x80);
    EXPECT_EQ(top.x, 0x04);  // the JSR at $0002 pushed $0004
    EXPECT_EQ(top.y, 0x00);
    EXPECT_EQ(middle.stop, 0x800A);
    EXPECT_EQ(top.stop, 0x000A);
}

TEST_F(CpuTest, ReturnFromAJsrEndingAtTheTopLandsAtZero) {
    Place(0xFFFD, {0x20, 0x00, 0x04});  // JSR $0400: pushes $FFFF
    Place(0x0400, {0x60});              // RTS
    Place(0x0000, {kStop});
    Run(0xFFFD);
    EXPECT_EQ(StopAddress(), 0x0001);
}

// Memory full of NOPs, the program counter lapping it three times on its own
// before X counts to 3 at $0200 and the run stops after the branch there.
TEST_F(CpuTest, StraightLineCodeLapsMemory) {
    for (size_t at = 0; at < 0x10000; ++at) m.Ram()[at] = 0xEA;
    Place(0x0200, {0xE8, 0xE0, 0x03, 0xD0, 0x01, kStop});  // INX; CPX #3; BNE over the stop
    m.cpu.x = 0;
    Run(0x0300);
    EXPECT_EQ(m.cpu.x, 3);
    EXPECT_EQ(StopAddress(), 0x0206);
    EXPECT_GT(m.cpu.Cycles(), 3u * 0x10000) << "three laps of two-cycle NOPs";
}

}  // namespace
}  // namespace a2::test
