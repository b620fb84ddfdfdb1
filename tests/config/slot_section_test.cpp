// SLOT sections: the slot number, the TYPE key, installing the named device and
// the default pass over the slots the file does not name.
#include "config/slot_section.h"

#include <gtest/gtest.h>

#include <string>

#include "cards/cartridge.h"
#include "cards/language_card.h"
#include "cards/serial_card.h"
#include "tests/support/configured_machine.h"

namespace a2 {
namespace {

using test::ConfiguredMachine;
using test::MachineWithAllDefaults;

// Indexed by slot number. The tests of the initial table and of the default pass both compare
// against it.
constexpr DeviceType kDefaultDevices[8] = {kDeviceLanguage, kDeviceSerial, kDeviceEmpty,  kDeviceEmpty,
                                           kDeviceEmpty,    kDeviceFloppy, kDeviceFloppy, kDeviceCartridge};

// The table is filled by constructing a Machine, before any file is read. A sample of each
// device's entries stands for the whole row.
TEST(SlotTable, HoldsTheDefaultDevicesBeforeAnyConfiguration) {
    Machine m;
    for (int slot = 0; slot < 8; ++slot) {
        const SlotDevice& device = *DeviceTypes[kDefaultDevices[slot]];
        EXPECT_EQ(m.slots.table.name[slot], device.name) << slot;
        EXPECT_EQ(m.slots.table.configure[slot], device.configure) << slot;
        EXPECT_EQ(m.slots.table.ioRead[slot], device.ioRead) << slot;
        EXPECT_EQ(m.slots.table.expWrite[slot], device.expWrite) << slot;
        EXPECT_EQ(m.slots.table.reset[slot], device.reset) << slot;
    }
    EXPECT_EQ(m.slots.installedSlots, 0);
    // Slots run from 0 to 7, so 8 names none of them.
    EXPECT_EQ(m.slots.expansionRomOwner, 8);
}

TEST(DefaultPass, WithoutApple_iniEverySlotGetsItsConfiguredDefault) {
    MachineWithAllDefaults run;
    // Stops here if the machine's surroundings could not be set up, so that such a failure is not
    // taken for a configuration error.
    ASSERT_TRUE(run.ports.Error().empty()) << run.ports.Error();
    test::ExitOutcome outcome = run.ReadWithoutFile();
    ASSERT_FALSE(outcome.exited) << outcome.standardError;
    for (int slot = 0; slot < 8; ++slot) EXPECT_TRUE(run.Holds(slot, kDefaultDevices[slot])) << slot;
    // The table row alone does not show that a device was configured. The casts check that
    // configuring also created the state object of the right card.
    EXPECT_NE(dynamic_cast<LanguageCardState*>(run.m.slots.card[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<SerialCardState*>(run.m.slots.card[1].get()), nullptr);
    auto* cartridge = dynamic_cast<CartridgeState*>(run.m.slots.card[7].get());
    ASSERT_NE(cartridge, nullptr);
    // The default file name carries the slot number: slot 7 gives Cart7.crt, as slot 3 gives
    // Cart3.crt further down.
    EXPECT_STREQ(cartridge->fileName, "Cart7.crt");
    EXPECT_EQ(run.m.slots.installedSlots, 0) << "the default pass installs nothing";
}

TEST(DefaultPass, SlotNamedInTheFileKeepsItsDeviceAndIsNotConfiguredAgain) {
    MachineWithAllDefaults run;
    test::ExitOutcome outcome = run.Read("[SLOT 6]\nTYPE=EMPTY\n");
    ASSERT_FALSE(outcome.exited) << outcome.standardError;
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_TRUE(run.Holds(slot, slot == 6 ? kDeviceEmpty : kDefaultDevices[slot])) << slot;
    // The mask has one bit for each slot the file names, here 1 << 6 = 64. Slots filled by the
    // default pass leave their bits clear.
    EXPECT_EQ(run.m.slots.installedSlots, 1 << 6);

    // A second configure by the default pass would bring back the default name.
    ConfiguredMachine named;
    // Slot 7 holds a cartridge by default too, so the type could not reveal a second configure.
    // The file name can: it would be Cart7.crt again.
    outcome = named.Read("[SLOT 7]\nTYPE=CARTRIDGE\nCART=GAME.BIN\n");
    ASSERT_FALSE(outcome.exited) << outcome.standardError;
    EXPECT_STREQ(Cartridge(named.m, 7).fileName, "GAME.BIN");
}

// Numbers are taken modulo 65536, so 65543 - 65536 = 7 is a valid slot, while 65544 gives 8 and is
// refused in the error tests. Leading zeros, braces and a missing closing bracket are accepted.
TEST(SlotSection, SlotNumbers) {
    struct Case {
        const char* header;
        int slot;
    } cases[] = {
        {"[SLOT 07]", 7}, {"[SLOT 0]", 0}, {"[SLOT 65543]", 7}, {"[SLOT 2", 2}, {"[slot 3] ; remark", 3},
        {"{SLOT 4}", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        ConfiguredMachine run;
        test::ExitOutcome outcome = run.Read(std::string(c.header) + "\nTYPE=CARTRIDGE\n");
        ASSERT_FALSE(outcome.exited) << outcome.standardError;
        EXPECT_TRUE(run.Holds(c.slot, kDeviceCartridge));
        // Slot 7 would hold a cartridge even if its header were ignored. The mask bit proves that
        // the section itself installed the device.
        EXPECT_EQ(run.m.slots.installedSlots & (1 << c.slot), 1 << c.slot);
    }
}

// Spaces around the equals sign, lower case, tabs inside words and a missing final line end must
// all lead to the same card.
TEST(SlotSection, TypeKeyForms) {
    const char* sections[] = {
        "[SLOT 2]\nTYPE=CARTRIDGE\n",
        "[SLOT 2]\nTYPE = CARTRIDGE\n",
        "[SLOT 2]\nTYPE =CARTRIDGE\n",
        "[SLOT 2]\nTYPE= CARTRIDGE",
        "[SLOT 2]\r\n\r\n; which card\r\ntype=cartridge\r\n",
        "[SLOT 2]\nTYPE=CARTRIDGE;a remark [SLOT 3]\n",
        "[SLOT 2]\nTY\tPE=CART\tRIDGE\n",
        "[SLOT 2]\nTYPE=CARTRIDGEX\n",  // beyond the nine-character field
    };
    for (const char* text : sections) {
        SCOPED_TRACE(text);
        ConfiguredMachine run;
        test::ExitOutcome outcome = run.Read(text);
        ASSERT_FALSE(outcome.exited) << outcome.standardError;
        EXPECT_TRUE(run.Holds(2, kDeviceCartridge));
        // A header written inside a remark must not open a section, so slot 3 keeps its default.
        EXPECT_TRUE(run.Holds(3, kDeviceEmpty));
    }
}

// Slot 4 is empty by default, so any other type found there comes from the keyword. "mock" shows
// that four letters in lower case are enough for that device, whereas LANG is refused for the
// language card.
TEST(SlotSection, EveryDeviceTypeKeyword) {
    struct Case {
        const char* keyword;
        DeviceType type;
    } cases[] = {{"EMPTY", kDeviceEmpty},
                 {"LANGUAGE", kDeviceLanguage},
                 {"CARTRIDGE", kDeviceCartridge},
                 {"HARDDISK", kDeviceHardDisk},
                 {"MOCKINGBOARD", kDeviceMockingboard},
                 {"mock", kDeviceMockingboard}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        ConfiguredMachine run;
        test::ExitOutcome outcome = run.Read(std::string("[SLOT 4]\nTYPE=") + c.keyword + "\n");
        ASSERT_FALSE(outcome.exited) << outcome.standardError;
        EXPECT_TRUE(run.Holds(4, c.type));
    }
}

// The later section replaces both the device and its settings. Slot 3, configured in between,
// keeps its default file name, which shows that SECOND.BIN reaches slot 2 alone.
TEST(SlotSection, SlotNamedTwiceTakesTheLaterSection) {
    ConfiguredMachine run;
    test::ExitOutcome outcome = run.Read(
        "[SLOT 2]\nTYPE=EMPTY\n"
        "[SLOT 3]\nTYPE=CARTRIDGE\n"
        "[SLOT 2]\nTYPE=CARTRIDGE\nCART=SECOND.BIN\n");
    ASSERT_FALSE(outcome.exited) << outcome.standardError;
    EXPECT_TRUE(run.Holds(2, kDeviceCartridge));
    EXPECT_TRUE(run.Holds(3, kDeviceCartridge));
    EXPECT_STREQ(Cartridge(run.m, 2).fileName, "SECOND.BIN");
    EXPECT_STREQ(Cartridge(run.m, 3).fileName, "Cart3.crt");

    ConfiguredMachine emptied;
    // Slot 7 is the telling choice: its default is a cartridge, so the default pass must see the
    // slot as named and not put one back after EMPTY.
    outcome = emptied.Read("[SLOT 7]\nTYPE=CARTRIDGE\nCART=A.BIN\n[SLOT 7]\nTYPE=EMPTY\n");
    ASSERT_FALSE(outcome.exited) << outcome.standardError;
    EXPECT_TRUE(emptied.Holds(7, kDeviceEmpty));
}

}  // namespace
}  // namespace a2
