/*
 * Checks how the first word of a command line is matched to a command and what happens when it
 * cannot be. The first tests call LookupCommand and walk CommandTable directly. The fixture tests
 * then type whole lines and read the echo, the hint or the usage text back from the command area,
 * so they cover the split into word and argument as well.
 */
#include "debugger/commands/command_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/debugger/debugger_fixture.h"

namespace a2 {
namespace {

using testing::DebuggerTest;

std::optional<CommandNumber> Lookup(const char* word) { return LookupCommand(word, std::strlen(word)); }

// A short word can fit several commands, and the cases pin down which one wins: E is Enter and not
// Evaluate, F is Fill until FL makes it Flip, R is Register until RA makes it Radix. Letters
// beyond a full name may be accepted, as in GOTO.
TEST(CommandTable, WordsSelectTheirCommandsByAbbreviation) {
    struct Case {
        const char* word;
        CommandNumber command;
    } cases[] = {
        {"X", CommandNumber::Execute},   {"G", CommandNumber::Go},          {"GO", CommandNumber::Go},
        {"GOTO", CommandNumber::Go},     {"?", CommandNumber::Question},    {"EV", CommandNumber::Evaluate},
        {"D", CommandNumber::Dump},      {"DUMP", CommandNumber::Dump},     {"DB", CommandNumber::DumpBytes},
        {"DBYTE", CommandNumber::DumpBytes}, {"DW", CommandNumber::DumpWords}, {"U", CommandNumber::Unassemble},
        {"R", CommandNumber::Register},  {"REG", CommandNumber::Register},  {"RA", CommandNumber::Radix},
        {"H", CommandNumber::Help},      {"HELP", CommandNumber::Help},     {"T", CommandNumber::Trace},
        {"E", CommandNumber::Enter},     {"EB", CommandNumber::EnterBytes}, {"EW", CommandNumber::EnterWords},
        {"F", CommandNumber::Fill},      {"FI", CommandNumber::Fill},       {"FL", CommandNumber::Flip},
        {"FLIP", CommandNumber::Flip},   {"M", CommandNumber::Move},        {"C", CommandNumber::Compare},
        {"S", CommandNumber::Search},    {"BP", CommandNumber::Breakpoint}, {"BPOINT", CommandNumber::Breakpoint},
        {"BD", CommandNumber::Disable},  {"BE", CommandNumber::Enable},     {"BC", CommandNumber::Clear},
        {"BL", CommandNumber::List},     {"P", CommandNumber::Proceed},     {"PROCEED", CommandNumber::Proceed},
    };
    for (const Case& c : cases) {
        std::optional<CommandNumber> found = Lookup(c.word);
        // A fatal check, because the line below dereferences the result.
        ASSERT_TRUE(found.has_value()) << c.word;
        EXPECT_EQ(*found, c.command) << c.word;
    }
    // B begins five command names yet selects none of them, and DX and XY fail although their
    // first letter alone is a command.
    for (const char* word : {"B", "DX", "XY", "?A", "Q", "ZZ", "V"}) EXPECT_FALSE(Lookup(word)) << word;
}

TEST(CommandTable, HelpLinesAreOneScreenWideAndUsageTextsStartOnANewLine) {
    for (const Command& c : CommandTable) {
        std::string help = c.helpLine;
        // Keeps size() - 2 below from wrapping round on a shorter text.
        ASSERT_GE(help.size(), 2u);
        // The table holds a backslash and the letter n as two characters, not a line feed, which
        // is why the length below is 36 + 2.
        EXPECT_EQ(help.substr(help.size() - 2), "\\n") << help;
        EXPECT_EQ(help.size(), 36u + 2) << help;  // 36 characters and the escape
        EXPECT_EQ(std::string(c.usage).substr(0, 2), "\\n") << c.usage;
    }
}

TEST_F(DebuggerTest, LinesWithoutACommandWordPromptAgainSilently) {
    for (const char* line : {"", "   ", ",D 300", ";"}) {
        EXPECT_EQ(Command(line), CommandResult::Stay);
        std::string echo = std::string(":") + line;
        // The last line is still the typed one, so nothing was printed after it. The blanks at its
        // end are cut to match the screen text: three blanks leave just ":".
        EXPECT_EQ(LastLines(1), echo.erase(echo.find_last_not_of(' ') + 1)) << line;
    }
}

TEST_F(DebuggerTest, UnknownWordsGetTheHint) {
    for (const char* line : {"B", "DX 300", "XY", "?A"}) {
        EXPECT_EQ(Command(line), CommandResult::Stay);
        EXPECT_EQ(LastLines(1), "Invalid command - type help") << line;
    }
}

TEST_F(DebuggerTest, DigitRightAfterTheCommandWordStartsItsArgument) {
    Command("?5");
    EXPECT_EQ(LastLines(1), "0000000000000101z      5o      5t 0005h");
    // The command word ends at the first digit, so this is D with the argument 300, and lower case
    // works too.
    Command("d300");
    EXPECT_EQ(m.debugger.dumpAddress, 0x300);
    Command("X");
    EXPECT_EQ(Command("x"), CommandResult::Resume);
}

TEST_F(DebuggerTest, HelpWithAWordPrintsThatUsageText) {
    Command("H X");
    EXPECT_EQ(LastLines(1), "X");
    // An unknown word gets Help's own usage text, and so does H1 below, where the digit is no
    // word. In BP1 the number after the word is ignored.
    Command("H ZZ");
    EXPECT_EQ(LastLines(1), "Help <command>");
    Command("H BPOINT");
    EXPECT_EQ(LastLines(2), "BPoint<number> address <type>|     Where type is r, w, a, or e");
    Command("H BP1");
    EXPECT_EQ(LastLines(2), "BPoint<number> address <type>|     Where type is r, w, a, or e");
    Command("H1");
    EXPECT_EQ(LastLines(1), "Help <command>");
    Command("H db");
    EXPECT_EQ(LastLines(1), "DByte <address>");
}

}  // namespace
}  // namespace a2
