// A trace that another event stopped before its count ran out: running the
// machine again from there runs it freely.
#include <gtest/gtest.h>

#include <string>

#include "running_machine.h"

namespace a2 {
namespace {

using testing::RunningMachine;

const std::string kTitle = "Razav ][ Iriver Eriroror";

TEST(TraceStoppedEarly, ByAnUndefinedOpcodeThenResumeRunsFreely) {
    // 0800 JMP $0800; 0810 NOP / NOP / $0B (undefined); 0813 text mode, then
    // the top-left character counts up to 'A' ($C1) and the program idles:
    // about 800 instructions, far more than the 17 the trace had left.
    std::vector<uint8_t> program(0x23, 0x00);
    const uint8_t idle[] = {0x4C, 0x00, 0x08};
    const uint8_t traced[] = {0xEA, 0xEA, 0x0B,                    // 0810
                              0x8D, 0x51, 0xC0,                    // 0813 STA $C051
                              0xEE, 0x00, 0x04,                    // 0816 INC $0400
                              0xAD, 0x00, 0x04,                    // 0819 LDA $0400
                              0xC9, 0xC1,                          // 081C CMP #$C1
                              0xD0, 0xF6,                          // 081E BNE $0816
                              0x4C, 0x20, 0x08};                   // 0820 JMP $0820
    std::copy(std::begin(idle), std::end(idle), program.begin());
    std::copy(std::begin(traced), std::end(traced), program.begin() + 0x10);
    RunningMachine r(0x0800, program);
    r.Key("F9");
    r.ExpectScreen(kTitle);
    r.Command("R PC 810", "PC=0810");
    r.Command("T 20", "PC=0813");  // the undefined opcode stopped it after three
    r.Type("X\n");
    // A trace that went on would stop in the debugger long before the count ends.
    EXPECT_TRUE(r.WaitFor([&] { return r.Row(0)[0] == 'A'; })) << r.ScreenLines();
    EXPECT_FALSE(r.Shows(kTitle)) << r.ScreenLines();
}

}  // namespace
}  // namespace a2
