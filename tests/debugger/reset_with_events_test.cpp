// A reset in the same attention pass as each event that acts before every
// instruction: the event goes on with the reset code's first instruction.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/attention.h"
#include "core/cpu/cpu.h"
#include "debugger/execution_trace.h"
#include "tests/debugger/debugger_fixture.h"

namespace a2::testing {
namespace {

class Lines : public TraceOutput {
public:
    void WriteLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

constexpr uint16_t kResetCode = 0xFF00;
constexpr uint16_t kRunning = 0x0800;  // where the program stands when the reset comes

class ResetWithEvents : public DebuggerTest {
protected:
    ResetWithEvents() {
        InstallAttentionHandlers(m);
        for (int slot = 0; slot < 8; ++slot) m.slots.table.reset[slot] = [](Machine&, int) {};
        Poke(0xFFFC, {0x00, 0xFF});
        Poke(kResetCode, {0xA9, 0x01, 0xEA});  // LDA #$01, NOP
        Poke(kRunning, {0xE8, 0xE8});          // INX, INX
        m.cpu.a = 0x12;
        m.cpu.s = 0x80;
        SetProgramCounter(m, kRunning);
    }

    // One pass with these events pending, entered at a boundary as the tail does.
    void Pass(uint8_t events) {
        RaiseEvent(m, events | kEventReset);
        m.cpu.SetAttention();
        AttentionDispatcher(m);
    }

    bool AttentionSet() const { return (m.cpu.attention.load() & kCpuAttention) != 0; }
    uint16_t Pc() const { return CurrentInstructionAddress(m.cpu.pc); }
};

TEST_F(ResetWithEvents, AloneTheResetLeavesNothingToCheck) {
    Pass(0);
    EXPECT_EQ(Pc(), kResetCode);
    EXPECT_EQ(m.cpu.a, 0);
    EXPECT_FALSE(AttentionSet()) << "no event: the reset code runs at full speed";
}

TEST_F(ResetWithEvents, BreakpointChecksGoOnWithTheResetCode) {
    // Armed elsewhere: not hit, but every following instruction is checked.
    m.debugger.executeList.address[0] = 0x1234;
    m.debugger.executeList.count = 1;
    Pass(kEventBreakpoints);
    EXPECT_EQ(Pc(), kResetCode);
    EXPECT_TRUE(AttentionSet());
    EXPECT_NE(m.attention.flags.load() & kEventBreakpoints, 0);
}

TEST_F(ResetWithEvents, SingleStepsGoOnWithTheResetCode) {
    m.debugger.traceCount = 5;
    m.run.debuggerActive = true;  // stepping: the debugger keeps its screen
    Pass(kEventTrace);
    EXPECT_EQ(Pc(), kResetCode);
    EXPECT_EQ(m.debugger.traceCount, 4) << "the reset counts no step of its own";
    EXPECT_TRUE(AttentionSet()) << "the reset code's first instruction is stepped";
}

TEST_F(ResetWithEvents, TheTraceDropsTheInstructionThatNeverRanAndTakesTheResetCode) {
    Lines out;
    m.debugger.trace.output = &out;
    m.run.debuggerActive = true;  // started as from the debugger: no attention of its own
    StartExecutionTrace(m);
    m.run.debuggerActive = false;
    m.cpu.SetDeadline(m.cpu.Cycles() + 100);
    m.cpu.budget -= 2;  // the INX ran
    SetProgramCounter(m, kRunning + 1);
    Pass(0);
    ASSERT_EQ(out.lines.size(), 1u) << "only the INX that ran";
    EXPECT_EQ(out.lines[0].substr(12), "0800  E8        INX                       A=12 X=00 Y=00 P=20 S=80");
    EXPECT_TRUE(m.debugger.trace.recording);
    EXPECT_EQ(m.debugger.trace.running.address, kResetCode);
    EXPECT_EQ(m.debugger.trace.running.bytes[0], 0xA9);
    EXPECT_TRUE(AttentionSet());
}

}  // namespace
}  // namespace a2::testing
