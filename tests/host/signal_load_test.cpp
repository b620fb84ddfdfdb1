// Eight real programs at once, each writing sector after sector of its own
// disk, ended by SIGTERM at a random moment: every image holds exactly what its
// program wrote. Each program prints a dot after each sector it has written;
// the sector being written when the signal came holds either its previous
// bytes or the whole new write, never a part of it.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cards/nibble_codec.h"
#include "tests/support/program_process.h"
#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

using test::ProgramProcess;

constexpr int kPrograms = 8;
constexpr size_t kTrackBytes = 4096;

// $0A00: write physical sectors 0-15 of track 0 over and over, each with a
// header (the program's number at $F2, the sector, the pass) and then
// (offset XOR pass); a dot after each write. The disk routine switches the
// motor off after each write, so that every write is also written back.
const std::vector<uint8_t> kWriter = {
    0x64, 0xE0,              // STZ $E0      track 0
    0x64, 0xF0,              // STZ $F0      pass
    0x64, 0xF1,              // STZ $F1      sector
    0xA5, 0xF1,              // $0A06: LDA $F1
    0x85, 0xE1,              // STA $E1      the sector read
    0x85, 0xE2,              // STA $E2      the sector written
    0xA2, 0x00,              // LDX #0
    0x8A,                    // $0A0E: TXA
    0x45, 0xF0,              // EOR $F0
    0x9D, 0x00, 0x11,        // STA $1100,X
    0xE8,                    // INX
    0xD0, 0xF7,              // BNE $0A0E
    0xA5, 0xF2,              // LDA $F2
    0x8D, 0x00, 0x11,        // STA $1100
    0xA5, 0xF1,              // LDA $F1
    0x8D, 0x01, 0x11,        // STA $1101
    0xA5, 0xF0,              // LDA $F0
    0x8D, 0x02, 0x11,        // STA $1102
    0x20, 0x00, 0x08,        // JSR $0800    the disk routine
    0xA5, 0xE4,              // LDA $E4      its status
    0xD0, 0x12,              // BNE $0A3F
    0xA9, '.',               // LDA #'.'
    0x42, 0x02,              // write A to standard output
    0xE6, 0xF1,              // INC $F1
    0xA5, 0xF1,              // LDA $F1
    0xC9, 0x10,              // CMP #16
    0xD0, 0xCD,              // BNE $0A06
    0x64, 0xF1,              // STZ $F1
    0xE6, 0xF0,              // INC $F0
    0x80, 0xC7,              // BRA $0A06
    0xA9, '!',               // $0A3F: LDA #'!'
    0x42, 0x02,              // write A to standard output
    0x42, 0x01,              // end the run
};

std::string Written(int program, int sector, int pass) {
    std::string bytes(256, '\0');
    for (int j = 0; j < 256; ++j) bytes[j] = static_cast<char>(j ^ (pass & 0xFF));
    bytes[0] = static_cast<char>(program), bytes[1] = static_cast<char>(sector), bytes[2] = static_cast<char>(pass);
    return bytes;
}

std::string Original(int program) {
    std::string image(143360, '\0');
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 13 + program + (i >> 8));
    return image;
}

struct Writer {
    int number = 0;
    test::TempDirectory dir;
    std::unique_ptr<ProgramProcess> process;
    std::chrono::milliseconds signalAfter{};
};

TEST(SignalLoad, EightProgramsEndedAtRandomKeepWhatTheyWrote) {
    const std::filesystem::path build(APPLE2_BUILD_DIR);
    std::string routine;
    {
        std::ifstream in(build / "tests/floppy_rwts.bin", std::ios::binary);
        routine.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_EQ(routine.substr(32, 4), "\xBD\x88\xC0\xDB") << "motor off, then the stop";
    routine[35] = '\x60';  // RTS in place of the stop: a subroutine
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    std::vector<Writer> writers(kPrograms);
    for (int n = 0; n < kPrograms; ++n) {
        Writer& w = writers[n];
        w.number = n;
        for (const char* rom : {"Apple.ROM", "Floppy.ROM"})
            std::filesystem::copy_file(build / "demo" / rom, w.dir.path() / rom);
        w.dir.Write("Apple.INI", "[CPU]\nTYPE=MIXED\n[SLOT 1]\nTYPE=EMPTY\n");
        w.dir.Write("routine.bin", routine);
        w.dir.Write("writer.bin", kWriter);
        w.dir.Write("number.bin", std::string(1, static_cast<char>(n)));
        w.dir.Write("Floppy6A.dsk", Original(n));
        w.signalAfter = std::chrono::milliseconds(std::uniform_int_distribution<int>(300, 2500)(random));
    }
    for (Writer& w : writers)
        w.process = std::make_unique<ProgramProcess>(
            w.dir.path(), "exec " + test::kApple2 +
                              " --headless --no-audio --com1 none --load routine.bin@800 --load writer.bin@A00"
                              " --load number.bin@F2 --run A00 >out.txt 2>err.txt </dev/null");
    // The moments are counted from when every program has written its first
    // sector: a signal before the program has started (a slow start under a
    // sanitizer on a busy machine) would end it before it could take signals.
    const auto startLimit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (Writer& w : writers)
        while (w.dir.Read("out.txt").empty() && std::chrono::steady_clock::now() < startLimit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto start = std::chrono::steady_clock::now();
    std::vector<Writer*> bySignal;
    for (Writer& w : writers) bySignal.push_back(&w);
    std::sort(bySignal.begin(), bySignal.end(), [](Writer* a, Writer* b) { return a->signalAfter < b->signalAfter; });
    for (Writer* w : bySignal) {
        std::this_thread::sleep_until(start + w->signalAfter);
        w->process->Signal(SIGTERM);
    }

    for (Writer& w : writers) {
        ASSERT_TRUE(w.process->Wait(std::chrono::seconds(20)));
        const int n = w.number;
        SCOPED_TRACE("program " + std::to_string(n) + ", signalled after " + std::to_string(w.signalAfter.count()) + " ms");
        EXPECT_EQ(w.process->Status(), 0);
        EXPECT_EQ(w.dir.Read("err.txt"), "");
        const std::string dots = w.dir.Read("out.txt");
        ASSERT_EQ(dots.find_first_not_of('.'), std::string::npos) << "every write succeeded";
        const int writes = static_cast<int>(dots.size());

        const std::string original = Original(n), image = w.dir.Read("Floppy6A.dsk");
        ASSERT_EQ(image.size(), original.size());
        EXPECT_TRUE(image.compare(kTrackBytes, std::string::npos, original, kTrackBytes) == 0)
            << "the other tracks untouched";
        // A sector's bytes after its write number `write` (counted over all
        // sectors from 0), or the original ones before its first.
        auto after = [&](int sector, int write) {
            return write >= 0 ? Written(n, sector, write / 16)
                              : original.substr(SixteenSectorFormat.sectorSkew[sector] * 256u, 256);
        };
        for (int sector = 0; sector < 16; ++sector) {
            const size_t offset = SixteenSectorFormat.sectorSkew[sector] * 256u;
            int last = writes - 1 - ((writes - 1 - sector) % 16 + 16) % 16;  // its last write reported
            const std::string held = image.substr(offset, 256);
            if (sector == writes % 16) {  // perhaps being written when the signal came
                EXPECT_TRUE(held == after(sector, last) || held == after(sector, writes))
                    << "sector " << sector << " in flight after " << writes << " writes: all old or all new";
            } else {
                EXPECT_TRUE(held == after(sector, last)) << "sector " << sector << " after " << writes << " writes";
            }
        }
    }
}

}  // namespace
}  // namespace a2
