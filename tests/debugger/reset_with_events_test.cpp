// A reset in the same attention pass as each event that acts before every
// instruction: the event goes on with the reset code's first instruction.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/attention.h"
#include "core/cpu/cpu.h"
#include "debugger/breakpoints.h"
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
    struct Case {
        uint16_t breakpoint;
        bool checkedNext;
    };
    // In the reset code's page, past its first instruction: every following
    // instruction there is checked. In a page the reset code does not run in:
    // nothing is checked until the PC enters that page.
    for (Case c : {Case{kResetCode + 2, true}, Case{0x1234, false}}) {
        m.debugger.breakpoints[0] = {kBreakpointInUse | kBreakpointEnabled | kExecuteBreakpoint, c.breakpoint, 0};
        ArmBreakpoints(m);
        SetProgramCounter(m, kRunning);
        Pass(kEventBreakpoints);
        EXPECT_EQ(Pc(), kResetCode);
        EXPECT_EQ(AttentionSet(), c.checkedNext) << std::hex << c.breakpoint;
        EXPECT_NE(m.attention.flags.load() & kEventBreakpoints, 0);
        DisarmBreakpoints(m);
    }
}

TEST_F(ResetWithEvents, SingleStepsGoOnWithTheResetCode) {
    m.debugger.traceCount = 5;
    m.run.debuggerActive = true;  // stepping: the debugger keeps its screen
    Pass(kEventTrace);
    EXPECT_EQ(Pc(), kResetCode);
    EXPECT_EQ(m.debugger.traceCount, 4) << "the reset counts no step of its own";
    EXPECT_TRUE(AttentionSet()) << "the reset code's first instruction is stepped";
}

TEST_F(ResetWithEvents, TheTraceDropsTheInstructionThatNeverRanAndGoesOnWithTheResetCode) {
    Lines out;
    m.debugger.trace.output = &out;
    // The reset code ends in $DB, an undefined opcode, whose debugger event here
    // ends the run.
    Poke(kResetCode + 3, {0xDB});
    m.attention.handlers[2] = [](Machine& machine) {
        ClearEvent(machine, kEventDebugger);
        machine.host.quitRequested = true;
    };
    StartExecutionTrace(m);
    // The reset comes at the boundary after the first INX.
    RaiseEvent(m, kEventReset);
    m.cpu.SetAttention();
    RunInstructions(m);
    FinishExecutionTrace(m);
    std::vector<std::string> lines;
    for (const std::string& line : out.lines) lines.push_back(line.substr(12));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "0800  E8        INX                       A=12 X=01 Y=00 P=20 S=80",
                         "FF00  A9 01     LDA #$01                  A=01 X=00 Y=00 P=20 S=FF",
                         "FF02  EA        NOP                       A=01 X=00 Y=00 P=20 S=FF",
                         "FF03  DB        DB $DB                    A=01 X=00 Y=00 P=20 S=FF",
                     }));
}

}  // namespace
}  // namespace a2::testing
