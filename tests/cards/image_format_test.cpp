// The image formats: how a file is recognised, and for each format a sector
// read through the controller, written, written back and read again after a
// new start, with fixture images made here.
#include "cards/image_format.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstring>
#include <filesystem>

#include "host/signals.h"
#include "tests/cards/floppy_fixture.h"
#include "tests/support/capture_stderr.h"

namespace a2 {
namespace {

using test::FloppyFixture;
using test::RandomBytes;
using test::RunCapturingExit;

void PutLittle32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A 2MG file: its header, the data, and a comment chunk after the data.
std::vector<uint8_t> TwoImg(uint32_t format, const std::vector<uint8_t>& data, bool locked = false) {
    std::vector<uint8_t> file(64, 0);
    std::memcpy(file.data(), "2IMGtest", 8);
    file[8] = 64;
    file[10] = 1;
    PutLittle32(file, 12, format);
    PutLittle32(file, 16, locked ? 0x80000000u : 0);
    PutLittle32(file, 20, format == 1 ? static_cast<uint32_t>(data.size() / 512) : 0);
    PutLittle32(file, 24, 64);
    PutLittle32(file, 28, static_cast<uint32_t>(data.size()));
    const std::string comment = "our own test disk";
    PutLittle32(file, 32, static_cast<uint32_t>(64 + data.size()));
    PutLittle32(file, 36, static_cast<uint32_t>(comment.size()));
    file.insert(file.end(), data.begin(), data.end());
    file.insert(file.end(), comment.begin(), comment.end());
    return file;
}

// ProDOS's volume directory key block at byte 1,024 (block 2 in ProDOS order).
std::vector<uint8_t> WithVolumeDirectory(std::vector<uint8_t> image) {
    uint8_t* block = image.data() + 1024;
    std::memset(block, 0, 512);
    block[2] = 3;
    block[4] = 0xF0 | 5;
    std::memcpy(block + 5, "GAMES", 5);
    block[0x23] = 0x27;
    block[0x24] = 0x0D;
    return image;
}

// A DOS 3.3 catalog sector at track 17, sector 0.
std::vector<uint8_t> WithDosCatalog(std::vector<uint8_t> image) {
    uint8_t* vtoc = image.data() + 17 * 4096;
    std::memset(vtoc, 0, 256);
    vtoc[1] = 17, vtoc[2] = 15, vtoc[3] = 3, vtoc[0x27] = 0x7A, vtoc[0x34] = 35, vtoc[0x35] = 16, vtoc[0x37] = 1;
    return image;
}

class ImageFormat : public FloppyFixture {
protected:
    ImageLayout Detect(const std::string& name, const std::vector<uint8_t>& bytes) {
        dir.Write(name, bytes);
        HostFile file = HostFile::OpenForReading(dir.path(), name);
        return DetectImageLayout(name, file, bytes.size());
    }
    // Drive 1 of slot 6 holds the file; the messages of attaching it.
    std::string Insert(const std::string& name, const std::vector<uint8_t>& bytes) {
        dir.Write(name, bytes);
        return Start(name);
    }
    // A new start with the file in drive 1 of slot 6.
    std::string Start(const std::string& name) {
        return RunCapturingExit([&] {
                   Install(6);
                   Drive(0).fileName = name;
                   Drive(0).nameGiven = true;
                   AttachImage(m, 6, 0);
               })
            .standardError;
    }
};

TEST_F(ImageFormat, RecognisedByNameThenByContent) {
    const auto dos = RandomBytes(35 * 4096, 1);
    const auto prodos = WithVolumeDirectory(dos);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const DiskFormat* format;
        uint64_t offset;
        bool fits;
    } cases[] = {
        {"game.dsk", dos, &SixteenSectorFormat, 0, true},
        {"GAME.DO", prodos, &SixteenSectorFormat, 0, true},
        {"game.po", dos, &ProDosOrderFormat, 0, true},
        {"prodos.dsk", prodos, &ProDosOrderFormat, 0, true},
        {"both.dsk", WithDosCatalog(prodos), &SixteenSectorFormat, 0, true},
        {"old.d13", RandomBytes(35 * 3328, 2), &ThirteenSectorFormat, 0, true},
        {"old.dsk", RandomBytes(35 * 3328, 2), &ThirteenSectorFormat, 0, true},
        {"grown.dsk", RandomBytes(40 * 3328, 2), &ThirteenSectorFormat, 0, true},
        {"grown16.dsk", RandomBytes(39 * 4096, 2), &SixteenSectorFormat, 0, true},
        {"copy.nib", RandomBytes(35 * 6656, 3), &NibbleFormat, 0, true},
        {"copy.dsk", RandomBytes(35 * 6656, 3), &NibbleFormat, 0, true},
        {"disk.2mg", TwoImg(0, dos), &SixteenSectorFormat, 64, true},
        {"disk.2MG", TwoImg(1, dos), &ProDosOrderFormat, 64, true},
        {"disk.2img", TwoImg(2, RandomBytes(35 * 6656, 3)), &NibbleFormat, 64, true},
        {"unnamed.dsk", TwoImg(1, dos), &ProDosOrderFormat, 64, true},
        {"odd.dsk", RandomBytes(1000, 4), &SixteenSectorFormat, 0, false},
        {"odd.d13", RandomBytes(1000, 4), &ThirteenSectorFormat, 0, false},
        {"short.nib", RandomBytes(6656, 4), &NibbleFormat, 0, false},
        {"broken.2mg", dos, &SixteenSectorFormat, 0, false},
        {"800k.po", RandomBytes(819200, 5), &ProDosOrderFormat, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageLayout layout = Detect(c.name, c.bytes);
        EXPECT_STREQ(layout.format->name, c.format->name);
        EXPECT_EQ(layout.dataOffset, c.offset);
        EXPECT_EQ(layout.warning.empty(), c.fits) << layout.warning;
    }
}

TEST_F(ImageFormat, MisfitIsToldOnceAndTheImageStillReadButNotWritten) {
    auto image = RandomBytes(1000, 6);
    EXPECT_EQ(Insert("odd.dsk", image),
              "apple2: odd.dsk: 1000 bytes fit no disk image format; read as 16-sector DOS order, write-protected\n");
    EXPECT_TRUE(Drive(0).Has(kDiskPresent));
    EXPECT_TRUE(Drive(0).Has(kWriteProtected));
    std::vector<uint8_t> track0(4096, 0);
    std::copy(image.begin(), image.end(), track0.begin());
    EXPECT_EQ(ReadSector(0), std::vector<uint8_t>(track0.begin(), track0.begin() + 256));
}

// Each format's sector offsets in the file: sector p of track t as the disk
// holds it. The fixture file is random bytes around a layout of its own.
struct SectorFormatCase {
    const char* what;
    const char* name;
    size_t dataOffset;
    const DiskFormat* format;
    std::vector<uint8_t> (*make)(const std::vector<uint8_t>& data);
    bool writable = true;
};

const SectorFormatCase kSectorFormats[] = {
    {"DOS order", "disk.do", 0, &SixteenSectorFormat, [](const std::vector<uint8_t>& d) { return d; }},
    {"ProDOS order", "disk.po", 0, &ProDosOrderFormat, [](const std::vector<uint8_t>& d) { return d; }},
    {"ProDOS in a .dsk", "prodos.dsk", 0, &ProDosOrderFormat,
     [](const std::vector<uint8_t>& d) { return WithVolumeDirectory(d); }, false},
    {"13 sectors", "old.dsk", 0, &ThirteenSectorFormat, [](const std::vector<uint8_t>& d) { return d; }},
    {"2MG, DOS order", "disk.2mg", 64, &SixteenSectorFormat,
     [](const std::vector<uint8_t>& d) { return TwoImg(0, d); }},
    {"2MG, ProDOS order", "disk.2mg", 64, &ProDosOrderFormat,
     [](const std::vector<uint8_t>& d) { return TwoImg(1, d); }},
};

TEST_F(ImageFormat, SectorsAreReadWrittenBackAndReadAgain) {
    for (const SectorFormatCase& c : kSectorFormats) {
        SCOPED_TRACE(c.what);
        const DiskFormat& format = *c.format;
        const auto file = c.make(RandomBytes(35 * format.trackBytes, 7));
        const std::string told = Insert(c.name, file);
        ASSERT_EQ(told.empty(), c.writable) << told;
        ASSERT_EQ(Drive(0).format, c.format);
        auto offset = [&](int track, int p) {
            return c.dataOffset + track * format.trackBytes + format.sectorSkew[p] * 256;
        };
        SeekTracks(3);
        for (int p : {0, 1, 5, format.sectorsPerTrack - 1}) {
            SCOPED_TRACE(p);
            EXPECT_EQ(ReadSector(p), std::vector<uint8_t>(file.begin() + offset(3, p), file.begin() + offset(3, p) + 256));
        }

        const int p = 2;
        const auto fresh = RandomBytes(256, 8);
        WriteSector(p, fresh);
        Read(kSwitchMotorOff);
        auto expected = file;
        if (!c.writable) {
            EXPECT_EQ(ImageBytes(c.name), file) << "a write-protected image is never written";
            continue;
        }
        std::copy(fresh.begin(), fresh.end(), expected.begin() + offset(3, p));
        EXPECT_EQ(ImageBytes(c.name), expected) << "the sector, and nothing else, changed";

        ASSERT_EQ(Start(c.name), "");
        SeekTracks(3);
        EXPECT_EQ(ReadSector(p), fresh);
    }
}

// A nibble image is the stream itself: what is written is what the file holds.
TEST_F(ImageFormat, NibbleImageHoldsTheNibblesThemselves) {
    auto file = RandomBytes(35 * 6656, 9);
    for (auto& n : file) n |= 0x80;
    ASSERT_EQ(Insert("copy.nib", file), "");
    SeekTracks(2);
    std::vector<uint8_t> stream(6656);
    for (auto& n : stream) n = Read(kSwitchShiftData);
    EXPECT_EQ(stream, std::vector<uint8_t>(file.begin() + 2 * 6656, file.begin() + 3 * 6656));

    Drive(0).nibblePosition = 100;
    const std::vector<uint8_t> written = {0xD5, 0xAA, 0x96, 0xFF, 0xFE, 0x7F, 0xEB};
    WriteNibbles(written);
    Read(kSwitchMotorOff);
    auto expected = file;
    // The first shift stores nothing (the latch holds a read's value); $7F is no nibble.
    for (size_t i = 0; i < written.size(); ++i)
        if (written[i] >= 0x80) expected[2 * 6656 + 101 + i] = written[i];
    EXPECT_EQ(ImageBytes("copy.nib"), expected);

    ASSERT_EQ(Start("copy.nib"), "");
    SeekTracks(2);
    Drive(0).nibblePosition = 101;
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Read(kSwitchShiftData), expected[2 * 6656 + 101 + i]);
}

TEST_F(ImageFormat, LockedTwoImgIsWriteProtected) {
    const auto file = TwoImg(0, RandomBytes(35 * 4096, 10), true);
    ASSERT_EQ(Insert("locked.2mg", file), "");
    EXPECT_TRUE(Drive(0).Has(kWriteProtected));
    WriteSector(0, RandomBytes(256, 11));
    Read(kSwitchMotorOff);
    EXPECT_EQ(ImageBytes("locked.2mg"), file);
}

// A 2MG file's data is followed by other chunks: a track beyond its data is
// not written into them but kept and told.
TEST_F(ImageFormat, TwoImgDoesNotGrowIntoItsChunks) {
    const auto file = TwoImg(0, RandomBytes(35 * 4096, 12));
    ASSERT_EQ(Insert("disk.2mg", file), "");
    SeekTracks(35);
    WriteSector(0, RandomBytes(256, 13));
    auto outcome = RunCapturingExit([&] { Read(kSwitchMotorOff); });
    EXPECT_EQ(outcome.standardError, "apple2: " + dir.path().string() + "/disk.2mg: track 35 not written back: File too large\n");
    EXPECT_TRUE(Drive(0).Has(kTrackDirty));
    EXPECT_EQ(ImageBytes("disk.2mg"), file);
}

// The emulator's own write-back never changes how an image is read: a
// 13-sector image grown past track 34 is still read as 13-sector.
TEST_F(ImageFormat, GrownThirteenSectorImageKeepsItsFormat) {
    const auto file = RandomBytes(35 * 3328, 14);
    ASSERT_EQ(Insert("old.dsk", file), "");
    SeekTracks(37);
    const auto fresh = RandomBytes(256, 15);
    WriteSector(4, fresh);
    Read(kSwitchMotorOff);
    EXPECT_EQ(ImageBytes("old.dsk").size(), 38u * 3328);

    EXPECT_EQ(Start("old.dsk"), "");
    EXPECT_EQ(Drive(0).format, &ThirteenSectorFormat);
    SeekTracks(37);
    EXPECT_EQ(ReadSector(4), fresh);
    SeekTracks(-3);
    EXPECT_EQ(ReadSector(7), std::vector<uint8_t>(file.begin() + 34 * 3328 + 7 * 256, file.begin() + 34 * 3328 + 8 * 256));
}

// An image's layout never changes between runs because of what the program
// wrote: each file is started, every sector of track 0 written (as an
// initialisation does, over the volume directory too), and started again. An
// image whose layout was not certain is write-protected from the first start,
// with its message each time; the others take the writes and keep their layout.
TEST_F(ImageFormat, LayoutStaysAcrossRunsOrTheImageIsWriteProtected) {
    const auto dos = RandomBytes(35 * 4096, 20);
    auto header = [&](size_t at, uint32_t value) {
        auto file = TwoImg(1, dos);
        PutLittle32(file, at, value);
        return file;
    };
    auto withoutLength = [&](uint32_t blocks) {
        auto file = header(28, 0);
        PutLittle32(file, 20, blocks);
        return file;
    };
    const std::string kProtectedProDos =
        ": ProDOS order found by its content; write-protected, so that no write changes how it is read "
        "(a .po name makes it writable)";
    const std::string kNoHeader = ": no valid 2MG header; read as 16-sector DOS order, write-protected";
    struct Case {
        const char* what;
        const char* name;
        std::vector<uint8_t> file;
        const DiskFormat* format;
        std::string message;  // after "apple2: NAME"; empty: the image is written
    } cases[] = {
        {"ProDOS volume in a .dsk", "prodos.dsk", WithVolumeDirectory(dos), &ProDosOrderFormat, kProtectedProDos},
        {"ProDOS volume in a .po", "prodos.po", WithVolumeDirectory(dos), &ProDosOrderFormat, ""},
        {"ProDOS volume in a .do", "prodos.do", WithVolumeDirectory(dos), &SixteenSectorFormat, ""},
        {"DOS disk in a .dsk", "dos.dsk", WithDosCatalog(dos), &SixteenSectorFormat, ""},
        {"2MG, sound", "disk.2mg", TwoImg(1, dos), &ProDosOrderFormat, ""},
        {"2MG, data length past the end", "disk.2mg", header(28, 35 * 4096 + 64), &SixteenSectorFormat, kNoHeader},
        {"2MG, data offset below 64", "disk.2mg", header(24, 32), &SixteenSectorFormat, kNoHeader},
        {"2MG, data offset past the end", "disk.2mg", header(24, 0x7FFFFFFF), &SixteenSectorFormat, kNoHeader},
        {"2MG, unknown format", "disk.2mg", header(12, 3), &SixteenSectorFormat, kNoHeader},
        {"2MG, huge block count", "disk.2mg", withoutLength(0xFFFFFFFF), &SixteenSectorFormat, kNoHeader},
        {"2MG, data of no disk's size", "disk.2mg", header(28, 1000), &ProDosOrderFormat,
         ": 1000 bytes fit no disk image format; read as 16-sector ProDOS order, write-protected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir.path() / c.name);
        const std::string told = c.message.empty() ? "" : "apple2: " + std::string(c.name) + c.message + "\n";
        ASSERT_EQ(Insert(c.name, c.file), told);
        ASSERT_EQ(Drive(0).format, c.format);
        EXPECT_EQ(Drive(0).Has(kWriteProtected), !c.message.empty());
        for (int p = 0; p < 16; ++p) WriteSector(p, RandomBytes(256, 30 + p));
        Read(kSwitchMotorOff);
        if (c.message.empty()) {
            EXPECT_NE(ImageBytes(c.name), c.file) << "the writes reached the file";
        } else {
            EXPECT_EQ(ImageBytes(c.name), c.file) << "nothing is written";
        }
        EXPECT_EQ(Start(c.name), told);
        EXPECT_EQ(Drive(0).format, c.format) << "read as at the first start";
    }
}

// A 13-sector image that cannot grow by a whole track (a file-size limit, a
// full file system) is left at its old size, so that its next start does not
// read it as 16-sector.
class ImageFormatDeathTest : public ImageFormat {
protected:
    // In a process of its own: exits with 0 when the write-back failed and
    // left the file at its size.
    [[noreturn]] void WriteBackBeyondTheLimit(rlim_t bytes, uint64_t size) {
        rlimit limit{bytes, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        IgnoreFileSizeSignal();
        auto outcome = RunCapturingExit([&] { Read(kSwitchMotorOff); });
        bool told = outcome.standardError.find("track 35 not written back: File too large") != std::string::npos;
        std::_Exit(told && std::filesystem::file_size(dir.path() / "old.dsk") == size ? 0 : 1);
    }
};

TEST_F(ImageFormatDeathTest, ShortGrowthLeavesTheOldSizeAndFormat) {
    const auto file = RandomBytes(35 * 3328, 21);
    ASSERT_EQ(Insert("old.dsk", file), "");
    ASSERT_EQ(Drive(0).format, &ThirteenSectorFormat);
    SeekTracks(35);
    WriteSector(2, RandomBytes(256, 22));
    // 117,760 bytes: the growth stops 1,280 bytes into track 35.
    EXPECT_EXIT(WriteBackBeyondTheLimit(115 * 1024, file.size()), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ImageBytes("old.dsk"), file);
    EXPECT_EQ(Start("old.dsk"), "");
    EXPECT_EQ(Drive(0).format, &ThirteenSectorFormat);
}

}  // namespace
}  // namespace a2
