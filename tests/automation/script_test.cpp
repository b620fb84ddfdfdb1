/*
 * Tests automation scripts in two stages: ParseScript turning text into ScriptStep records, and
 * RunScript carrying those steps out on a host. The runner tests parse real script text first, so
 * they depend on the parser too. FakeHost stands in for the machine and records what the runner
 * asks of it. Its clock moves only when the runner calls Advance, so limits and waits are checked
 * to the exact emulated millisecond without any real delay.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "automation/script.h"
#include "automation/script_runner.h"
#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

// A parse error is reported as a failure but does not stop the test, and the steps are returned
// anyway. A test that indexes them should check the size first, as the parser tests do.
std::vector<ScriptStep> Parse(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(ParseScript(text, steps, error)) << error;
    return steps;
}

TEST(ScriptParser, ReadsEveryStep) {
    auto steps = Parse(
        "# boot and look\n"
        "wait 250\n"
        "  type PR#6\\n\n"
        "key F9 ctrl+c CTRL+ALT+SHIFT+NUMLOCK up\n"
        "wait-screen APPLE ][ 2000\n"
        "wait-screen \"READY 5\"\n"
        "screen -\n"
        "screenshot out.png\n"
        "quit\n");
    // Nine lines give eight steps, because the comment line makes none.
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Wait);
    EXPECT_EQ(steps[0].milliseconds, 250);
    EXPECT_EQ(steps[1].text, "PR#6\n") << "type keeps # and resolves escapes";
    ASSERT_EQ(steps[2].chords.size(), 4u);
    EXPECT_EQ(steps[2].chords[1].size(), 2u);
    EXPECT_EQ(steps[2].chords[2].size(), 4u);
    EXPECT_TRUE(steps[2].chords[3][0].extended) << "the grey Up key";
    // A number at the end of an unquoted wait-screen is the time limit, not text. Quotes keep it
    // as text: "READY 5" below looks for the 5 and falls back to the default limit.
    EXPECT_EQ(steps[3].text, "APPLE ][");
    EXPECT_EQ(steps[3].milliseconds, 2000);
    EXPECT_EQ(steps[4].text, "READY 5");
    EXPECT_EQ(steps[4].milliseconds, kDefaultWaitScreenMilliseconds);
    EXPECT_EQ(steps[6].text, "out.png");
    EXPECT_EQ(steps[6].line, 8);
    EXPECT_EQ(steps[7].kind, ScriptStep::Kind::Quit);
}

TEST(ScriptParser, ReadsTheMemoryMachineAndTraceSteps) {
    auto steps = Parse(
        "hold RSHIFT CTRL+ALT\n"
        "release CTRL+ALT RSHIFT\n"
        "peek 300\n"
        "peek $3F0 32\n"
        "expect-memory 0x300 A9 0 60\n"
        "poke 2000 ff\n"
        "load my prog.bin@803 # the program\n"
        "reset\n"
        "trace on\n"
        "trace off\n"
        "power-cycle\n");
    ASSERT_EQ(steps.size(), 11u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Hold);
    ASSERT_EQ(steps[0].chords.size(), 2u);
    // 0x36 is the right Shift's own scan code; the left one is 0x2A, so the two must stay
    // distinct.
    EXPECT_EQ(steps[0].chords[0][0].code, 0x36);
    EXPECT_EQ(steps[1].kind, ScriptStep::Kind::Release);
    EXPECT_EQ(steps[2].kind, ScriptStep::Kind::Peek);
    // Addresses are hexadecimal whether written bare, with $ or with 0x; the steps below use each
    // form.
    EXPECT_EQ(steps[2].address, 0x300);
    // Without a count, peek reads a single byte.
    EXPECT_EQ(steps[2].length, 1u);
    EXPECT_EQ(steps[3].address, 0x3F0);
    EXPECT_EQ(steps[3].length, 32u) << "the count is decimal";
    EXPECT_EQ(steps[4].kind, ScriptStep::Kind::ExpectMemory);
    // A single digit is a whole byte: the 0 in the script becomes 0x00.
    EXPECT_EQ(steps[4].bytes, (std::vector<uint8_t>{0xA9, 0x00, 0x60}));
    EXPECT_EQ(steps[5].kind, ScriptStep::Kind::Poke);
    EXPECT_EQ(steps[5].address, 0x2000);
    EXPECT_EQ(steps[5].bytes, (std::vector<uint8_t>{0xFF}));
    EXPECT_EQ(steps[6].kind, ScriptStep::Kind::Load);
    // The name runs up to the @ and may hold spaces; the # comment after the address is dropped.
    EXPECT_EQ(steps[6].text, "my prog.bin");
    EXPECT_EQ(steps[6].address, 0x803);
    EXPECT_EQ(steps[7].kind, ScriptStep::Kind::Reset);
    EXPECT_EQ(steps[8].kind, ScriptStep::Kind::Trace);
    EXPECT_TRUE(steps[8].on);
    EXPECT_FALSE(steps[9].on);
    EXPECT_EQ(steps[10].kind, ScriptStep::Kind::PowerCycle);
}

// The scan codes of each named key and chord, pressed and released.
TEST(ScriptParser, KeyNamesAndPunctuationInChords) {
    struct Case {
        const char* name;
        // Make codes first, then break codes. A break code is the make code with bit 7 set, so
        // 0x53 becomes 0xD3, and the 0xE0 prefix of an extended key is sent again before it.
        std::vector<uint8_t> codes;
    } cases[] = {
        {"DELETE", {0xE0, 0x53, 0xE0, 0xD3}},
        {"home", {0xE0, 0x47, 0xE0, 0xC7}},
        {"END", {0xE0, 0x4F, 0xE0, 0xCF}},
        {"PGUP", {0xE0, 0x49, 0xE0, 0xC9}},
        {"PGDN", {0xE0, 0x51, 0xE0, 0xD1}},
        {"INSERT", {0xE0, 0x52, 0xE0, 0xD2}},
        {"KPENTER", {0xE0, 0x1C, 0xE0, 0x9C}},
        {"KPSLASH", {0xE0, 0x35, 0xE0, 0xB5}},
        {"RSHIFT", {0x36, 0xB6}},
        {"RCTRL", {0xE0, 0x1D, 0xE0, 0x9D}},
        {"RALT", {0xE0, 0x38, 0xE0, 0xB8}},
        {"SYSRQ", {0x54, 0xD4}},
        {"PRINTSCREEN", {0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA}},
        {"CTRL+[", {0x1D, 0x1A, 0x9A, 0x9D}},
        {"CTRL+]", {0x1D, 0x1B, 0x9B, 0x9D}},
        {"ALT+/", {0x38, 0x35, 0xB5, 0xB8}},
        {"CTRL+{", {0x1D, 0x2A, 0x1A, 0x9A, 0xAA, 0x9D}},  // a shifted character brings its Shift
        {"CTRL++", {0x1D, 0x2A, 0x0D, 0x8D, 0xAA, 0x9D}},
        {"+", {0x2A, 0x0D, 0x8D, 0xAA}},
        {"ctrl+alt+delete", {0x1D, 0x38, 0xE0, 0x53, 0xE0, 0xD3, 0xB8, 0x9D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ScriptStep> steps;
        std::string error;
        // Must stop the test on failure, since the loops below index the first step and its first
        // chord.
        ASSERT_TRUE(ParseScript(std::string("key ") + c.name + "\n", steps, error)) << error;
        std::vector<uint8_t> sent;
        for (const PcKey& key : steps[0].chords[0]) {
            std::vector<uint8_t> make = MakeCode(key);
            sent.insert(sent.end(), make.begin(), make.end());
        }
        // Keys come up in the opposite order to that in which they went down: ctrl+alt+delete
        // presses 1D, 38, E0 53 and releases E0 D3, B8, 9D.
        for (auto key = steps[0].chords[0].rbegin(); key != steps[0].chords[0].rend(); ++key) {
            std::vector<uint8_t> release = BreakCode(*key);
            sent.insert(sent.end(), release.begin(), release.end());
        }
        EXPECT_EQ(sent, c.codes);
    }
}

TEST(ScriptParser, RejectsMalformedLinesWithTheirNumber) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"wait\n", "line 1: wait takes milliseconds"},
        {"\nwait 1x\n", "line 2: wait takes milliseconds"},
        {"key F13\n", "line 1: unknown key F13"},
        {"key\n", "line 1: key needs key names"},
        {"type a\\q\n", "line 1: bad escape in type text"},
        {"jump 300\n", "line 1: unknown step jump"},
        {"screenshot\n", "line 1: screenshot needs a file name"},
        {"wait-screen \"OK\n", "line 1: unclosed quote"},
        {"key CTRL+\n", "line 1: unknown key CTRL+"},
        {"key CTRL++A\n", "line 1: unknown key CTRL++A"},
        {"hold\n", "line 1: hold needs key names"},
        {"release SHIFT+F13\n", "line 1: unknown key SHIFT+F13"},
        {"peek\n", "line 1: peek takes a hexadecimal address and a count of bytes"},
        {"peek 300 0\n", "line 1: peek takes a hexadecimal address and a count of bytes"},
        {"peek 300 1F\n", "line 1: peek takes a hexadecimal address and a count of bytes"},
        {"peek FFFF 2\n", "line 1: peek runs past FFFF"},
        {"expect-memory 300\n", "line 1: expect-memory takes a hexadecimal address and bytes"},
        {"expect-memory 300 100\n", "line 1: bad byte 100"},
        {"poke XYZ 1\n", "line 1: poke takes a hexadecimal address and bytes"},
        {"poke FFFF 1 2\n", "line 1: poke runs past FFFF"},
        {"load prog.bin\n", "line 1: load takes FILE@ADDR with a hexadecimal address"},
        {"load prog.bin@C000\n", "line 1: load takes an address below C000 (RAM ends at BFFF)"},
        {"reset now\n", "line 1: reset takes nothing"},
        {"power-cycle 2\n", "line 1: power-cycle takes nothing"},
        {"trace\n", "line 1: trace takes on or off"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(ParseScript(c.script, steps, error)) << c.script;
        EXPECT_EQ(error, c.error);
    }
}

// A host that records the scan codes and the time it let pass, and serves a
// fixed screen. Its keyboard can be made to take no scan codes, or to leave
// every key in the latches; F9 can call a debugger that takes control late.
class FakeHost : public ScriptHost {
public:
    // The only place where the fake's time moves; sentAt and the debugger's delay are both
    // measured on it.
    void Advance(int milliseconds) override { advanced += milliseconds; }
    void SendScanCodes(const std::vector<uint8_t>& bytes) override {
        for (uint8_t code : bytes) {
            sent.push_back(code);
            sentAt.push_back(advanced);
            // 0x43 is the make code of F9. Its break code 0xC3 does not match, so the delay runs
            // from the press, not from the release.
            if (code == 0x43 && debuggerControlAfterMs >= 0) debuggerCalledAt = advanced;
        }
    }
    // Fixed for the whole run: when the fake takes no scan codes, the first byte sent stays
    // pending until the runner gives up.
    bool ScanCodesPending() const override { return !takesScanCodes; }
    bool KeyWaiting() const override { return !takesKeys; }
    // Pending from the press until the delay has passed: called at 0 with a delay of 40, it is
    // true up to 39 and false at 40.
    bool DebuggerEntryPending() const override {
        return debuggerCalledAt >= 0 && advanced < debuggerCalledAt + debuggerControlAfterMs;
    }
    bool CapsLockOn() const override { return capsLock; }
    std::string ScreenText() const override { return screen; }
    bool WriteScreenshot(const std::string& path, std::string&) override {
        shots.push_back(path);
        return true;
    }
    void WriteStandardOutput(const std::string& text) override { out += text; }
    // The fake machine never ends by itself, so a run here stops only through the script.
    bool Ended() const override { return false; }
    bool PeekMemory(uint16_t address, unsigned length, std::vector<uint8_t>& bytes) override {
        // No bounds check here: address plus length must stay within the 0x10000 bytes of memory.
        // The parser keeps to this by refusing a peek past FFFF.
        bytes.assign(memory.begin() + address, memory.begin() + address + length);
        return true;
    }
    bool PokeMemory(uint16_t address, const std::vector<uint8_t>& bytes) override {
        // Copies without a check as well, so the bytes must fit between the address and the end of
        // the 64K.
        std::copy(bytes.begin(), bytes.end(), memory.begin() + address);
        return true;
    }
    bool Reset() override {
        ++resets;
        return true;
    }
    bool PowerCycle() override {
        ++powerCycles;
        return true;
    }
    bool SetTrace(bool on) override {
        traces.push_back(on);
        return true;
    }
    bool SaveState(const std::string& path, std::string&) override {
        states.push_back("save " + path);
        return true;
    }
    bool LoadState(const std::string& path, std::string& error) override {
        // Recorded before the refusal is considered, so a test can see that a refused load did
        // reach the host.
        states.push_back("load " + path);
        // With no refusal set this is true and error is left alone. Otherwise the comma expression
        // copies the reason into error and yields false.
        return loadRefusal.empty() || (error = loadRefusal, false);
    }

    std::vector<uint8_t> sent;
    // Runs parallel to sent: the same index gives a byte and its time.
    std::vector<int> sentAt;  // the emulated time at which each byte was sent
    int advanced = 0;
    bool takesScanCodes = true;
    bool takesKeys = true;
    int debuggerControlAfterMs = -1;  // F9 calls no debugger
    // -1 means not yet called; 0 cannot serve, because F9 may be pressed at time 0.
    int debuggerCalledAt = -1;
    std::string out;
    std::vector<std::string> shots;
    // 25 rows of 40 characters without line ends, so row r starts at index 40 * r.
    std::string screen = std::string(1000, ' ');
    bool capsLock = true;
    // The full 16-bit address space, so that FFFF is a valid index.
    std::vector<uint8_t> memory = std::vector<uint8_t>(0x10000, 0);
    int resets = 0;
    int powerCycles = 0;
    std::vector<bool> traces;
    std::vector<std::string> states;  // the state steps as the host got them
    std::string loadRefusal;          // a load-state step fails with this
};

TEST(ScriptRunner, TypesWithTheShiftsThePcKeyboardNeeds) {
    FakeHost host;
    std::string failure;
    // With Caps Lock on a capital needs no Shift, a small letter does; ! always does.
    EXPECT_EQ(RunScript(Parse("type Hi!\\n\n"), host, failure), ScriptResult::Finished);
    // H is 23 A3 without Shift; i and ! are each wrapped in Shift, 2A before and AA after; the
    // escaped newline becomes Enter, 1C 9C.
    std::vector<uint8_t> expected = {0x23, 0xA3, 0x2A, 0x17, 0x97, 0xAA, 0x2A, 0x02, 0x82, 0xAA, 0x1C, 0x9C};
    EXPECT_EQ(host.sent, expected);

    // The host keeps recording across runs, so the earlier codes must go before the next
    // comparison.
    host.sent.clear();
    host.capsLock = false;
    EXPECT_EQ(RunScript(Parse("type A\n"), host, failure), ScriptResult::Finished);
    EXPECT_EQ(host.sent, (std::vector<uint8_t>{0x2A, 0x1E, 0x9E, 0xAA}));
}

// There is no type-ahead: a key nobody takes within its second of emulated
// time fails the step, named, and nothing after it is sent.
TEST(ScriptRunner, AKeyNotTakenWithinItsSecondFailsTheStepNamingIt) {
    struct Case {
        const char* script;
        // Two ways for a key to get stuck: the keyboard does not accept the scan code, or the code
        // arrives but the key is never read by a program.
        bool takesScanCodes, takesKeys;
        const char* failure;
        // A single byte in each row: the wait follows the first code, so neither a break code nor
        // the rest of a chord is sent. The message still names the whole chord, ctrl+c, though
        // only Ctrl went out.
        std::vector<uint8_t> sent;
    } cases[] = {
        {"type ab", true, false, "script line 1 (type ab): key a not taken within 1000 ms", {0x1E}},
        {"type \\n", true, false, "script line 1 (type \\n): key ENTER not taken within 1000 ms", {0x1C}},
        {"type  x", false, true, "script line 1 (type  x): key SPACE not taken within 1000 ms", {0x39}},
        {"key ctrl+c F1", false, true, "script line 1 (key ctrl+c F1): key ctrl+c not taken within 1000 ms", {0x1D}},
        {"key SPACE", true, false, "script line 1 (key SPACE): key SPACE not taken within 1000 ms", {0x39}},
        {"hold CTRL RSHIFT", false, true, "script line 1 (hold CTRL RSHIFT): key CTRL not taken within 1000 ms", {0x1D}},
        {"release ALT", false, true, "script line 1 (release ALT): key ALT not taken within 1000 ms", {0xB8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        FakeHost host;
        host.takesScanCodes = c.takesScanCodes;
        host.takesKeys = c.takesKeys;
        // With Caps Lock on, the small a would need Shift and the first byte would be 2A instead
        // of 1E.
        host.capsLock = false;
        std::string failure;
        // The added screenshot step would leave an entry in shots if the script went on after the
        // failure.
        EXPECT_EQ(RunScript(Parse(std::string(c.script) + "\nscreenshot never.png\n"), host, failure), ScriptResult::Failed);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(host.sent, c.sent);
        EXPECT_EQ(host.advanced, 1000) << "a second of emulated time";
        EXPECT_TRUE(host.shots.empty());
    }
}

// The debugger clears the keyboard strobe as it takes control: a key step
// that calls it ends only once it has, so the next step's keys reach it.
TEST(ScriptRunner, AKeyThatCallsTheDebuggerWaitsUntilItHasControl) {
    FakeHost host;
    // F9 goes down and up at time 0, then the runner lets 40 ms pass before the D of the next
    // step.
    host.debuggerControlAfterMs = 40;
    std::string failure;
    EXPECT_EQ(RunScript(Parse("key F9\ntype D\n"), host, failure), ScriptResult::Finished) << failure;
    ASSERT_EQ(host.sent, (std::vector<uint8_t>{0x43, 0xC3, 0x20, 0xA0}));
    EXPECT_EQ(host.sentAt[2], 40) << "typed once the debugger has control";
    EXPECT_EQ(host.advanced, 40);

    FakeHost late;
    // Longer than the second a key is given, so the F9 step itself fails. Both its codes have gone
    // out by then, which shows that the wait for the debugger comes after the release.
    late.debuggerControlAfterMs = 5000;
    EXPECT_EQ(RunScript(Parse("key F9\ntype D\n"), late, failure), ScriptResult::Failed);
    EXPECT_EQ(failure, "script line 1 (key F9): key F9 not taken within 1000 ms");
    EXPECT_EQ(late.sent, (std::vector<uint8_t>{0x43, 0xC3}));
}

TEST(ScriptRunner, ChordsHoldTheFirstKeysAndReleaseInReverse) {
    FakeHost host;
    std::string failure;
    RunScript(Parse("key CTRL+C LEFT\n"), host, failure);
    // CTRL stays down around C and is released last. LEFT is a separate chord, and as an extended
    // key it has E0 before both its make and its break code.
    EXPECT_EQ(host.sent, (std::vector<uint8_t>{0x1D, 0x2E, 0xAE, 0x9D, 0xE0, 0x4B, 0xE0, 0xCB}));
}

TEST(ScriptRunner, WaitScreenFailsWithTheStepNamedAndQuitStops) {
    FakeHost host;
    // Index 40 is the start of the second row.
    host.screen.replace(40, 5, "READY");
    std::string failure;
    // The result is Quit rather than Finished, so a caller can tell a script that asked to stop
    // from one that ran out of steps.
    EXPECT_EQ(RunScript(Parse("wait-screen READY 50\nquit\nscreenshot never.png\n"), host, failure), ScriptResult::Quit);
    EXPECT_TRUE(host.shots.empty());
    EXPECT_EQ(host.advanced, 0) << "found at once";
    EXPECT_EQ(RunScript(Parse("wait-screen BANNER 30\n"), host, failure), ScriptResult::Failed);
    EXPECT_EQ(failure, "script line 1 (wait-screen BANNER 30): text not on the screen within 30 ms");
    // The first run used no time, so the 30 ms on this shared host come from the second run alone.
    EXPECT_EQ(host.advanced, 30) << "the limit in emulated time";
}

TEST(ScriptRunner, AWaitLetsItsMillisecondsPassInOneStep) {
    FakeHost host;
    std::string failure;
    EXPECT_EQ(RunScript(Parse("wait 250\nwait 0\n"), host, failure), ScriptResult::Finished);
    EXPECT_EQ(host.advanced, 250);
}

TEST(ScriptRunner, HoldAndReleaseSendOnlyMakeOrBreakCodes) {
    FakeHost host;
    std::string failure;
    RunScript(Parse("hold CTRL+ALT RSHIFT\nrelease CTRL+ALT RSHIFT\n"), host, failure);
    // Reverse order applies inside a chord, not between chords: ALT (B8) comes up before CTRL
    // (9D), and RSHIFT (B6) follows as written.
    EXPECT_EQ(host.sent, (std::vector<uint8_t>{0x1D, 0x38, 0x36, 0xB8, 0x9D, 0xB6}));
}

TEST(ScriptRunner, MemoryStepsAndTheMachineSteps) {
    test::TempDirectory dir;
    dir.Write("prog.bin", std::vector<uint8_t>{0xA9, 0x01, 0x60});
    // Twice what fits from B000 to BFFF, which is 0x1000 bytes, so the load has to be cut short.
    std::vector<uint8_t> big(0x2000, 0x77);
    dir.Write("big.bin", big);
    FakeHost host;
    std::string failure;
    // The last step is meant to fail. The poke leaves A9 00 60 from 300, then prog.bin loaded at
    // 301 replaces the last two of those bytes, so 300 to 303 hold A9 A9 01 60.
    std::string script = "poke 300 A9 00 60\n"
                         "expect-memory 300 A9 00 60\n"
                         "load " + (dir.path() / "prog.bin").string() + "@301\n"
                         "load " + (dir.path() / "big.bin").string() + "@B000\n"
                         "reset\n"
                         "power-cycle\n"
                         "trace on\n"
                         "trace off\n"
                         "expect-memory 300 A9 00 60\n";
    EXPECT_EQ(RunScript(Parse(script), host, failure), ScriptResult::Failed);
    EXPECT_EQ(failure, "script line 9 (expect-memory 300 A9 00 60): memory holds A9 A9 01, expected A9 00 60");
    EXPECT_EQ(host.memory[0x303], 0x60);
    EXPECT_EQ(host.memory[0xBFFF], 0x77);
    EXPECT_EQ(host.memory[0xC000], 0x00) << "a load stops at the end of RAM";
    EXPECT_EQ(host.resets, 1);
    EXPECT_EQ(host.powerCycles, 1);
    EXPECT_EQ(host.traces, (std::vector<bool>{true, false}));

    // Sixteen bytes a line, each line after its address.
    EXPECT_EQ(RunScript(Parse("peek 2FF 18\n"), host, failure), ScriptResult::Finished);
    // The first line covers 02FF to 030E, so the second starts at 030F with the two bytes left of
    // the 18.
    EXPECT_EQ(host.out, "02FF: 00 A9 A9 01 60 00 00 00 00 00 00 00 00 00 00 00\n030F: 00 00\n");

    EXPECT_EQ(RunScript(Parse("load " + (dir.path() / "none.bin").string() + "@300\n"), host, failure),
              ScriptResult::Failed);
    EXPECT_NE(failure.find("cannot read"), std::string::npos) << failure;
}

TEST(ScriptRunner, ScreenIsWrittenAsTwentyFiveLinesOfUtf8) {
    test::TempDirectory dir;
    FakeHost host;
    host.screen[0] = 'A';
    host.screen[1] = static_cast<char>(0xDB);  // full block
    std::string failure;
    std::string file = (dir.path() / "screen.txt").string();
    EXPECT_EQ(RunScript(Parse("screen " + file + "\n"), host, failure), ScriptResult::Finished);
    std::string text = dir.Read("screen.txt");
    // The block is three bytes in UTF-8, so A, the block and the following space make up the five
    // bytes compared.
    EXPECT_EQ(text.substr(0, 5), "A\u2588 ");
    // Blank rows are written too: nearly the whole screen is spaces, yet each row has its line
    // end.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
}

}  // namespace
// The state steps reach the host in order with their files; a refused load
// fails the step with the host's reason and stops the script.
TEST(ScriptRunner, StateStepsNameTheirFilesAndARefusedLoadFails) {
    FakeHost host;
    std::string failure;
    // The second file name contains a space and needs no quotes.
    EXPECT_EQ(RunScript(Parse("save-state a.a2s\nwait 5\nload-state b c.a2s\n"), host, failure), ScriptResult::Finished);
    EXPECT_EQ(host.states, (std::vector<std::string>{"save a.a2s", "load b c.a2s"}));

    FakeHost refusing;
    refusing.loadRefusal = "s.a2s: the state was made with another Apple.ROM";
    EXPECT_EQ(RunScript(Parse("load-state s.a2s\nsave-state t.a2s\n"), refusing, failure), ScriptResult::Failed);
    // The runner puts the line and the step in front; the text after that is the host's reason,
    // unchanged.
    EXPECT_EQ(failure, "script line 1 (load-state s.a2s): s.a2s: the state was made with another Apple.ROM");
    // No "save t.a2s" follows, so the script stopped at the refused load.
    EXPECT_EQ(refusing.states, (std::vector<std::string>{"load s.a2s"}));

    std::string error;
    std::vector<ScriptStep> steps;
    EXPECT_FALSE(ParseScript("save-state\n", steps, error));
    EXPECT_EQ(error, "line 1: save-state needs a file name");
}

}  // namespace a2
