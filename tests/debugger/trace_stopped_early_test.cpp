// A trace that another event stopped before its count ran out: running the
// machine again from there runs it freely.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "running_machine.h"

namespace a2 {
namespace {

using testing::RunningMachine;

const std::string kTitle = "Razav ][ Iriver Eriroror";

TEST(TraceStoppedEarly, ByAnUndefinedOpcodeThenResumeRunsFreely) {
    // 0800 JMP $0800; 0810 NOP / NOP / $0B (undefined) / 0813 INX / JMP $0813
    std::vector<uint8_t> program(0x18, 0x00);
    const uint8_t idle[] = {0x4C, 0x00, 0x08};
    const uint8_t traced[] = {0xEA, 0xEA, 0x0B, 0xE8, 0x4C, 0x13, 0x08};
    std::copy(std::begin(idle), std::end(idle), program.begin());
    std::copy(std::begin(traced), std::end(traced), program.begin() + 0x10);
    RunningMachine r(0x0800, program);
    r.Key("F9");
    r.ExpectScreen(kTitle);
    r.Command("R PC 810", "PC=0810");
    r.Command("T 20", "PC=0813");  // the undefined opcode stopped it after three
    r.Type("X\n");
    ASSERT_TRUE(r.WaitFor([&] { return !r.Shows(kTitle); })) << r.ScreenLines();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(r.Shows(kTitle)) << r.ScreenLines();
}

}  // namespace
}  // namespace a2
