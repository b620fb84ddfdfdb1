/*
 * Carries out parsed steps in order against a ScriptHost, which stands for the machine. Typed text
 * and named keys both go through Press, which sends scan codes and paces them by what the machine
 * has taken. Waiting is done by polling in WaitUntil, whose false result means that the program
 * ended; the helpers pass it up and RunScript reports it as Ended. A step that fails by itself
 * stops the script with a message naming its line.
 */
#include "platform/automation/script_runner.h"

#include <cctype>
#include <chrono>
#include <thread>

#include "platform/automation/cp437.h"
#include "platform/output_file.h"

namespace a2 {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPoll = std::chrono::milliseconds(5);
// There is no type-ahead: a key waits until the program took it, or this long.
constexpr auto kKeyTakenLimit = std::chrono::milliseconds(1000);
constexpr PcKey kShiftKey{0x2A, false};

// Waits until done() or the limit; false when the program ended first.
template <typename Done>
bool WaitUntil(ScriptHost& host, Clock::duration limit, Done done) {
    // Reaching the limit also returns true, so a caller that cares must check its condition
    // itself. The condition is tested before the clock, so even a limit of 0 tests it once.
    auto until = Clock::now() + limit;
    while (!done()) {
        if (host.Ended()) return false;
        if (Clock::now() >= until) return true;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

// Codes still queued after the limit are not an error: the script goes on.
bool Send(ScriptHost& host, const std::vector<uint8_t>& bytes) {
    host.SendScanCodes(bytes);
    return WaitUntil(host, kKeyTakenLimit, [&] { return !host.ScanCodesPending(); });
}

// Keys go down in order and come up in reverse: CTRL+C sends CTRL down, C down, C up, CTRL up, so
// the modifier is held for as long as the key it changes.
bool Press(ScriptHost& host, const std::vector<PcKey>& chord) {
    for (const PcKey& key : chord)
        if (!Send(host, MakeCode(key))) return false;
    // Waiting here, before the release, keeps the next key from replacing one the program has not
    // read yet.
    if (!WaitUntil(host, kKeyTakenLimit, [&] { return !host.KeyWaiting(); })) return false;
    for (auto key = chord.rbegin(); key != chord.rend(); ++key)
        if (!Send(host, BreakCode(*key))) return false;
    return true;
}

bool TypeText(ScriptHost& host, const std::string& text) {
    for (char c : text) {
        // Dereferenced without a test because ParseLine refuses text with a character that has no
        // key.
        TypedKey typed = *KeyForCharacter(c);
        // For a letter Shift is needed when its case differs from the Caps Lock state: with Caps
        // Lock on, A goes without Shift and a with it; with it off, the reverse. The state is read
        // again for each character, since the program may run on between them.
        bool shift = typed.shift;
        // The emulated keyboard starts with Caps Lock on: a capital needs no Shift then.
        if (typed.letter) shift = (std::isupper(static_cast<unsigned char>(c)) != 0) != host.CapsLockOn();
        std::vector<PcKey> chord;
        if (shift) chord.push_back(kShiftKey);
        chord.push_back(typed.key);
        if (!Press(host, chord)) return false;
    }
    return true;
}

bool WriteText(ScriptHost& host, const std::string& path, const std::string& text, std::string& error) {
    if (path == "-") {
        host.WriteStandardOutput(text);
        return true;
    }
    return WriteOutputFile(path, text, error);
}

}  // namespace

// Breaks the line after cells 39, 79 and so on, so 1000 cells give 25 lines, each ending in a
// newline.
std::string ScreenAsUtf8(const std::string& screen) {
    std::string out;
    for (size_t i = 0; i < screen.size(); ++i) {
        AppendCp437AsUtf8(static_cast<uint8_t>(screen[i]), out);
        if (i % 40 == 39) out.push_back('\n');
    }
    return out;
}

ScriptResult RunScript(const std::vector<ScriptStep>& steps, ScriptHost& host, std::string& failure) {
    for (const ScriptStep& step : steps) {
        auto fail = [&](const std::string& why) {
            failure = "script line " + std::to_string(step.line) + " (" + step.source + "): " + why;
            return ScriptResult::Failed;
        };
        // Tested before each step because writing a screen or a screenshot does not wait and would
        // not notice the end.
        if (host.Ended()) return ScriptResult::Ended;
        switch (step.kind) {
            case ScriptStep::Kind::Wait:
                // The condition is never true, so this lasts the full time unless the program
                // ends.
                if (!WaitUntil(host, std::chrono::milliseconds(step.milliseconds), [] { return false; }))
                    return ScriptResult::Ended;
                break;
            case ScriptStep::Kind::Type:
                if (!TypeText(host, step.text)) return ScriptResult::Ended;
                break;
            case ScriptStep::Kind::Key:
                for (const auto& chord : step.chords)
                    if (!Press(host, chord)) return ScriptResult::Ended;
                break;
            case ScriptStep::Kind::WaitScreen: {
                // Set inside the condition, because WaitUntil returns true both when the text
                // appears and when time runs out.
                bool found = false;
                if (!WaitUntil(host, std::chrono::milliseconds(step.milliseconds),
                               [&] { return found = host.ScreenText().find(step.text) != std::string::npos; }))
                    return ScriptResult::Ended;
                if (!found) return fail("text not on the screen within " + std::to_string(step.milliseconds) + " ms");
                break;
            }
            case ScriptStep::Kind::Screen: {
                std::string error;
                if (!WriteText(host, step.text, ScreenAsUtf8(host.ScreenText()), error)) return fail("cannot write " + error);
                break;
            }
            case ScriptStep::Kind::Screenshot: {
                std::string error;
                if (!host.WriteScreenshot(step.text, error)) return fail(error);
                break;
            }
            case ScriptStep::Kind::Quit:
                // Steps after a quit are not run.
                return ScriptResult::Quit;
        }
    }
    return ScriptResult::Finished;
}

}  // namespace a2
