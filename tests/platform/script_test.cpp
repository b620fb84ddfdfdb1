/*
 * Checks automation scripts in two stages, parsing and running. Parser tests compare the fields of
 * the parsed steps, or the exact error text of a bad line. Runner tests feed parsed steps to
 * RunScript with an in-memory host, then compare the result, the failure text and what the host
 * recorded. No emulated machine takes part, so the expected scan codes and screen contents are
 * fixed by the tests themselves.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/automation/script.h"
#include "platform/automation/script_runner.h"
#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

// A parse error is recorded with its text, but the test goes on with whatever steps were filled
// in, since a function that returns a value can't use ASSERT_TRUE.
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
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Wait);
    EXPECT_EQ(steps[0].milliseconds, 250);
    EXPECT_EQ(steps[1].text, "PR#6\n") << "type keeps # and resolves escapes";
    ASSERT_EQ(steps[2].chords.size(), 4u);
    EXPECT_EQ(steps[2].chords[1].size(), 2u);
    EXPECT_EQ(steps[2].chords[2].size(), 4u);
    EXPECT_TRUE(steps[2].chords[3][0].extended) << "the grey Up key";
    // Without quotes a trailing number is the timeout and leaves the text; inside quotes, as in
    // READY 5, it stays text and the default timeout applies.
    EXPECT_EQ(steps[3].text, "APPLE ][");
    EXPECT_EQ(steps[3].milliseconds, 2000);
    EXPECT_EQ(steps[4].text, "READY 5");
    EXPECT_EQ(steps[4].milliseconds, kDefaultWaitScreenMilliseconds);
    EXPECT_EQ(steps[6].text, "out.png");
    EXPECT_EQ(steps[6].line, 8);
    EXPECT_EQ(steps[7].kind, ScriptStep::Kind::Quit);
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
    };
    for (const Case& c : cases) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(ParseScript(c.script, steps, error)) << c.script;
        EXPECT_EQ(error, c.error);
    }
}

// A host that records the scan codes and serves a fixed screen.
class FakeHost : public ScriptHost {
public:
    // Appends, so the codes of successive calls stay in order and a test that runs two scripts
    // must clear the record in between.
    void SendScanCodes(const std::vector<uint8_t>& bytes) override { sent.insert(sent.end(), bytes.begin(), bytes.end()); }
    bool ScanCodesPending() const override { return false; }
    bool KeyWaiting() const override { return false; }
    bool CapsLockOn() const override { return capsLock; }
    std::string ScreenText() const override { return screen; }
    bool WriteScreenshot(const std::string& path, std::string&) override {
        shots.push_back(path);
        return true;
    }
    void WriteStandardOutput(const std::string& text) override { out += text; }
    bool Ended() const override { return false; }

    std::vector<uint8_t> sent;
    std::string out;
    std::vector<std::string> shots;
    // 25 rows of 40 blanks, so offset 40 is the start of the second row.
    std::string screen = std::string(1000, ' ');
    bool capsLock = true;
};

TEST(ScriptRunner, TypesWithTheShiftsThePcKeyboardNeeds) {
    FakeHost host;
    std::string failure;
    // With Caps Lock on a capital needs no Shift, a small letter does; ! always does.
    EXPECT_EQ(RunScript(Parse("type Hi!\\n\n"), host, failure), ScriptResult::Finished);
    // A release is the press code plus 0x80. H goes out bare as 23 A3, i is wrapped in Shift as 2A
    // 17 97 AA, ! is Shift with the 1 key (02 82), and the escaped newline is Enter, 1C 9C.
    std::vector<uint8_t> expected = {0x23, 0xA3, 0x2A, 0x17, 0x97, 0xAA, 0x2A, 0x02, 0x82, 0xAA, 0x1C, 0x9C};
    EXPECT_EQ(host.sent, expected);

    host.sent.clear();
    host.capsLock = false;
    EXPECT_EQ(RunScript(Parse("type A\n"), host, failure), ScriptResult::Finished);
    EXPECT_EQ(host.sent, (std::vector<uint8_t>{0x2A, 0x1E, 0x9E, 0xAA}));
}

TEST(ScriptRunner, ChordsHoldTheFirstKeysAndReleaseInReverse) {
    FakeHost host;
    std::string failure;
    RunScript(Parse("key CTRL+C LEFT\n"), host, failure);
    // Ctrl goes down before C and up after it. Left is an extended key, so the E0 prefix comes
    // before both its press and its release.
    EXPECT_EQ(host.sent, (std::vector<uint8_t>{0x1D, 0x2E, 0xAE, 0x9D, 0xE0, 0x4B, 0xE0, 0xCB}));
}

TEST(ScriptRunner, WaitScreenFailsWithTheStepNamedAndQuitStops) {
    FakeHost host;
    host.screen.replace(40, 5, "READY");
    std::string failure;
    // The text is already on the screen, so the wait passes; quit then ends the run before the
    // screenshot step, which leaves shots empty.
    EXPECT_EQ(RunScript(Parse("wait-screen READY 50\nquit\nscreenshot never.png\n"), host, failure), ScriptResult::Quit);
    EXPECT_TRUE(host.shots.empty());
    EXPECT_EQ(RunScript(Parse("wait-screen BANNER 30\n"), host, failure), ScriptResult::Failed);
    EXPECT_EQ(failure, "script line 1 (wait-screen BANNER 30): text not on the screen within 30 ms");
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
    // The full block takes three bytes in UTF-8, so five bytes cover A, the block and one blank.
    EXPECT_EQ(text.substr(0, 5), "A\u2588 ");
    // The last row ends in a newline too, otherwise there would be 24.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
}

}  // namespace
}  // namespace a2
