// Changing the disk in a drive while the machine runs: the image it replaces
// is written back first, and kept when that fails.
#include <gtest/gtest.h>

#include "tests/cards/floppy_fixture.h"
#include "tests/support/capture_stderr.h"

namespace a2 {
namespace {

using test::FloppyFixture;
using test::RandomBytes;
using test::RunCapturingExit;

// Exercises ChangeDisk and PowerOnFloppyControllers on a controller reached through its I/O
// switches. The tests write their image files before Install, because Install attaches both drives
// at once. WriteSector then alters only the nibbles of the loaded track, so the call under test
// finds unwritten data. Results are checked in the image files, the drive state and the returned
// status line.
class DiskChange : public FloppyFixture {};

TEST_F(DiskChange, ReplacedImageIsWrittenBackFirst) {
    auto old = RandomBytes(test::kImage16Size, 1), fresh = RandomBytes(test::kImage16Size, 2);
    dir.Write("Floppy5A.dsk", RandomBytes(test::kImage16Size, 3));
    dir.Write("Floppy6A.dsk", old);
    dir.Write("new.dsk", fresh);
    // Install leaves the fixture on the last slot given, so the switches and Drive() below address
    // slot 6, the slot ChangeDisk is expected to report.
    Install(5);
    Install(6);
    SeekTracks(2);
    auto sector = RandomBytes(256, 4);
    WriteSector(0, sector);

    EXPECT_EQ(ChangeDisk(m, 0, (dir.path() / "new.dsk").string()), "slot 6: drive 1 new.dsk, drive 2 empty");
    // A 16-sector track takes 4096 bytes and physical sector 0 is image sector 0, so track 2 puts
    // the change at bytes 8192 to 8447.
    std::copy(sector.begin(), sector.end(), old.begin() + 2 * 4096);
    EXPECT_EQ(ImageBytes("Floppy6A.dsk"), old);
    EXPECT_TRUE(Drive(0).Has(kDiskPresent));
    // Head position counts half tracks: two tracks are four steps.
    EXPECT_EQ(Drive(0).headPosition, 4) << "the head stays where it was";
    EXPECT_EQ(ReadSector(0), std::vector<uint8_t>(fresh.begin() + 2 * 4096, fresh.begin() + 2 * 4096 + 256));

    std::filesystem::permissions(dir.path() / "Floppy6A.dsk", std::filesystem::perms(0444));
    EXPECT_EQ(ChangeDisk(m, 1, "Floppy6A.dsk"), "slot 6: drive 1 new.dsk, drive 2 Floppy6A.dsk (protected)");
}

TEST_F(DiskChange, ImageThatCannotBeWrittenBackStays) {
    dir.Write("Floppy6A.dsk", RandomBytes(test::kImage16Size, 5));
    dir.Write("new.dsk", RandomBytes(test::kImage16Size, 6));
    Install(6);
    Drive(0).file = HostFile::OpenForReading(dir.path(), "Floppy6A.dsk");  // writes now fail
    WriteSector(3, RandomBytes(256, 7));
    std::string line;
    // The sector reached the nibbles without touching the file, so the failure first shows here,
    // and its message is captured.
    RunCapturingExit([&] { line = ChangeDisk(m, 0, "new.dsk"); });
    EXPECT_EQ(line, "slot 6 drive 1 keeps Floppy6A.dsk: its changes could not be written back");
    EXPECT_EQ(Drive(0).fileName, "Floppy6A.dsk");
    EXPECT_TRUE(Drive(0).HoldsUnwrittenData());
}

// A power cycle writes the disks back and keeps them in their drives, the
// switches back at drive 1 in read mode.
TEST_F(DiskChange, PowerOnWritesBackAndKeepsTheDisks) {
    auto image = RandomBytes(test::kImage16Size, 10);
    dir.Write("Floppy6A.dsk", RandomBytes(test::kImage16Size, 11));
    dir.Write("Floppy6B.dsk", image);
    Install(6);
    Read(kSwitchDrive2);
    SeekTracks(3);
    auto sector = RandomBytes(256, 12);
    WriteSector(0, sector);
    // WriteSector ends in read mode, so write mode is switched on again to give the power cycle
    // something to reset.
    Read(kSwitchLoadLatch);
    Write(kSwitchWriteMode, 0xFF);

    PowerOnFloppyControllers(m);
    std::copy(sector.begin(), sector.end(), image.begin() + 3 * 4096);
    EXPECT_EQ(ImageBytes("Floppy6B.dsk"), image);
    EXPECT_EQ(Controller().currentDrive, 0);
    for (int drive : {0, 1}) {
        EXPECT_TRUE(Drive(drive).Has(kDiskPresent)) << drive;
        EXPECT_FALSE(Drive(drive).Has(kWriteMode)) << drive;
    }
    EXPECT_EQ(Drive(1).headPosition, 6) << "the head stays where it was";
}

TEST_F(DiskChange, FileInTheOtherDriveIsRefused) {
    dir.Write("Floppy6A.dsk", RandomBytes(test::kImage16Size, 8));
    dir.Write("Floppy6B.dsk", RandomBytes(test::kImage16Size, 9));
    Install(6);
    std::string line;
    auto outcome = RunCapturingExit([&] { line = ChangeDisk(m, 0, "Floppy6B.dsk"); });
    EXPECT_EQ(outcome.standardError, "apple2: Floppy6B.dsk is already in slot 6 drive 2; slot 6 drive 1 stays empty\n");
    // Floppy6A.dsk has already left drive 1 when the new file is refused, and it is not put back.
    EXPECT_EQ(line, "slot 6: drive 1 empty, drive 2 Floppy6B.dsk");
}

}  // namespace
}  // namespace a2
