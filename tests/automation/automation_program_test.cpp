// The headless automation driven as a user would: the real program, a ROM and a
// test program of our own in a temporary directory, a script, and its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/idle_rom.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

using test::RunApple2;
using test::RunResult;
using test::TempDirectory;

class AutomationProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("Apple.ROM", test::IdleRom());
        dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n[SLOT 5]\nTYPE=EMPTY\n[SLOT 6]\nTYPE=EMPTY\n");
        // $0300: text mode, then every key typed is stored on the top row.
        dir.Write("echo.bin", std::vector<uint8_t>{0xAD, 0x51, 0xC0, 0xA2, 0x00, 0xAD, 0x00, 0xC0, 0x10, 0xFB, 0x8D,
                                                   0x10, 0xC0, 0x9D, 0x00, 0x04, 0xE8, 0x4C, 0x05, 0x03});
    }

    RunResult Run(const std::string& arguments, const std::string& script = "") {
        if (!script.empty()) dir.Write("steps.script", script);
        return RunApple2(dir, arguments + (script.empty() ? "" : " --script steps.script"));
    }

    TempDirectory dir;
};

TEST_F(AutomationProgram, TypesIntoTheProgramAndReadsTheScreen) {
    auto result = Run("--load echo.bin@300 --run 300 --timeout 20",
                      "wait-screen @@@@ 5000\n"
                      "type Hello, World!\n"
                      "wait-screen \"Hello, World!\" 5000\n"
                      "screen -\n"
                      "screenshot shot.png\n"
                      "quit\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The text arrives as written: the Shift of each letter is chosen for the
    // emulated Caps Lock, which is on at start.
    EXPECT_EQ(result.out.substr(0, 13), "Hello, World!");
    EXPECT_EQ(dir.Read("shot.png").substr(1, 3), "PNG");
}

TEST_F(AutomationProgram, FailedStepEndsWithStatusOneNamingIt) {
    auto result = Run("--load echo.bin@300 --run 300 --timeout 20", "wait-screen NEVER 100\nquit\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "apple2: script line 1 (wait-screen NEVER 100): text not on the screen within 100 ms\n");
}

// The echo program reads every key: typed before the debugger had control,
// they would go to it, and the debugger would wait for its command.
TEST_F(AutomationProgram, KeysTypedRightAfterF9ReachTheDebugger) {
    auto result = Run("--load echo.bin@300 --run 300 --timeout 20",
                      "wait-screen @@@@ 5000\n"
                      "key F9\n"
                      "type D 300\\n\n"
                      "wait-screen \"0300  AD 51 C0 A2 00\" 5000\n"
                      "type X\\n\n"
                      "type OK\n"
                      "wait-screen OK 5000\n"
                      "quit\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
}

// With no program reading the keyboard a typed key is never taken.
TEST_F(AutomationProgram, AKeyNobodyTakesFailsTheStep) {
    auto result = Run("--timeout 20", "wait 10\ntype RUN\nquit\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "apple2: script line 2 (type RUN): key R not taken within 1000 ms\n");
}

TEST_F(AutomationProgram, TimeoutEndsWithStatusOne) {
    auto result = Run("--timeout 0.3");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "apple2: timed out after 0.3 seconds\n");
}

// A time-out further off than the host's clock can count never comes: the run
// ends as its script says, not at once.
TEST_F(AutomationProgram, TimeoutBeyondTheClocksReachNeverComes) {
    for (const char* seconds : {"inf", "9.23e9", "1e300"}) {
        auto result = Run(std::string("--timeout ") + seconds, "wait 10\nquit\n");
        EXPECT_EQ(result.status, 0) << seconds;
        EXPECT_EQ(result.err, "") << seconds;
    }
    auto result = Run("--timeout 9e9", "wait 10\nquit\n");
    EXPECT_EQ(result.status, 0) << "within its reach: 285 years";
    EXPECT_EQ(result.err, "");
}

TEST_F(AutomationProgram, LoadAboveRamIsRefused) {
    auto result = Run("--load echo.bin@C000");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "apple2: --load takes an address below C000 (RAM ends at BFFF)\nTry 'apple2 --help'.\n");
}

TEST_F(AutomationProgram, MalformedScriptIsReportedBeforeTheMachineStarts) {
    auto result = Run("", "wait soon\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "apple2: script steps.script: line 1: wait takes milliseconds\n");
}

TEST_F(AutomationProgram, UnknownRenderingsAreRefused) {
    struct Case {
        const char* options;
        const char* error;
    } cases[] = {
        {"--adapter vga", "apple2: --adapter takes ega-enhanced, ega, cga or monitor\nTry 'apple2 --help'.\n"},
        {"--adapter monitor --monitor blue", "apple2: --monitor takes colour, green, amber or white\nTry 'apple2 --help'.\n"},
    };
    for (const Case& c : cases) {
        auto result = Run(c.options);
        EXPECT_EQ(result.status, 2) << c.options;
        EXPECT_EQ(result.err, c.error);
    }
}

TEST(AutomationOptions, HelpListsEveryOptionAndVersionPrints) {
    TempDirectory dir;
    std::string command = "'" APPLE2_BINARY "' --help >'" + (dir.path() / "help.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string help = dir.Read("help.txt");
    for (const char* option : {"--headless", "--scale", "--adapter", "--monitor", "--screenshot", "--speed", "--slowdown", "--no-audio",
                               "--joystick", "--com1", "--com4", "--load", "--run", "--script", "--timeout",
                               "--labels", "--trace", "--trace-last", "--help", "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    command = "'" APPLE2_BINARY "' --version >'" + (dir.path() / "version.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(dir.Read("version.txt").rfind("apple2 ", 0), 0u);
}

}  // namespace
}  // namespace a2
