// The columns of the execution trace's lines, for every count a 64-bit cycle
// counter can reach.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "debugger/execution_trace.h"
#include "debugger/symbols.h"

namespace a2 {
namespace {

// Builds trace records by hand and compares the text TraceLine makes of them as whole lines, so a
// shifted column fails just as a wrong value does. Record fixes the registers, which leaves cycle,
// address, instruction bytes and labels as what differs between the cases.
TraceRecord Record(uint64_t cycle, uint16_t address, std::initializer_list<uint8_t> bytes) {
    TraceRecord r;
    r.cycle = cycle;
    r.address = address;
    int i = 0;
    for (uint8_t b : bytes) r.bytes[i++] = b;
    r.a = 0xC8, r.x = 0x01, r.y = 0x02, r.p = 0xA0, r.s = 0xFD;
    return r;
}

TEST(TraceLine, ColumnsForEveryWidthOfTheCycleCount) {
    struct Case {
        uint64_t cycle;
        std::string line;
    };
    // The count is right-aligned in ten columns: 0 gets nine blanks before it, 9999999999 fills
    // them exactly.
    const Case cases[] = {
        {0, "         0  0803  8D 51 C0  STA $C051                 A=C8 X=01 Y=02 P=A0 S=FD"},
        {9999999999, "9999999999  0803  8D 51 C0  STA $C051                 A=C8 X=01 Y=02 P=A0 S=FD"},
        // Past ten digits the column widens and nothing of the line is lost.
        {1000000000000, "1000000000000  0803  8D 51 C0  STA $C051                 A=C8 X=01 Y=02 P=A0 S=FD"},
        {UINT64_MAX, "18446744073709551615  0803  8D 51 C0  STA $C051                 A=C8 X=01 Y=02 P=A0 S=FD"},
    };
    SymbolTable none;
    for (const Case& c : cases) EXPECT_EQ(TraceLine(Record(c.cycle, 0x0803, {0x8D, 0x51, 0xC0}), none), c.line);
}

TEST(TraceLine, ShortInstructionsAndLongTextsKeepTheColumns) {
    SymbolTable labels;
    std::string error;
    ASSERT_TRUE(labels.AddLabelFile("al 000818 .a_subroutine_with_a_long_name\n", error)) << error;
    // A one-byte instruction leaves the other two byte places blank, so INX starts in the column
    // where STA does.
    EXPECT_EQ(TraceLine(Record(UINT64_MAX, 0x0810, {0xE8}), labels),
              "18446744073709551615  0810  E8        INX                       A=C8 X=01 Y=02 P=A0 S=FD");
    // JSR with this label takes 33 characters where the field and its gap take 26: the registers
    // move right, still two blanks away.
    EXPECT_EQ(TraceLine(Record(12, 0x080D, {0x20, 0x18, 0x08}), labels),
              "        12  080D  20 18 08  JSR a_subroutine_with_a_long_name  A=C8 X=01 Y=02 P=A0 S=FD");
}

}  // namespace
}  // namespace a2
