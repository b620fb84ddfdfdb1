// The execution trace and the script steps that look at and change the machine,
// on programs built with cl65 for the apple2 target, run as a user runs them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/debugger/built_program_fixture.h"

namespace a2 {
namespace {

using test::AddressOf;
using test::FirstLineAt;
using test::Lines;
using test::RunApple2;
using test::RunResult;

// Puts a small ROM, an INI and two built programs into the test's directory. Each Run then starts
// the emulator on one of the programs, and the tests judge it from outside: by exit status, by its
// output and by the trace read back through dir. Runs within one test share the directory, so a
// file left by one is still there for the next.
class ProgramRun : public test::BuiltProgramFixture {
protected:
    // The ROM image covers $D000-$FFFF, so a byte's address is its offset plus $D000.
    void SetUp() override {
        // Reset: text mode, an R at $0402, then stay.
        std::vector<uint8_t> rom(0x3000, 0xEA);
        // STA $C051, LDA #$D2, STA $0402, JMP $FF08, placed at $FF00. The reset tests depend on
        // the addresses FF00, FF03, FF05 and FF08, and take the R as the sign that the store at
        // FF05 has been made.
        const uint8_t reset[] = {0x8D, 0x51, 0xC0, 0xA9, 0xD2, 0x8D, 0x02, 0x04, 0x4C, 0x08, 0xFF};
        std::copy(std::begin(reset), std::end(reset), rom.begin() + 0x2F00);
        // The reset vector, low byte first: $FFFC less $D000 is $2FFC, and the two bytes give
        // $FF00.
        rom[0x2FFC] = 0x00, rom[0x2FFD] = 0xFF;
        dir.Write("Apple.ROM", rom);
        dir.Write("Apple.INI", "[CPU]\nTYPE = MIXED\n[SLOT 1]\nTYPE=EMPTY\n[SLOT 5]\nTYPE=EMPTY\n[SLOT 6]\nTYPE=EMPTY\n");
        // The .lbl files supply the names in the trace (message, done, count) and those that
        // debugger commands use, as in count-2.
        for (const char* name : {"print_message", "wait_for_host"}) CopyProgram(name, {".bin", ".lbl"});
    }

    // Loads the program at $0803 and starts it there. A script replaces the steps.script of an
    // earlier Run; with an empty one the option is left out, and the program has to end by itself
    // before the timeout.
    RunResult Run(const std::string& program, const std::string& arguments, const std::string& script = "") {
        if (!script.empty()) dir.Write("steps.script", script);
        return RunApple2(dir, "--labels " + program + ".lbl --load " + program + ".bin@803 --run 803 --timeout 20 " +
                                  arguments + (script.empty() ? "" : " --script steps.script"));
    }
};

// Each instruction with the cycle it began at and the registers as it left them.
const std::vector<std::string> kPrintMessageTrace = {
    "         0  0803  8D 51 C0  STA $C051                 A=00 X=00 Y=00 P=20 S=FF",
    "         4  0806  A2 00     LDX #$00                  A=00 X=00 Y=00 P=22 S=FF",
    "         6  0808  BD 1E 08  LDA message,X             A=48 X=00 Y=00 P=20 S=FF",
    "        10  080B  F0 06     BEQ done                  A=48 X=00 Y=00 P=20 S=FF",
    "        12  080D  20 18 08  JSR print_char            A=48 X=00 Y=00 P=20 S=FD",
    "        18  0818  09 80     ORA #$80                  A=C8 X=00 Y=00 P=A0 S=FD",
    "        20  081A  9D 00 04  STA $0400,X               A=C8 X=00 Y=00 P=A0 S=FD",
    "        25  081D  60        RTS                       A=C8 X=00 Y=00 P=A0 S=FF",
    "        31  0810  E8        INX                       A=C8 X=01 Y=00 P=20 S=FF",
    "        33  0811  D0 F5     BNE loop                  A=C8 X=01 Y=00 P=20 S=FF",
    "        36  0808  BD 1E 08  LDA message,X             A=49 X=01 Y=00 P=20 S=FF",
    "        40  080B  F0 06     BEQ done                  A=49 X=01 Y=00 P=20 S=FF",
    "        42  080D  20 18 08  JSR print_char            A=49 X=01 Y=00 P=20 S=FD",
    "        48  0818  09 80     ORA #$80                  A=C9 X=01 Y=00 P=A0 S=FD",
    "        50  081A  9D 00 04  STA $0400,X               A=C9 X=01 Y=00 P=A0 S=FD",
    "        55  081D  60        RTS                       A=C9 X=01 Y=00 P=A0 S=FF",
    "        61  0810  E8        INX                       A=C9 X=02 Y=00 P=20 S=FF",
    "        63  0811  D0 F5     BNE loop                  A=C9 X=02 Y=00 P=20 S=FF",
    "        66  0808  BD 1E 08  LDA message,X             A=00 X=02 Y=00 P=22 S=FF",
    "        70  080B  F0 06     BEQ done                  A=00 X=02 Y=00 P=22 S=FF",
    "        73  0813  8E 00 03  STX $0300                 A=00 X=02 Y=00 P=22 S=FF",
    "        77  0816  42        DB $42                    A=00 X=02 Y=00 P=22 S=FF",
};

// A line's count plus the cycles of its instruction gives the next line's count. The BEQ at 40 is
// not taken and costs 2, so the JSR begins at 42; the one at 70 finds the zero byte, is taken for
// 3, and the STX begins at 73.
TEST_F(ProgramRun, TraceOfAShortProgramFromStartToEnd) {
    RunResult result = Run("print_message", "--trace trace.txt");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Lines(dir.Read("trace.txt")), kPrintMessageTrace);

    // The three lines left keep the counts they have in the full trace: 70, 73 and 77.
    result = Run("print_message", "--trace last.txt --trace-last 3");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Lines(dir.Read("last.txt")), std::vector<std::string>(kPrintMessageTrace.end() - 3, kPrintMessageTrace.end()));
}

// A trace is output: a device, a pipe with a reader and standard output take it
// as a file does, each opened without waiting.
TEST_F(ProgramRun, TraceToADeviceAPipeOrStandardOutput) {
    RunResult result = Run("print_message", "--trace /dev/null");
    EXPECT_EQ(result.status, 0) << result.err;

    // The output is compared whole, so anything else printed there would fail the test.
    result = Run("print_message", "--trace -");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Lines(result.out), kPrintMessageTrace);

    ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    // The reader has to be open before the run, because a FIFO without one is refused. O_NONBLOCK
    // lets this open return although there is no writer yet.
    int reader = ::open((dir.path() / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    result = Run("print_message", "--trace fifo");
    // Nothing is read until the run has ended, so the pipe itself must hold the whole trace: 22
    // lines of 79 bytes, newline included, are 1738 bytes, well within this buffer.
    std::string piped(1 << 16, '\0');
    ssize_t n = ::read(reader, piped.data(), piped.size());
    ::close(reader);
    ASSERT_EQ(result.status, 0) << result.err;
    // A failed read gives -1. Taken as 0 it leaves an empty string, which fails the comparison
    // below; cast as it is, it would ask for an enormous size.
    piped.resize(static_cast<size_t>(std::max<ssize_t>(n, 0)));
    EXPECT_EQ(Lines(piped), kPrintMessageTrace);
}

// Two flags steer the program: $0300 ends its waiting loop and $0302 the idle loop it enters after
// writing OK. The trace file therefore holds some waiting lines, the eleven instructions between
// the loops and some idle lines.
TEST_F(ProgramRun, ScriptTurnsTheTraceOnAndOffAndLooksAtMemory) {
    // The trace goes on before $0300 is poked, or the start of the sequence could be missed, and
    // goes off only when OK shows that its last store has been made.
    RunResult result = Run("wait_for_host", "--trace trace.txt",
                           "wait-screen @@@@ 5000\n"  // text mode: the program waits
                           "trace on\n"
                           "poke 300 1\n"
                           "wait-screen OK 5000\n"
                           "trace off\n"
                           "peek 3FF 3\n"
                           "expect-memory 400 CF CB\n"
                           "poke 302 1\n");
    ASSERT_EQ(result.status, 0) << result.err;
    // Three bytes from $03FF on: the one before the text page, then O and K with the high bit set.
    EXPECT_EQ(result.out, "03FF: 00 CF CB\n");
    std::vector<std::string> lines = Lines(dir.Read("trace.txt"));
    // The cycle counts depend on when the trace began: the rest of each line is
    // compared, and the counts by their steps.
    std::vector<uint64_t> cycles;
    for (std::string& line : lines) {
        // The count fills columns 0-9 and the address starts at column 12; stoull skips the
        // leading spaces.
        cycles.push_back(std::stoull(line.substr(0, 10)));
        line.erase(0, 12);
    }
    // Waiting before the poke and idle after the sequence, in whatever number.
    const std::string waiting[] = {"0806  AD 00 03  LDA $0300", "0809  F0 FB     BEQ wait"};
    const std::string idle[] = {"081A  AD 02 03  LDA $0302", "081D  F0 FB     BEQ idle"};
    // Waiting lines are dropped from the front and idle lines from the back, so whatever lies
    // between must be the sequence. With position 0, rfind tests only how a line starts, which
    // leaves the registers out.
    auto first = lines.begin();
    while (first != lines.end() && (first->rfind(waiting[0], 0) == 0 || first->rfind(waiting[1], 0) == 0)) ++first;
    auto last = lines.end();
    while (last != first && ((last - 1)->rfind(idle[0], 0) == 0 || (last - 1)->rfind(idle[1], 0) == 0)) --last;
    // The loop below reads cycles[i + 1] for the last line of the sequence too, so an idle line
    // has to follow it.
    ASSERT_LT(last - lines.begin(), static_cast<long>(lines.size()));
    std::vector<uint64_t> steps;
    for (auto at = first; at != last; ++at) {
        size_t i = static_cast<size_t>(at - lines.begin());
        // The final STA is measured against the first idle line. The eleven steps add up to 28
        // cycles.
        steps.push_back(cycles[i + 1] - cycles[i]);
    }
    // LDX #, DEX, BNE taken ... BNE not taken, LDA #, STA abs, LDA #, STA abs
    EXPECT_EQ(steps, (std::vector<uint64_t>{2, 2, 3, 2, 3, 2, 2, 2, 4, 2, 4}));
    EXPECT_NE(first, lines.begin()) << "traced from the trace on step";
    EXPECT_NE(last, lines.end()) << "until the trace off step";
    // A=01 is the value poked into $0300, left by the last LDA of the waiting loop.
    const std::vector<std::string> sequence = {
        "080B  A2 03     LDX #$03                  A=01 X=03 Y=00 P=20 S=FF",
        "080D  CA        DEX                       A=01 X=02 Y=00 P=20 S=FF",
        "080E  D0 FD     BNE count                 A=01 X=02 Y=00 P=20 S=FF",
        "080D  CA        DEX                       A=01 X=01 Y=00 P=20 S=FF",
        "080E  D0 FD     BNE count                 A=01 X=01 Y=00 P=20 S=FF",
        "080D  CA        DEX                       A=01 X=00 Y=00 P=22 S=FF",
        "080E  D0 FD     BNE count                 A=01 X=00 Y=00 P=22 S=FF",
        "0810  A9 CF     LDA #$CF                  A=CF X=00 Y=00 P=A0 S=FF",
        "0812  8D 00 04  STA $0400                 A=CF X=00 Y=00 P=A0 S=FF",
        "0815  A9 CB     LDA #$CB                  A=CB X=00 Y=00 P=A0 S=FF",
        "0817  8D 01 04  STA $0401                 A=CB X=00 Y=00 P=A0 S=FF",
    };
    EXPECT_EQ(std::vector<std::string>(first, last), sequence);
}

// Turned on while the debugger has control, the trace begins where the machine
// goes on, wherever the commands put the PC.
TEST_F(ProgramRun, TraceTurnedOnInTheDebuggerBeginsWhereTheMachineGoesOn) {
    // count is the DEX at $080D, so count-2 is $080B, the LDX after the waiting loop: the program
    // leaves the loop without a poke of $0300. X is typed only after PC=080B shows that the R
    // command has been carried out.
    RunResult result = Run("wait_for_host", "--trace trace.txt",
                           "wait-screen @@@@ 5000\n"
                           "key F9\n"
                           "wait-screen \"Razav ][ Iriver Eriroror\" 5000\n"
                           "trace on\n"
                           "type R PC count-2\\n\n"
                           "wait-screen PC=080B 5000\n"
                           "type X\\n\n"
                           "wait-screen OK 5000\n"
                           "trace off\n"
                           "poke 302 1\n");
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> lines = Lines(dir.Read("trace.txt"));
    ASSERT_GE(lines.size(), 2u);
    // The first line is $080B already, so nothing of the waiting loop was written. A=00 because
    // $0300 still holds 0.
    EXPECT_EQ(lines[0].substr(12), "080B  A2 03     LDX #$03                  A=00 X=03 Y=00 P=20 S=FF");
    EXPECT_EQ(lines[1].substr(12), "080D  CA        DEX                       A=00 X=02 Y=00 P=20 S=FF");
}

// The instruction that ran just before the debugger took control is written
// with the registers as it left them, not as the commands changed them.
TEST_F(ProgramRun, TraceLineBeforeADebuggerStopShowsTheRegistersTheInstructionLeft) {
    // The wait step lets the loop write lines before F9, so that there is a last one to check. The
    // values typed for A, Y, the flags and SP differ from the loop's, so a line written too late
    // would show them.
    RunResult result = Run("wait_for_host", "--trace trace.txt",
                           "wait-screen @@@@ 5000\n"
                           "trace on\n"
                           "wait 1\n"
                           "key F9\n"
                           "wait-screen \"Razav ][ Iriver Eriroror\" 5000\n"
                           "type R A 55\\n\n"
                           "type R Y 66\\n\n"
                           "type R F FF\\n\n"
                           "type R SP 77\\n\n"
                           "type R PC count-2\\n\n"
                           "wait-screen PC=080B 5000\n"
                           "type X\\n\n"
                           "wait-screen OK 5000\n"
                           "trace off\n"
                           "poke 302 1\n");
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> lines = Lines(dir.Read("trace.txt"));
    // $080B lies outside the waiting loop, so this is the first instruction run after X, and the
    // line above it is the last one before the stop.
    auto resumed = FirstLineAt(lines, "080B");
    ASSERT_NE(resumed, lines.end());
    ASSERT_NE(resumed, lines.begin());
    // The waiting loop leaves A=00 and the reset registers; the commands' values
    // show from the first instruction run after X on.
    EXPECT_EQ((resumed - 1)->substr(54), "A=00 X=00 Y=00 P=22 S=FF") << *(resumed - 1);
    // LDX #$03 replaces X and clears N and Z: $FF less $82 is $7D. A, Y and S are as typed.
    EXPECT_EQ(resumed->substr(12), "080B  A2 03     LDX #$03                  A=55 X=03 Y=66 P=7D S=77");
}

// After a reset the trace goes on with the reset code's first instruction: no
// line for the instruction that was about to run, no gap until a timer tick.
TEST_F(ProgramRun, TraceGoesOnFromTheFirstInstructionOfTheResetCode) {
    // The reset code never ends, so quit ends the run once the R is on the screen.
    RunResult result = Run("wait_for_host", "--trace trace.txt",
                           "wait-screen @@@@ 5000\n"
                           "wait 1\n"
                           "reset\n"
                           "wait-screen R 5000\n"
                           "quit\n");
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> lines = Lines(dir.Read("trace.txt"));
    auto reset = FirstLineAt(lines, "FF00");
    ASSERT_NE(reset, lines.end());
    ASSERT_NE(reset, lines.begin());
    // The four instructions of the reset code are compared by index below.
    ASSERT_GE(lines.end() - reset, 4);
    // The last instruction of the waiting loop that ran, as it left the registers,
    // and the cycle the reset code began at is where it ended.
    const std::string& before = *(reset - 1);
    EXPECT_EQ(before.substr(54), "A=00 X=00 Y=00 P=22 S=FF") << before;
    // The reset can fall after either instruction of the loop.
    bool load = AddressOf(before) == "0806";
    ASSERT_TRUE(load || AddressOf(before) == "0809") << before;
    // LDA absolute takes 4 cycles and the taken BEQ 3, and the reset adds none: a last line at
    // 0806 with count 1000 puts FF00 at 1004, one at 0809 puts it at 1003.
    EXPECT_EQ(std::stoull(reset->substr(0, 10)) - std::stoull(before.substr(0, 10)), load ? 4u : 3u);
    // STA changes no flags, so P=20 on the first line is what the reset left; loading $D2 then
    // sets N.
    const std::vector<std::string> resetCode = {
        "FF00  8D 51 C0  STA $C051                 A=00 X=00 Y=00 P=20 S=FF",
        "FF03  A9 D2     LDA #$D2                  A=D2 X=00 Y=00 P=A0 S=FF",
        "FF05  8D 02 04  STA $0402                 A=D2 X=00 Y=00 P=A0 S=FF",
        "FF08  4C 08 FF  JMP $FF08                 A=D2 X=00 Y=00 P=A0 S=FF",
    };
    for (size_t i = 0; i < resetCode.size(); ++i) EXPECT_EQ(reset[static_cast<long>(i)].substr(12), resetCode[i]);
}

// Execute and memory breakpoints are checked from the reset code's first
// instruction on.
TEST_F(ProgramRun, BreakpointsAreCheckedFromTheFirstInstructionOfTheResetCode) {
    struct Case {
        const char* breakpoint;
        const char* stopsAt;
    };
    // E stops at the named instruction, even the very first. W stops at $FF05, the STA that is
    // about to write $0402, before it runs.
    for (Case c : {Case{"BP FF00 E", "PC=FF00"}, Case{"BP FF03 E", "PC=FF03"}, Case{"BP 0402 W", "PC=FF05"}}) {
        // The Apple's screen has to be back after X before the reset is given. The last
        // wait-screen is the actual check, as it needs the PC line of the stop.
        RunResult result = Run("wait_for_host", "",
                               std::string("wait-screen @@@@ 5000\n"
                                           "key F9\n"
                                           "wait-screen \"Razav ][ Iriver Eriroror\" 5000\n"
                                           "type ") +
                                   c.breakpoint +
                                   "\\n\n"
                                   "type X\\n\n"
                                   "wait-screen @@@@ 5000\n"
                                   "reset\n"
                                   "wait-screen " +
                                   c.stopsAt +
                                   " 5000\n"
                                   "quit\n");
        EXPECT_EQ(result.status, 0) << c.breakpoint << "\n" << result.err;
    }
}

TEST_F(ProgramRun, LoadAndResetMidRunAndAFailedExpectation) {
    dir.Write("data.bin", std::vector<uint8_t>{0xC4, 0xC1, 0xD4, 0xC1});  // DATA on the screen
    // The bytes at $0410 must outlast the reset, whose code stores only at $0402 in memory. The
    // last step is meant to fail: $0403 holds 00, not 01.
    RunResult result = Run("wait_for_host", "",
                           "load data.bin@410\n"
                           "wait-screen DATA 5000\n"
                           "reset\n"
                           "wait-screen R 5000\n"
                           "expect-memory 410 C4 C1 D4 C1\n"
                           "expect-memory 402 D2 01\n");
    // A failed expectation gives 1, while options that are refused give 2.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "apple2: script line 6 (expect-memory 402 D2 01): memory holds D2 00, expected D2 01\n");
}

TEST_F(ProgramRun, TraceOptionsThatCannotWork) {
    RunResult result = Run("print_message", "--trace-last 10");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "apple2: --trace-last needs --trace FILE\nTry 'apple2 --help'.\n");
    // The option is missing here, so the script is refused at the line of its trace step.
    result = Run("print_message", "", "trace on\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "apple2: script steps.script: line 1: trace needs --trace FILE\n");
    result = Run("print_message", "--trace no/such/dir/trace.txt");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "apple2: trace no/such/dir/trace.txt: No such file or directory\n");
    // No reader is opened here, unlike in the FIFO test above.
    ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    result = Run("print_message", "--trace fifo");
    EXPECT_EQ(result.status, 2) << "a FIFO nobody reads must not hang the start";
    EXPECT_EQ(result.err, "apple2: trace fifo: a FIFO that nobody reads\n");
    result = Run("print_message", "--trace .");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "apple2: trace .: Is a directory\n");
}

}  // namespace
}  // namespace a2
