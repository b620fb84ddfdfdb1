/*
 * Checks that mapped memory starts zeroed and that its upper 64 KB mirrors the lower, so an index
 * past 0xFFFF needs no masking.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/apple_memory.h"

namespace a2 {
namespace {

TEST(AppleMemory, StartsClearAndShowsEveryByteAgain64KBOn) {
    AppleMemory memory = MapAppleMemory();
    ASSERT_TRUE(memory);
    uint8_t* bytes = memory.get();
    EXPECT_TRUE(std::all_of(bytes, bytes + 2 * kAppleMemorySize, [](uint8_t b) { return b == 0; }));
    bytes[0x0000] = 0x12;
    bytes[0xFFFF] = 0x34;
    // The mirror works downward too: this is the byte at 0x8000.
    bytes[0x10000 + 0x8000] = 0x56;
    EXPECT_EQ(bytes[0x10000], 0x12);
    EXPECT_EQ(bytes[0x1FFFF], 0x34);
    EXPECT_EQ(bytes[0x8000], 0x56);
    // A second machine's memory is its own.
    AppleMemory other = MapAppleMemory();
    ASSERT_TRUE(other);
    EXPECT_EQ(other[0x0000], 0);
}

}  // namespace
}  // namespace a2
