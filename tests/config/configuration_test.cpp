// How Apple.INI is read: the text and its limits, line ends, comments, section
// headers and the CPU section's values.
#include "config/configuration.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/configured_machine.h"

namespace a2 {
namespace {

using test::ConfiguredMachine;

// The text is a std::string so that a row can be built by concatenation, as the test of overlong
// words does. Both flags are false by default, so a row expecting false proves a setting was read
// only if something earlier in its text had made it true.
struct CpuCase {
    std::string text;
    bool mixed;
    bool enhanced;
};

// Reads each text on a fresh machine. The ASSERT leaves the helper at the first row that ends the
// program, since flags mean nothing after a fatal error; the rows behind it are then not run.
void ExpectCpuFlags(const std::vector<CpuCase>& cases) {
    for (const CpuCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "Apple.INI: \"" << c.text << "\"");
        ConfiguredMachine run;
        test::ExitOutcome outcome = run.Read(c.text);
        ASSERT_FALSE(outcome.exited) << outcome.standardError;
        EXPECT_EQ(run.m.run.cpuTypeMixed, c.mixed);
        EXPECT_EQ(run.m.run.cpuModeEnhanced, c.enhanced);
        EXPECT_FALSE(run.m.run.configurationInProgress);
    }
}

// A missing file is no error and prints nothing. An empty file and one that starts with the end
// marker $1A must give the same defaults.
TEST(Configuration, MissingOrEmptyFileGivesTheDefaults) {
    ConfiguredMachine missing;
    test::ExitOutcome outcome = missing.ReadWithoutFile();
    ASSERT_FALSE(outcome.exited) << outcome.standardError;
    EXPECT_EQ(outcome.standardError, "");
    EXPECT_FALSE(missing.m.run.cpuTypeMixed);
    EXPECT_FALSE(missing.m.run.cpuModeEnhanced);

    ExpectCpuFlags({{"", false, false}, {"\x1A", false, false}});
}

// Each row sets TYPE=MIXED, which differs from the default, so a true flag proves that the CPU
// section was entered. Either kind of bracket may open a header, and what follows the name on that
// line is ignored, quotes included. "[DEBU]" is enough for the debugger section, whereas the error
// tests refuse "[DEB]".
TEST(Configuration, HeaderForms) {
    ExpectCpuFlags({
        {"[cpu]\nTYPE=MIXED\n", true, false},
        {"{CPU}\nTYPE=MIXED\n", true, false},
        {"[  CPU  ]\nTYPE=MIXED\n", true, false},
        {"[CPU\nTYPE=MIXED\n", true, false},  // no closing bracket; the next line is still read
        {"[CPU   \nTYPE=MIXED\n", true, false},
        {"]CPU[\nTYPE=MIXED\n", true, false},
        {"[CPU] anything after the name, = ' \" ;\nTYPE=MIXED\n", true, false},
        {"[DEBUGGER]\n[CPU]\nTYPE=MIXED\n", true, false},
        {"[DEBU]\n\n[CPU]\nTYPE=MIXED\n", true, false},
    });
}

// A repeated key takes its last value. Opening the section again does not restore the defaults:
// MIXED from the first [CPU] survives a second one that sets just MODE. A comma or a space can
// separate two settings on one line.
TEST(Configuration, CpuValues) {
    ExpectCpuFlags({
        {"[CPU]\nTYPE=mixed\n", true, false},
        {"[CPU]\nTYPE=NORMALLY\n", false, false},
        {"[CPU]\nTYPE=MIXED\nTYPE=NORMAL\n", false, false},
        {"[CPU]\nMODE=Enhanced\n", false, true},
        {"[CPU]\nMODE=ENHANCED\nMODE=NORMAL\n", false, false},
        {"[CPU]\nMODEL=ENHANCED\n", false, true},  // the key field is four characters wide
        {"[CPU]\ntype = mixed, mode= enhanced\n", true, true},
        {"[CPU]\nTYPE=MIXED\n[CPU]\nMODE=ENHANCED\n", true, true},
        {"[CPU]\nMODE=ENHANCED\n[SLOT 2]\nTYPE=EMPTY\n[CPU]\nMODE=NORMAL", false, false},
    });
}

TEST(Configuration, ChipNamesTheProcessorDebugByDefault) {
    struct Case {
        std::string text;
        CpuChip chip;
    } cases[] = {
        {"", CpuChip::Debug},
        {"[CPU]\nTYPE=MIXED\n", CpuChip::Debug},
        {"[CPU]\nCHIP=DEBUG\n", CpuChip::Debug},
        {"[CPU]\nCHIP=65C02\n", CpuChip::W65C02},
        {"[CPU]\nchip = 65c02\nMODE=ENHANCED\n", CpuChip::W65C02},
        {"[CPU]\nCHIP=6502\n", CpuChip::Nmos6502},
        {"[CPU]\nCHIP=6502\nCHIP=DEBUG\n", CpuChip::Debug},  // the last one holds
    };
    for (const Case& c : cases) {
        ConfiguredMachine run;
        test::ExitOutcome outcome = run.Read(c.text);
        ASSERT_FALSE(outcome.exited) << outcome.standardError;
        EXPECT_EQ(run.m.run.cpuChip, c.chip) << c.text;
    }
}

// Tabs are dropped even inside a word, so "TY\tPE=MI\tXED" reads as TYPE=MIXED. Quotes are
// harmless here because a section is open; before the first header they raise the configuration
// file error.
TEST(Configuration, LinesCommentsAndSeparators) {
    ExpectCpuFlags({
        {"[CPU]\r\nTYPE=MIXED\r\nMODE=ENHANCED\r\n", true, true},
        {"[CPU]\nTYPE=MIXED\nMODE=ENHANCED", true, true},  // last line without its line end
        {"[CPU]\r\nTYPE=MIXED\r\nMODE=ENHANCED", true, true},
        {"; a remark [CPU]\n[CPU] ; the processor\nTYPE=MIXED;no MODE=ENHANCED here\n", true, false},
        {"[CPU]\n;TYPE=MIXED\nMODE=ENHANCED ; TYPE=MIXED\n", false, true},
        {", + =\n[CPU]\n,+TYPE\t=\tMIXED\n", true, false},
        {"[CPU]\nTY\tPE=MI\tXED\n", true, false},
        {"[CPU]\nTYPE=MIXED\n' \"\nMODE=ENHANCED\n", true, true},  // quotes inside a section are passed over
        {"[CPU]\nTYPE=MIXED\x1A\nMODE=ENHANCED\n'junk", true, false},  // the text ends at the first $1A
    });
}

// The value is 6 + 200 = 206 characters long, so 79 are cut off. They must be skipped, not read as
// the next key, or the MODE line would never be reached.
TEST(Configuration, WordsLongerThanTheBufferAreCut) {
    // 127 characters are kept: a key of 200 letters is looked up by its first 127.
    ExpectCpuFlags({{"[CPU]\nTYPE=NORMAL" + std::string(200, 'X') + "\nMODE=ENHANCED\n", false, true}});
}

TEST(Configuration, FileOneByteShortOfTheBufferIsReadWhole) {
    std::string tail = "MODE=ENHANCED";
    // The header takes 6 bytes and the tail 13, so 49132 line ends stand between them. With the
    // setting at the very end, losing even the last character would show in the flag.
    std::string text = "[CPU]\n" + std::string(49151 - 6 - tail.size(), '\n') + tail;
    ASSERT_EQ(text.size(), 49151u);
    ConfiguredMachine run;
    test::ExitOutcome outcome = run.Read(text);
    ASSERT_FALSE(outcome.exited) << outcome.standardError;
    EXPECT_TRUE(run.m.run.cpuModeEnhanced);
    // The text is read into the machine's own memory from address 0. Its 49151 bytes fill 0 to
    // 49150, and the marker follows at 49151, which is $BFFF.
    EXPECT_EQ(run.m.Ram()[49151], 0x1A) << "the end marker fills the last byte of the buffer";
    EXPECT_EQ(run.m.Ram()[0xD000], test::SystemRomByte(0xD000)) << "the text stays below $C000";
}

}  // namespace
}  // namespace a2
