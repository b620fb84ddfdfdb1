// Reads of the I/O page whose routine supplies no value yield what the dispatch
// handed it: twice the address's low byte, or twice the slot number.
#include <gtest/gtest.h>

#include <memory>

#include "core/io_page.h"
#include "core/machine.h"

namespace a2 {
namespace {

class IoPageNoValue : public ::testing::Test {
protected:
    void SetUp() override { m.memory.apple = MapAppleMemory(); }
    Machine m;
};

TEST_F(IoPageNoValue, MotherboardAddressesYieldTwiceTheirLowByte) {
    struct Case {
        uint16_t address;
        uint8_t value;
    } cases[] = {
        {0xC010, 0x20}, {0xC01F, 0x3E}, {0xC020, 0x40}, {0xC040, 0x80}, {0xC058, 0xB0}, {0xC05F, 0xBE},
        {0xC060, 0xC0}, {0xC063, 0xC6}, {0xC066, 0xCC}, {0xC067, 0xCE}, {0xC068, 0xD0}, {0xC06B, 0xD6},
        {0xC06E, 0xDC}, {0xC070, 0xE0}, {0xC07F, 0xFE},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadMemory(m, c.address), c.value) << std::hex << c.address;
    EXPECT_EQ(m.io.currentIoSlot, 8) << "motherboard addresses are no slot's";
}

TEST_F(IoPageNoValue, SlotAddressesYieldTwiceTheSlotNumber) {
    for (int slot = 0; slot < 8; ++slot) m.slots.table.ioRead[slot] = NoValueRead;
    for (int slot = 0; slot < 8; ++slot) {
        for (int x : {0x0, 0x5, 0xF}) {
            uint16_t address = static_cast<uint16_t>(0xC080 + 16 * slot + x);
            EXPECT_EQ(ReadMemory(m, address), 2 * slot) << std::hex << address;
            EXPECT_EQ(m.io.currentIoSlot, slot);
        }
    }
    EXPECT_EQ(ReadMemory(m, 0xC0E5), 0x0C);
}

// A slot routine sees the full address, and writes make the slot current too.
TEST_F(IoPageNoValue, SlotRoutinesGetTheFullAddress) {
    m.slots.table.ioWrite[6] = [](Machine& machine, uint16_t address, uint8_t, int) {
        machine.Ram()[0] = static_cast<uint8_t>(address);
        machine.Ram()[1] = static_cast<uint8_t>(address >> 8);
    };
    WriteMemory(m, 0xC0E5, 0x00);
    EXPECT_EQ(m.Ram()[0] | m.Ram()[1] << 8, 0xC0E5);
    EXPECT_EQ(m.io.currentIoSlot, 6);
}

}  // namespace
}  // namespace a2
