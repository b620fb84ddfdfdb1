// Emulated 65C02 code drives the controller as DOS does: it seeks, reads a
// sector, writes one and switches the motor off; the result is checked
// against the image file.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "cards/woz_convert.h"
#include "core/cpu/cpu.h"
#include "core/host_interrupts.h"
#include "tests/cards/floppy_fixture.h"

namespace a2 {
namespace {

using test::RandomBytes;

constexpr uint16_t kProgram = 0x0800;
// The first three cells are the routine's input, filled by RunRoutine; the last two are its
// answer, read by the tests after the run. The source buffer at $1100 follows directly on the 256
// bytes of the read buffer at $1000.
constexpr uint16_t kTrack = 0xE0, kReadSector = 0xE1, kWriteSector = 0xE2, kFoundTrack = 0xE3, kStatus = 0xE4;
constexpr uint16_t kReadBuffer = 0x1000, kSource = 0x1100;

class FloppyProgram : public test::FloppyFixture {
protected:
    FloppyProgram() {
        for (auto& routine : m.memory.pageWrite)
            if (routine == nullptr) routine = PlainWrite;  // the video pages
        // The program ends with an undefined opcode; its debugger event stops the run.
        m.attention.handlers[2] = [](Machine& machine) { machine.host.quitRequested = true; };
        LoadProgram("tests/floppy_rwts.bin", kProgram);
    }

    // A program the build assembled, into memory from at.
    void LoadProgram(const char* name, uint16_t at) {
        std::ifstream in(std::filesystem::path(APPLE2_BUILD_DIR) / name, std::ios::binary);
        std::vector<char> code{std::istreambuf_iterator<char>(in), {}};
        EXPECT_FALSE(code.empty()) << name;
        std::copy(code.begin(), code.end(), m.Ram() + at);
    }

    void RunRoutine(int track, int readSector, int writeSector, const std::vector<uint8_t>& source) {
        m.Ram()[kTrack] = static_cast<uint8_t>(track);
        m.Ram()[kReadSector] = static_cast<uint8_t>(readSector);
        m.Ram()[kWriteSector] = static_cast<uint8_t>(writeSector);
        std::copy(source.begin(), source.end(), m.Ram() + kSource);
        RunFrom(kProgram);
    }

    // Runs the program from start to its end; one that never stops is ended after a while.
    void RunFrom(uint16_t start) {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::thread watchdog([&] {
            std::unique_lock lock(mutex);
            if (!finished.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) PostQuit(m);
        });
        m.host.quitRequested = false;
        SetProgramCounter(m, start);
        RunInstructions(m);
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_one();
        watchdog.join();
        ASSERT_TRUE(m.attention.flags.load() & kEventDebugger) << "the routine ran to its end";
    }

    std::vector<uint8_t> Memory(uint16_t at, size_t count) { return {m.Ram() + at, m.Ram() + at + count}; }
};

TEST_F(FloppyProgram, SeeksReadsAndWritesSectors) {
    struct Case {
        int track;
        int readSector;
        int writeSector;
    } cases[] = {{17, 0, 1}, {34, 15, 3}, {0, 5, 5}, {1, 2, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "track " << c.track);
        auto image = RandomBytes(test::kImage16Size, static_cast<unsigned>(c.track + 1));
        dir.Write("Floppy6A.dsk", image);
        Install(6);
        // A debugger flag left from the last case would let RunRoutine's final check pass without
        // a proper end.
        m.attention.flags.store(0);
        auto source = RandomBytes(256, 1000u + static_cast<unsigned>(c.track));
        RunRoutine(c.track, c.readSector, c.writeSector, source);

        EXPECT_EQ(m.Ram()[kStatus], 0);
        EXPECT_EQ(m.Ram()[kFoundTrack], c.track);
        // Physical sectors go through the skew: track 17, sector 1 starts at 17 * 4096 + 7 * 256 =
        // 71424.
        auto sectorAt = [&](int physical) { return image.begin() + c.track * 4096 + SectorSkew[physical] * 256; };
        // Compared before the new sector is patched into image. In the case {0, 5, 5} this shows
        // that the old data was read before the same sector was written.
        EXPECT_EQ(Memory(kReadBuffer, 256), std::vector<uint8_t>(sectorAt(c.readSector), sectorAt(c.readSector) + 256));
        std::copy(source.begin(), source.end(), sectorAt(c.writeSector));
        EXPECT_EQ(ImageBytes("Floppy6A.dsk"), image) << "the written sector is in the file after motor off";
        EXPECT_FALSE(Drive(0).Has(kTrackDirty));
    }
}

// A disk that turns in time (a sector image at TIMING = EXACT, or the WOZ image
// the converter makes of it) gives the routine the sectors today's immediate
// nibbles give.
TEST_F(FloppyProgram, ReadsTheSameSectorsFromADiskThatTurnsInTime) {
    for (bool woz : {false, true}) {
        for (int track : {17, 34, 0, 1}) {
            for (int sector : {0, 15, 5, 2}) {
                SCOPED_TRACE(testing::Message() << (woz ? "WOZ" : "EXACT") << " track " << track << " sector " << sector);
                auto image = RandomBytes(test::kImage16Size, static_cast<unsigned>(track + 1));
                if (woz) dir.Write("Floppy6A.woz", SectorImageToWoz(image, SixteenSectorFormat));
                else dir.Write("Floppy6A.dsk", image);
                Install(6);
                Controller().exactTiming = !woz;
                Drive(0).fileName = woz ? "Floppy6A.woz" : "Floppy6A.dsk";
                AttachDrives();
                ASSERT_TRUE(Drive(0).timed.state.on);
                m.attention.flags.store(0);
                RunRoutine(track, sector, 0xFF, {});
                EXPECT_EQ(m.Ram()[kStatus], 0);
                EXPECT_EQ(m.Ram()[kFoundTrack], track);
                auto at = image.begin() + track * 4096 + SectorSkew[sector] * 256;
                EXPECT_EQ(Memory(kReadBuffer, 256), std::vector<uint8_t>(at, at + 256));
            }
        }
    }
}

TEST_F(FloppyProgram, WriteProtectedDiskRefusesTheWrite) {
    auto image = RandomBytes(test::kImage16Size, 7);
    dir.Write("Floppy6A.dsk", image);
    // The mode is changed before Install, so the file is already read-only when the drive gets it.
    std::filesystem::permissions(dir.path() / "Floppy6A.dsk", std::filesystem::perms(0444));
    Install(6);
    RunRoutine(9, 4, 4, RandomBytes(256, 8));
    EXPECT_EQ(m.Ram()[kStatus], 1);
    EXPECT_EQ(ImageBytes("Floppy6A.dsk"), image);
}

// The demo disk's own sector writer (firmware/demo/sector_writer.s) writes a
// sector of track 0 on a disk that turns in time, and in the immediate mode;
// the image holds it with every other sector as it was, and after a restart
// of the controller the disk routine reads it back byte for byte.
TEST_F(FloppyProgram, DemoSectorWriterWritesOnADiskThatTurnsInTime) {
    constexpr uint16_t kWriter = 0x0900, kWriterSector = 0xE0, kWriterStatus = 0xE1, kWriterSource = 0x1700;
    enum class Mode { Exact, Woz, Immediate };
    for (Mode mode : {Mode::Exact, Mode::Woz, Mode::Immediate}) {
        for (int sector : {15, 0, 8}) {
            const bool woz = mode == Mode::Woz;
            SCOPED_TRACE(testing::Message() << (woz ? "WOZ" : mode == Mode::Exact ? "EXACT" : "IMMEDIATE") << " sector "
                                            << sector);
            auto image = RandomBytes(test::kImage16Size, static_cast<unsigned>(40 + sector));
            const std::string name = woz ? "Floppy6A.woz" : "Floppy6A.dsk";
            dir.Write(name, woz ? SectorImageToWoz(image, SixteenSectorFormat) : image);
            auto start = [&] {
                Install(6);
                Controller().exactTiming = mode == Mode::Exact;
                Drive(0).fileName = name;
                AttachDrives();
                ASSERT_EQ(Drive(0).timed.state.on, mode != Mode::Immediate);
            };
            start();
            LoadProgram("tests/sector_write.bin", kWriter);
            const auto source = RandomBytes(256, static_cast<unsigned>(500 + sector));
            std::copy(source.begin(), source.end(), m.Ram() + kWriterSource);
            m.Ram()[kWriterSector] = static_cast<uint8_t>(sector);
            m.attention.flags.store(0);
            RunFrom(kWriter);
            EXPECT_EQ(m.Ram()[kWriterStatus], 0) << "the writer found the sector and wrote it";

            std::copy(source.begin(), source.end(), image.begin() + SectorSkew[sector] * 256);
            std::vector<uint8_t> inFile = ImageBytes(name);
            if (woz) {
                std::vector<uint8_t> sectors;
                std::string error;
                ASSERT_TRUE(WozToSectorImage(inFile, SixteenSectorFormat, sectors, error)) << error;
                inFile = sectors;
            }
            EXPECT_TRUE(inFile == image) << "the file holds the new sector and the old others";

            start();
            LoadProgram("tests/floppy_rwts.bin", kProgram);
            m.attention.flags.store(0);
            RunRoutine(0, sector, 0xFF, {});
            EXPECT_EQ(m.Ram()[kStatus], 0);
            EXPECT_EQ(Memory(kReadBuffer, 256), source);
        }
    }
}

}  // namespace
}  // namespace a2
