// A directory from which the real program runs the floppy tests' disk routine:
// it writes physical sector 3 of track 5 of the disk in drive 1 of slot 6 and,
// in place of its motor off and stop, jumps to a tail of the test's own at
// $0A00, so the track stays dirty until the program ends. Opcode $42's host
// routines are on (TYPE = MIXED), so the tail can print and end the run.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_process.h"
#include "tests/support/temp_directory.h"

namespace a2::test {

// $0A00: print "HELLO\n" through the console routine, then end the run.
inline const std::vector<uint8_t> kPrintHelloAndExit = {
    0xA2, 0x00,        // LDX #0
    0xBD, 0x0E, 0x0A,  // LDA $0A0E,X
    0xF0, 0x05,        // BEQ $0A0C
    0x42, 0x02,        // write A to standard output
    0xE8,              // INX
    0xD0, 0xF6,        // BNE $0A02
    0x42, 0x01,        // end the run
    'H', 'E', 'L', 'L', 'O', '\n', 0x00,
};

// $0A00: print 65,536 times "A", then end the run.
inline const std::vector<uint8_t> kPrintSixtyFourKilobytesAndExit = {
    0xA9, 'A',   // LDA #'A'
    0xA0, 0x00,  // LDY #0
    0xA2, 0x00,  // LDX #0
    0x42, 0x02,  // write A to standard output
    0xCA,        // DEX
    0xD0, 0xFB,  // BNE $0A06
    0x88,        // DEY
    0xD0, 0xF8,  // BNE $0A06
    0x42, 0x01,  // end the run
};

// $0A00: print "W" once, then loop.
inline const std::vector<uint8_t> kPrintOnceAndLoop = {
    0xA9, 'W',         // LDA #'W'
    0x42, 0x02,        // write A to standard output
    0x4C, 0x04, 0x0A,  // JMP $0A04
};

// $0A00: print "A" for ever.
inline const std::vector<uint8_t> kPrintForever = {
    0xA9, 'A',         // LDA #'A'
    0x42, 0x02,        // write A to standard output
    0x4C, 0x02, 0x0A,  // JMP $0A02
};

class DiskWriterDirectory {
public:
    static constexpr const char* kConfiguration = "[CPU]\nTYPE=MIXED\n[SLOT 1]\nTYPE=EMPTY\n";

    explicit DiskWriterDirectory(const std::vector<uint8_t>& tail) {
        const std::filesystem::path build(APPLE2_BUILD_DIR);
        for (const char* rom : {"Apple.ROM", "Floppy.ROM"})
            std::filesystem::copy_file(build / "demo" / rom, dir.path() / rom);
        dir.Write("Apple.INI", kConfiguration);
        std::string routine = Read(build / "tests/floppy_rwts.bin");
        // Bytes 32-35 are its motor off (LDA $C088,X) and the stop ($DB).
        EXPECT_EQ(routine.substr(32, 4), "\xBD\x88\xC0\xDB");
        routine.replace(32, 3, std::string("\x4C\x00\x0A", 3));  // JMP $0A00
        dir.Write("routine.bin", routine);
        dir.Write("inputs.bin", std::vector<uint8_t>{5, 0, 3});  // track, sector read, sector written
        dir.Write("source.bin", sector_);
        dir.Write("tail.bin", tail);
        dir.Write("Floppy6A.dsk", image_);
    }

    // The options that load the routine and start it.
    static std::string LoadOptions() {
        return "--headless --no-audio --com1 none --load routine.bin@800 --load inputs.bin@E0 "
               "--load source.bin@1100 --load tail.bin@A00 --run 800";
    }
    // `exec apple2 OPTIONS` with the program's options and more.
    static std::string Command(const std::string& more = "") {
        return "exec " + kApple2 + " " + LoadOptions() + " " + more;
    }

    std::string Image() const { return dir.Read("Floppy6A.dsk"); }
    std::string OriginalImage() const { return image_; }
    // The image as it is once the sector has been written: the sector, and
    // nothing else, changed.
    std::string WrittenImage() const {
        std::string expected = image_;
        constexpr size_t kImageSector = 5 * 4096 + 6 * 256;  // physical sector 3 holds image sector 6
        expected.replace(kImageSector, sector_.size(), sector_);
        return expected;
    }

    TempDirectory dir;

private:
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::string Pattern(size_t size, unsigned seed) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + seed + (i >> 8));
        return bytes;
    }

    std::string sector_ = Pattern(256, 0x5A);
    std::string image_ = Pattern(143360, 0x11);
};

}  // namespace a2::test
