// The real program with hard disk cards: our own boot block, in block 0 of a
// 1 MB image in slot 7, is booted by the open ROM before anything in the slots
// below, prints through COUT and calls the card's driver found through $CnFF.
// Its writes reach the image and are read back at the next start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/firmware/booted_machine.h"
#include "tests/support/temp_directory.h"

namespace a2::test {
namespace {

std::string Block(char fill) { return std::string(512, fill); }

class HardDiskProgram : public ::testing::Test {
protected:
    void SetUp() override {
        CopyDemoFiles(dir, true);  // the demo disk in slot 6 too: the card in slot 7 boots first
        const std::filesystem::path build(APPLE2_BUILD_DIR);
        std::string boot = ReadFile(build / "tests/hard_disk_boot.bin");
        ASSERT_LE(boot.size(), 512u);
        boot.resize(512, '\0');
        image_ = boot + Block('\x11') + Block('\x22') + std::string(2045 * 512, '\x33');
        dir.Write("hd.hdv", image_);
        dir.Write("ro.hdv", std::string(280 * 512, '\x44'));
        ::chmod((dir.path() / "ro.hdv").c_str(), 0444);
        dir.Write("Apple.INI",
                  "[SLOT 1]\nTYPE=EMPTY\n[SLOT 5]\nTYPE=HARDDISK\n[SLOT 7]\nTYPE=HARDDISK\nA=hd.hdv\nB=ro.hdv\n");
        dir.Write("steps.script", "wait-screen DONE 10000\nscreen -\nquit\n");
    }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The screen when the boot block is done, and the exit status.
    std::string Run(int& status, const std::string& more = "") {
        std::string command = "cd '" + dir.path().string() + "' && '" APPLE2_BINARY
                              "' --headless --no-audio --com1 none --script steps.script --timeout 30 " + more +
                              " >out.txt 2>err.txt </dev/null";
        int result = std::system(command.c_str());
        status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
        return dir.Read("out.txt");
    }

    TempDirectory dir;
    std::string image_;
};

TEST_F(HardDiskProgram, BootBlockCallsTheDriverAndItsWritesLastAcrossARestart) {
    int status = -1;
    const std::string first = Run(status);
    EXPECT_EQ(status, 0) << dir.Read("err.txt");
    EXPECT_EQ(dir.Read("err.txt"), "");
    for (const char* line : {"HELLO FROM BLOCK 0", "B2=22", "S=00 0800", "R=00 W=00", "E=27", "P=2B", "N=28", "DONE"})
        EXPECT_NE(first.find(line), std::string::npos) << line << " in\n" << first;
    std::string written = image_;
    written.replace(2 * 512, 512, Block('\x11'));
    EXPECT_TRUE(dir.Read("hd.hdv") == written) << "block 2, and nothing else, took block 1's bytes";
    EXPECT_EQ(dir.Read("ro.hdv"), std::string(280 * 512, '\x44'));

    const std::string second = Run(status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(second.find("B2=11"), std::string::npos) << "the write read back after a restart:\n" << second;
}

// --hard-disk puts a card into slot 7 (here in place of the default
// cartridge) with the images in its drives 1 and 2.
TEST_F(HardDiskProgram, OptionPutsTheImagesIntoACardInSlotSeven) {
    dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n[SLOT 5]\nTYPE=HARDDISK\n");
    int status = -1;
    const std::string screen = Run(status, "--hard-disk hd.hdv --hard-disk ro.hdv");
    EXPECT_EQ(status, 0) << dir.Read("err.txt");
    for (const char* line : {"HELLO FROM BLOCK 0", "S=00 0800", "R=00 W=00", "P=2B", "DONE"})
        EXPECT_NE(screen.find(line), std::string::npos) << line << " in\n" << screen;
}

// Without an image in drive 1 the card hands the boot on: the demo disk in
// slot 6 starts.
TEST_F(HardDiskProgram, CardWithoutAnImageLeavesTheBootToTheSlotsBelow) {
    dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n[SLOT 7]\nTYPE=HARDDISK\n");
    dir.Write("steps.script", "wait-screen \"DEMO DISK MENU\" 10000\nquit\n");
    int status = -1;
    Run(status);
    EXPECT_EQ(status, 0) << dir.Read("err.txt");
}

}  // namespace
}  // namespace a2::test
