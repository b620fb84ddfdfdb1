/*
 * Pins down a byte stack that lives in memory supplied by its user. Pushes return true when
 * refused, while pops and peeks return an empty optional when too few bytes are held; neither
 * failure moves the count. The fixture gives every test an empty 256-byte stack, and the raw
 * buffer is read where byte layout or overrun matters.
 */
#include "console/value_stack.h"

#include <gtest/gtest.h>

#include <array>

namespace a2 {
namespace {

// A stack over the first 256 bytes of a buffer whose next byte is a guard.
class ValueStackTest : public ::testing::Test {
protected:
    static constexpr uint8_t kGuard = 0x5A;
    void SetUp() override {
        buffer.fill(0);
        buffer[256] = kGuard;
        stack = ValueStack{256, 0, buffer.data()};
    }
    std::array<uint8_t, 257> buffer{};
    ValueStack stack;
};

TEST_F(ValueStackTest, FillsToCapacityAndRefusesTheNextByte) {
    for (int i = 0; i < 256; ++i) ASSERT_FALSE(StackPushByte(stack, static_cast<uint8_t>(i)));
    EXPECT_TRUE(StackPushByte(stack, 0xEE));
    EXPECT_EQ(stack.count, 256);
    EXPECT_EQ(buffer[256], kGuard);
    // 255 is the last byte accepted, so the refused 0xEE left nothing on top.
    EXPECT_EQ(StackPopByte(stack), 255);
}

TEST_F(ValueStackTest, WordNeedsTwoFreeBytes) {
    // Setting the count directly reaches the edge without filling: 255 leaves one free byte, 254
    // exactly two.
    stack.count = 255;
    EXPECT_TRUE(StackPushWord(stack, 0x1234));
    EXPECT_EQ(stack.count, 255);
    EXPECT_EQ(buffer[256], kGuard);
    stack.count = 254;
    EXPECT_FALSE(StackPushWord(stack, 0x1234));
    EXPECT_EQ(stack.count, 256);
    // The low byte goes in first, at the lower index.
    EXPECT_EQ(buffer[254], 0x34);
    EXPECT_EQ(buffer[255], 0x12);
    EXPECT_TRUE(StackPushDword(stack, 1));
}

TEST_F(ValueStackTest, PopAndPeekOnTooFewBytesFailWithoutChange) {
    EXPECT_FALSE(StackPopByte(stack).has_value());
    EXPECT_FALSE(StackPeekWord(stack).has_value());
    ASSERT_FALSE(StackPushByte(stack, 7));
    EXPECT_FALSE(StackPopWord(stack).has_value());
    EXPECT_FALSE(StackPopDword(stack).has_value());
    EXPECT_EQ(stack.count, 1);
    EXPECT_EQ(StackPeekByte(stack), 7);
    EXPECT_EQ(StackPeekByte(stack), 7);
    EXPECT_EQ(stack.count, 1);
    EXPECT_EQ(StackPopByte(stack), 7);
    EXPECT_EQ(stack.count, 0);
}

TEST_F(ValueStackTest, DwordIsLowWordThenHighWord) {
    ASSERT_FALSE(StackPushDword(stack, 0x11223344));
    EXPECT_EQ(StackPeekDword(stack), 0x11223344u);
    // The high word was pushed last, so it comes off first.
    EXPECT_EQ(StackPopWord(stack), 0x1122);
    EXPECT_EQ(StackPopWord(stack), 0x3344);
    EXPECT_EQ(stack.count, 0);
}

TEST_F(ValueStackTest, MixedSizesComeBackInReverseOrder) {
    ASSERT_FALSE(StackPushByte(stack, 0xAB));
    ASSERT_FALSE(StackPushWord(stack, 0xCDEF));
    ASSERT_FALSE(StackPushDword(stack, 0x01020304));
    // One byte, one word and one dword: 1 + 2 + 4.
    EXPECT_EQ(stack.count, 7);
    EXPECT_EQ(StackPopDword(stack), 0x01020304u);
    EXPECT_EQ(StackPopWord(stack), 0xCDEF);
    EXPECT_EQ(StackPopByte(stack), 0xAB);
    StackClear(stack);
    EXPECT_EQ(stack.count, 0);
}

}  // namespace
}  // namespace a2
