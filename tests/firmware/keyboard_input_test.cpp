// Key and line input of the system ROM: the cursor, KEYIN and the line editor.
#include <gtest/gtest.h>

#include "tests/firmware/firmware_fixture.h"

namespace a2::test {
namespace {

constexpr uint8_t kCh = 0x24, kPrompt = 0x33;

class MonitorKeyboardInput : public FirmwareTest {
protected:
    std::string Line(int length) const {
        std::string text;
        for (int i = 0; i < length; ++i) text += static_cast<char>(m.memory.apple[0x200 + i] & 0x7F);
        return text;
    }
};

TEST_F(MonitorKeyboardInput, RdkeyShowsTheFlashingCursorUntilAKeyArrives) {
    Zp(kCh) = 3;
    m.Ram()[0x403] = 0xC1;
    Call(kRdkey);
    ASSERT_FALSE(Returned()) << "waits for a key";
    EXPECT_EQ(ScreenCode(0, 3), 0x41);
    Type("Z");
    ASSERT_TRUE(Returned());
    EXPECT_EQ(m.cpu.a, 0xDA);
    EXPECT_EQ(ScreenCode(0, 3), 0xC1) << "the character under the cursor is back";
    EXPECT_EQ(m.keyboard.appleKeyLatch & 0x80, 0) << "the strobe is cleared";
}

TEST_F(MonitorKeyboardInput, AnEmptyCellShowsTheCursorAsFlashingSpace) {
    Call(kRdkey);
    EXPECT_EQ(ScreenCode(0, 0), 0x60);
}

TEST_F(MonitorKeyboardInput, KeyinCountsTheRandomNumberWhileItWaits) {
    Call(kRdkey);
    uint8_t before = Zp(0x4E);
    Type("A");
    EXPECT_NE(Zp(0x4E), before);
}

TEST_F(MonitorKeyboardInput, GetlnReadsALineAndBackspaceTakesBackCharacters) {
    Zp(kPrompt) = '*' | 0x80;
    Call(kGetln);
    Type("ABX\bC\r");
    ASSERT_TRUE(Returned());
    EXPECT_EQ(m.cpu.x, 3);
    EXPECT_EQ(Line(4), "ABC\r");
    EXPECT_EQ(RowStart(0, 5), "*ABC ");
    EXPECT_EQ(m.memory.apple[0x25], 1) << "the cursor moves to the next line";
}

TEST_F(MonitorKeyboardInput, BackspaceAtTheStartOfTheLineIsIgnored) {
    Zp(kPrompt) = '>' | 0x80;
    Call(kGetln);
    Type("\b\bA\r");
    EXPECT_EQ(m.cpu.x, 1);
    EXPECT_EQ(Line(2), "A\r");
    EXPECT_EQ(RowStart(0, 3), ">A ");
}

TEST_F(MonitorKeyboardInput, CtrlXStartsTheLineAgain) {
    Zp(kPrompt) = '*' | 0x80;
    Call(kGetln);
    Type("AB\x18" "CD\r");
    EXPECT_EQ(m.cpu.x, 2);
    EXPECT_EQ(Line(3), "CD\r");
    EXPECT_EQ(RowStart(0, 4), "*AB\\");
    EXPECT_EQ(RowStart(1, 4), "*CD ");
}

TEST_F(MonitorKeyboardInput, RightArrowTakesTheCharacterUnderTheCursor) {
    for (int i = 0; i < 5; ++i) m.Ram()[0x401 + i] = static_cast<uint8_t>("HELLO"[i] | 0x80);
    m.Ram()[0x403] = 0x0C;  // an inverse L reads as a plain one
    Zp(kPrompt) = '*' | 0x80;
    Call(kGetln);
    Type("\x15\x15\x15\x15\x15!\r");
    EXPECT_EQ(Line(7), "HELLO!\r");
}

TEST_F(MonitorKeyboardInput, AFullLineRefusesMoreCharacters) {
    Zp(kPrompt) = '*' | 0x80;
    Call(kGetln);
    Type(std::string(250, 'Q') + "\r");
    ASSERT_TRUE(Returned());
    EXPECT_EQ(m.cpu.x, 248);
    EXPECT_EQ(m.memory.apple[0x200 + 248], 0x8D);
}

}  // namespace
}  // namespace a2::test
