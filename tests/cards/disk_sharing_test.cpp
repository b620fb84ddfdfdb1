// One image file, one drive: two drives, or two programs, writing back their
// own copies of a track would put each other's sectors back to old bytes.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "tests/cards/floppy_fixture.h"
#include "tests/support/capture_stderr.h"

namespace a2 {
namespace {

using test::FloppyFixture;
using test::RandomBytes;
using test::RunCapturingExit;

class DiskSharing : public FloppyFixture {
protected:
    std::vector<uint8_t> WithSector(std::vector<uint8_t> image, int track, int physical, const std::vector<uint8_t>& data) {
        // A track takes 4096 bytes, 16 sectors of 256; the sector's place within it comes from the
        // skew table, because the image does not keep sectors in their physical order.
        std::copy(data.begin(), data.end(), image.begin() + track * 4096 + SectorSkew[physical] * 256);
        return image;
    }
    // Puts both names in before attaching, so that the drives are attached together and drive 1
    // has first claim on a file. Returns what was reported on standard error, which is empty when
    // both were taken without complaint.
    std::string InstallNamed(const std::string& a, const std::string& b) {
        return RunCapturingExit([&] {
                   Install(6);
                   Drive(0).fileName = a;
                   Drive(1).fileName = b;
                   Drive(0).nameGiven = Drive(1).nameGiven = true;
                   AttachDrives();
               })
            .standardError;
    }
};

TEST_F(DiskSharing, SecondDriveWithTheSameFileIsRefused) {
    auto image = RandomBytes(test::kImage16Size, 1);
    dir.Write("SAME.DSK", image);
    // A hard link is a second name for the same file, so comparing names would not find the clash;
    // the file's identity must be compared.
    std::filesystem::create_hard_link(dir.path() / "SAME.DSK", dir.path() / "other-name.dsk");
    struct Case {
        const char* what;
        const char* second;
    } cases[] = {{"the same name", "SAME.DSK"}, {"another name of the file", "other-name.dsk"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InstallNamed("SAME.DSK", c.second),
                  std::string("apple2: ") + c.second + " is already in slot 6 drive 1; slot 6 drive 2 stays empty\n");
        EXPECT_TRUE(Drive(0).Has(kDiskPresent));
        EXPECT_FALSE(Drive(1).Has(kDiskPresent));
    }

    // Drive 1 writes sector 1, drive 2 (had it the file) sector 2: sector 1 stays.
    const auto one = RandomBytes(256, 2), two = RandomBytes(256, 3);
    WriteSector(1, one);
    Read(kSwitchDrive2);
    // These nibbles go to a drive without a disk, so the file may differ from the original only in
    // the sector written through drive 1.
    WriteNibbles(std::vector<uint8_t>(500, 0x96));
    Read(kSwitchMotorOff);
    EXPECT_EQ(ImageBytes("SAME.DSK"), WithSector(image, 0, 1, one));
}

TEST_F(DiskSharing, ImagesInOtherControllersCount) {
    dir.Write("SAME.DSK", RandomBytes(test::kImage16Size, 1));
    Install(5);
    // The holder differs from the newcomer in both slot and drive, so the message shows that both
    // numbers are the holder's.
    Drive(1).fileName = "SAME.DSK";
    AttachDrives();
    auto outcome = RunCapturingExit([&] {
        Install(6);
        Drive(0).fileName = "SAME.DSK";
        AttachDrives();
    });
    EXPECT_EQ(outcome.standardError, "apple2: SAME.DSK is already in slot 5 drive 2; slot 6 drive 1 stays empty\n");
    EXPECT_FALSE(Drive(0).Has(kDiskPresent));
}

// Another program holding the image's lock: it is read, write-protected.
TEST_F(DiskSharing, ImageLockedByAnotherProgramIsWriteProtected) {
    auto image = RandomBytes(test::kImage16Size, 4);
    dir.Write("SHARED.DSK", image);
    HostFile other = HostFile::OpenForReadingAndWriting(dir.path(), "SHARED.DSK");
    // A flock lock belongs to the open file description, not to the process, so this second open
    // conflicts with the drive's own just as another program's would. It has to stay open until
    // the end of the test.
    ASSERT_EQ(flock(other.Descriptor(), LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(InstallNamed("SHARED.DSK", ""),
              "apple2: SHARED.DSK is in use by another program; slot 6 drive 1 has it write-protected\n");
    EXPECT_TRUE(Drive(0).Has(kDiskPresent));
    EXPECT_TRUE(Drive(0).Has(kWriteProtected));
    // The write is tried all the same, and the motor switched off after it, to show that nothing
    // reaches the file.
    WriteSector(0, RandomBytes(256, 5));
    Read(kSwitchMotorOff);
    EXPECT_EQ(ImageBytes("SHARED.DSK"), image);
}

// The run's lock is held while the image is in the drive, and only then.
TEST_F(DiskSharing, WritableImageIsLockedForTheRun) {
    dir.Write("MINE.DSK", RandomBytes(test::kImage16Size, 6));
    dir.Write("READ.DSK", RandomBytes(test::kImage16Size, 7));
    std::filesystem::permissions(dir.path() / "READ.DSK", std::filesystem::perms(0444));
    ASSERT_EQ(InstallNamed("MINE.DSK", "READ.DSK"), "");
    auto lockable = [&](const char* name) {
        HostFile probe = HostFile::OpenForReading(dir.path(), name);
        // A shared lock is refused while another open file description holds an exclusive one, and
        // LOCK_NB makes that an immediate failure instead of a wait.
        return flock(probe.Descriptor(), LOCK_SH | LOCK_NB) == 0;
    };
    EXPECT_FALSE(lockable("MINE.DSK"));
    EXPECT_TRUE(lockable("READ.DSK")) << "a protected image takes no lock";
    // Removing the card destroys its drives and closes their files, which releases the lock.
    m.slots.card[6].reset();
    EXPECT_TRUE(lockable("MINE.DSK"));
}

}  // namespace
}  // namespace a2
