// A machine with a floppy controller in a temporary directory, the images in
// it made from seeded random bytes, and the controller reached through the
// I/O page as the emulated program reaches it.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cards/device_types.h"
#include "cards/drive_attach.h"
#include "cards/floppy_controller.h"
#include "core/io_page.h"
#include "core/machine.h"
#include "tests/cards/floppy_test_data.h"
#include "tests/support/temp_directory.h"

namespace a2::test {

inline std::vector<uint8_t> FloppyRom() {
    std::vector<uint8_t> rom(256);
    for (size_t i = 0; i < rom.size(); ++i) rom[i] = static_cast<uint8_t>(0xA0 ^ i);
    return rom;
}

class FloppyFixture : public ::testing::Test {
protected:
    FloppyFixture() {
        m.memory.apple = MapAppleMemory();
        m.directory = dir.path();
        dir.Write("Floppy.ROM", FloppyRom());
    }

    // Installs and configures the controller in the slot, without Apple.INI.
    void Install(int slot = 6) {
        const SlotDevice& d = FloppyControllerDevice;
        auto& t = m.slots.table;
        t.configure[slot] = d.configure;
        t.reserved[slot] = d.reserved;
        t.ioRead[slot] = d.ioRead;
        t.ioWrite[slot] = d.ioWrite;
        t.romRead[slot] = d.romRead;
        t.romWrite[slot] = d.romWrite;
        t.expRead[slot] = d.expRead;
        t.expWrite[slot] = d.expWrite;
        t.reset[slot] = d.reset;
        t.name[slot] = d.name;
        d.configure(m, slot, 0);
        slot_ = slot;
        AttachDrives();
    }
    // Opens the images named for both drives of the controller.
    void AttachDrives() {
        AttachImage(m, slot_, 0);
        AttachImage(m, slot_, 1);
    }

    FloppyControllerState& Controller() { return static_cast<FloppyControllerState&>(*m.slots.card[slot_]); }
    DriveState& Drive(int drive = 0) { return Controller().drives[drive]; }

    uint16_t SwitchAddress(int sw) const { return static_cast<uint16_t>(0xC080 + 16 * slot_ + sw); }
    uint8_t Read(int sw) { return IoPageRead(m, SwitchAddress(sw)); }
    void Write(int sw, uint8_t value) { IoPageWrite(m, SwitchAddress(sw), value); }

    // Switches on the phases in turn, as a seek routine does.
    void Phases(const std::vector<int>& phases) {
        for (int p : phases) Read(2 * p + 1);
    }
    // Steps the current drive's head up or down by whole tracks.
    void SeekTracks(int tracks) {
        DriveState& d = Controller().drives[Controller().currentDrive];
        for (int i = 0; i < 2 * std::abs(tracks); ++i) {
            int phase = (d.lastPhase + (tracks > 0 ? 1 : 3)) % 4;
            Read(2 * phase + 1);
        }
    }

    // Reads nibbles until the address field of physical sector p has passed.
    void FindAddressField(int p) {
        const uint8_t mark = Controller().drives[Controller().currentDrive].format->addressMark;
        int last[3] = {0, 0, 0};
        for (int n = 0; n < 3 * 6128; ++n) {
            last[0] = last[1];
            last[1] = last[2];
            last[2] = Read(kSwitchShiftData);
            if (last[0] == 0xD5 && last[1] == 0xAA && last[2] == mark) {
                Read(kSwitchShiftData), Read(kSwitchShiftData);  // volume
                Read(kSwitchShiftData), Read(kSwitchShiftData);  // track
                uint8_t odd = Read(kSwitchShiftData), even = Read(kSwitchShiftData);
                for (int i = 0; i < 5; ++i) Read(kSwitchShiftData);  // checksum and epilogue
                if ((((odd << 1) | 1) & even) == p) return;
            }
        }
        FAIL() << "no address field for sector " << p;
    }

    // Writes nibbles the way a program does: latch through $C0nD, then shift.
    void WriteNibbles(const std::vector<uint8_t>& nibbles) {
        Read(kSwitchLoadLatch);
        Read(kSwitchReadMode);
        Write(kSwitchWriteMode, 0xFF);
        Read(kSwitchShiftData);  // the latch holds a read's value below $80: nothing is stored
        for (uint8_t n : nibbles) {
            Write(kSwitchLoadLatch, n);
            Read(kSwitchShiftData);
        }
        Read(kSwitchReadMode);
    }

    // Writes a data field as DOS does right after an address field: five sync
    // bytes, then the field.
    void WriteDataField(const std::vector<uint8_t>& data) {
        const DiskFormat& format = *Controller().drives[Controller().currentDrive].format;
        uint8_t work[512];
        uint8_t sector[600];
        EncodeSector(format, 0, 0, data.data(), work, sector);
        const uint8_t* field = sector + 14 + 8;
        const int fieldLength = 3 + format.secondaryCount + 256 + 1 + 3;
        std::vector<uint8_t> nibbles(5 + fieldLength, 0xFF);
        std::copy(field, field + fieldLength, nibbles.begin() + 5);
        WriteNibbles(nibbles);
    }

    // Reads the data field after the address field of physical sector p, as
    // a program does, and decodes it.
    std::vector<uint8_t> ReadSector(int p) {
        FindAddressField(p);
        const DiskFormat& format = *Controller().drives[Controller().currentDrive].format;
        uint8_t last[3] = {0, 0, 0};
        for (int n = 0; n < 64 && !(last[0] == 0xD5 && last[1] == 0xAA && last[2] == 0xAD); ++n) {
            last[0] = last[1];
            last[1] = last[2];
            last[2] = Read(kSwitchShiftData);
        }
        // The decoder takes a whole track's ring; the field, its checksum and epilogue start it.
        std::vector<uint8_t> field(format.trackLength);
        for (int n = 0; n < format.secondaryCount + 256 + 3; ++n) field[n] = Read(kSwitchShiftData);
        uint8_t work[512];
        std::vector<uint8_t> data(256);
        DecodeDataField(format, field.data(), 0, work, data.data());
        return data;
    }

    void WriteSector(int p, const std::vector<uint8_t>& data) {
        FindAddressField(p);
        WriteDataField(data);
    }

    std::vector<uint8_t> ImageBytes(const std::string& name) const {
        std::string s = dir.Read(name);
        return {s.begin(), s.end()};
    }

    TempDirectory dir;
    Machine m;
    int slot_ = 6;
};

}  // namespace a2::test
