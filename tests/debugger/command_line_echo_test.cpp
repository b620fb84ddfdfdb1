// What a typed command line shows stays in step with what the debugger holds,
// also when the line runs on into a second row of the command area.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "running_machine.h"

namespace a2 {
namespace {

using testing::RunningMachine;

// 0800 JMP $0800
const std::vector<uint8_t> kIdle = {0x4C, 0x00, 0x08};

std::string Trimmed(std::string row) {
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

TEST(CommandLineEcho, BackspaceRubsOutAcrossTheRowBreak) {
    RunningMachine r(0x0800, kIdle);
    r.Key("F9");
    r.ExpectScreen("Razav ][ Iriver Eriroror");
    // The prompt and 39 characters fill the last row; 5 more wrap onto a new one.
    std::string line = "? " + std::string(37, '1') + "22222";
    r.Type(line);
    ASSERT_TRUE(r.WaitFor([&] { return Trimmed(r.Row(24)) == "22222"; })) << r.ScreenLines();
    r.Type(std::string(7, '\b'));  // the five on the new row and two at the end of the one above
    // The screen is published a little after the keys are taken: wait for the final picture.
    EXPECT_TRUE(r.WaitFor([&] {
        return Trimmed(r.Row(23)) == ":? " + std::string(35, '1') && Trimmed(r.Row(24)).empty();
    })) << r.ScreenLines();
}

TEST(CommandLineEcho, RefusedCharacterAfterAFullSecondRowLeavesNoTrace) {
    RunningMachine r(0x0800, kIdle);
    r.Key("F9");
    r.ExpectScreen("Razav ][ Iriver Eriroror");
    // 78 characters end at the right edge of the second row; the 79th is refused.
    std::string line = "? " + std::string(76, '1');
    r.Type(line + "9");
    // The screen is published a little after the keys are taken; a picture from
    // before the 9 would look the same, so let a few frames pass first.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(r.WaitFor([&] {
        return Trimmed(r.Row(22)) == ":? " + std::string(37, '1') && Trimmed(r.Row(23)) == std::string(39, '1') &&
               Trimmed(r.Row(24)).empty();
    })) << r.ScreenLines();
}

TEST(CommandLineEcho, EscapeClearsTheLineAlsoAcrossTheRowBreak) {
    RunningMachine r(0x0800, kIdle);
    r.Key("F9");
    r.ExpectScreen("Razav ][ Iriver Eriroror");
    r.Type("? " + std::string(37, '1') + "22222");
    ASSERT_TRUE(r.WaitFor([&] { return Trimmed(r.Row(24)) == "22222"; })) << r.ScreenLines();
    r.Key("ESC");
    EXPECT_TRUE(r.WaitFor([&] { return Trimmed(r.Row(23)) == ":" && Trimmed(r.Row(24)).empty(); }))
        << r.ScreenLines();
    // What is typed next is the whole line.
    r.Type("?5\n");
    EXPECT_TRUE(r.WaitFor([&] { return Trimmed(r.Row(22)) == ":?5" && r.Row(23).substr(0, 17) == "0000000000000101z"; }))
        << r.ScreenLines();
}

}  // namespace
}  // namespace a2
