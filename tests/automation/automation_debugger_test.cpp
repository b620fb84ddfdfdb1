// A debugger session driven through the automation, as a CI script of a user
// would drive it: the demo disk boots, F9 stops it, commands change the machine,
// X gives it back, and a screenshot shows the picture.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/firmware/booted_machine.h"
#include "tests/support/temp_directory.h"

namespace a2::test {
namespace {

int PngWidth(const std::string& png) { return (uint8_t(png[18]) << 8) | uint8_t(png[19]); }
int PngHeight(const std::string& png) { return (uint8_t(png[22]) << 8) | uint8_t(png[23]); }

TEST(AutomationDebugger, ScriptedSessionOnTheDemoDisk) {
    TempDirectory dir;
    CopyDemoFiles(dir);
    dir.Write("steps.script",
              "wait-screen \"DEMO DISK MENU\" 10000\n"
              "key F9\n"
              "wait-screen \"Razav ][ Iriver Eriroror\" 5000\n"
              "screenshot debugger.png\n"
              "type E 300 'HI' 8D\\n\n"
              "type D 300\\n\n"
              "wait-screen \"0300  C8 C9 8D\" 5000\n"
              "type R A 5A\\n\n"
              "wait-screen ACC=5A 5000\n"
              "type ? 300+1\\n\n"
              "wait-screen \"0301h\" 5000\n"
              "screen debugger.txt\n"
              "type X\\n\n"
              "wait-screen \"DEMO DISK MENU\" 5000\n"
              "screenshot menu.png\n"
              "quit\n");
    std::string command = "cd '" + dir.path().string() + "' && '" APPLE2_BINARY
                          "' --headless --no-audio --script steps.script --timeout 40 >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << dir.Read("err.txt");
    std::string screen = dir.Read("debugger.txt");
    EXPECT_NE(screen.find("  ACC=5A"), std::string::npos) << screen;
    EXPECT_NE(screen.find("0000001100000001z   1401o    769t 0301h"), std::string::npos) << screen;
    // Both are 40 x 25 text, shown in 350 lines on the enhanced display.
    std::string debugger = dir.Read("debugger.png"), menu = dir.Read("menu.png");
    EXPECT_EQ(PngWidth(debugger), 320);
    EXPECT_EQ(PngHeight(debugger), 350);
    EXPECT_EQ(PngWidth(menu), 320);
    EXPECT_EQ(PngHeight(menu), 350);
}

}  // namespace
}  // namespace a2::test
