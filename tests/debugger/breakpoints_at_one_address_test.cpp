// Several software breakpoints planted at one address: after a stop there the
// machine goes on with the instruction they stood in for.
#include <gtest/gtest.h>

#include <string>

#include "debugger/breakpoints.h"
#include "debugger_fixture.h"
#include "running_machine.h"

namespace a2 {
namespace {

using testing::DebuggerTest;
using testing::RunningMachine;

TEST_F(DebuggerTest, DisarmingFetchesTheOriginalOpcodeWhateverTheOtherRecordsSaved) {
    Poke(0x300, {0xEE, 0x00, 0x10});  // INC $1000
    Command("BP 300");
    Command("BP 300");
    m.debugger.breakpoints[kTemporaryBreakpoint] = {kBreakpointInUse | kBreakpointEnabled | kSoftwareBreakpoint,
                                                    0x300, 0};
    ArmBreakpoints(m);
    // The planted $0B at $0300 ran: its tail fetched the opcode at $0301.
    m.debugger.snapshot.fetchPosition = 0x302;
    m.debugger.snapshot.opcode = 0x00;
    DisarmBreakpoints(m);
    EXPECT_EQ(m.Ram()[0x300], 0xEE);
    EXPECT_EQ(m.debugger.snapshot.fetchPosition, 0x301);
    EXPECT_EQ(m.debugger.snapshot.opcode, 0xEE);
}

// A full entry of the debugger: the panes drawn, an empty command area.
void AwaitFreshEntry(RunningMachine& r) {
    ASSERT_TRUE(r.WaitFor([&] { return r.Row(23) == std::string(40, ' ') && r.Row(24) == ":" + std::string(39, ' '); }))
        << r.ScreenLines();
}

int XShown(RunningMachine& r) {
    std::string line = r.Row(19);
    return std::stoi(line.substr(line.find("X=") + 2, 2), nullptr, 16);
}

TEST(BreakpointsAtOneAddress, GoRunsOnPastTheStop) {
    // 0800 INX / JMP $0800
    RunningMachine r(0x0800, {0xE8, 0x4C, 0x00, 0x08});
    r.Key("F9");
    r.ExpectScreen("Razav ][ Iriver Eriroror");
    r.Type("BP 800\nBP 800\n");
    r.Type("X\n");
    AwaitFreshEntry(r);
    EXPECT_TRUE(r.Shows("PC=0800")) << r.ScreenLines();
    int first = XShown(r);
    // Each further stop at $0800 comes after one more round of the loop.
    for (int round = 1; round <= 2; ++round) {
        r.Command("R Y 0", ":R Y 0");  // leaves the command area unlike a fresh entry's
        r.Type("G\n");
        AwaitFreshEntry(r);
        EXPECT_TRUE(r.Shows("PC=0800")) << r.ScreenLines();
        EXPECT_EQ(XShown(r), (first + round) & 0xFF) << r.ScreenLines();
    }
}

}  // namespace
}  // namespace a2
