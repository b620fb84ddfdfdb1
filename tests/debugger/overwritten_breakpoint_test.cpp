// A software breakpoint whose planted $0B the machine replaced while it ran:
// disarming leaves the new byte alone.
#include <gtest/gtest.h>

#include "core/machine.h"
#include "debugger/breakpoints.h"
#include "debugger_fixture.h"

namespace a2 {
namespace {

using testing::DebuggerTest;

TEST_F(DebuggerTest, ProgramLoadedOverAPlantedBreakpointIsKept) {
    Poke(0x6000, {0x00});
    Command("BP 6000");
    Command("BP 6000");
    ArmBreakpoints(m);
    // A loader stores the program's first byte over the breakpoint.
    WriteMemory(m, 0x6000, 0xA9);
    DisarmBreakpoints(m);
    EXPECT_EQ(m.Ram()[0x6000], 0xA9);
}

TEST_F(DebuggerTest, BankSwitchedMemoryOverAPlantedBreakpointIsKept) {
    // What the address shows changes under the breakpoint, as when a language
    // card puts its RAM in place of the ROM that held the $0B.
    Poke(0xFDED, {0x6C});
    Command("BP FDED");
    ArmBreakpoints(m);
    Poke(0xFDED, {0xE8, 0xC8});  // INX, INY
    // The debugger key stopped the machine after the INX.
    m.debugger.snapshot.fetchPosition = 0xFDEF;
    m.debugger.snapshot.opcode = 0xC8;
    DisarmBreakpoints(m);
    EXPECT_EQ(m.Ram()[0xFDED], 0xE8);
    // No $0B ran there, so the INX is not run again.
    EXPECT_EQ(m.debugger.snapshot.fetchPosition, 0xFDEF);
    EXPECT_EQ(m.debugger.snapshot.opcode, 0xC8);
}

}  // namespace
}  // namespace a2
