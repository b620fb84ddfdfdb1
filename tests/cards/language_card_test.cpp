/*
 * These tests reach the card through the machine's own memory accesses: reads or writes in
 * $C080-$C08F choose what $D000-$FFFF shows and whether writes there land in the card's RAM. The
 * fixture starts a machine with a card in slots 0 and 3 and zeroes their RAM, so a byte that was
 * never written reads as 0x00 while the ROM bytes come from SystemRomByte. Switch state carries
 * over from one access to the next within a test, so the order of the calls is part of what is
 * tested. Other tests check the ROM copy at start-up, reset, and a power cycle.
 */
#include "cards/language_card.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/attention.h"
#include "core/slot_routing.h"
#include "tests/support/configured_machine.h"

namespace a2 {
namespace {

using test::SystemRomByte;

// The default language card in slot 0, switched through $C080-$C08F.
class LanguageCard : public ::testing::Test {
protected:
    void SetUp() override { Configure("[SLOT 3]\nTYPE=LANGUAGE\n"); }
    // A failed ASSERT returns only from this function, but because SetUp is what calls it, gtest
    // then skips the test body.
    void Configure(const std::string& ini) {
        test::ExitOutcome outcome = run.Read(ini);
        ASSERT_FALSE(outcome.exited) << outcome.standardError;
        ASSERT_TRUE(run.Holds(0, kDeviceLanguage));
        // Cleared RAM tells the card's RAM apart from the ROM.
        for (int slot : {0, 3})
            if (run.Holds(slot, kDeviceLanguage)) std::memset(a2::LanguageCard(m, slot).ram, 0, kLanguageCardRamSize);
    }
    // Each slot has 16 switch addresses: x = 3 is $C083 for slot 0 and $C0B3 for slot 3. The
    // access itself does the switching; the byte returned matters only to the test of switch
    // reads.
    uint8_t Switch(int x, int slot = 0) { return ReadMemory(m, static_cast<uint16_t>(0xC080 + 16 * slot + x)); }
    void Switches(std::initializer_list<int> xs, int slot = 0) {
        for (int x : xs) Switch(x, slot);
    }
    // Samples the start, middle and end of the banked 4K and of the upper 8K. One differing byte
    // is enough to say no, and these reads touch no switch, so the check can stand between switch
    // accesses.
    bool ShowsRom() {
        for (int address : {0xD000, 0xD7FF, 0xDFFF, 0xE000, 0xF123, 0xFFFF})
            if (ReadMemory(m, static_cast<uint16_t>(address)) != SystemRomByte(static_cast<uint16_t>(address)))
                return false;
        return true;
    }

    // Must stay declared before m, which is bound to a member of it during construction.
    test::ConfiguredMachine run;
    Machine& m = run.m;
};

// Uses a machine of its own because the fixture clears the RAM. Each 0x4000 half holds two 4K
// banks for $D000 and then 8K for $E000-$FFFF: ram[0x4000 + 0x1000 + 0x39A] must equal the ROM
// byte at $D39A.
TEST(LanguageCardRam, StartsAsACopyOfTheSystemRomInEveryBankAndHalf) {
    test::ConfiguredMachine run;
    ASSERT_FALSE(run.ReadWithoutFile().exited);
    const uint8_t* ram = a2::LanguageCard(run.m, 0).ram;
    for (int half : {0x0000, 0x4000}) {
        for (int bank : {0x0000, 0x1000})
            for (int offset : {0x000, 0x39A, 0xFFF})
                EXPECT_EQ(ram[half + bank + offset], SystemRomByte(static_cast<uint16_t>(0xD000 + offset)));
        for (int offset : {0x0000, 0x1800, 0x1FFE})
            EXPECT_EQ(ram[half + 0x2000 + offset], SystemRomByte(static_cast<uint16_t>(0xE000 + offset)));
    }
}

// The table is indexed by the high byte of the address; checking both ends of each range pins the
// border between the two handlers at $E000.
TEST_F(LanguageCard, AfterStartUpTheRomIsShownAndWritesAreIgnored) {
    EXPECT_EQ(m.memory.pageWrite[0xD0], WriteBankD000);
    EXPECT_EQ(m.memory.pageWrite[0xDF], WriteBankD000);
    EXPECT_EQ(m.memory.pageWrite[0xE0], WriteUpperE000);
    EXPECT_EQ(m.memory.pageWrite[0xFF], WriteUpperE000);
    WriteMemory(m, 0xD000, 0x00);
    WriteMemory(m, 0xFFFF, 0x00);
    EXPECT_TRUE(ShowsRom());
}

// The low nibble is x itself. Bit 7 is set when bits 1-0 of x are 0 or 3, the settings that show
// RAM: 0xB gives 0x8B, 0x5 gives 0x05.
TEST_F(LanguageCard, SwitchReadsReturnTheNibbleWithBit7ForRam) {
    const uint8_t expected[16] = {0x80, 0x01, 0x02, 0x83, 0x84, 0x05, 0x06, 0x87,
                                  0x88, 0x09, 0x0A, 0x8B, 0x8C, 0x0D, 0x0E, 0x8F};
    for (int x = 0; x < 16; ++x) EXPECT_EQ(Switch(x), expected[x]) << x;
}

TEST_F(LanguageCard, TwoReadsOfC083ShowWritableRam) {
    Switches({3, 3});
    EXPECT_EQ(ReadMemory(m, 0xD000), 0x00) << "the cleared RAM is shown";
    WriteMemory(m, 0xD000, 0x42);
    WriteMemory(m, 0xE000, 0x43);
    EXPECT_EQ(ReadMemory(m, 0xD000), 0x42);
    EXPECT_EQ(ReadMemory(m, 0xE000), 0x43);
    Switch(2);
    EXPECT_TRUE(ShowsRom()) << "$C082 brings the ROM back";
    Switch(0);
    EXPECT_EQ(ReadMemory(m, 0xD000), 0x42) << "bank 2 kept the byte";
    EXPECT_EQ(ReadMemory(m, 0xE000), 0x43);
}

TEST_F(LanguageCard, TwoReadsOfC081WriteUnderTheRom) {
    Switches({1, 1});
    WriteMemory(m, 0xD123, 0x99);
    WriteMemory(m, 0xFFFC, 0x98);
    EXPECT_TRUE(ShowsRom());
    // $D123 is not among the addresses ShowsRom samples, so the written one is compared by itself.
    EXPECT_EQ(ReadMemory(m, 0xD123), SystemRomByte(0xD123));
    Switch(0);
    EXPECT_EQ(ReadMemory(m, 0xD123), 0x99);
    EXPECT_EQ(ReadMemory(m, 0xFFFC), 0x98);
}

TEST_F(LanguageCard, WritingNeedsTwoOddAccessesInARow) {
    Switches({0, 3});
    WriteMemory(m, 0xD000, 0x11);
    EXPECT_EQ(ReadMemory(m, 0xD000), 0x00) << "one odd access after an even one shows RAM read-only";
    // The 3 left from the line before is odd too, so the run is already 3, 1, 3 here.
    Switches({1, 3});
    WriteMemory(m, 0xD000, 0x22);
    EXPECT_EQ(ReadMemory(m, 0xD000), 0x22) << "two odd accesses at different addresses enable writing";
    Switches({0, 3});
    WriteMemory(m, 0xD000, 0x33);
    EXPECT_EQ(ReadMemory(m, 0xD000), 0x22) << "an even access disables it again";
    // The first 3 follows an odd access and enables writing, the 2 ends the run, and the last 3
    // counts as one again, so 0x44 is dropped.
    Switches({3, 2, 3});
    WriteMemory(m, 0xD000, 0x44);
    EXPECT_EQ(ReadMemory(m, 0xD000), 0x22);
}

TEST_F(LanguageCard, SwitchWritesCountLikeReads) {
    WriteMemory(m, 0xC081, 0xFF);
    Switch(1);
    Switch(0);  // show the RAM, writing now disabled
    EXPECT_EQ(ReadMemory(m, 0xD000), 0x00);
    WriteMemory(m, 0xC083, 0x00);
    WriteMemory(m, 0xC083, 0x00);
    WriteMemory(m, 0xD000, 0x5C);
    EXPECT_EQ(ReadMemory(m, 0xD000), 0x5C);
}

// Bit 3 of the switch number picks the $D000 bank: 0xB and 0x8 use bank 1, 3 and 0 use bank 2.
// $E000-$FFFF does not depend on it.
TEST_F(LanguageCard, BanksShareTheUpperArea) {
    Switches({0xB, 0xB});
    WriteMemory(m, 0xD010, 0xB1);
    WriteMemory(m, 0xE010, 0xEE);
    Switches({3, 3});
    EXPECT_EQ(ReadMemory(m, 0xD010), 0x00) << "bank 2 is apart from bank 1";
    EXPECT_EQ(ReadMemory(m, 0xE010), 0xEE);
    WriteMemory(m, 0xD010, 0xB2);
    Switch(0x8);
    EXPECT_EQ(ReadMemory(m, 0xD010), 0xB1);
    Switch(0x0);
    EXPECT_EQ(ReadMemory(m, 0xD010), 0xB2);
}

// Bit 2 picks the half, and with it both the $D000 bank and the upper 8K: 7 is half 1, 0 is half
// 0.
TEST_F(LanguageCard, HalvesAreApart) {
    Switches({7, 7});
    WriteMemory(m, 0xD020, 0x71);
    WriteMemory(m, 0xF020, 0x72);
    Switch(0);
    EXPECT_EQ(ReadMemory(m, 0xD020), 0x00);
    EXPECT_EQ(ReadMemory(m, 0xF020), 0x00);
    Switch(4);
    EXPECT_EQ(ReadMemory(m, 0xD020), 0x71);
    EXPECT_EQ(ReadMemory(m, 0xF020), 0x72);
}

TEST_F(LanguageCard, SwitchingWithinTheShownBankKeepsWhatWasWritten) {
    Switches({3, 3});
    WriteMemory(m, 0xD000, 0x61);
    Switch(0);  // only bits 1-0 differ: nothing is copied, the byte stays
    EXPECT_EQ(ReadMemory(m, 0xD000), 0x61);
    // Switch(0) disabled writing, so 1 and 3 enable it again; 0xB is a third odd access and
    // changes the bank with writing still on.
    Switches({1, 3, 0xB});  // bank 1 written and shown
    WriteMemory(m, 0xD000, 0x62);
    EXPECT_EQ(ReadMemory(m, 0xD000), 0x62);
    Switch(3);
    EXPECT_EQ(ReadMemory(m, 0xD000), 0x61);
}

// Reset acts as two reads of $C081: the ROM is read, bank 2 of half 0 written.
// (With a second card, the one reset last would take the writes.)
class OneLanguageCard : public LanguageCard {
protected:
    void SetUp() override { Configure(""); }
};

TEST_F(OneLanguageCard, ResetShowsTheRomAndWritesGoToBankTwo) {
    // The four values cover both banks of both halves: 3 and 0xB in half 0, 7 and 0xF in half 1.
    for (int shown : {0x3, 0xB, 0x7, 0xF}) {
        SCOPED_TRACE(shown);
        Switches({shown, shown});
        WriteMemory(m, 0xD000, static_cast<uint8_t>(shown));
        ResetSlots(m);
        EXPECT_TRUE(ShowsRom());
        WriteMemory(m, 0xD001, 0xB2);
        WriteMemory(m, 0xE001, 0xE2);
        Switch(0);
        EXPECT_EQ(ReadMemory(m, 0xD001), 0xB2) << "bank 2 of half 0 took the write";
        EXPECT_EQ(ReadMemory(m, 0xE001), 0xE2);
        // Clearing bits 1-0 keeps the bank and half but makes the access even: 0xF becomes 0xC,
        // which shows the same RAM read-only.
        Switch(shown & ~3);
        EXPECT_EQ(ReadMemory(m, 0xD000), shown) << "the RAM kept what was written before";
        WriteMemory(m, 0xD001, 0x00);
        WriteMemory(m, 0xE001, 0x00);
        Switch(2);
    }
}

TEST_F(OneLanguageCard, TheResetVectorComesFromTheRomWhenTheRamWasShown) {
    Switches({3, 3});
    // Zeros in the RAM would send the processor to $0000 if the vector were fetched before the ROM
    // is back.
    WriteMemory(m, 0xFFFC, 0x00);
    WriteMemory(m, 0xFFFD, 0x00);
    ResetEvent(m);
    uint16_t vector = static_cast<uint16_t>(SystemRomByte(0xFFFC) | SystemRomByte(0xFFFD) << 8);
    EXPECT_EQ(m.cpu.pc, static_cast<uint16_t>(vector + 1)) << "fetched past the first opcode of the ROM's target";
}

// A power cycle: both cards hold the system ROM again in every bank and half,
// the ROM is shown, and writes reach no card until the switches ask again.
TEST_F(LanguageCard, PowerOnReloadsEveryCardWithTheRom) {
    // The last pair leaves bank 1 writable, so 0x11 lands there; the slot 3 card is then changed
    // in its upper area, and both must be reloaded.
    Switches({3, 3, 0xB, 0xB});
    WriteMemory(m, 0xD000, 0x11);
    Switches({3, 3}, 3);
    WriteMemory(m, 0xE000, 0x33);
    PowerOnLanguageCards(m);
    EXPECT_TRUE(ShowsRom());
    for (int slot : {0, 3}) {
        const uint8_t* ram = a2::LanguageCard(m, slot).ram;
        for (int half : {0x0000, 0x4000}) {
            for (int bank : {0x0000, 0x1000}) EXPECT_EQ(ram[half + bank], SystemRomByte(0xD000)) << slot;
            EXPECT_EQ(ram[half + 0x2000], SystemRomByte(0xE000)) << slot;
        }
    }
    // No switch has been touched since power-on, so this store must be lost; Switch(0) then shows
    // the RAM to prove it.
    WriteMemory(m, 0xD000, 0x00);
    Switch(0);
    EXPECT_EQ(ReadMemory(m, 0xD000), SystemRomByte(0xD000)) << "the write reached no card";
}

TEST_F(LanguageCard, RomPageOfItsSlotIsRam) {
    WriteMemory(m, 0xC300, 0x3C);
    EXPECT_EQ(ReadMemory(m, 0xC300), 0x3C);
    EXPECT_EQ(ReadMemory(m, 0xC3FF), 0x00);
}

// The card whose switch was accessed last decides what $D000-$FFFF shows, while the other card
// keeps its contents out of sight.
TEST_F(LanguageCard, SecondCardShowsItsOwnRam) {
    Switches({3, 3});
    WriteMemory(m, 0xD000, 0xA0);
    Switch(3, 3), Switch(3, 3);
    EXPECT_EQ(ReadMemory(m, 0xD000), 0x00) << "the card in slot 3 shows its own RAM";
    WriteMemory(m, 0xD000, 0xA3);
    EXPECT_EQ(ReadMemory(m, 0xD000), 0xA3);
    // Back to slot 0 with a switch that differs from its last one only in bits 1-0:
    // its RAM is shown again, not the other card's left in place.
    Switch(0);
    EXPECT_EQ(ReadMemory(m, 0xD000), 0xA0);
    Switch(2);
    EXPECT_TRUE(ShowsRom());
    Switch(0, 3);
    EXPECT_EQ(ReadMemory(m, 0xD000), 0xA3);
}

}  // namespace
}  // namespace a2
