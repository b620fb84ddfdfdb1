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
constexpr uint16_t kTrack = 0xE0, kReadSector = 0xE1, kWriteSector = 0xE2, kFoundTrack = 0xE3, kStatus = 0xE4;
constexpr uint16_t kReadBuffer = 0x1000, kSource = 0x1100;

class FloppyProgram : public test::FloppyFixture {
protected:
    FloppyProgram() {
        for (auto& routine : m.memory.pageWrite)
            if (routine == nullptr) routine = PlainWrite;  // the video pages
        // The program ends with an undefined opcode; its debugger event stops the run.
        m.attention.handlers[2] = [](Machine& machine) { machine.host.quitRequested = true; };
        std::ifstream in(std::filesystem::path(APPLE2_BUILD_DIR) / "tests/floppy_rwts.bin", std::ios::binary);
        std::vector<char> code{std::istreambuf_iterator<char>(in), {}};
        EXPECT_FALSE(code.empty()) << "the assembled disk routine";
        std::copy(code.begin(), code.end(), m.Ram() + kProgram);
    }

    // Runs the routine; a routine that never stops is ended after a while.
    void RunRoutine(int track, int readSector, int writeSector, const std::vector<uint8_t>& source) {
        m.Ram()[kTrack] = static_cast<uint8_t>(track);
        m.Ram()[kReadSector] = static_cast<uint8_t>(readSector);
        m.Ram()[kWriteSector] = static_cast<uint8_t>(writeSector);
        std::copy(source.begin(), source.end(), m.Ram() + kSource);
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::thread watchdog([&] {
            std::unique_lock lock(mutex);
            if (!finished.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) PostQuit(m);
        });
        m.host.quitRequested = false;
        SetProgramCounter(m, kProgram);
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
        m.attention.flags.store(0);
        auto source = RandomBytes(256, 1000u + static_cast<unsigned>(c.track));
        RunRoutine(c.track, c.readSector, c.writeSector, source);

        EXPECT_EQ(m.Ram()[kStatus], 0);
        EXPECT_EQ(m.Ram()[kFoundTrack], c.track);
        auto sectorAt = [&](int physical) { return image.begin() + c.track * 4096 + SectorSkew[physical] * 256; };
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
    std::filesystem::permissions(dir.path() / "Floppy6A.dsk", std::filesystem::perms(0444));
    Install(6);
    RunRoutine(9, 4, 4, RandomBytes(256, 8));
    EXPECT_EQ(m.Ram()[kStatus], 1);
    EXPECT_EQ(ImageBytes("Floppy6A.dsk"), image);
}

}  // namespace
}  // namespace a2
