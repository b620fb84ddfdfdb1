/*
 * Configures slots 2 and 3 as EMPTY from section text and checks through ordinary memory accesses
 * that slot 2's I/O addresses and ROM page hold bytes like RAM. An access to a slot's I/O address
 * makes that slot current, and from then on the expansion space ignores writes, so the order of
 * accesses matters.
 */
#include <gtest/gtest.h>

#include "tests/support/configured_machine.h"

namespace a2 {
namespace {

class EmptySlot : public ::testing::Test {
protected:
    void SetUp() override {
        test::ExitOutcome outcome = run.Read("[SLOT 2]\nTYPE=EMPTY\n; nothing more\n\n[SLOT 3]\nTYPE=EMPTY");
        ASSERT_FALSE(outcome.exited) << outcome.standardError;
        ASSERT_TRUE(run.Holds(2, kDeviceEmpty));
    }
    test::ConfiguredMachine run;
    Machine& m = run.m;
};

TEST_F(EmptySlot, IoAddressesAndRomPageBehaveAsRam) {
    WriteMemory(m, 0xC0A3, 0x5A);
    EXPECT_EQ(ReadMemory(m, 0xC0A3), 0x5A);
    EXPECT_EQ(ReadMemory(m, 0xC0B3), 0x00) << "slot 3's address is apart from slot 2's";
    WriteMemory(m, 0xC200, 0xA5);
    EXPECT_EQ(ReadMemory(m, 0xC200), 0xA5);
    WriteMemory(m, 0xC2FF, 0x11);
    EXPECT_EQ(ReadMemory(m, 0xC2FF), 0x11);
    // Slots have 16 I/O addresses each from $C080, so the read of $C0B3 made slot 3 current.
    EXPECT_EQ(m.io.currentIoSlot, 3) << "the ROM page does not change the current I/O slot";
}

TEST_F(EmptySlot, ExpansionSpaceIsReadOnlyOnceTheSlotOwnsIt) {
    // Before any slot I/O access the space is plain memory.
    WriteMemory(m, 0xC900, 0x77);
    EXPECT_EQ(ReadMemory(m, 0xC900), 0x77);
    ReadMemory(m, 0xC0A0);
    EXPECT_EQ(ReadMemory(m, 0xC900), 0x77) << "an empty slot reads the held byte";
    WriteMemory(m, 0xC900, 0x12);
    EXPECT_EQ(ReadMemory(m, 0xC900), 0x77) << "and ignores writes there";
}

}  // namespace
}  // namespace a2
