#include <gtest/gtest.h>

#include "core/cpu/status_tables.h"

namespace a2 {
namespace {

// The internal layout N Z att B V I D C against the 65C02's N V 1 B D I Z C, bit by bit.
int ArchitecturalBitOf(int internalBit) {
    constexpr int kMap[8] = {0, 3, 2, 6, 4, 5, 1, 7};
    return kMap[internalBit];
}

TEST(StatusTables, EveryEntryIsTheBitPermutationAndTheTablesAreInverse) {
    for (int v = 0; v < 256; ++v) {
        int expected = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (v & (1 << bit)) expected |= 1 << ArchitecturalBitOf(bit);
        ASSERT_EQ(StatusOutTable[v], expected) << "internal " << v;
        ASSERT_EQ(StatusInTable[expected], v) << "architectural " << expected;
    }
}

}  // namespace
}  // namespace a2
