// Every numbered error the reader, the CPU and SLOT sections and the devices
// without keys raise, each from a real Apple.INI.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/configured_machine.h"

namespace a2 {
namespace {

// The message is the bare text; ExpectErrors appends the carriage return and line feed that the
// program writes after it.
struct ErrorCase {
    const char* text;
    const char* message;
};

// Each row gets a machine of its own, because a fatal error leaves the reading half done and
// settings or slots of one row must not reach the next. The checks are EXPECT ones, so a failing
// row does not hide the rows after it.
void ExpectErrors(const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "Apple.INI: \"" << c.text << "\"");
        test::ConfiguredMachine run;
        test::ExitOutcome outcome = run.Read(c.text);
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.code, kExitFatalError);
        // The comparison covers the whole of standard error, so a second message or a different
        // line end fails the row as well.
        EXPECT_EQ(outcome.standardError, std::string(c.message) + "\r\n");
    }
}

// The header rows fix how much of a name is needed: "[DEB]" and "[CP]" are too short, while
// "[SLOTS]" and "[CPUX]" fail for a letter too many. The name must also stand on the line of its
// bracket. In the last row the semicolon starts a remark that swallows the equals sign, so TYPE is
// left without an assignment.
TEST(ConfigurationErrors, Reader) {
    ExpectErrors({
        {"'", "Configuration file error"},
        {"\n\n \"x\n", "Configuration file error"},
        {"TYPE=MIXED\n[CPU]\n", "Parameter outside of section error"},
        {";remark\n x", "Parameter outside of section error"},
        {"[", "Invalid section error"},
        {"[]", "Invalid section error"},
        {"[\nCPU]", "Invalid section error"},
        {"[DEB]", "Invalid section error"},
        {"[CP]", "Invalid section error"},
        {"[SLOTS]", "Invalid section error"},
        {"[CPUX]", "Invalid section error"},
        {"[CPU]\nSPEED=FAST\n", "Invalid parameter error"},
        {"[DEBUG]\n%=1\n", "Invalid parameter error"},
        {"[CPU]\nTYPE MIXED\n", "Parameter assignment error"},
        {"[CPU]\nTYPE,,=MIXED\n", "Parameter assignment error"},
        {"[CPU]\nTYPE", "Parameter assignment error"},
        {"[CPU]\nTYPE ;=MIXED", "Parameter assignment error"},
    });
}

// A value that ends early is refused, and so is one that runs on, as in MIXEDX, although the
// CpuValues test accepts NORMALLY. The MOD row has two good lines first: an unknown key still ends
// the program after valid settings. Bad CHIP values share the message of TYPE.
TEST(ConfigurationErrors, CpuSection) {
    ExpectErrors({
        {"[CPU]\nTYPE=MIX\n", "Invalid CPU type value"},
        {"[CPU]\nTYPE=MIXEDX\n", "Invalid CPU type value"},
        {"[CPU]\nTYPE=\n", "Invalid CPU type value"},
        {"[CPU]\nTYPE=", "Invalid CPU type value"},
        {"[CPU]\nTYPE=;MIXED\n", "Invalid CPU type value"},
        {"[CPU]\nMODE=ENHANCE\n", "Invalid CPU mode value"},
        {"[CPU]\nMODE=NORM\n", "Invalid CPU mode value"},
        {"[CPU]\nMODE=\r\n", "Invalid CPU mode value"},
        {"[CPU]\nTYPE=MIXED\nMODE=NORMAL\nMOD=NORMAL\n", "Invalid parameter error"},
        {"[CPU]\nCHIP=65C03\n", "Invalid CPU type value"},
        {"[CPU]\nCHIP=650\n", "Invalid CPU type value"},
        {"[CPU]\nCHIP=6502X\n", "Invalid CPU type value"},
        {"[CPU]\nCHIP=\n", "Invalid CPU type value"},
    });
}

// TYPE has to be the first key of the section. Blank lines and remarks before it are passed over,
// but reaching another header or the end of the text without it is an error. An empty value counts
// as an unknown device, not as a missing type.
TEST(ConfigurationErrors, SlotSection) {
    ExpectErrors({
        {"[SLOT 8]\nTYPE=EMPTY\n", "Invalid slot number"},
        {"[SLOT]\nTYPE=EMPTY\n", "Invalid slot number"},
        {"[SLOT", "Invalid slot number"},
        {"[SLOT x]\nTYPE=EMPTY\n", "Invalid slot number"},
        {"[SLOT -1]\nTYPE=EMPTY\n", "Invalid slot number"},
        {"[SLOT 65544]\nTYPE=EMPTY\n", "Invalid slot number"},  // 8 once taken modulo 65536
        {"[SLOT 2]\nKIND=EMPTY\n", "Slot type must be defined"},
        {"[SLOT 2]\n", "Slot type must be defined"},
        {"[SLOT 2]\n; only a remark\n\n", "Slot type must be defined"},
        {"[SLOT 2]\n[CPU]\n", "Slot type must be defined"},
        {"[SLOT 2]\nTYPE EMPTY\n", "Parameter assignment error"},
        {"[SLOT 2]\nTYPE=\n", "Invalid device type"},
        {"[SLOT 2]\nTYPE=", "Invalid device type"},
        {"[SLOT 2]\nTYPE=DISK\n", "Invalid device type"},
        {"[SLOT 2]\nTYPE=EMPT\n", "Invalid device type"},
        {"[SLOT 2]\nTYPE=LANG\n", "Invalid device type"},
    });
}

// After TYPE=EMPTY nothing but blank lines and remarks may follow, not even on the same line or as
// a repeated TYPE. A language card refuses keys with a different message. Its last row has no
// equals sign, yet the unknown key is what gets reported, so the key is judged before the
// assignment.
TEST(ConfigurationErrors, DevicesWithoutKeys) {
    ExpectErrors({
        {"[SLOT 2]\nTYPE=EMPTY\nX\n", "No parameters allowed"},
        {"[SLOT 2]\nTYPE=EMPTY ROM=1\n", "No parameters allowed"},
        {"[SLOT 2]\nTYPE=EMPTY\n;remark\n\nTYPE=EMPTY\n", "No parameters allowed"},
        {"[SLOT 0]\nTYPE=LANGUAGE\nRAM=16\n", "Invalid parameter error"},
        {"[SLOT 3]\nTYPE=LANGUAGE\n\n  x", "Invalid parameter error"},
    });
}

TEST(ConfigurationErrors, HardDisk) {
    ExpectErrors({
        {"[SLOT 7]\nTYPE=HARDDISK\nC=X.HDV\n", "Invalid parameter error"},
        {"[SLOT 7]\nTYPE=HARDDISK\nA=\n", "Missing file name"},
        {"[SLOT 7]\nTYPE=HARDDISK\nA X.HDV\n", "Parameter assignment error"},
    });
}

// A name counts as missing when the value is empty, when its quotes enclose nothing, when a quote
// opens at the very end of the text, and when a remark starts right after the equals sign. CAR
// shows that a shortened key is not accepted.
TEST(ConfigurationErrors, Cartridge) {
    ExpectErrors({
        {"[SLOT 2]\nTYPE=CARTRIDGE\nROM=GAME.BIN\n", "Invalid parameter error"},
        {"[SLOT 2]\nTYPE=CARTRIDGE\nCAR=GAME.BIN\n", "Invalid parameter error"},
        {"[SLOT 2]\nTYPE=CARTRIDGE\nCART=\n", "Missing file name"},
        {"[SLOT 2]\nTYPE=CARTRIDGE\nCART=", "Missing file name"},
        {"[SLOT 2]\nTYPE=CARTRIDGE\nCART=''\n", "Missing file name"},
        {"[SLOT 2]\nTYPE=CARTRIDGE\nCART=\"", "Missing file name"},
        {"[SLOT 2]\nTYPE=CARTRIDGE\nCART=;GAME.BIN\n", "Missing file name"},
        {"[SLOT 2]\nTYPE=CARTRIDGE\nCART GAME.BIN\n", "Parameter assignment error"},
    });
}

// 49152 bytes would fill the buffer and leave no room for the end marker, so the size itself is
// the error. Line ends alone are valid text, which rules out any other cause.
TEST(ConfigurationErrors, FileOfTheFullBufferSize) {
    test::ConfiguredMachine run;
    test::ExitOutcome outcome = run.Read(std::string(49152, '\n'));
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.standardError, "Configuration file error\r\n");

    test::ConfiguredMachine longer;
    // 70000 is also beyond 16 bits: a length cut to 16 bits would be 70000 - 65536 = 4464 and
    // would pass as a short file.
    outcome = longer.Read(std::string(70000, ' '));
    EXPECT_EQ(outcome.standardError, "Configuration file error\r\n");
}

}  // namespace
}  // namespace a2
