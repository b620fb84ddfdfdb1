/*
 * Drives the breakpoint table with typed commands and with direct calls of ArmBreakpoints,
 * DisarmBreakpoints and FindBreakpointAt. Commands set, disable and delete records; arming then
 * plants $0B for software breakpoints and fills the lists for execute and memory ones, and
 * disarming undoes both. No 6502 code runs here: where a planted opcode is meant to have run, the
 * test sets the debugger's snapshot by hand between arming and disarming.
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
    // Refers to the live table, so a check made after a further Command sees what that command
    // changed.
    const BreakpointRecord& Record(int n) const { return m.debugger.breakpoints[n]; }
    uint8_t Flags() const { return m.attention.flags.load(); }
};

// A missing type means software, and types are taken in either case and as a letter, an
// abbreviation or a whole word. Addresses are read as hexadecimal.
TEST_F(Breakpoints, SetWithTheLowestFreeRecordAndEveryType) {
    Command("BP 300");
    Command("BP 301 R");
    Command("BP 302 w");
    Command("BP 303 ACCESS");
    Command("BP 304 E");
    Command("BP 305 SO");
    EXPECT_EQ(Record(0).flags, kBreakpointInUse | kBreakpointEnabled | kSoftwareBreakpoint);
    EXPECT_EQ(Record(0).address, 0x300);
    // Read, write and access breakpoints share the memory kind; savedOrAccess tells them apart.
    EXPECT_EQ(Record(1).flags, kBreakpointInUse | kBreakpointEnabled | kMemoryBreakpoint);
    EXPECT_EQ(Record(1).savedOrAccess, kAccessRead);
    EXPECT_EQ(Record(2).savedOrAccess, kAccessWrite);
    EXPECT_EQ(Record(3).savedOrAccess, kAccessBoth);
    EXPECT_EQ(Record(4).flags, kBreakpointInUse | kBreakpointEnabled | kExecuteBreakpoint);
    EXPECT_EQ(Record(5).flags & kBreakpointKindMask, kSoftwareBreakpoint);
    Command("BP 306 Q");
    EXPECT_EQ(LastLines(2), "BPoint<number> address <type>|     Where type is r, w, a, or e");
    // A refused type must not leave a half-filled record behind.
    EXPECT_FALSE(Record(6).flags & kBreakpointInUse);
}

TEST_F(Breakpoints, ExplicitNumbersAndAFullTable) {
    Command("BP7 1234");
    EXPECT_EQ(Record(7).address, 0x1234);
    // The deletion stands even though the command is then refused for its missing address.
    Command("BP7");  // deletes 7, then wants an address
    EXPECT_FALSE(Record(7).flags & kBreakpointInUse);
    EXPECT_EQ(LastLines(2), "BPoint<number> address <type>|     Where type is r, w, a, or e");
    // Typed breakpoint numbers run from 0 to 9, so 12 is refused.
    Command("BP12 300");
    EXPECT_EQ(LastLines(2), "BPoint<number> address <type>|     Where type is r, w, a, or e");
    // Addresses 1000 to 1009 land in records 0 to 9 in order only because 7 was deleted above.
    // With 7 still in use, 1008 would go to record 9 and 1009 would find no room.
    for (int i = 0; i < 10; ++i) Command("BP 100" + std::to_string(i));
    EXPECT_EQ(Record(9).address, 0x1009);
    Command("BP 2000");
    EXPECT_EQ(LastLines(2), "BPoint<number> address <type>|     Where type is r, w, a, or e");
    // The eleventh breakpoint must not spill into the temporary record.
    EXPECT_FALSE(Record(kTemporaryBreakpoint).flags);
}

TEST_F(Breakpoints, DisableEnableAndClear) {
    for (int i = 0; i < 4; ++i) Command("BP 30" + std::to_string(i));
    Command("BD");
    // Without numbers BD takes every record in use. It drops only the enabled bit, so the kind
    // survives for a later BE.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Record(i).flags, kBreakpointInUse | kSoftwareBreakpoint) << i;
    EXPECT_FALSE(Record(5).flags);  // records not in use are left alone
    Command("BE 1,2");
    EXPECT_TRUE(Record(1).flags & kBreakpointEnabled);
    EXPECT_TRUE(Record(2).flags & kBreakpointEnabled);
    EXPECT_FALSE(Record(3).flags & kBreakpointEnabled);
    // Numbers may be separated by blanks as well as by commas.
    Command("BC 1 2 3");
    EXPECT_FALSE(Record(1).flags & kBreakpointInUse);
    EXPECT_FALSE(Record(3).flags & kBreakpointInUse);
    EXPECT_TRUE(Record(0).flags & kBreakpointInUse);
    Command("BC 20");
    EXPECT_EQ(LastLines(1), "BClear breakpoint[s]");
    Command("BE 0 20");  // the numbers before the bad one are done
    EXPECT_TRUE(Record(0).flags & kBreakpointEnabled);
    EXPECT_EQ(LastLines(1), "BEnable breakpoint[s]");
    Command("BD $");
    EXPECT_EQ(LastLines(1), "BDisable breakpoint[s]");
    Command("BC");
    EXPECT_FALSE(Record(0).flags & kBreakpointInUse);
}

TEST_F(Breakpoints, ListNamedRecords) {
    Command("BP 300 R");
    Command("BP 400 W");
    Command("BP 500");
    Command("BP 600 E");
    Command("BP 700 A");
    Command("BD 2");
    Command("BL 0 1");
    // The trailing "|" stands for the empty row the listing leaves the cursor on, so three rows
    // hold two entries.
    EXPECT_EQ(LastLines(3), " 0) Enabled     0300h   Read| 1) Enabled     0400h   Write|");
    // Record 9 is in range but not in use, and is passed over without a message; 10 below is out
    // of range and brings the usage text.
    Command("BL 2 3 4 9");
    EXPECT_EQ(LastLines(4), " 2) Disabled    0500h   Software| 3) Enabled     0600h   Execute| 4) Enabled     0700h   Access|");
    Command("BL 10");
    EXPECT_EQ(LastLines(1), "Blist <breakpoint[s]>");
}

TEST_F(Breakpoints, ArmingPlantsAndDisarmingRestoresWhateverTheOrder) {
    Poke(0x300, {0xA9});
    Poke(0x400, {0xEA});
    Command("BP 300");
    // If the second record saved the $0B planted by the first, restoring in the wrong order could
    // leave $0B in memory.
    Command("BP 300");  // a second one at the same address
    Command("BP 400 E");
    Command("BP 500 R");
    // Written straight into the table, which makes three software breakpoints at $0300.
    m.debugger.breakpoints[kTemporaryBreakpoint] = {kBreakpointInUse | kBreakpointEnabled | kSoftwareBreakpoint,
                                                    0x300, 0};
    ArmBreakpoints(m);
    EXPECT_EQ(m.Ram()[0x300], 0x0B);
    // Only BP 400 E belongs in this list and only BP 500 R in the next; the software ones are in
    // neither.
    EXPECT_EQ(m.debugger.executeList.count, 1);
    EXPECT_EQ(m.debugger.memoryList.count, 1);
    EXPECT_TRUE(Flags() & kEventBreakpoints);

    // This position does not follow a planted opcode, so disarming has to leave it as it is.
    m.debugger.snapshot.fetchPosition = 0x1001;
    DisarmBreakpoints(m);
    EXPECT_EQ(m.Ram()[0x300], 0xA9);
    EXPECT_EQ(m.debugger.executeList.count, 0);
    EXPECT_EQ(m.debugger.memoryList.count, 0);
    EXPECT_EQ(m.debugger.snapshot.fetchPosition, 0x1001);
    // Disarming wipes the temporary record, while the numbered ones stay for the next arming.
    EXPECT_FALSE(Record(kTemporaryBreakpoint).flags);

    // Disabled ones are neither planted nor restored.
    Command("BD");
    ArmBreakpoints(m);
    EXPECT_EQ(m.Ram()[0x300], 0xA9);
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
    // The position goes back from $0302 to $0301 and the opcode becomes $A9, as if the real
    // instruction at $0300 had just been fetched. Otherwise the machine would go on with $42 and
    // skip it.
    EXPECT_EQ(m.debugger.snapshot.fetchPosition, 0x301);
    EXPECT_EQ(m.debugger.snapshot.opcode, 0xA9);
}

// Record 0 watches memory and is passed over. Record 1 is an execute breakpoint and is found ahead
// of software record 2, even though it is disabled, so the mark carries the enabled state along
// with the number.
TEST_F(Breakpoints, SoftwareBreakpointsAreFoundForTheCodePane) {
    Command("BP 300 R");
    Command("BP 300 E");
    Command("BP 300");
    Command("BD 1");
    std::optional<BreakpointMark> mark = FindBreakpointAt(m, 0x300);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->number, 1);
    EXPECT_FALSE(mark->enabled);
    EXPECT_FALSE(FindBreakpointAt(m, 0x301));
}

}  // namespace
}  // namespace a2
