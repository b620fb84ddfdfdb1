// The real program ended while its program writes a sector's data field: a
// script's quit, the time-out and SIGTERM, each before the field, at moments
// inside it and after it. The sector in the image is all old or all new, never
// a mix that would read back as a good sector.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cards/nibble_codec.h"
#include "tests/support/program_process.h"
#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

using test::ProgramProcess;
using test::TestPipe;

enum class Ending { kScriptQuit, kTimeOut, kTerminate };

std::string Pattern(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + seed + (i >> 8));
    return bytes;
}

constexpr int kPhysicalSector = 3;
constexpr size_t kImageSector = 6 * 256;  // physical sector 3 of track 0 in DOS order
constexpr int kFieldLength = 3 + 86 + 256 + 1 + 3;  // prologue, data, checksum, epilogue

class TornWrite : public ::testing::TestWithParam<Ending> {
protected:
    // Runs the field writer with the first `length` nibbles of the new data
    // field and ends it as the parameter says; returns the image after it.
    std::string RunWriting(int length) {
        test::TempDirectory dir;
        const std::filesystem::path build(APPLE2_BUILD_DIR);
        for (const char* rom : {"Apple.ROM", "Floppy.ROM"})
            std::filesystem::copy_file(build / "demo" / rom, dir.path() / rom);
        dir.Write("Apple.INI", "[CPU]\nTYPE=MIXED\n[SLOT 1]\nTYPE=EMPTY\n");
        {
            std::ifstream in(build / "tests/field_writer.bin", std::ios::binary);
            dir.Write("writer.bin", std::string(std::istreambuf_iterator<char>(in), {}));
        }
        dir.Write("inputs.bin", std::vector<uint8_t>{kPhysicalSector, static_cast<uint8_t>(length),
                                                     static_cast<uint8_t>(length >> 8)});
        dir.Write("field.bin", Field());
        dir.Write("Floppy6A.dsk", original_);
        dir.Write("quit.script", "wait 500\nquit\n");

        std::string command = "exec " + test::kApple2 +
                              " --headless --no-audio --com1 none --load writer.bin@800 --load inputs.bin@E0"
                              " --load field.bin@1200 --run 800 2>err.txt </dev/null ";
        TestPipe output;
        switch (GetParam()) {
            case Ending::kScriptQuit: command += "--script quit.script >out.txt"; break;
            case Ending::kTimeOut: command += "--timeout 1 >out.txt"; break;
            case Ending::kTerminate: command += output.Redirect(">"); break;
        }
        ProgramProcess program(dir.path(), command);
        output.CloseWriteEnd();
        if (GetParam() == Ending::kTerminate) {
            EXPECT_EQ(output.Read(1, std::chrono::seconds(20)), "W") << "the field is written";
            program.Signal(SIGTERM);
        }
        EXPECT_TRUE(program.Wait(std::chrono::seconds(20)));
        EXPECT_EQ(program.Status(), GetParam() == Ending::kTimeOut ? 1 : 0);
        EXPECT_EQ(dir.Read("err.txt"), GetParam() == Ending::kTimeOut ? "apple2: timed out after 1 second\n" : "");
        if (GetParam() != Ending::kTerminate) {
            EXPECT_EQ(dir.Read("out.txt"), "W");
        }
        return dir.Read("Floppy6A.dsk");
    }

    // The new data field of physical sector 3 of track 0.
    std::vector<uint8_t> Field() const {
        uint8_t sector[600], work[512];
        EncodeSector(SixteenSectorFormat, 0, kPhysicalSector, reinterpret_cast<const uint8_t*>(sector_.data()), work,
                     sector);
        const uint8_t* field = sector + 14 + 8;  // past the address field and its gap
        return {field, field + kFieldLength};
    }

    std::string original_ = Pattern(143360, 0x11);
    std::string sector_ = Pattern(256, 0x5A);
};

TEST_P(TornWrite, SectorIsAllOldOrAllNew) {
    std::string written = original_;
    written.replace(kImageSector, 256, sector_);
    struct Case {
        const char* moment;
        int length;
        bool reachesTheImage;
    } cases[] = {
        {"before the field", 0, false},
        {"inside, after its prologue", 3, false},
        {"inside, half of it", 200, false},
        {"inside, before its checksum", 3 + 86 + 256, false},
        {"inside, before its epilogue", 3 + 86 + 256 + 1, false},
        {"after the field", kFieldLength, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        EXPECT_TRUE(RunWriting(c.length) == (c.reachesTheImage ? written : original_));
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, TornWrite,
                         ::testing::Values(Ending::kScriptQuit, Ending::kTimeOut, Ending::kTerminate),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             switch (info.param) {
                                 case Ending::kScriptQuit: return std::string("ScriptQuit");
                                 case Ending::kTimeOut: return std::string("TimeOut");
                                 default: return std::string("Terminate");
                             }
                         });

}  // namespace
}  // namespace a2
