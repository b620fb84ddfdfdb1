// A last-in, first-out stack of bytes, words and double words in one fixed
// buffer. Values are stored little-endian and the stack keeps no sizes, so each
// value is popped with the size it was pushed with. Operations report failure
// instead of running over either end of the buffer.
#pragma once
#include <cstdint>
#include <optional>

namespace a2 {

struct ValueStack {
    uint16_t capacity = 0;  // bytes in data
    uint16_t count = 0;     // bytes in use; the top is data[count - 1]
    uint8_t* data = nullptr;
};

void StackClear(ValueStack& stack);

// True when the value did not fit; the stack is then unchanged.
[[nodiscard]] bool StackPushByte(ValueStack& stack, uint8_t value);
[[nodiscard]] bool StackPushWord(ValueStack& stack, uint16_t value);
[[nodiscard]] bool StackPushDword(ValueStack& stack, uint32_t value);

// No value when the stack holds fewer bytes than the size asked for.
std::optional<uint8_t> StackPopByte(ValueStack& stack);
std::optional<uint16_t> StackPopWord(ValueStack& stack);
std::optional<uint32_t> StackPopDword(ValueStack& stack);

std::optional<uint8_t> StackPeekByte(const ValueStack& stack);
std::optional<uint16_t> StackPeekWord(const ValueStack& stack);
std::optional<uint32_t> StackPeekDword(const ValueStack& stack);

}  // namespace a2
