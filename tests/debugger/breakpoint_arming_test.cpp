// Execute and memory breakpoints are checked from the first instruction after
// the machine is given back, so a short loop cannot run past them unchecked.
#include <gtest/gtest.h>

#include <string>

#include "running_machine.h"

namespace a2 {
namespace {

using testing::RunningMachine;

// 0800 JMP $0800 (where F9 finds it)
// 0810 LDX #0 / 0812 INX / 0813 STA $0300 / 0816 BNE $0812 / 0818 JMP $0818
std::vector<uint8_t> ShortLoop() {
    std::vector<uint8_t> program(0x20, 0x00);
    const uint8_t idle[] = {0x4C, 0x00, 0x08};
    const uint8_t loop[] = {0xA2, 0x00, 0xE8, 0x8D, 0x00, 0x03, 0xD0, 0xFA, 0x4C, 0x18, 0x08};
    std::copy(std::begin(idle), std::end(idle), program.begin());
    std::copy(std::begin(loop), std::end(loop), program.begin() + 0x10);
    return program;
}

struct ArmingCase {
    const char* breakpoint;
    const char* resume;
    const char* stopsAt;
    const char* x;  // the first pass: X not yet or just counted up
};

TEST(BreakpointArming, TheFirstPassOfAShortLoopStops) {
    const ArmingCase cases[] = {
        {"BP 812 E", "G", "PC=0812", "X=00"},
        {"BP 812 E", "X", "PC=0812", "X=00"},
        {"BP 300 W", "G", "PC=0813", "X=01"},
        {"BP 300 A", "X", "PC=0813", "X=01"},
    };
    RunningMachine r(0x0800, ShortLoop());
    r.Key("F9");
    r.ExpectScreen("Razav ][ Iriver Eriroror");
    for (const ArmingCase& c : cases) {
        SCOPED_TRACE(std::string(c.breakpoint) + ", " + c.resume);
        r.Command("BC", ":BC");
        r.Command("R PC 810", "PC=0810");
        r.Command(c.breakpoint, c.breakpoint);
        r.Command(c.resume, c.stopsAt);
        EXPECT_TRUE(r.Shows(c.x)) << r.ScreenLines();
    }
}

}  // namespace
}  // namespace a2
