// The display switches a data pane row reads while the debugger runs: after X
// the Apple shows what its switches and memory say, and the program's own
// switch accesses go on from there.
#include <gtest/gtest.h>

#include <string>

#include "running_machine.h"

namespace a2 {
namespace {

using testing::RunningMachine;

// 6000: text page 1 all A, text page 2 all B; text mode until $0300 is not
// zero, then page 1 again and again.
const std::vector<uint8_t> kTwoPages = {
    0xA0, 0x00,                    // 6000 LDY #0
    0xA9, 0xC1,                    // 6002 LDA #'A'
    0x99, 0x00, 0x04, 0x99, 0x00, 0x05, 0x99, 0x00, 0x06, 0x99, 0x00, 0x07,  // STA $0400-$0700,Y
    0xA9, 0xC2,                    // 6010 LDA #'B'
    0x99, 0x00, 0x08, 0x99, 0x00, 0x09, 0x99, 0x00, 0x0A, 0x99, 0x00, 0x0B,  // STA $0800-$0B00,Y
    0xC8,                          // 601E INY
    0xD0, 0xE1,                    // 601F BNE $6002
    0xAD, 0x51, 0xC0,              // 6021 LDA $C051
    0xAD, 0x00, 0x03,              // 6024 LDA $0300
    0xF0, 0xF8,                    // 6027 BEQ $6021
    0xAD, 0x54, 0xC0,              // 6029 LDA $C054
    0x4C, 0x29, 0x60,              // 602C JMP $6029
};
const std::string kTitle = "Razav ][ Iriver Eriroror";

TEST(DisplaySwitches, ReadByTheDataPaneShowAfterX) {
    RunningMachine r(0x6000, kTwoPages);
    ASSERT_TRUE(r.WaitFor([&] { return r.Row(0) == std::string(40, 'A'); })) << r.ScreenLines();
    r.Key("F9");
    r.ExpectScreen(kTitle);
    r.Command("D C050", "C050  ");  // ends on page 2 (and mixed, hi-res) with text still on
    r.Type("X\n");
    EXPECT_TRUE(r.WaitFor([&] { return r.Row(0) == std::string(40, 'B'); })) << r.ScreenLines();

    r.Key("F9");
    r.ExpectScreen(kTitle);
    r.Command("D 0", "0000  ");
    r.Command("E 300 1", ":E 300 1");
    r.Type("X\n");  // the program selects page 1 again
    EXPECT_TRUE(r.WaitFor([&] { return r.Row(0) == std::string(40, 'A'); })) << r.ScreenLines();
}

}  // namespace
}  // namespace a2
