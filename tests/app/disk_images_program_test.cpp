// The program itself with disk images named on its command line, and with a
// write-back that cannot succeed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/firmware/booted_machine.h"
#include "tests/support/temp_directory.h"

namespace a2::test {
namespace {

struct ProgramRun {
    int status = -1;
    std::string standardError;
};

// Runs the program headless in dir with the script and the further words.
ProgramRun RunProgram(const TempDirectory& dir, const std::string& script, const std::string& words,
               const std::string& shellPrefix = "") {
    dir.Write("steps.script", script);
    std::string command = "cd '" + dir.path().string() + "' && " + shellPrefix + "'" APPLE2_BINARY
                          "' --headless --no-audio --script steps.script --timeout 30 " + words +
                          " >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    ProgramRun run;
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    // All but the notice that names the pseudo-terminal of the serial card's COM1.
    std::istringstream lines(dir.Read("err.txt"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("COM1: /dev/pts/", 0) != 0) run.standardError += line + "\n";
    return run;
}

constexpr size_t kBootCounter = 15 * 256 + 8;  // where the demo disk counts its starts

TEST(DiskImagesProgram, ImageOnTheCommandLineTakesDriveOne) {
    TempDirectory dir;
    CopyDemoFiles(dir);
    std::filesystem::create_directory(dir.path() / "my disks");
    std::filesystem::copy_file(dir.path() / "Floppy6A.dsk", dir.path() / "my disks/menu.dsk");
    const std::string untouched = dir.Read("Floppy6A.dsk");

    ProgramRun run = RunProgram(dir, "wait-screen \"DEMO DISK MENU\" 10000\nquit\n", "'my disks/menu.dsk'");
    EXPECT_EQ(run.status, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(dir.Read("my disks/menu.dsk")[kBootCounter], 1) << "the boot was counted on the named disk";
    EXPECT_EQ(dir.Read("Floppy6A.dsk"), untouched);
}

// The script's power cycle: memory cleared, the disk kept in drive 1 and
// booted again from the reset vector; both starts counted on the disk.
TEST(DiskImagesProgram, PowerCycleBootsTheDiskAgain) {
    TempDirectory dir;
    CopyDemoFiles(dir);
    ProgramRun run = RunProgram(dir,
                                "wait-screen \"DEMO DISK MENU\" 10000\n"
                                "poke 6000 AA 55\n"
                                "power-cycle\n"
                                "expect-memory 6000 00 00\n"
                                "wait-screen \"DEMO DISK MENU\" 10000\n"
                                "quit\n",
                                "");
    EXPECT_EQ(run.status, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(dir.Read("Floppy6A.dsk")[kBootCounter], 2);
}

TEST(DiskImagesProgram, MissingNamedImageIsTold) {
    TempDirectory dir;
    CopyDemoFiles(dir, false);
    ProgramRun run = RunProgram(dir, "quit\n", "nothere.dsk");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.standardError, "apple2: slot 6 drive 1: no image file nothere.dsk; the drive is empty\n");
}

// Under a file-size limit the disk routine's write to track 36 cannot grow
// the image: the program is not killed, names the lost track and ends with 4.
TEST(DiskImagesProgram, LostWriteBackEndsWithStatusFour) {
    TempDirectory dir;
    CopyDemoFiles(dir, false);
    dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n");
    const std::filesystem::path build(APPLE2_BUILD_DIR);
    std::filesystem::copy_file(build / "tests/floppy_rwts.bin", dir.path() / "routine.bin");
    dir.Write("inputs.bin", std::vector<uint8_t>{36, 0, 3});  // track, sector read, sector written
    dir.Write("source.bin", std::vector<uint8_t>(256, 0x5A));
    dir.Write("Floppy6A.dsk", std::vector<uint8_t>(143360, 0));

    ProgramRun run = RunProgram(dir, "wait-screen \"Razav ][ Iriver Eriroror\" 10000\nquit\n",
                         "--load routine.bin@0800 --load inputs.bin@E0 --load source.bin@1100 --run 0800",
                         "ulimit -f 140 && ");
    EXPECT_EQ(run.status, 4) << run.standardError;
    EXPECT_EQ(run.standardError,
              "apple2: ./Floppy6A.dsk: track 36 not written back: File too large\n"
              "apple2: ./Floppy6A.dsk: track 36 lost, not written back: File too large\n");
    EXPECT_EQ(dir.Read("Floppy6A.dsk").size(), 143360u);
}

}  // namespace
}  // namespace a2::test
