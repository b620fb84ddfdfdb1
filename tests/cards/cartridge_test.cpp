/*
 * Writes image files with recognizable bytes, configures a machine around them and touches the
 * cards' I/O addresses. Slot n answers at $C080 + 16n, and for a cartridge the low four bits of
 * the address choose one of 16 banks of 2 KB. What a test selected is then checked in the memory
 * at $C800 and in the slot recorded as the owner of that space.
 */
#include "cards/cartridge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/configured_machine.h"

namespace a2 {
namespace {

// Every byte of an image tells its bank and offset apart from every other's.
std::string Image(size_t size, uint8_t salt) {
    std::string bytes(size, '\0');
    // Byte 6144, the first of bank 3, is 3 * 16 + 8 (6144 % 13) + salt, or 57 with salt 1. The
    // remainder is at most 12, less than the 16 between banks, so two banks of one image differ at
    // every offset, and so do two images with different salts.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i / kCartridgeBankSize) * 16 + (i % 13) + salt);
    return bytes;
}

// Looks at the memory directly rather than through ReadMemory, so the check itself is no access to
// a card.
bool ShowsBank(Machine& m, const std::string& image, int bank) {
    return std::memcmp(m.Ram() + 0xC800, image.data() + bank * kCartridgeBankSize, kCartridgeBankSize) == 0;
}

class CartridgeTest : public ::testing::Test {
protected:
    void Configure(const std::string& text) {
        test::ExitOutcome outcome = run.Read(text);
        ASSERT_FALSE(outcome.exited) << outcome.standardError;
    }
    test::ConfiguredMachine run;
    Machine& m = run.m;
};

TEST_F(CartridgeTest, IoAccessSelectsAndCopiesABank) {
    std::string image = Image(kCartridgeImageSize, 1);
    run.dir.Write("Cart7.crt", image);
    // With nothing configured, slot 7 still holds a cartridge, and its image is found under the
    // default name.
    Configure("");
    ASSERT_TRUE(run.Holds(7, kDeviceCartridge));

    EXPECT_EQ(ReadMemory(m, 0xC0F3), 0x00) << "a read that copied a bank returns $00";
    EXPECT_EQ(m.slots.expansionRomOwner, 7);
    EXPECT_TRUE(ShowsBank(m, image, 3));
    EXPECT_EQ(ReadMemory(m, 0xC800), static_cast<uint8_t>(image[3 * kCartridgeBankSize]));
    EXPECT_EQ(ReadMemory(m, 0xCFFF), static_cast<uint8_t>(image[4 * kCartridgeBankSize - 1]));

    m.Ram()[0xC800] = 0xEE;  // marks whether the next access copies
    EXPECT_EQ(ReadMemory(m, 0xC0F3), 0x03) << "the same bank again copies nothing";
    EXPECT_EQ(m.Ram()[0xC800], 0xEE);

    // The value written is 0 both times, so the bank can come only from the address: $C0F5 gives 5
    // and $C0FF gives 15.
    WriteMemory(m, 0xC0F5, 0x00);
    EXPECT_TRUE(ShowsBank(m, image, 5)) << "a write selects the bank just as a read does";
    WriteMemory(m, 0xC0FF, 0x00);
    EXPECT_TRUE(ShowsBank(m, image, 15));
    EXPECT_EQ(ReadMemory(m, 0xC0F0), 0x00);
    EXPECT_TRUE(ShowsBank(m, image, 0));
}

TEST_F(CartridgeTest, NamedImageIsLoadedAndTheExpansionSpaceIsReadOnly) {
    std::string image = Image(kCartridgeImageSize + 100, 7);  // only the first 32 KB are read
    run.dir.Write("GAME.BIN", image);
    Configure("[SLOT 4]\nTYPE=CARTRIDGE\nCART = GAME.BIN ; the game\n");
    EXPECT_STREQ(Cartridge(m, 4).fileName, "GAME.BIN");
    ReadMemory(m, 0xC0C2);
    EXPECT_TRUE(ShowsBank(m, image, 2));
    uint8_t held = ReadMemory(m, 0xC800);
    // The complement differs from the held byte in every bit, so a write that got through would
    // show.
    WriteMemory(m, 0xC800, static_cast<uint8_t>(~held));
    EXPECT_EQ(ReadMemory(m, 0xC800), held);
}

TEST_F(CartridgeTest, FileNameForms) {
    // The key may be shortened and in either case; quotes, even one left open, and a tab drop out
    // of the name; of two lines the later counts.
    struct Case {
        const char* value;
        const char* name;
    } cases[] = {
        {"CARTRIDGE=game.bin", "game.bin"},
        {"cart=\"My.crt\"", "My.crt"},
        {"CARTR='x.rom", "x.rom"},
        {"CART=ab\tc", "abc"},
        {"CART=A.BIN\nCART=B.BIN", "B.BIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A new machine for each case, so a name left by the one before cannot pass for this
        // one's.
        test::ConfiguredMachine named;
        test::ExitOutcome outcome = named.Read(std::string("[SLOT 2]\nTYPE=CARTRIDGE\n") + c.value + "\n");
        ASSERT_FALSE(outcome.exited) << outcome.standardError;
        EXPECT_STREQ(Cartridge(named.m, 2).fileName, c.name);
    }
    test::ConfiguredMachine longName;
    longName.Read("[SLOT 2]\nTYPE=CARTRIDGE\nCART=" + std::string(100, 'N') + "\n");
    // A name of 100 characters keeps its first 63 and still ends in a null.
    EXPECT_EQ(std::string(Cartridge(longName.m, 2).fileName), std::string(63, 'N'));
}

TEST_F(CartridgeTest, MissingOrShortImageIsNoError) {
    std::string image = Image(3000, 9);  // bank 0 and part of bank 1
    run.dir.Write("Cart2.crt", image);
    Configure("[SLOT 2]\nTYPE=CARTRIDGE\n");
    ReadMemory(m, 0xC0A1);
    // Of the 3000 bytes, 2048 fill bank 0 and 952 begin bank 1; the rest of bank 1 reads as zero,
    // as its last byte shows.
    EXPECT_EQ(std::memcmp(m.Ram() + 0xC800, image.data() + kCartridgeBankSize, 3000 - kCartridgeBankSize), 0);
    EXPECT_EQ(ReadMemory(m, 0xCFFF), 0x00);
    // Until this read $C800 holds byte 2048 of slot 2's image, 16 + 7 + 9 = 32, so the zero below
    // shows that the space was taken over even without an image.
    ReadMemory(m, 0xC0F4);  // slot 7: no Cart7.crt at all
    EXPECT_EQ(ReadMemory(m, 0xC800), 0x00);
}

TEST_F(CartridgeTest, RomPageSuppliesNoValueButStoresWrites) {
    Configure("");
    EXPECT_EQ(ReadMemory(m, 0xC700), 0x0E) << "twice the slot number";
    WriteMemory(m, 0xC7A0, 0x55);
    EXPECT_EQ(m.Ram()[0xC7A0], 0x55);
    EXPECT_EQ(ReadMemory(m, 0xC7A0), 0x0E);
}

TEST_F(CartridgeTest, ExpansionSpaceFollowsTheLastSlotTouched) {
    std::string three = Image(kCartridgeImageSize, 3), four = Image(kCartridgeImageSize, 4);
    run.dir.Write("Cart3.crt", three);
    run.dir.Write("Cart4.crt", four);
    Configure("[SLOT 3]\nTYPE=CARTRIDGE\n[SLOT 4]\nTYPE=CARTRIDGE\n");

    // $C0B3 and $C0C3 choose bank 3 in slots 3 and 4, so only the salts tell the two contents
    // apart.
    ReadMemory(m, 0xC0B3);
    ReadMemory(m, 0xC400);  // a ROM page read leaves the owner alone
    EXPECT_EQ(ReadMemory(m, 0xC800), static_cast<uint8_t>(three[3 * kCartridgeBankSize]));
    ReadMemory(m, 0xC0C3);
    EXPECT_TRUE(ShowsBank(m, four, 3));
    EXPECT_EQ(m.slots.expansionRomOwner, 4);
    EXPECT_EQ(ReadMemory(m, 0xC0B3), 0x00) << "the same bank is copied again once another card took the space";
    EXPECT_TRUE(ShowsBank(m, three, 3));
    EXPECT_EQ(m.slots.expansionRomOwner, 3);
}

TEST(CartridgeAndSerialCard, SerialFirmwareTakesTheSpaceAndTheBankComesBack) {
    test::MachineWithAllDefaults run;
    std::string image = Image(kCartridgeImageSize, 5);
    run.dir.Write("Cart7.crt", image);
    test::ExitOutcome outcome = run.ReadWithoutFile();
    ASSERT_FALSE(outcome.exited) << outcome.standardError;
    Machine& m = run.m;

    ReadMemory(m, 0xC0F3);
    EXPECT_TRUE(ShowsBank(m, image, 3));
    // $C099 is $C080 + 16 + 9, so it belongs to slot 1, and touching it brings that card's
    // firmware into the shared space.
    ReadMemory(m, 0xC099);  // the serial card's status register
    EXPECT_EQ(m.slots.expansionRomOwner, 1);
    EXPECT_EQ(m.Ram()[0xC800], test::MachineWithAllDefaults::kSerialRomFill);
    EXPECT_EQ(ReadMemory(m, 0xC0F3), 0x00);
    EXPECT_TRUE(ShowsBank(m, image, 3));
    EXPECT_EQ(m.slots.expansionRomOwner, 7);
}

}  // namespace
}  // namespace a2
