// A scripted headless run counts its time in emulated cycles: the same files and
// script give the same outputs byte for byte, run after run, whatever the host
// is doing meanwhile.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/firmware/booted_machine.h"
#include "tests/support/temp_directory.h"

namespace a2::test {
namespace {

// The demo disk boots (and counts the boot on the disk), shows its flashing
// text, a lo-res and a hi-res picture, echoes keys, and is reset.
constexpr const char* kScript =
    "wait-screen \"DEMO DISK MENU\" 10000\n"
    "type 1\n"
    "wait 1500\n"
    "screen text.txt\n"
    "screenshot text.png\n"
    "key ESC\n"
    "wait-screen MENU 5000\n"
    "type 2\n"
    "wait 2500\n"
    "screenshot lores.png\n"
    "key ESC\n"
    "wait-screen MENU 5000\n"
    "type 4\n"
    "wait-screen \"TYPE ANYTHING\" 5000\n"
    "type Same each time.\n"
    "wait 77\n"
    "screen -\n"
    "key F12\n"
    "wait 1234\n"
    "screen -\n"
    "quit\n";

// A program that counts as fast as it can on the top row of the text screen:
// what a screen dump shows depends on the exact number of cycles run.
const std::vector<uint8_t> kCounter = {
    0xAD, 0x51, 0xC0,  // LDA $C051: text
    0xEE, 0x00, 0x04,  // INC $0400
    0xD0, 0xFB,        // BNE back
    0xEE, 0x01, 0x04,  // INC $0401
    0x4C, 0x03, 0x03,  // JMP $0303
};

struct Outputs {
    std::string out, err, text, textShot, loresShot, lastShot, disk;
};

Outputs RunOnce(const std::string& arguments, const std::string& script) {
    TempDirectory dir;
    CopyDemoFiles(dir);
    dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n");  // no pseudo-terminal named on standard output
    dir.Write("counter.bin", kCounter);
    dir.Write("steps.script", script);
    std::string command = "cd '" + dir.path().string() + "' && '" APPLE2_BINARY
                          "' --headless --no-audio --com1 none --script steps.script --screenshot last.png"
                          " --timeout 60 " + arguments + " >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << dir.Read("err.txt");
    return {dir.Read("out.txt"),   dir.Read("err.txt"),   dir.Read("text.txt"),    dir.Read("text.png"),
            dir.Read("lores.png"), dir.Read("last.png"), dir.Read("Floppy6A.dsk")};
}

void ExpectSameBytes(const Outputs& first, const Outputs& second) {
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.err, second.err);
    EXPECT_EQ(first.text, second.text);
    EXPECT_EQ(first.textShot, second.textShot);
    EXPECT_EQ(first.loresShot, second.loresShot);
    EXPECT_EQ(first.lastShot, second.lastShot);
    EXPECT_EQ(first.disk, second.disk);
}

TEST(ReproducibleRun, TwoRunsOfTheDemoDiskGiveTheSameBytes) {
    Outputs first = RunOnce("", kScript), second = RunOnce("", kScript);
    EXPECT_NE(first.out.find("Same each time."), std::string::npos) << first.out;
    EXPECT_NE(first.text.find("FLASHING"), std::string::npos) << first.text;
    EXPECT_FALSE(first.loresShot.empty());
    ExpectSameBytes(first, second);
}

// The width in a PNG file's header.
uint32_t PngWidth(const std::string& png) {
    if (png.size() < 24) return 0;
    auto byte = [&png](int i) { return static_cast<uint32_t>(static_cast<uint8_t>(png[i])); };
    return byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19);
}

// The monitor rendering flashes by emulated time, so its pictures repeat too;
// a script reads its text as it reads the adapter's.
TEST(ReproducibleRun, TwoRunsWithTheMonitorRenderingGiveTheSameBytes) {
    Outputs first = RunOnce("--adapter monitor", kScript), second = RunOnce("--adapter monitor", kScript);
    EXPECT_NE(first.text.find("FLASHING"), std::string::npos) << first.text;
    EXPECT_EQ(PngWidth(first.loresShot), 640u);
    EXPECT_EQ(PngWidth(first.lastShot), 640u);
    ExpectSameBytes(first, second);
}

TEST(ReproducibleRun, AProgramCountingFlatOutStandsAtTheSameCountEachTime) {
    const std::string script = "wait 100\nscreen -\nwait 33\nscreen text.txt\nquit\n";
    Outputs first = RunOnce("--load counter.bin@300 --run 300", script);
    Outputs second = RunOnce("--load counter.bin@300 --run 300", script);
    EXPECT_NE(first.out.substr(0, 2), first.text.substr(0, 2)) << "it counted on";
    ExpectSameBytes(first, second);
}

TEST(ReproducibleRun, ADebuggerSessionInTheMiddleKeepsItSo) {
    // The machine stands still in the debugger while keys arrive; the count the
    // program reaches after X depends on where each step began and ended.
    const std::string script =
        "wait 50\nkey F9\nwait-screen \"Razav\" 1000\ntype D 400\\n\ntype X\\n\nwait 20\nscreen -\nquit\n";
    Outputs first = RunOnce("--load counter.bin@300 --run 300", script);
    Outputs second = RunOnce("--load counter.bin@300 --run 300", script);
    ExpectSameBytes(first, second);
}

}  // namespace
}  // namespace a2::test
