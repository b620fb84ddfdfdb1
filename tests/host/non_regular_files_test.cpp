// The real program given a FIFO, a device or a directory where it expects one
// of its files: each is refused at once, as a missing or unreadable file is,
// never waited on or read for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/program_process.h"
#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

using test::ProgramProcess;

enum class Kind { Fifo, DeviceLink, Directory };

void MakeSpecial(const std::filesystem::path& path, Kind kind) {
    std::filesystem::remove(path);
    switch (kind) {
        case Kind::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
        case Kind::DeviceLink: std::filesystem::create_symlink("/dev/zero", path); break;
        case Kind::Directory: std::filesystem::create_directory(path); break;
    }
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Fifo: return "FIFO";
        case Kind::DeviceLink: return "link to /dev/zero";
        case Kind::Directory: return "directory";
    }
    return "";
}

// ROMs from the demo, slots 5 and 6 floppy controllers and slot 7 a cartridge
// by default; a script that quits at once ends a run that starts.
class SpecialFiles : public ::testing::Test {
protected:
    void SetUp() override { Fill(); }
    // The directory afresh.
    void Fill() {
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        const std::filesystem::path demo = std::filesystem::path(APPLE2_BUILD_DIR) / "demo";
        for (const char* rom : {"Apple.ROM", "Floppy.ROM", "Serial.ROM"})
            std::filesystem::copy_file(demo / rom, dir.path() / rom);
        dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n");
        dir.Write("quit.script", "quit\n");
        dir.Write("program.bin", std::string(16, '\xEA'));
    }

    struct Outcome {
        bool ended = false;
        int status = -1;
        std::string err;
    };
    Outcome Run(const std::string& options) {
        ProgramProcess program(dir.path(), "exec " + test::kApple2 + " --headless --no-audio --com1 none " + options +
                                               " >out.txt 2>err.txt </dev/null");
        Outcome outcome;
        outcome.ended = program.Wait(std::chrono::seconds(10));
        outcome.status = program.Status();
        outcome.err = dir.Read("err.txt");
        return outcome;
    }

    test::TempDirectory dir;
};

TEST_F(SpecialFiles, MachineFilesAreTakenAsMissing) {
    struct Case {
        const char* name;
        int status;
        const char* err;
    } cases[] = {
        {"Apple.ROM", 3, "Missing system ROM file\r\n"},
        // The defaults then put a serial card into slot 1, and COM1 is absent.
        {"Apple.INI", 3, "No serial port present\r\n"},
        {"Floppy.ROM", 3, "Missing floppy controller ROM file\r\n"},
        {"Cart7.crt", 0, ""},
        {"Floppy6A.dsk", 0, ""},
    };
    for (const Case& c : cases) {
        for (Kind kind : {Kind::Fifo, Kind::DeviceLink, Kind::Directory}) {
            SCOPED_TRACE(std::string(c.name) + " a " + KindName(kind));
            Fill();
            MakeSpecial(dir.path() / c.name, kind);
            Outcome outcome = Run("--script quit.script --timeout 20");
            ASSERT_TRUE(outcome.ended) << "start-up blocks";
            EXPECT_EQ(outcome.status, c.status);
            // The message; the line after it, saying where, is the start-up errors test's.
            EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n') + 1), c.err);
        }
    }
}

TEST_F(SpecialFiles, OptionFilesCannotBeRead) {
    struct Case {
        const char* options;
        const char* err;
    } cases[] = {
        {"--script special", "apple2: cannot read script special\n"},
        {"--load special@300", "apple2: cannot read special\n"},
        {"--labels special", "apple2: labels special: cannot read it\n"},
    };
    for (const Case& c : cases) {
        for (Kind kind : {Kind::Fifo, Kind::DeviceLink, Kind::Directory}) {
            SCOPED_TRACE(std::string(c.options) + ", a " + KindName(kind));
            MakeSpecial(dir.path() / "special", kind);
            Outcome outcome = Run(c.options);
            ASSERT_TRUE(outcome.ended) << "the option's file blocks the start";
            EXPECT_EQ(outcome.status, 2);
            EXPECT_EQ(outcome.err, c.err);
        }
    }
}

TEST_F(SpecialFiles, ScriptHasASizeLimitAndALoadStopsBelowC000) {
    dir.Write("long.script", "quit\n" + std::string(1 << 20, '\n'));
    Outcome outcome = Run("--script long.script");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "apple2: script long.script: longer than 1048576 bytes\n");

    // $BFF0: 16 NOPs, then the end; the rest of the file is never read.
    dir.Write("long.bin", std::string(16, '\xEA') + std::string(1 << 20, '\x42'));
    outcome = Run("--load long.bin@BFF0 --script quit.script --timeout 20");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
}

}  // namespace
}  // namespace a2
