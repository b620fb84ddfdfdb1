#include "cards/disk_image.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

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
    // A file that ends inside a track fits no format: it is read, but written
    // never, since its next start could not tell how to read it.
    struct Case {
        const char* what;
        int track;
        size_t size;
        bool writable;
    } cases[] = {{"partly beyond", 35, test::kImage16Size + 1000, false}, {"wholly beyond", 38, test::kImage16Size, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> image;
        RunCapturingExit([&] { image = InstallImage(c.size); });
        EXPECT_EQ(Drive(0).Has(kWriteProtected), !c.writable);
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
        if (!c.writable) {
            EXPECT_EQ(written, image);
            continue;
        }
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
              "apple2: " + (dir.path() / "Floppy6A.dsk").string() + ": track 0 not written back: Bad file descriptor\n");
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
    EXPECT_EQ(outcome.standardError, "apple2: " + path + ": track 0 lost, not written back: Bad file descriptor\napple2: " +
                                         path + ": track 2 lost, not written back: Bad file descriptor\n");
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

namespace a2 {
namespace {

// An image deleted or replaced (mv) while in its drive: each write-back goes
// on into the open file and saves its whole content beside the name, the
// change is told once, and the run ends with status 4. An image still in
// place is written as always.
TEST_F(DiskImage, ImageDeletedOrReplacedWhileInUseIsSavedBesideIt) {
    struct Case {
        const char* what;
        void (*change)(const std::filesystem::path& image);
        bool displaced;
    } cases[] = {
        {"still in place", [](const std::filesystem::path&) {}, false},
        {"deleted", [](const std::filesystem::path& image) { std::filesystem::remove(image); }, true},
        {"replaced by mv",
         [](const std::filesystem::path& image) {
             std::ofstream(image.string() + ".new") << "another file";
             std::filesystem::rename(image.string() + ".new", image);
         },
         true},
        {"renamed away",
         [](const std::filesystem::path& image) { std::filesystem::rename(image, image.string() + ".old"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().rfind("Floppy6A.dsk", 0) == 0) std::filesystem::remove(entry.path());
        m.host.exitStatus = kExitSuccess;
        auto image = InstallImage(test::kImage16Size);
        const auto path = dir.path() / "Floppy6A.dsk";
        c.change(path);
        const std::string after = std::filesystem::exists(path) ? dir.Read("Floppy6A.dsk") : "";
        auto sector = RandomBytes(256, 71);
        WriteSector(2, sector);
        auto motorOff = RunCapturingExit([&] { Read(kSwitchMotorOff); });
        std::vector<std::filesystem::path> saved;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().rfind("Floppy6A.dsk.saved-", 0) == 0) saved.push_back(entry.path());
        const auto written = WithSector(image, 0, SectorSkew[2], sector);
        if (!c.displaced) {
            EXPECT_EQ(motorOff.standardError, "");
            EXPECT_TRUE(saved.empty());
            EXPECT_EQ(ImageBytes("Floppy6A.dsk"), written);
        } else {
            ASSERT_EQ(saved.size(), 1u);
            EXPECT_EQ(motorOff.standardError, "apple2: " + path.string() + " was deleted or replaced while in use; its content is saved in " +
                                                  saved[0].string() + "\n");
            EXPECT_EQ(saved[0].filename().string().size(), std::string("Floppy6A.dsk.saved-YYYYMMDD-HHMMSS").size());
            std::ifstream in(saved[0], std::ios::binary);
            EXPECT_TRUE(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}) == written);
            EXPECT_EQ(std::filesystem::exists(path) ? dir.Read("Floppy6A.dsk") : "", after) << "the name's file untouched";
        }
        WriteSector(3, RandomBytes(256, 72));
        auto end = RunCapturingExit([&] { ShutDown(m); });
        EXPECT_EQ(end.standardError, "") << "told once";
        EXPECT_EQ(end.code, c.displaced ? kExitLostDiskData : kExitSuccess);
        if (c.displaced) {
            std::ifstream in(saved[0], std::ios::binary);
            EXPECT_TRUE(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}) ==
                        WithSector(written, 0, SectorSkew[3], RandomBytes(256, 72)))
                << "saved again at the last write-back";
        }
    }
}

}  // namespace
}  // namespace a2

namespace a2 {
namespace {

// A track that cannot be read is told once and reads as a track without any
// nibble, never as the previous track's nibbles under its number.
TEST_F(DiskImage, UnreadableTrackIsToldOnceAndHoldsNoData) {
    auto image = InstallImage(test::kImage16Size);
    DriveState& drive = Drive(0);
    Read(kSwitchShiftData);  // track 0 loaded
    drive.file.Close();      // every read fails from here on
    const std::string path = (dir.path() / "Floppy6A.dsk").string();
    auto first = RunCapturingExit([&] {
        SeekTracks(1);
        for (int i = 0; i < 2 * 6128; ++i) ASSERT_LT(Read(kSwitchShiftData), 0x80) << "nibble " << i;
    });
    EXPECT_EQ(first.standardError,
              "apple2: " + path + ": track 1 not read: Input/output error; it reads as holding no data\n");
    auto again = RunCapturingExit([&] {
        SeekTracks(1);
        Read(kSwitchShiftData);
    });
    EXPECT_EQ(again.standardError, "") << "the same failure is told once";

    drive.file = HostFile::OpenForReadingAndWriting(dir.path(), "Floppy6A.dsk");
    SeekTracks(1);
    EXPECT_EQ(ReadSector(0), std::vector<uint8_t>(image.begin() + 3 * 4096, image.begin() + 3 * 4096 + 256))
        << "readable again once the file is";
}

}  // namespace
}  // namespace a2
