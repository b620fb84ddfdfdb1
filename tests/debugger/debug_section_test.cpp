// The DEBUG section of Apple.INI: the colour keys, INTENS and the scheme file.
#include "debugger/debug_section.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/configured_machine.h"

namespace a2 {
namespace {

// Gives back the colours left after reading a [DEBUG] section. Scheme bytes, if given, are saved
// as Colours.bin beforehand, because a SCHEME key needs the file while the section is being read.
// The result is returned by value since the machine ends with this function.
ColourScheme Read(const std::string& section, const std::string& scheme = {}) {
    test::ConfiguredMachine run;
    if (!scheme.empty()) run.dir.Write("Colours.bin", scheme);
    test::ExitOutcome outcome = run.Read("[DEBUG]\n" + section);
    EXPECT_FALSE(outcome.exited) << section << ": " << outcome.standardError;
    return run.m.debugger.colours;
}

// The counterpart of Read for sections that must be refused: it expects an exit and returns the
// message with its CR LF. An empty scheme writes no file at all.
std::string Error(const std::string& section, const std::string& scheme = {}) {
    test::ConfiguredMachine run;
    if (!scheme.empty()) run.dir.Write("Colours.bin", scheme);
    test::ExitOutcome outcome = run.Read("[DEBUG]\n" + section);
    EXPECT_TRUE(outcome.exited) << section;
    return outcome.standardError;
}

TEST(DebugSection, EachKeySetsItsSlots) {
    ColourScheme c = Read(
        "BACKGROUND = BLUE\nTITLE=INTENSE BLUE\nCOMMAND=RED\nADDRESS=CYAN\nVALUES=MAGENTA\n"
        "MNEMONIC = YELLOW\nFLAGS = GREEN\nDATA=BROWN\nSTACK=WHITE\nREGISTER=PINK\n");
    EXPECT_EQ(c[kColourBackground], 1);
    // INTENSE turns blue, 1, into 1 + 8 = 9.
    EXPECT_EQ(c[kColourTitle], 9);
    EXPECT_EQ(c[kColourCommand], 4);
    EXPECT_EQ(c[kColourAddress], 3);
    EXPECT_EQ(c[kColourValue], 5);
    // MNEMONIC sets two slots, the instruction bytes as well as the mnemonic.
    EXPECT_EQ(c[kColourBytes], 14);
    EXPECT_EQ(c[kColourMnemonic], 14);
    // FLAGS also sets two slots: clear flags get the green given, 2, and set flags its intense
    // form, 2 + 8 = 10.
    EXPECT_EQ(c[kColourFlagSet], 10);
    EXPECT_EQ(c[kColourFlagClear], 2);
    EXPECT_EQ(c[kColourData], 6);
    EXPECT_EQ(c[kColourStack], 7);
    EXPECT_EQ(c[kColourLabel], 12);
    // Slots no key reaches keep their defaults.
    EXPECT_EQ(c[kColourUnused], 4);
    EXPECT_EQ(c[kColourEnabledMark], 2);
    EXPECT_EQ(c[kColourDisabledMark], 4);
}

TEST(DebugSection, WithoutTheSectionTheDefaultsStay) {
    // The file here has another section only, so the DEBUG keys are never read.
    test::ConfiguredMachine run;
    EXPECT_FALSE(run.Read("[CPU]\n").exited);
    EXPECT_EQ(run.m.debugger.colours, kDefaultColourScheme);
}

TEST(DebugSection, ColourWordsAndTheirAbbreviations) {
    struct Case {
        const char* value;
        uint16_t colour;
    } cases[] = {
        {"G", 2},           {"GR", 2},           {"GRA", 8},          {"B", 1},          {"BL", 0},
        {"black", 0},       {"MAGENTA", 5},      {"BR", 6},           {"WH", 7},         {"PURPLE", 13},
        {"YE", 14},         {"P", 12},           {"INTENSE GRAY", 0}, {"INTENSE INTENSE RED", 4},
        {"INT WHITE", 15},  {"INTENSITY CYAN", 11}, {"INTENS GREEN", 10}, {"intense blue", 9},
        {"INTENSE,RED", 12},
    };
    // INTENSE flips bit 3 rather than setting it: gray goes from 8 to 0, and red given INTENSE
    // twice goes 4, 12, 4. Short words follow fixed choices, so B is blue but BL black, and GR is
    // green but GRA gray.
    for (const Case& c : cases) EXPECT_EQ(Read(std::string("DATA=") + c.value + "\n")[kColourData], c.colour) << c.value;
}

// A key has a shortest accepted form and may run on past it: BACK and BACKGROUNDCOLOUR both work,
// BAC does not. That form can be the whole word, as TITL shows.
TEST(DebugSection, KeysMatchOnTheirFirstLetters) {
    EXPECT_EQ(Read("BACK=RED\n")[kColourBackground], 4);
    EXPECT_EQ(Read("BACKGROUNDCOLOUR=RED\n")[kColourBackground], 4);
    EXPECT_EQ(Read("ST=RED\n")[kColourStack], 4);
    EXPECT_EQ(Read("COM=RED\n")[kColourCommand], 4);
    EXPECT_EQ(Error("BAC=RED\n"), "Invalid parameter error\r\n");
    EXPECT_EQ(Error("TITL=RED\n"), "Invalid parameter error\r\n");
    EXPECT_EQ(Error("SCHEM=x\n"), "Invalid parameter error\r\n");
}

TEST(DebugSection, LaterKeysOverrideEarlierOnes) {
    // The semicolon ends the value, so the remark is not read as part of the colour.
    ColourScheme c = Read("DATA=RED\nDATA=BLUE ; a remark\n");
    EXPECT_EQ(c[kColourData], 1);
}

TEST(DebugSection, BadColourValues) {
    // R is too short for red, and INTENSE needs a colour after it. A value does not run on to the
    // next line, and a semicolon right after the equals sign leaves it empty.
    for (const char* section : {"DATA=R\n", "DATA=\nRED\n", "DATA=", "DATA=ORANGE\n", "DATA=INTENSE\n", "DATA=;RED\n"})
        EXPECT_EQ(Error(section), "Illegal color value\r\n") << section;
    // Without the equals sign the line fails before its colour is judged, with a different
    // message.
    EXPECT_EQ(Error("DATA RED\n"), "Parameter assignment error\r\n");
}

TEST(DebugSection, SchemeFileSetsAllFifteenSlots) {
    std::string scheme;
    for (int slot = 0; slot < 15; ++slot) {
        // Each slot is a 16-bit value with the low byte first, so slot 0 is stored as 01 10 and
        // read as $1001.
        scheme.push_back(static_cast<char>(slot + 1));
        scheme.push_back(static_cast<char>(0x10));  // high bits are kept, ignored when applied
    }
    // The slots take 15 * 2 = 30 bytes; the ten added here must be ignored, not refused.
    ColourScheme c = Read("SCHEME=Colours.bin\n", scheme + std::string(10, '\x7F'));
    for (int slot = 0; slot < 15; ++slot) EXPECT_EQ(c[slot], 0x1000 + slot + 1) << slot;
    // A later key overrides what the file set.
    EXPECT_EQ(Read("SCHEME=Colours.bin\nDATA=BLACK\n", scheme)[kColourData], 0);
}

TEST(DebugSection, BadSchemeFiles) {
    const std::string message = "Bad or missing color scheme file\r\n";
    // 29 bytes is one short of the 30 needed.
    EXPECT_EQ(Error("SCHEME=Colours.bin\n", std::string(29, '\x01')), message);
    EXPECT_EQ(Error("SCHEME=Missing.bin\n"), message);
    EXPECT_EQ(Error("SCHEME=\n"), message);
    // This file has its full 30 bytes, so only the lower-case name can cause the error, which
    // relies on a file system that tells case apart.
    EXPECT_EQ(Error("SCHEME=colours.bin\n", std::string(30, '\x01')), message);  // names keep their case
}

}  // namespace
}  // namespace a2
