// Source lines of a C program of our own (tests/debugger/programs/
// sum_squares.c), built with cl65 -g and its ld65 debug file, as a user debugs
// it: the program started from the monitor, stopped at a C line and at a C
// function from a script, the code pane, LN and the trace naming the lines.
// What the lines hold is taken from the compiler's own output: the first
// instruction cc65 makes of a line, the addresses in ld65's label file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/debugger/built_program_fixture.h"
#include "tests/firmware/booted_machine.h"

namespace a2 {
namespace {

using test::Lines;
using test::RunApple2;
using test::RunResult;

class SourceLineProgram : public test::BuiltProgramFixture {
protected:
    void SetUp() override {
        test::CopyDemoFiles(dir, false);
        dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n[SLOT 5]\nTYPE=EMPTY\n[SLOT 6]\nTYPE=EMPTY\n");
        CopyProgram("sum_squares", {".bin", ".dbg", ".lbl"});
    }

    // The steps run in the debugger, entered at the monitor's prompt before the
    // program is started.
    RunResult Run(const std::string& debuggerSteps, const std::string& afterStart, const std::string& options = "") {
        dir.Write("steps.script", "wait-screen \"*\"\nkey F9\n" + debuggerSteps + "type X\\n\ntype 803G\\n\n" + afterStart + "quit\n");
        return RunApple2(dir, "--debug-info sum_squares.dbg --load sum_squares.bin@803 --timeout 30 --script steps.script " + options);
    }

    // ld65's own address of a label.
    std::string LabelAddress(const std::string& name) {
        for (const std::string& line : Lines(dir.Read("sum_squares.lbl")))
            if (line.size() > 10 && line.substr(10) == "." + name) return line.substr(5, 4);
        ADD_FAILURE() << name << " not in the label file";
        return "";
    }
};

const std::string kStopped = "wait-screen \"Razav ][ Iriver Eriroror\"\n";

TEST_F(SourceLineProgram, StopsAtACLineTheCodePaneAndLnNameIt) {
    RunResult result = Run("type BP sum_squares.c:20 E\\n\n",
                           kStopped + "type LN PC\\n\nscreen -\nexpect-memory 300 00 00\ntype X\\n\n"
                                      "wait-screen DONE\nexpect-memory 300 81 01\n");
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    std::vector<std::string> screen = Lines(result.out);
    ASSERT_EQ(screen.size(), 25u) << result.out;
    const std::string pc = screen[7].substr(5, 4);  // "  PC=08A1 ----"
    // Line 20 begins with the load of sum, "ldy #$01" in cc65's output.
    int row = 8;
    while (row < 19 && screen[row].rfind(pc + "  ", 0) != 0) ++row;
    ASSERT_LT(row, 19) << result.out;
    EXPECT_EQ(screen[row].substr(16, 8), "LDY  #$0");
    EXPECT_EQ(screen[row - 1].substr(0, 20), "sum_squares.c:20    ");
    // The command pane: the label at or below, then the line.
    std::string ln;
    for (int r = 20; r < 25; ++r) ln += screen[r] + "\n";
    EXPECT_NE(ln.find(pc + "h  sum_squares.c:20"), std::string::npos) << ln;
}

TEST_F(SourceLineProgram, StopsAtACFunctionByItsName) {
    RunResult result = Run("type BP square E\\n\n", kStopped + "type LN PC\\n\nscreen -\n");
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    std::vector<std::string> screen = Lines(result.out);
    ASSERT_EQ(screen.size(), 25u) << result.out;
    const std::string square = LabelAddress("_square");
    EXPECT_EQ(screen[7].substr(0, 9), "  PC=" + square);
    std::string ln;
    for (int r = 20; r < 25; ++r) ln += screen[r] + "\n";
    // The C name wins over the assembly's _square; the function's first line.
    EXPECT_NE(ln.find(square + "h  square "), std::string::npos) << ln;
    EXPECT_NE(ln.find(square + "h  sum_squares.c:8"), std::string::npos) << ln;
    EXPECT_EQ(screen[8].substr(0, 7), "square:");
    EXPECT_EQ(screen[9].substr(0, 15), "sum_squares.c:8");
}

TEST_F(SourceLineProgram, TheTraceNamesEachNewLine) {
    // From line 20 to line 22: lines 20 and 21 run, with the runtime's
    // routines they call, which have no line.
    RunResult result = Run("type BP0 sum_squares.c:20 E\\n\ntype BP1 sum_squares.c:22 E\\n\n",
                           kStopped + "trace on\ntype X\\n\n" + kStopped + "trace off\n", "--trace trace.txt --trace-source");
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    std::vector<std::string> lines = Lines(dir.Read("trace.txt"));
    std::vector<std::string> named;
    std::vector<std::string> after;  // the instruction after each name
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("sum_squares.c:", 0) != 0) continue;
        named.push_back(lines[i]);
        after.push_back(i + 1 < lines.size() ? lines[i + 1].substr(28, 10) : "");
    }
    EXPECT_EQ(named, (std::vector<std::string>{"sum_squares.c:20", "sum_squares.c:21"}));
    EXPECT_EQ(after, (std::vector<std::string>{"LDY #$01  ", "LDX #$04  "}));
    bool stored = false;
    for (const std::string& line : lines) stored |= line.find("STA $0300") != std::string::npos;
    EXPECT_TRUE(stored) << "line 20 stores the sum";
}

TEST_F(SourceLineProgram, ABadDebugFileIsRefusedNamingTheLine) {
    dir.Write("bad.dbg", "version\tmajor=2,minor=0\nfile\tid=0,name=\"a.c\nline\tid=0\n");
    RunResult result = RunApple2(dir, "--debug-info bad.dbg --timeout 10");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "apple2: debug info bad.dbg: line 2: the string of name is not closed\n");
    result = RunApple2(dir, "--debug-info missing.dbg --timeout 10");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "apple2: debug info missing.dbg: cannot read it\n");
    result = RunApple2(dir, "--trace-source --timeout 10");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("--trace-source needs --trace FILE"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace a2
