/*
 * Checks the formatting engine by comparing the text it produces with the text expected. Arguments
 * are passed as addresses, not values, so the size letter in a conversion decides how much is
 * read: a byte with t, 32 bits with l and otherwise 16 bits. A table of cases fixes the engine's
 * own rules, including those for broken formats and missing arguments, and each row passes through
 * FormatVector to the engine. The last test runs values through snprintf as well and compares the
 * two where their rules agree.
 */
#include "console/format_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>



namespace a2 {
namespace {

std::string Format(std::string_view format, FormatArguments arguments = {}) {
    return FormatToString(format, arguments);
}

// The case table stores addresses of these values, so they have to live as long as the whole test
// run.
const uint8_t kByte0A = 0x0A, kByteFF = 0xFF, kByte80 = 0x80, kByte40 = 0x40;
// Under %f a word is a signed number of 256ths: $0180 is 384/256 or 1.5, $FE80 is -1.5, and $09FF
// is just under 10 and rounds to 10.0 with one decimal.
const uint16_t kWordAF = 0x00AF, kMinus5 = 0xFFFB, kTen = 10, kEight = 8, kSeven = 7, k123 = 123, kFive = 5,
               kTwelve = 12, k0180 = 0x0180, k09FF = 0x09FF, kFE80 = 0xFE80, kFFFF = 0xFFFF, kABCD = 0xABCD,
               kMinus1234 = static_cast<uint16_t>(-1234), kSixteen = 16, kZero = 0;
// A long under %f counts 65536ths, so $00018000 is 1.5.
const uint32_t kLong18000 = 0x00018000, kLongMinus1 = 0xFFFFFFFF, kDeadBeef = 0xDEADBEEF;
// A width or precision given as * is read from the list as a single byte.
const uint8_t kWidth6 = 6, kPrecision2 = 2;
const char kLetterA = 'A';

// The arguments are bare addresses with no type, so each must point to a value of the size its
// conversion reads. For %s the address is that of the text itself.
struct Case {
    const char* format;
    std::vector<const void*> arguments;
    std::string expected;
};

std::string FormatVector(const char* format, const std::vector<const void*>& arguments) {
    // The engine takes an initializer list; hand over up to four entries.
    const auto& a = arguments;
    // A row with more than four arguments would lose the rest here without a message; add a case
    // before writing such a row.
    switch (a.size()) {
        case 0: return Format(format);
        case 1: return Format(format, {a[0]});
        case 2: return Format(format, {a[0], a[1]});
        case 3: return Format(format, {a[0], a[1], a[2]});
        default: return Format(format, {a[0], a[1], a[2], a[3]});
    }
}

// GoogleTest finds this by the type's namespace and names a failing row by its format instead of
// dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.format << '"'; }

class FormatOutputCases : public ::testing::TestWithParam<Case> {};

TEST_P(FormatOutputCases, PrintsExpectedText) {
    const Case& c = GetParam();
    EXPECT_EQ(FormatVector(c.format, c.arguments), c.expected) << "format " << c.format;
}

// A number too wide for its field is cut and ends in *, so 123 in two places gives 1*. Strings are
// cut to the width, and an empty one gets no padding. Widths wrap at 256: 300 leaves 44, which is
// 43 blanks and the 5. An unknown conversion prints nothing, and in %z%d it leaves the argument
// for the next one. A missing argument prints nothing, but the text after it still appears. Octal
// escapes take up to three digits and keep the low byte, so \777 gives $FF.
INSTANTIATE_TEST_SUITE_P(
    Conversions, FormatOutputCases,
    ::testing::Values(
        Case{"%04X", {&kWordAF}, "00AF"}, Case{"%04x", {&kWordAF}, "00af"}, Case{"%02tX", {&kByte0A}, "0A"},
        Case{"%h %H", {&kABCD, &kABCD}, "abcd ABCD"}, Case{"%6dt", {&kMinus5}, "    -5t"},
        Case{"%06d", {&kMinus5}, "-00005"}, Case{"%016bz", {&kTen}, "0000000000001010z"},
        Case{"%6oo", {&kEight}, "    10o"}, Case{"%-4d|", {&kSeven}, "7   |"}, Case{"%2d", {&k123}, "1*"},
        Case{"%1d", {&kFive}, "5"}, Case{"%1d", {&kTwelve}, "*"}, Case{"%3d", {&kMinus1234}, "-1*"},
        Case{"%b %B", {&kFive, &kFive}, "101 101"}, Case{"%u", {&kFFFF}, "65535"}, Case{"%d", {&kFFFF}, "-1"},
        Case{"%D %U %O", {&kFFFF, &kFFFF, &kEight}, "-1 65535 10"}, Case{"%td %tu", {&kByteFF, &kByteFF}, "-1 255"},
        Case{"%ld %lu", {&kLongMinus1, &kLongMinus1}, "-1 4294967295"}, Case{"%lX", {&kDeadBeef}, "DEADBEEF"},
        Case{"%Lx", {&kDeadBeef}, "deadbeef"}, Case{"%.3d", {&kFive}, "5"}, Case{"%-05d|", {&kFive}, "5    |"},
        Case{"%+d %+d %+u", {&kFive, &kMinus5, &kFive}, "+5 -5 5"}, Case{"%+5d", {&kFive}, "   +5"},
        Case{"%5+d", {&kFive}, "+   5"}, Case{"%#04X", {&kWordAF}, "00AF"}, Case{"%300d", {&kFive}, std::string(43, ' ') + "5"},
        Case{"%3s", {"monday"}, "mon"}, Case{"%5s", {""}, ""}, Case{"%-8s|", {"abc"}, "abc     |"},
        Case{"%8s", {"abc"}, "     abc"}, Case{"%1s", {"abc"}, "a"}, Case{"%S", {"text"}, "text"},
        Case{"%c%C", {&kLetterA, &kLetterA}, "AA"}, Case{"%3c", {&kLetterA}, "  A"}, Case{"%-3c|", {&kLetterA}, "A  |"},
        Case{"%03c", {&kLetterA}, "  A"}, Case{"%.2f", {&k0180}, "1.50"}, Case{"%.1f", {&k09FF}, "10.0"},
        Case{"%f", {&k0180}, "1."}, Case{"%.0F", {&k0180}, "1."}, Case{"%.2f", {&kFE80}, "-1.50"},
        Case{"%.2f", {&kFFFF}, "-0.00"}, Case{"%.2tf %.2tf", {&kByte80, &kByte40}, "-0.50 0.25"},
        Case{"%.4lf", {&kLong18000}, "1.5000"}, Case{"%+.1f", {&k0180}, "+1.5"}, Case{"%7.2f|", {&k0180}, "   1.50|"},
        Case{"%07.2f", {&kFE80}, "-001.50"}, Case{"%3.2f", {&k0180}, "1.*"}, Case{"%*d", {&kWidth6, &kFive}, "     5"},
        Case{"%0*d", {&kWidth6, &kFive}, "000005"}, Case{"%.*f", {&kPrecision2, &k0180}, "1.50"},
        Case{"%*.*f", {&kWidth6, &kPrecision2, &k0180}, "  1.50"}, Case{"%3*d", {&kWidth6, &kFive}, "     5"},
        Case{"%z%d", {&kFive}, "5"}, Case{"%5q|", {&kFive}, "|"}, Case{"100%%", {}, "100%"},
        Case{"%d", {}, ""}, Case{"%d and %d", {&kFive}, "5 and "}, Case{"%tt02X", {&kByte0A}, "0A"},
        Case{"\\x41\\101\\\\\\q", {}, "AA\\q"}, Case{"a\\nb\\tc\\vd\\be\\rf\\fg", {}, "a\r\nb\tc\vd\be\rf\fg"},
        Case{"\\x4g\\xZ", {}, std::string("\x04g\0Z", 4)}, Case{"\\777\\1234", {}, "\xFFS4"},
        Case{"\\x7e7", {}, "~7"}, Case{"ab\\", {}, "ab"}, Case{"ab%", {}, "ab"}, Case{"ab%-0", {&kFive}, "ab"},
        Case{"ab%5.", {&kFive}, "ab"}, Case{"ab%.*", {&kFive}, "ab"},
        Case{"\\n%016bz %6oo %6dt %04Xh", {&kFFFF, &kFFFF, &kFFFF, &kFFFF},
             "\r\n1111111111111111z 177777o     -1t FFFFh"},
        Case{"\\nCurrent radix is%3ut", {&kSixteen}, "\r\nCurrent radix is 16t"},
        Case{"%2d) %s\\t%04Xh\\t%s\\n", {&kFive, "Enabled ", &kABCD}, " 5) Enabled \tABCDh\t\r\n"},
        Case{"%x %o %b %d", {&kZero, &kZero, &kZero, &kZero}, "0 0 0 0"}));

// The string is five bytes long, but the engine must stop at the NUL, so the %d behind it is never
// reached.
TEST(FormatOutput, StopsAtNulInsideFormat) {
    std::string format("ab\0%d", 5);
    EXPECT_EQ(Format(format, {&kFive}), "ab");
}

// The starred 2 belongs to the first number alone. The second falls back to no decimals and prints
// 1 and the point.
TEST(FormatOutput, PrecisionFromListDoesNotCarryIntoLaterConversions) {
    EXPECT_EQ(Format("%.*f %f", {&kPrecision2, &k0180, &k0180}), "1.50 1.");
}

// On the subset that both engines share (widths that fit, no t or b, ordinary
// flags) the output agrees with the C library's printf.
TEST(FormatOutput, AgreesWithPrintfOnCommonSubset) {
    // Both ends of the 16-bit range are included, as well as values just below and above a change
    // in the number of digits.
    const int16_t signedValues[] = {0, 1, -1, 5, -5, 9, 10, 99, -100, 255, 1234, -4321, 32767, -32768};
    const char* signedFormats[] = {"%d", "%1d", "%6d", "%-6d|", "%06d", "%+d", "%+7d", "%-+7d|", "%+07d"};
    for (int16_t value : signedValues)
        for (const char* format : signedFormats) {
            char expected[64];
            std::snprintf(expected, sizeof expected, format, value);
            if (std::string(expected).find('*') != std::string::npos) continue;
            // The engine gets the address of the same 16 bits, while snprintf gets the value
            // widened to int.
            uint16_t word = static_cast<uint16_t>(value);
            std::string ours = Format(format, {&word});
            // A width too small is where the engines part: ours marks it with *.
            if (ours.find('*') != std::string::npos) continue;
            EXPECT_EQ(ours, expected) << format << " with " << value;
        }

    const uint16_t unsignedValues[] = {0, 1, 7, 8, 15, 16, 255, 256, 4095, 0xABCD, 0xFFFF};
    const char* unsignedFormats[] = {"%u", "%x", "%X", "%o", "%5u", "%-5x|", "%04X", "%08o", "%6X"};
    for (uint16_t value : unsignedValues)
        for (const char* format : unsignedFormats) {
            char expected[64];
            std::snprintf(expected, sizeof expected, format, static_cast<unsigned>(value));
            std::string ours = Format(format, {&value});
            if (ours.find('*') != std::string::npos) continue;
            EXPECT_EQ(ours, expected) << format << " with " << value;
        }

    // In the engine l means 32 bits, but a C long may be wider, so the snprintf side uses int and
    // unsigned. Width 12 holds the longest value, -2000000000 with its 11 characters, so no * can
    // appear.
    const int32_t longValues[] = {0, 1, -1, 100000, -2000000000, 2147483647};
    for (int32_t value : longValues) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%12d|%x", static_cast<int>(value), static_cast<unsigned>(value));
        EXPECT_EQ(Format("%12ld|%lx", {&value, &value}), expected);
    }

    // No text is longer than eight characters, because the engine would cut a longer one at %8s
    // where printf prints it whole.
    const char* strings[] = {"a", "hello", "debugger"};
    for (const char* text : strings) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "[%s][%8s][%-9s][%c][%4c][%-3c]", text, text, text, text[0], text[0],
                      text[0]);
        // %c also takes an address, so passing the text itself prints its first letter; printf
        // needs text[0] for that.
        EXPECT_EQ(Format("[%s][%8s][%-9s][%c][%4c][%-3c]", {text, text, text, text, text, text}), expected);
    }
}

}  // namespace
}  // namespace a2
