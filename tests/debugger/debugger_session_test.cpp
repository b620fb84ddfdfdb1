// The debugger driven through the keyboard on a running machine, checked on
// the text screen the display adapter shows.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "running_machine.h"

namespace a2 {
namespace {

using testing::RunningMachine;

// 0800 INC $0300 / JSR $0810 / JMP $0800; 0810 INX / RTS
const std::vector<uint8_t> kLoop = {0xEE, 0x00, 0x03, 0x20, 0x10, 0x08, 0x4C, 0x00, 0x08, 0, 0, 0, 0, 0, 0, 0,
                                    0xE8, 0x60};
const std::string kTitle = "Razav ][ Iriver Eriroror";

void Enter(RunningMachine& r) {
    r.Key("F9");
    r.ExpectScreen(kTitle);
}

// Back at the start of the loop with X = 0 and an empty stack.
void Restart(RunningMachine& r) {
    r.Command("R PC 800", "PC=0800");
    r.Command("R X 0", "X=00");
    r.Command("R SP 1FF", "SP=01FF");
}

TEST(DebuggerSession, EnterShowsThePanesAndMemoryCommandsWork) {
    RunningMachine r(0x0800, kLoop);
    Enter(r);
    EXPECT_EQ(r.Row(0), "        " + kTitle + "        ");
    EXPECT_EQ(r.Row(1), "  ADDRESS ---------------------- ASCII  ");
    EXPECT_EQ(r.Row(7).substr(0, 7), "  PC=08");
    EXPECT_EQ(r.Row(7).substr(9, 28), " -------------------- SP=01F");
    EXPECT_EQ(r.Row(19).substr(0, 6), "  ACC=");
    EXPECT_EQ(r.Row(19).substr(20, 18), " -- Flags NORBMIZC");
    EXPECT_EQ(r.Row(24).substr(0, 2), ": ");

    r.Command("u 7ff", "07FF  00        BRK");
    EXPECT_EQ(r.Row(9).substr(0, 33), "0800  EE 00 03  INC  $0300       ");
    EXPECT_EQ(r.Row(10).substr(0, 26), "0803  20 10 08  JSR  $0810");

    r.Command("D 300", "0300  ");
    r.Command("E 300 'AB' \"CD\" 1,2", "0300  C1 C2 43 44 01 02");
    r.Command("F 310 L 8 55", "0310  55 55 55 55 55 55 55 55  UUUUUUUU");
    r.Command("M 310 L 4 318", "0318  55 55 55 55 00 00 00 00  UUUU....");
    r.Command("C 310 L 6 318", "0315h 55 - 00 031Dh");
    EXPECT_TRUE(r.Shows("0314h 55 - 00 031Ch"));
    r.Command("S 310 L 10 55 00", "031Bh");
    r.Command("DW 310", "0310  5555  5555  5555  5555   UUUUUUUU");
    r.Command("DB 300", "0300  C1 C2 43 44 01 02 00 00  ..CD");
    r.Command("D", "0320  00 00");
    r.Command("EW 320 1234", "0320  34 12");
    r.Command("? 1 2", "0000000000000010z      2o      2t 0002h");
}

TEST(DebuggerSession, RegistersRadixAndEvaluation) {
    RunningMachine r(0x0800, kLoop);
    Enter(r);
    r.Command("R A 12", "ACC=12");
    r.Command("R X 34", "X=34");
    r.Command("R Y 56", "Y=56");
    r.Command("R SP 1F0", "SP=01F0");
    r.Command("R F FF", "Flags");
    r.Command("? F", "0000000011111111z    377o    255t 00FFh");
    r.Command("R FL 0", "Flags");
    r.Command("? F", "0000000000100000z     40o     32t 0020h");
    r.Command("R PC 900", "PC=0900");  // off the page shown: the page starts there
    EXPECT_EQ(r.Row(8).substr(0, 19), "0900  00        BRK");
    r.Command("? 10+1", "0000000000010001z     21o     17t 0011h");
    r.Command("RA 10T", ":RA 10T");
    r.Command("? 10", "0000000000001010z     12o     10t 000Ah");
    r.Command("RA", "Current radix is 10t");
    r.Command("RA 16", ":RA 16");
    r.Command("? 10", "0000000000010000z     20o     16t 0010h");
    r.Command("XY", "Invalid command - type help");
    r.Command("H ZZ", "Help <command>");
}

TEST(DebuggerSession, BreakpointsTraceAndProceed) {
    RunningMachine r(0x0800, kLoop);
    Enter(r);
    Restart(r);
    // The marker shows in the code pane; G stops with memory holding its own byte.
    r.Command("BP 810", "0810  E8        INX          BP0");
    r.Command("G", "PC=0810");
    r.Command("D 810", "0810  E8 60");
    r.Command("G", "X=01");  // once round the loop: not again at once
    EXPECT_TRUE(r.Shows("PC=0810"));
    r.Command("BL", " 0) Enabled     0810h   Software");

    // Execute breakpoints are checked from the first instruction on.
    r.Command("BC", ":BC");
    r.Command("BP 810 E", "BP0");
    r.Command("R PC 800", "PC=0800");
    r.Command("G", "PC=0810");

    // Resumed from a check, the checks go on at once.
    r.Command("BC", ":BC");
    r.Command("R X 0", "X=00");
    r.Command("BP 300 W", ":BP 300 W");
    r.Command("G", "PC=0800");  // before INC $0300
    EXPECT_TRUE(r.Shows("X=01"));
    r.Command("BC", ":BC");
    r.Command("BP 300 R", ":BP 300 R");
    r.Command("G", "X=02");  // INC reads too; once round again
    EXPECT_TRUE(r.Shows("PC=0800"));
    r.Command("BC", ":BC");

    Restart(r);
    r.Command("P", "PC=0803");  // not a subroutine call: one instruction
    r.Command("P", "PC=0806");  // over JSR: the whole subroutine
    EXPECT_TRUE(r.Shows("X=01"));
    EXPECT_TRUE(r.Shows("SP=01FF"));
    r.Command("T", "PC=0800");
    r.Command("T=810", "PC=0811");
    EXPECT_TRUE(r.Shows("X=02"));
    r.Command("T=800 3", "X=03");
    EXPECT_TRUE(r.Shows("PC=0811"));
    EXPECT_TRUE(r.Shows("SP=01FD"));
    r.Command("P 1", "PC=0806");  // with a count P traces
    r.Command("G 810", "PC=0810");  // the temporary breakpoint
    r.Command("BL", ":BL");
    EXPECT_FALSE(r.Shows(" 0) Enabled"));
}

TEST(DebuggerSession, BreakpointListAndHelpPageWithEscape) {
    RunningMachine r(0x0800, kLoop);
    Enter(r);
    r.Command("H", "Press any key to continue...");
    EXPECT_TRUE(r.Shows("EV     Evaluate the given expression"));
    EXPECT_FALSE(r.Shows("Dump data in current format"));
    r.Key("ESC");
    r.ExpectScreen("Help <command>");
    EXPECT_FALSE(r.Shows("Dump data in current format"));

    r.Command("H", "Press any key to continue...");
    for (int page = 2; page <= 7; ++page) {
        r.Key("SPACE");
        r.ExpectScreen("Press any key to continue...");
    }
    r.Key("SPACE");
    r.ExpectScreen("Help <command>");
    EXPECT_TRUE(r.Shows("FL     Flip to Apple ][ screen"));

    for (int i = 0; i < 6; ++i) r.Command("BP 90" + std::to_string(i), "BP 90" + std::to_string(i));
    r.Command("BL", "Press any key to continue...");
    EXPECT_TRUE(r.Shows(" 3) Enabled     0903h   Software"));
    EXPECT_FALSE(r.Shows(" 4) Enabled"));
    r.Key("SPACE");
    r.ExpectScreen(" 5) Enabled     0905h   Software");
}

// A page shows only its own lines, also the last one that is not full.
TEST(DebuggerSession, ListingPagesDoNotRepeatLines) {
    RunningMachine r(0x0800, kLoop);
    Enter(r);
    r.Command("H", "Press any key to continue...");
    for (int page = 2; page <= 7; ++page) {
        r.Key("SPACE");
        r.ExpectScreen("Press any key to continue...");
    }
    ASSERT_TRUE(r.WaitFor([&] { return r.Shows("FL     Flip"); })) << r.ScreenLines();
    EXPECT_EQ(r.Row(20).substr(0, 6), "P     ");
    EXPECT_EQ(r.Row(21).substr(0, 6), "FL    ");
    EXPECT_FALSE(r.Shows("BL     List breakpoint")) << r.ScreenLines();
    r.Key("SPACE");
    r.ExpectScreen("Help <command>");

    for (int i = 0; i < 6; ++i) r.Command("BP 90" + std::to_string(i), "BP 90" + std::to_string(i));
    r.Command("BL", "Press any key to continue...");
    r.Key("SPACE");
    r.ExpectScreen(" 5) Enabled     0905h   Software");
    EXPECT_EQ(r.Row(20).substr(0, 3), " 4)");
    EXPECT_FALSE(r.Shows(" 3) Enabled")) << r.ScreenLines();
}

TEST(DebuggerSession, CommandLineEditing) {
    RunningMachine r(0x0800, kLoop);
    Enter(r);
    r.Command("\b\b?1\b2", "0000000000000010z");
    r.Command("d300", "0300  ");
    // The 79th character is shown and rubbed out again.
    r.Command("?" + std::string(76, ' ') + "3" + "4", "0000000000000011z");
}

TEST(DebuggerSession, AKeyStopsALongTrace) {
    // 0800 INX / BNE $0800 / INY / JMP $0800: Y counts rounds of 514 instructions.
    RunningMachine r(0x0800, {0xE8, 0xD0, 0xFD, 0xC8, 0x4C, 0x00, 0x08});
    Enter(r);
    r.Command("R PC 800", "PC=0800");
    r.Command("R Y 0", "Y=00");
    r.Type("T 0\n");  // 65536 instructions, 127 rounds, unless a key comes
    r.Type(" ");
    ASSERT_TRUE(r.WaitFor([&] { return r.Row(23).substr(0, 5) == ":T 0 "; })) << r.ScreenLines();
    std::string line = r.Row(19);
    int y = std::stoi(line.substr(line.find("Y=") + 2, 2), nullptr, 16);
    EXPECT_LT(y, 0x40) << line;
}

TEST(DebuggerSession, UndefinedOpcodeStopsAfterIt) {
    // 0800 NOP, $0B, 0802 NOP, JMP $0802
    RunningMachine r(0x0800, {0xEA, 0x0B, 0xEA, 0x4C, 0x02, 0x08});
    r.ExpectScreen(kTitle);
    EXPECT_TRUE(r.Shows("PC=0802"));
}

TEST(DebuggerSession, AStoppedChipSaysSoWithThePcOnTheStop) {
    // 0800 NOP, STP on the 65C02; NOP, JAM on the 6502.
    for (auto [chip, stop] : {std::pair{CpuChip::W65C02, 0xDB}, {CpuChip::Nmos6502, 0x02}}) {
        RunningMachine r(0x0800, {0xEA, static_cast<uint8_t>(stop), 0xEA}, chip);
        r.ExpectScreen(kTitle);
        EXPECT_TRUE(r.Shows("STP or JAM: stopped until a reset"));
        EXPECT_TRUE(r.Shows("PC=0801"));
    }
    // The debugging processor's undefined $DB says nothing of the kind.
    RunningMachine r(0x0800, {0xEA, 0xDB, 0xEA});
    r.ExpectScreen(kTitle);
    EXPECT_FALSE(r.Shows("stopped until a reset"));
}

TEST(DebuggerSession, FlipAndKeysDroppedWhileTheDebuggerHasControl) {
    RunningMachine r(0x0800, kLoop);
    Enter(r);
    r.Type("FL\n");
    ASSERT_TRUE(r.WaitFor([&] { return !r.Shows(kTitle); }));
    r.Key("SPACE");
    r.ExpectScreen(kTitle);

    // Exit, reset and the debugger key pressed now are all dropped.
    r.Key("F10");
    r.Key("F12");
    r.Key("F9");
    r.Type("X\n");
    ASSERT_TRUE(r.WaitFor([&] { return !r.Shows(kTitle); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(r.Ended());
    EXPECT_FALSE(r.Shows(kTitle));
    Enter(r);
    EXPECT_TRUE(r.Shows("PC=08"));
}

}  // namespace
}  // namespace a2
