/*
 * Drives the breakpoint commands through the debugger fixture and checks them from two sides. BP,
 * BD, BE and BC change the records, and BL prints them back as text that Listed picks off the
 * screen. ArmBreakpoints turns enabled records into planted $0B bytes or into checks announced by
 * kEventBreakpoints, and DisarmBreakpoints puts memory and the register snapshot right again. No
 * instruction runs between the two: the tests set the snapshot by hand to what the processor would
 * have left.
 */
#include "debugger/breakpoints.h"

#include <gtest/gtest.h>

#include "core/attention.h"
#include "debugger_fixture.h"

namespace a2 {
namespace {

using testing::DebuggerTest;

class Breakpoints : public DebuggerTest {
protected:
    uint8_t Flags() const { return m.attention.flags.load(); }
    // What BL shows of one record: its line, or nothing when it is not in use.
    std::string Listed(int number) {
        // BL is a command like any other and scrolls the command area, so a test must look at the
        // message of an earlier command before it calls Listed.
        Command("BL " + std::to_string(number));
        // A listed line leaves the cursor on a fresh row; without one it stays on the command's.
        if (!LastLines(1).empty()) return "";
        // The rows come joined by '|', and the last one is the empty cursor row: " 0) Enabled
        // 0300h   Read|" loses its final '|' here.
        std::string lines = LastLines(2);
        return lines.substr(0, lines.size() - 1);
    }
};

// The '|' stands for the row break that LastLines(2) puts between the two rows of the usage text.
constexpr const char* kBreakpointUsage = "BPoint<number> address <type>|     Where type is r, w, a, or e";

TEST_F(Breakpoints, SetWithTheLowestFreeRecordAndEveryType) {
    Command("BP 300");
    Command("BP 301 R");
    Command("BP 302 w");
    Command("BP 303 ACCESS");
    Command("BP 304 E");
    // An abbreviated type will do, in either case, and SO gives the same record as no type at all.
    Command("BP 305 SO");
    EXPECT_EQ(Listed(0), " 0) Enabled     0300h   Software");
    EXPECT_EQ(Listed(1), " 1) Enabled     0301h   Read");
    EXPECT_EQ(Listed(2), " 2) Enabled     0302h   Write");
    EXPECT_EQ(Listed(3), " 3) Enabled     0303h   Access");
    EXPECT_EQ(Listed(4), " 4) Enabled     0304h   Execute");
    EXPECT_EQ(Listed(5), " 5) Enabled     0305h   Software");
    Command("BP 306 Q");
    EXPECT_EQ(LastLines(2), kBreakpointUsage);
    EXPECT_EQ(Listed(6), "") << "a bad type sets nothing";
}

TEST_F(Breakpoints, ExplicitNumbersAndAFullTable) {
    Command("BP7 1234");
    EXPECT_EQ(Listed(7), " 7) Enabled     1234h   Software");
    Command("BP7");  // deletes 7, then wants an address
    EXPECT_EQ(LastLines(2), kBreakpointUsage);
    EXPECT_EQ(Listed(7), "");
    // Records that can be named run from 0 to 9, so 12 is refused even though the address is good.
    Command("BP12 300");
    EXPECT_EQ(LastLines(2), kBreakpointUsage);
    // Record 7 was deleted above, so the ten commands find all ten records free and record i gets
    // address $1000 + i.
    for (int i = 0; i < 10; ++i) Command("BP 100" + std::to_string(i));
    EXPECT_EQ(Listed(0), " 0) Enabled     1000h   Software");
    EXPECT_EQ(Listed(9), " 9) Enabled     1009h   Software");
    Poke(0x2000, {0xEA});
    Command("BP 2000");
    EXPECT_EQ(LastLines(2), kBreakpointUsage);
    // The eleventh is set nowhere, the temporary record included: nothing is planted at 2000.
    ArmBreakpoints(m);
    EXPECT_EQ(m.Ram()[0x2000], 0xEA);
    // Record 9 was planted, which shows that arming did its work and $2000 was spared for want of
    // a record.
    EXPECT_EQ(m.Ram()[0x1009], 0x0B);
    DisarmBreakpoints(m);
}

TEST_F(Breakpoints, DisableEnableAndClear) {
    for (int i = 0; i < 4; ++i) Command("BP 30" + std::to_string(i));
    // Without numbers BD takes every record in use; BC at the end of this test does the same.
    Command("BD");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Listed(i), " " + std::to_string(i) + ") Disabled    030" + std::to_string(i) + "h   Software");
    EXPECT_EQ(Listed(5), "") << "records not in use are left alone";
    Command("BE 1,2");
    EXPECT_EQ(Listed(1), " 1) Enabled     0301h   Software");
    EXPECT_EQ(Listed(2), " 2) Enabled     0302h   Software");
    EXPECT_EQ(Listed(3), " 3) Disabled    0303h   Software");
    Command("BC 1 2 3");
    EXPECT_EQ(Listed(1), "");
    EXPECT_EQ(Listed(3), "");
    EXPECT_EQ(Listed(0), " 0) Disabled    0300h   Software");
    Command("BC 20");
    EXPECT_EQ(LastLines(1), "BClear breakpoint[s]");
    Command("BE 0 20");  // the numbers before the bad one are done
    EXPECT_EQ(LastLines(1), "BEnable breakpoint[s]");
    EXPECT_EQ(Listed(0), " 0) Enabled     0300h   Software");
    Command("BD $");
    EXPECT_EQ(LastLines(1), "BDisable breakpoint[s]");
    Command("BC");
    EXPECT_EQ(Listed(0), "");
}

TEST_F(Breakpoints, ListNamedRecords) {
    Command("BP 300 R");
    Command("BP 400 W");
    Command("BP 500");
    Command("BP 600 E");
    Command("BP 700 A");
    Command("BD 2");
    Command("BL 0 1");
    EXPECT_EQ(LastLines(3), " 0) Enabled     0300h   Read| 1) Enabled     0400h   Write|");
    // Record 9 is not in use and prints nothing, so four rows hold three records and the empty
    // cursor row.
    Command("BL 2 3 4 9");
    EXPECT_EQ(LastLines(4), " 2) Disabled    0500h   Software| 3) Enabled     0600h   Execute| 4) Enabled     0700h   Access|");
    Command("BL 10");
    EXPECT_EQ(LastLines(1), "Blist <breakpoint[s]>");
}

TEST_F(Breakpoints, ArmingPlantsAndDisarmingRestoresWhateverTheOrder) {
    Poke(0x300, {0xA9});
    Poke(0x400, {0xEA});
    Poke(0x600, {0x60});
    Command("BP 300");
    // Only one of the two can find $A9 in memory when they are armed. Were a $0B saved by the
    // other and written back last, $0300 would stay $0B.
    Command("BP 300");  // a second one at the same address
    Command("BP 400 E");
    Command("BP 500 R");
    // The temporary record, as G ADDR sets it, stands at 0600.
    m.debugger.breakpoints[kTemporaryBreakpoint] = {kBreakpointInUse | kBreakpointEnabled | kSoftwareBreakpoint,
                                                    0x600, 0};
    ArmBreakpoints(m);
    EXPECT_EQ(m.Ram()[0x300], 0x0B);
    EXPECT_EQ(m.Ram()[0x600], 0x0B);
    EXPECT_EQ(m.Ram()[0x400], 0xEA) << "an execute breakpoint is checked, not planted";
    EXPECT_TRUE(Flags() & kEventBreakpoints) << "the execute and memory ones are checked before each instruction";

    // The fetch position is one past the opcode, so this machine stands at $1000, where nothing
    // was planted, and disarming must leave the snapshot as it is.
    m.debugger.snapshot.fetchPosition = 0x1001;
    DisarmBreakpoints(m);
    EXPECT_EQ(m.Ram()[0x300], 0xA9);
    EXPECT_EQ(m.Ram()[0x600], 0x60);
    EXPECT_EQ(m.debugger.snapshot.fetchPosition, 0x1001);

    // The temporary one is gone; disabled ones are neither planted nor restored.
    Command("BD");
    ArmBreakpoints(m);
    EXPECT_EQ(m.Ram()[0x300], 0xA9);
    EXPECT_EQ(m.Ram()[0x600], 0x60);
    EXPECT_FALSE(Flags() & kEventBreakpoints);
}

TEST_F(Breakpoints, DisarmingAfterThePlantedOpcodeRanFetchesTheRealOneAgain) {
    Poke(0x300, {0xA9, 0x42});
    Command("BP 300");
    ArmBreakpoints(m);
    // The $0B at $0300 ran: its tail fetched the opcode at $0301.
    m.debugger.snapshot.fetchPosition = 0x302;
    m.debugger.snapshot.opcode = 0x42;
    DisarmBreakpoints(m);
    // Stepping back from $0302 to $0301 makes the instruction at $0300 the next to run, with its
    // own opcode $A9 and not the operand $42 in hand.
    EXPECT_EQ(m.debugger.snapshot.fetchPosition, 0x301);
    EXPECT_EQ(m.debugger.snapshot.opcode, 0xA9);
}

TEST_F(Breakpoints, SoftwareBreakpointsAreFoundForTheCodePane) {
    Command("BP 300 R");
    Command("BP 300 E");
    Command("BP 300");
    Command("BD 1");
    // Record 0 is a read breakpoint and is passed over; record 1, an execute one, is found before
    // the software one in record 2, and being disabled does not hide it.
    std::optional<BreakpointMark> mark = FindBreakpointAt(m, 0x300);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->number, 1);
    EXPECT_FALSE(mark->enabled);
    EXPECT_FALSE(FindBreakpointAt(m, 0x301));
}

}  // namespace
}  // namespace a2
