/*
 * Packs values of one, two or four bytes into a caller-supplied buffer. The typed functions at the
 * end are thin wrappers: pushes go through Push, and pops build on Peek, so both read the same
 * bytes and a pop merely lowers the count as well.
 */
#include "console/value_stack.h"

namespace a2 {

namespace {

bool Push(ValueStack& stack, uint32_t value, unsigned size) {
    // The sum is computed wider than 16 bits, so it cannot wrap. Checking before the first write
    // keeps a refused push from leaving part of a value behind.
    if (stack.count + size > stack.capacity) return true;
    for (unsigned i = 0; i < size; ++i) stack.data[stack.count + i] = static_cast<uint8_t>(value >> (8 * i));
    stack.count = static_cast<uint16_t>(stack.count + size);
    return false;
}

std::optional<uint32_t> Peek(const ValueStack& stack, unsigned size) {
    if (stack.count < size) return std::nullopt;
    uint32_t value = 0;
    // Starts at the value's lowest byte. After pushing the word $1234, the bytes are $34, $12: a
    // word read gives $1234 back, a byte read gives $12.
    const uint8_t* bytes = stack.data + stack.count - size;
    for (unsigned i = 0; i < size; ++i) value |= uint32_t{bytes[i]} << (8 * i);
    return value;
}

std::optional<uint32_t> Pop(ValueStack& stack, unsigned size) {
    std::optional<uint32_t> value = Peek(stack, size);
    if (value) stack.count = static_cast<uint16_t>(stack.count - size);
    return value;
}

template <typename T>
std::optional<T> Narrow(std::optional<uint32_t> value) {
    if (!value) return std::nullopt;
    return static_cast<T>(*value);
}

}  // namespace

void StackClear(ValueStack& stack) { stack.count = 0; }

bool StackPushByte(ValueStack& stack, uint8_t value) { return Push(stack, value, 1); }
bool StackPushWord(ValueStack& stack, uint16_t value) { return Push(stack, value, 2); }
bool StackPushDword(ValueStack& stack, uint32_t value) { return Push(stack, value, 4); }

std::optional<uint8_t> StackPopByte(ValueStack& stack) { return Narrow<uint8_t>(Pop(stack, 1)); }
std::optional<uint16_t> StackPopWord(ValueStack& stack) { return Narrow<uint16_t>(Pop(stack, 2)); }
std::optional<uint32_t> StackPopDword(ValueStack& stack) { return Pop(stack, 4); }

std::optional<uint8_t> StackPeekByte(const ValueStack& stack) { return Narrow<uint8_t>(Peek(stack, 1)); }
std::optional<uint16_t> StackPeekWord(const ValueStack& stack) { return Narrow<uint16_t>(Peek(stack, 2)); }
std::optional<uint32_t> StackPeekDword(const ValueStack& stack) { return Peek(stack, 4); }

}  // namespace a2
