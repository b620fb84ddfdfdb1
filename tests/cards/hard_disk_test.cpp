// The hard disk card through its registers, as the ROM's driver drives them,
// with block images made here in a temporary directory.
#include "cards/hard_disk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cards/device_types.h"
#include "core/io_page.h"
#include "core/machine.h"
#include "core/startup.h"
#include "tests/cards/floppy_test_data.h"
#include "tests/support/capture_stderr.h"
#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

using test::RandomBytes;
using test::RunCapturingExit;

// Exercises the block-disk card purely through its I/O addresses and compares error codes, block
// contents, messages and exit codes with image files built for each test. A test writes its
// images, calls Start to install the card and open them, then issues Calls, which move one block
// at a time through the card's data register. The fixture's machine and directory are shared by
// these steps, so a second Start on the same files plays the part of a restart. Expected file
// contents are worked out from the image layout and read back from disk, not taken from the card.
constexpr int kSlot = 7;

// Stores the lowest byte first whatever the host's byte order: 0x7FFFFFFF becomes FF FF FF 7F.
// Nothing checks the bounds, so at + 3 must lie inside the vector.
void PutLittle32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A 2MG file of ProDOS blocks: its header, the data, and a comment chunk after it.
std::vector<uint8_t> TwoImg(uint32_t format, const std::vector<uint8_t>& data, uint32_t flags = 0) {
    // These 19 bytes make the file longer than header plus data. With 1600 blocks it has 64 +
    // 819200 + 19 = 819283 bytes, no multiple of 512, so the block count cannot simply be the file
    // size divided by 512.
    const std::string comment = "our own test volume";
    std::vector<uint8_t> file(64 + data.size() + comment.size(), 0);
    // Copies the four-byte magic and a four-byte creator code; the string's closing zero stays
    // out.
    std::memcpy(file.data(), "2IMGtest", 8);
    // The header length and the version are 16-bit fields, whose high bytes are already zero from
    // the fill.
    file[8] = 64;
    file[10] = 1;
    PutLittle32(file, 12, format);
    PutLittle32(file, 16, flags);
    // The size is given twice, in blocks here and in bytes at offset 28; 400 blocks go in as 400
    // and 204800. The division drops a remainder, so data should be whole blocks.
    PutLittle32(file, 20, static_cast<uint32_t>(data.size() / 512));
    PutLittle32(file, 24, 64);
    PutLittle32(file, 28, static_cast<uint32_t>(data.size()));
    std::copy(data.begin(), data.end(), file.begin() + 64);
    std::copy(comment.begin(), comment.end(), file.begin() + 64 + static_cast<long>(data.size()));
    return file;
}

class HardDisk : public ::testing::Test {
protected:
    HardDisk() {
        // Start and the register calls work on this machine, so its memory is mapped before any
        // test body runs. Tests give bare image names, which are looked up in the directory set
        // here.
        m.memory.apple = MapAppleMemory();
        m.directory = dir.path();
    }
    // A card in slot 7 with the named images, opened as at start-up.
    std::string Start(const std::string& a, const std::string& b = "") {
        // Only the error output is handed back, so an empty string means that the images were
        // opened without a message. An exit code would be dropped here.
        return RunCapturingExit([&] {
                   // The order matters: Card() needs an installed card, and the names must be in
                   // the drives before the images are opened.
                   InstallDevice(m, kSlot, kDeviceHardDisk);
                   Card().drives[0].fileName = a;
                   Card().drives[1].fileName = b;
                   Card().drives[0].nameGiven = Card().drives[1].nameGiven = true;
                   OpenHardDiskImages(m);
               })
            .standardError;
    }
    // The cast is unchecked, so this may be used only after Start has put a hard disk card into
    // the slot.
    HardDiskState& Card() { return static_cast<HardDiskState&>(*m.slots.card[kSlot]); }
    // Each slot has 16 I/O addresses from $C080 on; slot 7 begins at $C0F0.
    uint16_t Register(int r) const { return static_cast<uint16_t>(0xC080 + 16 * kSlot + r); }

    // One driver call through the registers: the command, the unit's drive
    // (0 or 1), the block; data goes in before a write and comes out after a
    // read. Returns the error code.
    uint8_t Call(uint8_t command, int drive, uint16_t block, std::vector<uint8_t>* data = nullptr) {
        IoPageWrite(m, Register(kHardDiskCommand), command);
        // A ProDOS unit number holds the slot in bits 4 to 6 and the drive in bit 7: slot 7 gives
        // $70 for drive 0 and $F0 for drive 1.
        IoPageWrite(m, Register(kHardDiskUnit), static_cast<uint8_t>(kSlot << 4 | drive << 7));
        // The block number goes in as two bytes: 1234 is $04D2, so $D2 here and $04 in the next
        // register.
        IoPageWrite(m, Register(kHardDiskBlockLow), static_cast<uint8_t>(block));
        IoPageWrite(m, Register(kHardDiskBlockHigh), static_cast<uint8_t>(block >> 8));
        // The block has to be in the card before the execute register is read, as that read
        // carries out the command. All bytes go to one address, so their order alone decides their
        // place. A write needs a non-null data of 512 bytes.
        if (command == kBlockWrite)
            for (uint8_t byte : *data) IoPageWrite(m, Register(kHardDiskData), byte);
        uint8_t result = IoPageRead(m, Register(kHardDiskExecute));
        // Bytes are fetched only after a successful read; on an error the caller's vector stays as
        // it was. A read that can succeed needs a non-null data.
        if (command == kBlockRead && result == kBlockDone) {
            data->resize(512);
            for (auto& byte : *data) byte = IoPageRead(m, Register(kHardDiskData));
        }
        return result;
    }
    // There is no drive argument: the count belongs to the drive addressed last, so tests select
    // one with a status call first. 300 blocks come back as $2C and $01.
    uint16_t Count() {
        return static_cast<uint16_t>(IoPageRead(m, Register(kHardDiskCountLow)) |
                                     IoPageRead(m, Register(kHardDiskCountHigh)) << 8);
    }
    // Reads the file itself, not the card's view of it, so a block held only in memory does not
    // show up here.
    std::vector<uint8_t> Bytes(const std::string& name) const {
        std::string s = dir.Read(name);
        return {s.begin(), s.end()};
    }

    // Declared before the machine so that it is destroyed after it: the directory outlives the
    // card that has files open in it.
    test::TempDirectory dir;
    Machine m;
};

TEST_F(HardDisk, RomIsABootableProDosBlockDevice) {
    // No image is named: the ROM page must be complete with both drives empty.
    Start("");
    // Slot 7's ROM page is at $C000 + 7 * $100. Bytes 1, 3 and 5 are the signature by which ProDOS
    // knows a block device.
    const uint8_t* rom = m.Ram() + 0xC700;
    EXPECT_EQ(rom[1], 0x20);
    EXPECT_EQ(rom[3], 0x00);
    EXPECT_EQ(rom[5], 0x03);
    EXPECT_EQ(rom[7], 0x3C) << "the boot scan's fourth signature byte";
    EXPECT_EQ(rom[0xFC] | rom[0xFD] << 8, 0) << "the block count comes from the status call";
    // $1F is 0001 1111: the four low bits stand for the four calls, and bits 4 and 5 hold the
    // number of volumes less one.
    EXPECT_EQ(rom[0xFE], 0x1F) << "status, read, write and format; two volumes";
    // The byte is the entry's offset in the page; below $FC it stays clear of the identification
    // bytes at the end.
    EXPECT_LT(rom[0xFF], 0xFC) << "the driver's entry lies in the page";
}

// Each command on each drive, from drives that hold a writable image, a
// write-protected one and none: the ProDOS error codes.
TEST_F(HardDisk, CommandsAnswerWithTheProDosErrorCodes) {
    dir.Write("rw.hdv", RandomBytes(300 * 512, 1));
    dir.Write("ro.hdv", RandomBytes(200 * 512, 2));
    std::filesystem::permissions(dir.path() / "ro.hdv", std::filesystem::perms::owner_read);
    ASSERT_EQ(Start("rw.hdv", "ro.hdv"), "");
    std::vector<uint8_t> block = RandomBytes(512, 3);
    // The first image has blocks 0 to 299, so 299 must succeed and 300 is the first to fail. The
    // rows run in order on one started card.
    struct Case {
        const char* what;
        uint8_t command;
        int drive;
        uint16_t block;
        uint8_t result;
    } cases[] = {
        {"status", kBlockStatus, 0, 0, kBlockDone},
        {"read", kBlockRead, 0, 299, kBlockDone},
        {"write", kBlockWrite, 0, 299, kBlockDone},
        {"format", kBlockFormat, 0, 0, kBlockDone},
        {"read past the end", kBlockRead, 0, 300, kBlockIoError},
        {"write past the end", kBlockWrite, 0, 65535, kBlockIoError},
        {"status, protected", kBlockStatus, 1, 0, kBlockDone},
        {"read, protected", kBlockRead, 1, 0, kBlockDone},
        {"write, protected", kBlockWrite, 1, 0, kBlockWriteProtected},
        {"format, protected", kBlockFormat, 1, 0, kBlockWriteProtected},
        {"an unknown command", 4, 0, 0, kBlockIoError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each row, because a successful read overwrites the vector and would
        // change what a later row writes.
        std::vector<uint8_t> data = block;
        EXPECT_EQ(Call(c.command, c.drive, c.block, &data), c.result);
    }
    Call(kBlockStatus, 0, 0);
    EXPECT_EQ(Count(), 300);
    Call(kBlockStatus, 1, 0);
    EXPECT_EQ(Count(), 200);

    ASSERT_EQ(Start("rw.hdv"), "");
    std::vector<uint8_t> none;
    EXPECT_EQ(Call(kBlockStatus, 1, 0), kBlockNoDevice);
    EXPECT_EQ(Call(kBlockRead, 1, 0, &none), kBlockNoDevice);
    EXPECT_EQ(Call(kBlockWrite, 1, 0, &block), kBlockNoDevice);
    EXPECT_EQ(Call(kBlockFormat, 1, 0), kBlockNoDevice);
    // The last call addressed the empty drive, so the count is 0 although drive 1 still holds 300
    // blocks.
    EXPECT_EQ(Count(), 0);
}

// A block written reaches the file at its offset (known from the layout, not
// from the card), and nothing else changes; a new start reads it back.
TEST_F(HardDisk, BlocksRoundTripThroughTheFile) {
    // The offset is where block 0 begins: 0 in a raw image, 64 behind a 2MG header. Block 1599,
    // the last of its volume, therefore starts at 64 + 1599 * 512 = 818752. The .img row has a
    // name that does not tell its format, so the header has to.
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        size_t offset;
        uint16_t block;
    } cases[] = {
        {"disk.hdv", RandomBytes(1600 * 512, 4), 0, 1234},
        {"vol.po", RandomBytes(1600 * 512, 5), 0, 7},
        {"vol.2mg", TwoImg(1, RandomBytes(1600 * 512, 6)), 64, 1599},
        {"unnamed.img", TwoImg(1, RandomBytes(800 * 512, 7)), 64, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write(c.name, c.file);
        ASSERT_EQ(Start(c.name), "");
        std::vector<uint8_t> read;
        ASSERT_EQ(Call(kBlockRead, 0, c.block, &read), kBlockDone);
        EXPECT_TRUE(std::equal(read.begin(), read.end(), c.file.begin() + c.offset + c.block * 512));
        std::vector<uint8_t> fresh = RandomBytes(512, 8);
        ASSERT_EQ(Call(kBlockWrite, 0, c.block, &fresh), kBlockDone);
        std::vector<uint8_t> expected = c.file;
        std::copy(fresh.begin(), fresh.end(), expected.begin() + c.offset + c.block * 512);
        // Compared before any restart or shutdown, so the write must not wait for either.
        EXPECT_EQ(Bytes(c.name), expected) << "at once, the block and nothing else";

        ASSERT_EQ(Start(c.name), "");
        ASSERT_EQ(Call(kBlockRead, 0, c.block, &read), kBlockDone);
        EXPECT_EQ(read, fresh);
    }
}

// A power cycle leaves the image in its drive and the registers as at start:
// the data pointer at the buffer's start, no unit, no block.
TEST_F(HardDisk, PowerOnKeepsTheImageAndClearsTheRegisters) {
    std::vector<uint8_t> file = RandomBytes(800 * 512, 9);
    dir.Write("disk.hdv", file);
    ASSERT_EQ(Start("disk.hdv"), "");
    std::vector<uint8_t> read;
    EXPECT_EQ(Call(kBlockRead, 1, 5, &read), 0x28) << "drive 2 is empty: no device connected";
    // Leaves the unit and block registers nonzero, so the zeros checked below come from the power
    // cycle.
    ASSERT_EQ(Call(kBlockRead, 0, 5, &read), kBlockDone);
    PowerOnHardDisks(m);
    EXPECT_EQ(Card().command, 0);
    EXPECT_EQ(Card().unit, 0);
    EXPECT_EQ(Card().block, 0);
    EXPECT_EQ(Card().pointer, 0);
    EXPECT_EQ(Count(), 800) << "the image is still in drive 1";
    // Another block than before, so data left over from the earlier read cannot pass for it.
    ASSERT_EQ(Call(kBlockRead, 0, 7, &read), kBlockDone);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), file.begin() + 7 * 512));
}

// The largest image, 65,535 blocks (32 MB less a block): its last block. One
// more block is beyond what ProDOS counts: that image is read but not written.
TEST_F(HardDisk, LargestImageAndItsLastBlock) {
    const auto path = dir.path() / "big.hdv";
    dir.Write("big.hdv", std::string());
    // Growing the file this way fills it with zeros and spares the test from building 32 MB in
    // memory.
    std::filesystem::resize_file(path, uint64_t{65535} * 512);
    ASSERT_EQ(Start("big.hdv"), "");
    Call(kBlockStatus, 0, 0);
    EXPECT_EQ(Count(), 65535);
    std::vector<uint8_t> last = RandomBytes(512, 9), read;
    // Blocks count from 0, so 65534 is the last of 65,535.
    ASSERT_EQ(Call(kBlockWrite, 0, 65534, &last), kBlockDone);
    EXPECT_EQ(std::filesystem::file_size(path), uint64_t{65535} * 512) << "the image never grows";
    ASSERT_EQ(Start("big.hdv"), "");
    ASSERT_EQ(Call(kBlockRead, 0, 65534, &read), kBlockDone);
    EXPECT_EQ(read, last);

    // The count registers hold 16 bits, and 65536 would not fit. The file only grows at its end,
    // so block 65534 keeps the data written above.
    std::filesystem::resize_file(path, uint64_t{65536} * 512);
    EXPECT_EQ(Start("big.hdv"), "apple2: big.hdv: 33554432 bytes are no whole number of blocks up to 65,535; read as "
                                "65535 blocks, write-protected\n");
    EXPECT_EQ(Call(kBlockWrite, 0, 0, &last), kBlockWriteProtected);
    ASSERT_EQ(Call(kBlockRead, 0, 65534, &read), kBlockDone);
    EXPECT_EQ(read, last);
}

// How a file's blocks are found, and which files are not written.
TEST_F(HardDisk, LayoutOfEachKindOfFile) {
    const auto data = RandomBytes(400 * 512, 10);
    auto damaged = TwoImg(1, data);
    // The data length now reaches far past the end of the file while the other fields stay valid.
    // The file's 204883 bytes hold 400 whole blocks, the count expected below.
    PutLittle32(damaged, 28, 0x7FFFFFFF);
    struct Case {
        const char* what;
        const char* name;
        std::vector<uint8_t> file;
        uint16_t blocks;  // 0: the drive stays empty
        bool writable;
        std::string message;  // after "apple2: NAME"
    } cases[] = {
        {"raw blocks", "a.hdv", data, 400, true, ""},
        {"a floppy's worth", "a.po", RandomBytes(280 * 512, 11), 280, true, ""},
        {"2MG of ProDOS order", "a.2mg", TwoImg(1, data), 400, true, ""},
        {"2MG, locked", "a.2mg", TwoImg(1, data, 0x80000000u), 400, false, ""},
        {"2MG of DOS order", "a.2mg", TwoImg(0, RandomBytes(280 * 512, 12)), 0, false,
         ": a 2MG image of 16-sector DOS order, not of ProDOS blocks; the drive is empty"},
        {"2MG, damaged header", "a.2mg", damaged, 400, false, ": no valid 2MG header; read as blocks, write-protected"},
        {"no whole number of blocks", "a.hdv", RandomBytes(1000, 13), 1, false,
         ": 1000 bytes are no whole number of blocks up to 65,535; read as 1 blocks, write-protected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Some names occur in several rows, and the card of the previous row is still installed;
        // removing the name first gives each row a new file.
        std::filesystem::remove(dir.path() / c.name);
        dir.Write(c.name, c.file);
        EXPECT_EQ(Start(c.name), c.message.empty() ? "" : "apple2: " + std::string(c.name) + c.message + "\n");
        const BlockDrive& drive = Card().drives[0];
        EXPECT_EQ(drive.present, c.blocks != 0);
        if (c.blocks == 0) continue;
        EXPECT_EQ(drive.blocks, c.blocks);
        std::vector<uint8_t> block = RandomBytes(512, 14);
        // Block 0 exists in even the smallest image here: 1000 bytes give one whole block, and the
        // 488 bytes left over are not counted.
        EXPECT_EQ(Call(kBlockWrite, 0, 0, &block), c.writable ? kBlockDone : kBlockWriteProtected);
        if (!c.writable) {
            EXPECT_EQ(Bytes(c.name), c.file);
        }
    }
}

// A write the file does not take is kept: read back from memory, tried again
// at each write, told once; what is still not written at the end is named and
// the run ends with status 4.
TEST_F(HardDisk, WritesTheFileDoesNotTakeAreKeptAndLostOnesTold) {
    const auto image = RandomBytes(100 * 512, 15);
    dir.Write("hd.hdv", image);
    ASSERT_EQ(Start("hd.hdv"), "");
    BlockDrive& drive = Card().drives[0];
    // Swaps the handle beneath a drive that was opened as writable, so the drive still accepts
    // writes and the failure comes only from the file.
    drive.file = HostFile::OpenForReading(dir.path(), "hd.hdv");  // writes now fail
    const std::string path = (dir.path() / "hd.hdv").string();
    std::vector<uint8_t> first = RandomBytes(512, 16), second = RandomBytes(512, 17), read;
    auto outcome = RunCapturingExit([&] {
        // Both calls report success, since the card keeps the data. Only the first failure prints
        // a message; the one for block 20 stays silent until the end.
        EXPECT_EQ(Call(kBlockWrite, 0, 10, &first), kBlockDone);
        EXPECT_EQ(Call(kBlockWrite, 0, 20, &second), kBlockDone);
    });
    EXPECT_EQ(outcome.standardError, "apple2: " + path + ": block 10 not written back: Bad file descriptor\n");
    ASSERT_EQ(Call(kBlockRead, 0, 10, &read), kBlockDone);
    EXPECT_EQ(read, first) << "the program reads what it wrote";
    EXPECT_EQ(Bytes("hd.hdv"), image);

    // Shutting down ends the run, so the exit is captured here. Every block still held gets its
    // own line.
    auto end = RunCapturingExit([&] { ShutDown(m); });
    EXPECT_EQ(end.code, kExitLostDiskData);
    EXPECT_EQ(end.standardError, "apple2: " + path + ": block 10 lost, not written back: Bad file descriptor\napple2: " +
                                     path + ": block 20 lost, not written back: Bad file descriptor\n");
}

TEST_F(HardDisk, HeldWritesReachTheFileOnceItTakesThem) {
    const auto image = RandomBytes(100 * 512, 18);
    dir.Write("hd.hdv", image);
    ASSERT_EQ(Start("hd.hdv"), "");
    BlockDrive& drive = Card().drives[0];
    drive.file = HostFile::OpenForReading(dir.path(), "hd.hdv");
    std::vector<uint8_t> first = RandomBytes(512, 19), second = RandomBytes(512, 20);
    // The message for this failed write is expected, and is captured only to keep it out of the
    // test's output.
    RunCapturingExit([&] { Call(kBlockWrite, 0, 3, &first); });
    drive.file = HostFile::OpenForReadingAndWriting(dir.path(), "hd.hdv");
    // Writing block 4 also retries the held block 3, so both must be in the file afterwards,
    // without a message.
    auto outcome = RunCapturingExit([&] { Call(kBlockWrite, 0, 4, &second); });
    EXPECT_EQ(outcome.standardError, "");
    auto expected = image;
    std::copy(first.begin(), first.end(), expected.begin() + 3 * 512);
    std::copy(second.begin(), second.end(), expected.begin() + 4 * 512);
    EXPECT_EQ(Bytes("hd.hdv"), expected);
    // A success code shows that no block was still held at the end.
    EXPECT_EQ(RunCapturingExit([&] { ShutDown(m); }).code, kExitSuccess);
}

// One file, one drive, across the floppy drives and the hard disks alike.
TEST_F(HardDisk, ImageAlreadyInADriveStaysOutOfTheOther) {
    dir.Write("hd.hdv", RandomBytes(100 * 512, 21));
    // Drive 1 is opened first and keeps the file; the second drive naming it is the one left
    // empty.
    EXPECT_EQ(Start("hd.hdv", "hd.hdv"), "apple2: hd.hdv is already in slot 7 drive 1; slot 7 drive 2 stays empty\n");
    EXPECT_TRUE(Card().drives[0].present);
    EXPECT_FALSE(Card().drives[1].present);
}

// The image deleted while in use: its content is saved beside the name at the
// write that finds it gone, and again at the end, with status 4.
TEST_F(HardDisk, ImageDeletedWhileInUseIsSaved) {
    const auto image = RandomBytes(100 * 512, 22);
    dir.Write("hd.hdv", image);
    ASSERT_EQ(Start("hd.hdv"), "");
    // On a POSIX system an open file outlives its name, so writing to it could still succeed; the
    // card has to notice that the name is gone.
    std::filesystem::remove(dir.path() / "hd.hdv");
    std::vector<uint8_t> block = RandomBytes(512, 23);
    auto outcome = RunCapturingExit([&] { Call(kBlockWrite, 0, 5, &block); });
    std::string saved;
    // The end of the saved file's name is not known beforehand, so it is found by its prefix;
    // rfind with position 0 matches only at the start.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("hd.hdv.saved-", 0) == 0) saved = entry.path().filename().string();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(outcome.standardError, "apple2: " + (dir.path() / "hd.hdv").string() +
                                         " was deleted or replaced while in use; its content is saved in " +
                                         (dir.path() / saved).string() + "\n");
    auto expected = image;
    std::copy(block.begin(), block.end(), expected.begin() + 5 * 512);
    EXPECT_EQ(Bytes(saved), expected);
    std::vector<uint8_t> later = RandomBytes(512, 24);
    // This write comes after the first save, so the saved file can hold block 6 only if it is
    // brought up to date later.
    Call(kBlockWrite, 0, 6, &later);
    auto end = RunCapturingExit([&] { ShutDown(m); });
    // The code reports lost data even though the content was saved, because the image under its
    // own name is gone.
    EXPECT_EQ(end.code, kExitLostDiskData);
    std::copy(later.begin(), later.end(), expected.begin() + 6 * 512);
    EXPECT_EQ(Bytes(saved), expected) << "saved again at the end";
}

}  // namespace
}  // namespace a2
