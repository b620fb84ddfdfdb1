/*
 * Checks the low-level text helpers on small inputs: splitting a byte buffer into words,
 * upper-casing them, finding them in keyword tables and turning digits into numbers. ReadAll
 * drives the word reader in a loop, each call going on from the cursor the last one left, and
 * keeps every result so that a test can look at any step. The steps are tested apart but depend on
 * order in use: keyword lookup is case-sensitive, so a word has to be upper-cased before it is
 * looked up.
 */
#include "config/tokenizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/section_reader.h"

namespace a2 {
namespace {

// What one call gave: the word, the reader's full result and the cursor as it stood after the
// call.
struct Read {
    std::string token;
    Token result;
    uint16_t cursor;
};

// Reads tokens of text (ended by end) until the end-of-text indication.
std::vector<Read> ReadAll(const std::string& text, uint8_t end = kConfigEndCharacter, unsigned capacity = 128,
                          const DelimiterEntry* delimiters = ConfigDelimiters) {
    // Nothing is appended here, so the text must bring its own end character; the reader is given
    // no length by which it could stop.
    std::vector<uint8_t> bytes(text.begin(), text.end());
    std::vector<Read> reads;
    uint16_t cursor = 0;
    // This must be at least as large as any capacity a test passes in.
    char buffer[128];
    for (;;) {
        Token t = ReadToken(bytes.data(), cursor, end, delimiters, capacity, buffer);
        reads.push_back({std::string(buffer, t.length), t, cursor});
        // The end-of-text result is stored before the loop stops, so it is the last entry and
        // counts in the sizes tested below. The limit of 100 ends a run in which the cursor no
        // longer moves.
        if (t.endOfText || reads.size() > 100) return reads;
    }
}

// Blanks before a word are skipped and the delimiter that ends it is used up with it. The blank
// after TYPE is spent that way, so the equals sign is met with no letters before it and gives an
// empty word. The line feed after the carriage return does the same.
TEST(ReadToken, SplitsWordsAtDelimitersAndReportsTheirClass) {
    auto reads = ReadAll(" \tTYPE = Floppy;x\r\n\x1A");
    ASSERT_EQ(reads.size(), 6u);
    EXPECT_EQ(reads[0].token, "TYPE");
    EXPECT_EQ(reads[0].result.delimiterClass, kSeparator);  // the blank after it
    EXPECT_EQ(reads[1].token, "");
    EXPECT_EQ(reads[1].result.delimiterClass, kAssign | kSeparator);
    EXPECT_EQ(reads[2].token, "Floppy");
    EXPECT_EQ(reads[2].result.delimiterClass, kCommentStart);
    EXPECT_EQ(reads[3].token, "x");
    EXPECT_EQ(reads[3].result.delimiterClass, kSeparator);  // carriage return
    EXPECT_EQ(reads[4].token, "");
    EXPECT_EQ(reads[4].result.delimiterClass, kLineEnd | kSeparator);
    EXPECT_FALSE(reads[4].result.endOfText);
    EXPECT_TRUE(reads[5].result.endOfText);
}

// The end character is at offset 2 and stays there, so further calls would report the end again
// and CD is never reached. The literal is split because C and D would otherwise be taken into the
// hex escape.
TEST(ReadToken, EndCharacterIsNeverConsumed) {
    auto reads = ReadAll("AB\x1A" "CD");
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].token, "AB");
    EXPECT_EQ(reads[0].result.delimiterClass, 0) << "a token the end of the text ends has class 0";
    EXPECT_FALSE(reads[0].result.endOfText);
    EXPECT_EQ(reads[0].cursor, 2);
    EXPECT_TRUE(reads[1].result.endOfText);
    EXPECT_EQ(reads[1].cursor, 2) << "the end character stays under the cursor";
}

// Blanks alone do not produce an empty word; the first call already reports the end.
TEST(ReadToken, EndAfterBlanksIsEndOfText) {
    auto reads = ReadAll("  \t \x1A");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_TRUE(reads[0].result.endOfText);
    EXPECT_EQ(reads[0].result.length, 0u);
}

TEST(ReadToken, TabsInsideAWordAreDropped) {
    auto reads = ReadAll("TY\tPE=\x1A");
    EXPECT_EQ(reads[0].token, "TYPE");
    EXPECT_EQ(reads[0].result.delimiterClass, kAssign | kSeparator);
}

// The cursor ends at 201, past all 200 letters and the comma, so the next word is X and not the
// rest of the W's. One place of the capacity is not used for letters: 128 gives 127.
TEST(ReadToken, LongWordIsCutButConsumedWhole) {
    std::string word(200, 'W');
    auto reads = ReadAll(word + ",X\x1A");
    EXPECT_EQ(reads[0].token, std::string(127, 'W'));
    EXPECT_EQ(reads[0].cursor, 201);
    EXPECT_EQ(reads[1].token, "X");

    auto names = ReadAll(word + "\x1A", kConfigEndCharacter, kFileNameCapacity);
    EXPECT_EQ(names[0].token, std::string(63, 'W'));
}

// The length 7 is given outright because the NUL would otherwise end the string after the A.
TEST(ReadToken, NulAndHighBytesAreTokenCharacters) {
    std::string text("A\0\x80\xFF" "B\n\x1A", 7);
    auto reads = ReadAll(text);
    EXPECT_EQ(reads[0].token, std::string("A\0\x80\xFF" "B", 5));
    EXPECT_EQ(reads[0].result.delimiterClass, kLineEnd | kSeparator);
}

// The reader takes the end character and the delimiter table from its caller, so a word ended by
// the carriage return has class 0 here, just as one ended by $1A has in a configuration text.
TEST(ReadToken, DebuggerLineEndsAtCarriageReturn) {
    // A table of the debugger's kind: its own classes, a carriage return as the end.
    const DelimiterEntry table[] = {{' ', 1}, {'.', 7}, {0, 0}};
    auto reads = ReadAll("D 800.8FF\r", '\r', 128, table);
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[0].token, "D");
    EXPECT_EQ(reads[1].token, "800");
    EXPECT_EQ(reads[1].result.delimiterClass, 7);
    EXPECT_EQ(reads[2].token, "8FF");
    EXPECT_EQ(reads[2].result.delimiterClass, 0);
    EXPECT_TRUE(reads[3].result.endOfText);
}

// Six characters are covered, so the q in seventh place stays small. The bracket and the high byte
// lie within the length and must not change.
TEST(UppercaseToken, ChangesOnlyLettersWithinTheLength) {
    char token[] = "ab1z[\xE1q";
    UppercaseToken(token, 6);
    EXPECT_STREQ(token, "AB1Z[\xE1q");
}

// Field width 6 over keywords of different lengths.
constexpr uint8_t kValues[] =
    "\x07"
    "\x06" "NORMAL"
    "\x05" "MIXED "
    "\x01" "M     ";

// A word matches a row if it reaches that row's minimum length and agrees with the field as far as
// the field goes. The result is the row's position, counted from 0.
TEST(LookupKeyword, AbbreviationsAndFieldWidth) {
    struct Case {
        const char* token;
        std::optional<int> index;
    } cases[] = {
        {"NORMAL", 0},  {"NORMALLY", 0},        // beyond the field width is ignored
        {"NORMA", std::nullopt},                // shorter than its minimum
        {"MIXED", 1},   {"MIXEDX", std::nullopt},  // the sixth character meets the blank fill
        {"MIX", std::nullopt},                  // too short for MIXED, and "M" is followed by blanks
        {"M", 2},       {"", std::nullopt},
        {"mixed", std::nullopt},                // callers upper-case first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        std::string token = c.token;
        EXPECT_EQ(LookupKeyword(kValues, token.c_str(), static_cast<unsigned>(token.size())), c.index);
    }
}

// B is a valid abbreviation of BAUD and also the whole of the second keyword. The order of the
// table decides, so moving rows can change what a short word means.
TEST(LookupKeyword, FirstMatchInTableOrderWins) {
    constexpr uint8_t table[] =
        "\x05"
        "\x01" "BAUD"
        "\x01" "B   ";
    EXPECT_EQ(LookupKeyword(table, "B", 1), 0);
}

// Sums wrap at 65536: 65543 gives 7 and hexadecimal 10000 gives 0. An empty text also counts as 0,
// but one character that is no digit of the radix, a minus sign included, makes the whole text
// fail.
TEST(ParseNumber, DigitsOfTheRadixAccumulateModulo65536) {
    EXPECT_EQ(ParseNumber("07", 10), 7);
    EXPECT_EQ(ParseNumber("", 10), 0);
    EXPECT_EQ(ParseNumber("65543", 10), 7);
    EXPECT_EQ(ParseNumber("ffFF", 16), 0xFFFF);
    EXPECT_EQ(ParseNumber("10000", 16), 0);
    EXPECT_EQ(ParseNumber("z", 36), 35);
    EXPECT_EQ(ParseNumber("1A", 10), std::nullopt);
    EXPECT_EQ(ParseNumber("8", 8), std::nullopt);
    EXPECT_EQ(ParseNumber("-1", 10), std::nullopt);
}

// Most of these characters are direct neighbours of the digits and letters in ASCII, such as the
// colon after 9 and the @ before A, where a range test off by one would let them in.
TEST(DigitValue, PunctuationFailsInEveryRadix) {
    for (char c : std::string(":;[]@`/ {~")) {
        for (unsigned radix = 2; radix <= 36; ++radix) EXPECT_EQ(DigitValue(c, radix), std::nullopt) << c << radix;
    }
    EXPECT_EQ(DigitValue('9', 10), 9u);
    EXPECT_EQ(DigitValue('a', 11), 10u);
    // B is worth 11, and a digit must be below the radix.
    EXPECT_EQ(DigitValue('B', 11), std::nullopt);
}

// The buffer is filled with x first, so the NUL in fourth place can only come from the copy, and
// the x after it shows that nothing more was written.
TEST(CopyString, CopiesTheNulToo) {
    char destination[8];
    std::memset(destination, 'x', sizeof destination);
    CopyString("abc", destination);
    EXPECT_EQ(std::string(destination, 5), std::string("abc\0x", 5));
}

}  // namespace
}  // namespace a2
