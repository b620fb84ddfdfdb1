// The sound card's VIA timers driving the interrupt line under programs of
// our own, through the project's ROM and its user vector, in the real
// program: timer 1 free-run interrupts exactly as often as N + 2 cycles fit
// into a second, N + 2 cycles apart in the execution trace; timer 2 one-shot
// interrupts once; the flag register reads its flags and clears by writing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace a2 {
namespace {

using test::RunApple2;
using test::TempDirectory;

void Prepare(TempDirectory& dir, const std::string& script) {
    ASSERT_EQ(std::system(("cp '" APPLE2_BUILD_DIR "/demo/Apple.ROM' '" + dir.path().string() + "/'").c_str()), 0);
    dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n[SLOT 4]\nTYPE=MOCKINGBOARD\n[SLOT 5]\nTYPE=EMPTY\n[SLOT 6]\nTYPE=EMPTY\n");
    dir.Write("steps.txt", script);
}

class ViaTimer1 : public ::testing::TestWithParam<const char*> {};

TEST_P(ViaTimer1, FreeRunInterruptsEveryNPlus2Cycles) {
    TempDirectory dir;
    // 1,020,484 cycles hold 102 periods of 9,999 (the 103rd ends at 1,029,897).
    Prepare(dir, "trace on\nwait 100\ntrace off\nwait 900\npeek 10 2\nquit\n");
    test::RunResult r = RunApple2(dir, std::string("--speed ") + GetParam() +
                                           " --load '" APPLE2_BUILD_DIR "/tests/via_timer1.bin'@800 --run 800"
                                           " --script steps.txt --trace trace.txt --timeout 30");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0010: 66 00\n");
    // The handler's first instruction, at $0803, in the trace.
    std::istringstream trace(dir.Read("trace.txt"));
    std::vector<uint64_t> entries;
    for (std::string line; std::getline(trace, line);) {
        std::istringstream words(line);
        uint64_t cycle;
        std::string address;
        if (words >> cycle >> address && address == "0803") entries.push_back(cycle);
    }
    ASSERT_GE(entries.size(), 9u);
    for (size_t i = 1; i < entries.size(); ++i) EXPECT_EQ(entries[i] - entries[i - 1], 9999u) << i;
}

INSTANTIATE_TEST_SUITE_P(Speeds, ViaTimer1, ::testing::Values("max", "real"));

TEST(ViaTimer2, OneShotInterruptsOnceFlagReadAndCleared) {
    TempDirectory dir;
    // Half a second: the counter passes $0000 seven more times.
    Prepare(dir, "wait 500\npeek 10 3\nquit\n");
    test::RunResult r = RunApple2(dir, "--load '" APPLE2_BUILD_DIR "/tests/via_timer2.bin'@800 --run 800"
                                       " --script steps.txt --timeout 30");
    ASSERT_EQ(r.status, 0) << r.err;
    // Once; the flag register showed timer 2 and bit 7, then nothing.
    EXPECT_EQ(r.out, "0010: 01 A0 00\n");
}

}  // namespace
}  // namespace a2
