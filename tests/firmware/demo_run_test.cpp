// The program itself run headless in a copy of build/demo, as a new user runs
// it: the demo disk boots into its menu and answers keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/wait.h>

#include "tests/firmware/booted_machine.h"
#include "tests/support/temp_directory.h"

namespace a2::test {
namespace {

TEST(DemoRun, TheProgramBootsTheDemoDiskInItsDirectory) {
    TempDirectory dir;
    CopyDemoFiles(dir);
    // One key at a time, each awaited on the screen.
    dir.Write("steps.script",
              "wait-screen \"DEMO DISK MENU\" 10000\n"
              "type 4\n"
              "wait-screen \"TYPE ANYTHING\" 5000\n"
              "type Q\n"
              "wait-screen Q 5000\n"
              "screen screen.txt\n"
              "quit\n");
    std::string command = "cd '" + dir.path().string() + "' && '" APPLE2_BINARY
                          "' --headless --no-audio --script steps.script --timeout 30 >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << dir.Read("err.txt");
    std::string screen = dir.Read("screen.txt");
    EXPECT_EQ(screen.substr(0, 31), "TYPE ANYTHING; ESC FOR THE MENU") << screen;
    EXPECT_EQ(screen.substr(2 * 41, 1), "Q") << screen;
    EXPECT_EQ(dir.Read("Floppy6A.dsk")[15 * 256 + 8], 1) << "the boot was counted on the disk";
}

}  // namespace
}  // namespace a2::test
