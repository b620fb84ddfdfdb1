// The disk controller's boot ROM with the real controller and a disk image:
// the boot into $0800, its sector reader re-entered at $Cn5C, and the same
// image serving any slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cards/drive_attach.h"
#include "cards/nibble_codec.h"
#include "core/io_page.h"
#include "core/slots.h"
#include "tests/core/cpu/cpu_fixture.h"
#include "tests/firmware/apple_console.h"
#include "tests/support/configured_machine.h"

namespace a2::test {
namespace {

constexpr int kTrackBytes = 4096;

class BootRom : public ::testing::Test {
protected:
    BootRom() : image(35 * kTrackBytes) {
        std::vector<uint8_t> rom = ReadBuiltFile("Apple.ROM");
        std::copy(rom.begin(), rom.end(), m.Ram() + 0xD000);
        for (auto& routine : m.memory.pageWrite)
            if (routine == nullptr) routine = PlainWrite;  // the video pages, without a display
        machine.dir.Write("Floppy.ROM", ReadBuiltFile("Floppy.ROM"));
        console.Install();
    }

    uint8_t* Sector(int track, int physical) { return &image[track * kTrackBytes + SectorSkew[physical] * 256]; }
    // A sector of random bytes whose first bytes are given.
    void PutSector(int track, int physical, std::initializer_list<uint8_t> start = {}) {
        uint8_t* sector = Sector(track, physical);
        for (int i = 0; i < 256; ++i) sector[i] = static_cast<uint8_t>(random());
        std::copy(start.begin(), start.end(), sector);
    }
    void InsertDisk(int slot) {
        machine.dir.Write("Floppy" + std::to_string(slot) + "A.dsk", image);
        InstallDevice(m, slot, kDeviceFloppy);
        AttachImage(m, slot, 0);
    }
    void Boot(int slot) {
        m.cpu.s = 0xFF;
        SetProgramCounter(m, static_cast<uint16_t>(0xC000 + slot * 0x100));
        console.Resume();
    }
    uint16_t StopAddress() const { return CurrentInstructionAddress(m.cpu.pc); }
    bool Loaded(uint16_t address, int track, int physical) {
        return std::equal(Sector(track, physical), Sector(track, physical) + 256, m.memory.apple.get() + address);
    }

    ConfiguredMachine machine;
    Machine& m = machine.m;
    AppleConsole console{m};
    std::vector<uint8_t> image;
    std::minstd_rand random{9};
};

TEST_F(BootRom, ReadsPhysicalSectorZeroIntoPage8AndJumpsTo0801WithTheSlot) {
    PutSector(0, 0, {0x01, kStop});
    PutSector(0, 1);
    InsertDisk(6);
    Boot(6);
    EXPECT_EQ(StopAddress(), 0x0802);
    EXPECT_EQ(m.cpu.x, 0x60);
    EXPECT_TRUE(Loaded(0x0800, 0, 0));
    EXPECT_EQ(m.memory.apple[0x2B], 0x60);
    EXPECT_EQ(m.memory.apple[0x0900], 0x00) << "one sector only";
}

TEST_F(BootRom, ServesAnySlot) {
    PutSector(0, 0, {0x01, kStop});
    InsertDisk(4);
    Boot(4);
    EXPECT_EQ(StopAddress(), 0x0802);
    EXPECT_EQ(m.cpu.x, 0x40);
    EXPECT_TRUE(Loaded(0x0800, 0, 0));
}

TEST_F(BootRom, TheBootSectorsFirstByteSaysHowManySectorsToLoad) {
    PutSector(0, 0, {0x04, kStop});
    for (int physical = 1; physical < 16; ++physical) PutSector(0, physical);
    InsertDisk(6);
    Boot(6);
    EXPECT_EQ(StopAddress(), 0x0802);
    for (int physical = 0; physical < 4; ++physical) EXPECT_TRUE(Loaded(0x0800 + 256 * physical, 0, physical)) << physical;
    EXPECT_FALSE(Loaded(0x0C00, 0, 4));
}

TEST_F(BootRom, FindsTrackZeroWhereverTheHeadWas) {
    PutSector(0, 0, {0x01, kStop});
    PutSector(20, 0, {0x01, 0x00});
    InsertDisk(6);
    for (int step = 1; step <= 41; ++step) IoPageRead(m, static_cast<uint16_t>(0xC0E1 + 2 * (step % 4)));
    Boot(6);
    EXPECT_EQ(StopAddress(), 0x0802);
    EXPECT_TRUE(Loaded(0x0800, 0, 0));
}

// A boot sector that asks the ROM's reader for physical sector 9 into $4000,
// the way a boot sector loads the rest of its program.
TEST_F(BootRom, TheReaderAtCn5CReadsTheSectorAskedFor) {
    PutSector(0, 0,
              {0x01,              //        the ROM loads the boot sector alone
               0xA5, 0x27,        // $0801: LDA $27        the page the reader fills next
               0xC9, 0x41,        //        CMP #$41       back after the second read?
               0xF0, 0x0E,        //        BEQ done
               0xA9, 0x40,        //        LDA #$40
               0x85, 0x27,        //        STA $27        into $4000
               0xA9, 0x09,        //        LDA #9
               0x85, 0x3D,        //        STA $3D        physical sector 9
               0xA6, 0x2B,        //        LDX $2B
               0x4C, 0x5C, 0xC6,  //        JMP $C65C
               0x00,              //        (not reached)
               kStop});           // done
    PutSector(0, 9);
    InsertDisk(6);
    Boot(6);
    EXPECT_EQ(StopAddress(), 0x0816);
    EXPECT_TRUE(Loaded(0x4000, 0, 9));
    EXPECT_EQ(m.memory.apple[0x3D], 10) << "the reader moves on to the next sector";
}

TEST_F(BootRom, SectorsOfEveryByteValueDecodeExactly) {
    PutSector(0, 0, {0x03, kStop});
    for (int i = 0; i < 256; ++i) {
        Sector(0, 1)[i] = static_cast<uint8_t>(i);
        Sector(0, 2)[i] = static_cast<uint8_t>(255 - i);
    }
    InsertDisk(6);
    Boot(6);
    EXPECT_TRUE(Loaded(0x0900, 0, 1));
    EXPECT_TRUE(Loaded(0x0A00, 0, 2));
}

}  // namespace
}  // namespace a2::test
