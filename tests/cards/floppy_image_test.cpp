#include "cards/disk_image.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>

#include "core/startup.h"
#include "host/signals.h"
#include "tests/cards/floppy_fixture.h"
#include "tests/support/capture_stderr.h"

namespace a2 {
namespace {

using test::FloppyFixture;
using test::RandomBytes;
using test::RunCapturingExit;

class DiskImage : public FloppyFixture {
protected:
    // Drive 1 of slot 6 holds a random image of the given size.
    std::vector<uint8_t> InstallImage(size_t size, const char* name = "Floppy6A.dsk", unsigned seed = 1) {
        auto image = RandomBytes(size, seed);
        dir.Write(name, image);
        Install(6);
        if (std::strcmp(name, "Floppy6A.dsk") != 0) {
            Drive(0).fileName = name;
            AttachImage(m, 6, 0);
        }
        return image;
    }
    static std::vector<uint8_t> Track(const std::vector<uint8_t>& image, int track, size_t trackBytes) {
        return {image.begin() + track * trackBytes, image.begin() + (track + 1) * trackBytes};
    }
    std::vector<uint8_t> WithSector(std::vector<uint8_t> image, int track, int imageSector,
                                    const std::vector<uint8_t>& data) {
        std::copy(data.begin(), data.end(), image.begin() + track * 4096 + imageSector * 256);
        return image;
    }
};

// Each track is loaded from the image and flushed into a blank copy of it:
// the copy then equals the image, so every byte came through the nibbles.
TEST_F(DiskImage, LoadThenFlushReproducesEveryTrack) {
    struct Case {
        const char* name;
        size_t size;
    } cases[] = {{"Image16.dsk", test::kImage16Size}, {"Image13.d13", test::kImage13Size}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = InstallImage(c.size, c.name);
        dir.Write("blank", std::vector<uint8_t>(c.size, 0));
        DriveState& drive = Drive(0);
        HostFile original = std::move(drive.file);
        HostFile blank = HostFile::OpenForReadingAndWriting(dir.path(), "blank");
        for (int track = 0; track < 35; ++track) {
            drive.headPosition = static_cast<uint8_t>(2 * track);
            drive.file = std::move(original);
            drive.Clear(kTrackLoaded);
            LoadTrack(m, drive);
            ASSERT_TRUE(drive.Has(kTrackLoaded));
            original = std::move(drive.file);
            drive.file = std::move(blank);
            drive.Set(kTrackDirty);
            FlushTrack(m, drive);
            EXPECT_FALSE(drive.Has(kTrackDirty));
            blank = std::move(drive.file);
        }
        EXPECT_EQ(ImageBytes("blank"), image);
    }
}

TEST_F(DiskImage, SectorWrittenByTheProgramReachesTheImageAtMotorOff) {
    auto image = InstallImage(test::kImage16Size);
    SeekTracks(3);
    auto fresh = RandomBytes(256, 99);
    WriteSector(1, fresh);
    EXPECT_EQ(ImageBytes("Floppy6A.dsk"), image) << "nothing is written before motor off";
    Read(kSwitchMotorOff);
    EXPECT_EQ(ImageBytes("Floppy6A.dsk"), WithSector(image, 3, 7, fresh));
    EXPECT_FALSE(Drive(0).Has(kTrackDirty));
}

TEST_F(DiskImage, SectorOfA13SectorImageReachesTheImage) {
    auto image = InstallImage(test::kImage13Size, "Disk.d13");
    SeekTracks(2);
    auto fresh = RandomBytes(256, 98);
    WriteSector(12, fresh);
    Read(kSwitchMotorOff);
    std::copy(fresh.begin(), fresh.end(), image.begin() + 2 * 3328 + 12 * 256);
    EXPECT_EQ(ImageBytes("Disk.d13"), image);
}

TEST_F(DiskImage, StepWritesTheTrackBack) {
    auto image = InstallImage(test::kImage16Size);
    auto fresh = RandomBytes(256, 97);
    WriteSector(0, fresh);
    Phases({1});
    EXPECT_EQ(ImageBytes("Floppy6A.dsk"), WithSector(image, 0, 0, fresh));
}

// The end of the program writes the dirty track back.
TEST_F(DiskImage, ShutDownWritesTheTrackBack) {
    auto image = InstallImage(test::kImage16Size);
    SeekTracks(17);
    auto fresh = RandomBytes(256, 96);
    WriteSector(2, fresh);
    auto outcome = RunCapturingExit([&] { ShutDown(m); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.standardError, "");
    EXPECT_EQ(ImageBytes("Floppy6A.dsk"), WithSector(image, 17, 14, fresh));
}

// A write on a track not loaded since the head moved loads it first,
// so it lands in this track and not in the previous track's nibbles.
TEST_F(DiskImage, WriteAfterAStepLandsInTheNewTrack) {
    auto image = InstallImage(test::kImage16Size);
    Read(kSwitchShiftData);  // loads track 0
    SeekTracks(1);
    ASSERT_FALSE(Drive(0).Has(kTrackLoaded));
    const int p = 2;
    Drive(0).nibblePosition = static_cast<uint16_t>(64 + p * 379 + 14 - 1);  // before gap 2 of sector p
    auto fresh = RandomBytes(256, 92);
    WriteDataField(fresh);
    Read(kSwitchMotorOff);
    EXPECT_EQ(ImageBytes("Floppy6A.dsk"), WithSector(image, 1, SectorSkew[p], fresh));
}

// A sector whose fields were destroyed keeps its bytes from the file,
// not whatever another drive's track left in the shared buffer.
TEST_F(DiskImage, SectorWithoutFieldsKeepsItsOwnBytes) {
    auto image = InstallImage(test::kImage16Size);
    dir.Write("Floppy6B.dsk", RandomBytes(test::kImage16Size, 2));
    AttachImage(m, 6, 1);
    Read(kSwitchShiftData);
    DriveState& drive = Drive(0);
    const int p = 3;
    std::memset(drive.nibbleTrack + 64 + p * 379, 0xFF, 3);  // its address mark
    drive.Set(kTrackDirty);
    Read(kSwitchDrive2);
    SeekTracks(5);
    Read(kSwitchShiftData);  // the shared buffer now holds drive 2's track 5
    Read(kSwitchMotorOff);
    EXPECT_FALSE(drive.Has(kTrackDirty));
    EXPECT_EQ(ImageBytes("Floppy6A.dsk"), image);
}

// Bytes past the end of the file read as zeros, and writing such a
// track back extends the file.
TEST_F(DiskImage, TrackBeyondTheEndOfTheFile) {
    struct Case {
        const char* what;
        int track;
        size_t size;
    } cases[] = {{"partly beyond", 35, test::kImage16Size + 1000}, {"wholly beyond", 38, test::kImage16Size}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto image = InstallImage(c.size);
        SeekTracks(34);
        Read(kSwitchShiftData);  // the shared buffer holds track 34's random bytes
        SeekTracks(c.track - 34);
        Read(kSwitchShiftData);
        CodecBuffers decoded{};
        std::memset(decoded.trackData, 0x55, sizeof decoded.trackData);
        DenibblizeTrack(SixteenSectorFormat, Drive(0).nibbleTrack, decoded);
        std::vector<uint8_t> expected(4096, 0);
        size_t start = static_cast<size_t>(c.track) * 4096;
        if (c.size > start) std::copy(image.begin() + start, image.end(), expected.begin());
        EXPECT_EQ(std::vector<uint8_t>(decoded.trackData, decoded.trackData + 4096), expected);

        auto fresh = RandomBytes(256, 95);
        WriteSector(0, fresh);
        Read(kSwitchMotorOff);
        auto written = ImageBytes("Floppy6A.dsk");
        ASSERT_EQ(written.size(), start + 4096);
        std::copy(fresh.begin(), fresh.end(), expected.begin());
        EXPECT_EQ(std::vector<uint8_t>(written.begin() + start, written.end()), expected);
        EXPECT_TRUE(std::equal(image.begin(), image.begin() + 35 * 4096, written.begin()));
    }
}

// A failed write-back is told once, keeps the track, and is tried again.
TEST_F(DiskImage, FailedWriteBackIsToldAndRetried) {
    auto image = InstallImage(test::kImage16Size);
    auto fresh = RandomBytes(256, 94);
    WriteSector(4, fresh);
    DriveState& drive = Drive(0);
    drive.file = HostFile::OpenForReading(dir.path(), "Floppy6A.dsk");  // writes now fail
    auto first = RunCapturingExit([&] { Read(kSwitchMotorOff); });
    EXPECT_EQ(first.standardError,
              (dir.path() / "Floppy6A.dsk").string() + ": track 0 not written back: Bad file descriptor\n");
    EXPECT_TRUE(drive.Has(kTrackDirty));
    auto second = RunCapturingExit([&] { Read(kSwitchMotorOff); });
    EXPECT_EQ(second.standardError, "") << "the same failure is told once";
    EXPECT_EQ(ImageBytes("Floppy6A.dsk"), image);

    drive.file = HostFile::OpenForReadingAndWriting(dir.path(), "Floppy6A.dsk");
    Read(kSwitchMotorOff);
    EXPECT_FALSE(drive.Has(kTrackDirty));
    EXPECT_EQ(ImageBytes("Floppy6A.dsk"), WithSector(image, 0, SectorSkew[4], fresh));
}

// At the end of the program every track still not written back is named, and
// the exit status says that disk data was lost.
TEST_F(DiskImage, LostTracksAreNamedAtTheEnd) {
    InstallImage(test::kImage16Size);
    Drive(0).file = HostFile::OpenForReading(dir.path(), "Floppy6A.dsk");  // writes now fail
    WriteSector(4, RandomBytes(256, 91));
    RunCapturingExit([&] { SeekTracks(2); });  // track 0 stays unwritten
    WriteSector(1, RandomBytes(256, 90));
    auto outcome = RunCapturingExit([&] { ShutDown(m); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, kExitLostDiskData);
    const std::string path = (dir.path() / "Floppy6A.dsk").string();
    EXPECT_EQ(outcome.standardError, path + ": track 0 lost, not written back: Bad file descriptor\n" + path +
                                         ": track 2 lost, not written back: Bad file descriptor\n");
}

// Beyond a file-size limit the write fails like any other instead of the
// signal ending the program; the track is kept.
class DiskImageDeathTest : public DiskImage {
protected:
    // In a process of its own: exits with 0 when the write-back failed, was
    // told and kept the track.
    [[noreturn]] void WriteBackBeyondTheLimit(rlim_t bytes) {
        rlimit limit{bytes, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        IgnoreFileSizeSignal();
        auto outcome = RunCapturingExit([&] { Read(kSwitchMotorOff); });
        bool told = outcome.standardError.find("track 36 not written back: File too large") != std::string::npos;
        std::_Exit(told && Drive(0).Has(kTrackDirty) ? 0 : 1);
    }
};

TEST_F(DiskImageDeathTest, FileSizeLimitFailsTheWriteBack) {
    InstallImage(test::kImage16Size);
    SeekTracks(36);
    WriteSector(0, RandomBytes(256, 89));
    EXPECT_EXIT(WriteBackBeyondTheLimit(test::kImage16Size), ::testing::ExitedWithCode(0), "");
}

// A track that could not be written back survives loading another track over
// it: it is read back from where it was kept and written at the next occasion.
TEST_F(DiskImage, UnwrittenTrackSurvivesLoadingAnother) {
    auto image = InstallImage(test::kImage16Size);
    auto fresh = RandomBytes(256, 93);
    WriteSector(5, fresh);
    DriveState& drive = Drive(0);
    drive.file = HostFile::OpenForReading(dir.path(), "Floppy6A.dsk");
    RunCapturingExit([&] {
        SeekTracks(1);
        Read(kSwitchShiftData);
    });
    EXPECT_EQ(drive.unwrittenTracks.count(0), 1u);
    EXPECT_EQ(drive.nibbleTrackNumber, 1);

    SeekTracks(-1);
    Read(kSwitchShiftData);
    EXPECT_TRUE(drive.unwrittenTracks.empty()) << "track 0 is back under the head, still dirty";
    EXPECT_TRUE(drive.Has(kTrackDirty));
    SeekTracks(2);
    Read(kSwitchShiftData);

    drive.file = HostFile::OpenForReadingAndWriting(dir.path(), "Floppy6A.dsk");
    auto outcome = RunCapturingExit([&] { Read(kSwitchMotorOff); });
    EXPECT_EQ(outcome.standardError, "");
    EXPECT_TRUE(drive.unwrittenTracks.empty());
    EXPECT_EQ(ImageBytes("Floppy6A.dsk"), WithSector(image, 0, SectorSkew[5], fresh));
}

}  // namespace
}  // namespace a2
