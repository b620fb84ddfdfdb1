/*
 * Carries out the parsed steps one after another on a ScriptHost. RunScript chooses the action for
 * each step; keys go down through Press or HoldOrRelease to SendEach and Send, which hand scan
 * codes to the host. Key and screen waits share WaitUntil, which lets the machine run a little
 * between two looks at a condition. What stopped a key comes back up as a KeyResult, and RunScript
 * turns it into a failure message or the plain end of the run.
 */
#include "automation/script_runner.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include "automation/cp437.h"
#include "host/option_files.h"
#include "host/output_file.h"

namespace a2 {

namespace {

// Waits are looked at every few milliseconds of emulated time, the keys' more often.
constexpr int kScreenPollMs = 5;
constexpr int kKeyPollMs = 1;
// There is no type-ahead: a key waits until the program took it, or this long.
constexpr int kKeyTakenLimitMs = 1000;
constexpr PcKey kShiftKey{0x2A, false};

// Ended is kept apart from TimedOut because the end of the program is a result of its own, not a
// failed step.
enum class Waited { Done, TimedOut, Ended };

// Looks at the condition before each advance, so one that already holds costs no time, and once
// more when the limit is reached. With a limit of 10 and a poll of 5 it looks at 0, 5 and 10 and
// then times out. A condition that holds wins even if the program has ended. The limit counts the
// milliseconds asked for, and Advance may stop sooner.
template <typename Done>
Waited WaitUntil(ScriptHost& host, int limitMs, int pollMs, Done done) {
    for (int waited = 0; !done(); waited += pollMs) {
        if (host.Ended()) return Waited::Ended;
        if (waited >= limitMs) return Waited::TimedOut;
        host.Advance(pollMs);
    }
    return Waited::Done;
}

KeyResult AsKeyResult(Waited waited) {
    switch (waited) {
        case Waited::Done: return KeyResult::Taken;
        case Waited::TimedOut: return KeyResult::NotTaken;
        case Waited::Ended: break;
    }
    return KeyResult::Ended;
}

// Waits until the codes are taken before the next ones go out. That does not yet mean that the
// program has read the key; Press waits for that separately.
KeyResult Send(ScriptHost& host, const std::vector<uint8_t>& bytes) {
    host.SendScanCodes(bytes);
    return AsKeyResult(WaitUntil(host, kKeyTakenLimitMs, kKeyPollMs, [&] { return !host.ScanCodesPending(); }));
}

// Each key's codes are sent and waited for on their own; the first key not taken stops the rest.
// code is MakeCode or BreakCode.
KeyResult SendEach(ScriptHost& host, const std::vector<PcKey>& keys, std::vector<uint8_t> (*code)(PcKey)) {
    for (const PcKey& key : keys)
        if (KeyResult sent = Send(host, code(key)); sent != KeyResult::Taken) return sent;
    return KeyResult::Taken;
}

// All keys go down in order, the program takes the character, and only then are they let go in
// reverse. For Shift and A: Shift down, A down, wait, A up, Shift up, so that Shift is held for as
// long as A is.
KeyResult Press(ScriptHost& host, const std::vector<PcKey>& chord) {
    if (KeyResult made = SendEach(host, chord, MakeCode); made != KeyResult::Taken) return made;
    KeyResult taken = AsKeyResult(WaitUntil(host, kKeyTakenLimitMs, kKeyPollMs, [&] { return !host.KeyWaiting(); }));
    if (taken != KeyResult::Taken) return taken;
    return SendEach(host, {chord.rbegin(), chord.rend()}, BreakCode);
}

// A key that calls the debugger is taken once the debugger has control: keys
// sent before would be cleared away as it takes it.
KeyResult PressForDebugger(ScriptHost& host, const std::vector<PcKey>& chord) {
    // For a key that does not call the debugger the second wait ends at its first look and takes
    // no emulated time.
    if (KeyResult pressed = Press(host, chord); pressed != KeyResult::Taken) return pressed;
    return AsKeyResult(WaitUntil(host, kKeyTakenLimitMs, kKeyPollMs, [&] { return !host.DebuggerEntryPending(); }));
}

// Sends the make (hold) or break (release) codes of each chord's keys; names
// the chord that was not taken.
KeyResult HoldOrRelease(ScriptHost& host, const ScriptStep& step, bool hold, std::string& name) {
    // Unlike Press, this does not wait for KeyWaiting: the step is done once the scan codes are
    // taken, and held keys get no break code here.
    for (size_t i = 0; i < step.chords.size(); ++i) {
        const auto& chord = step.chords[i];
        KeyResult sent = hold ? SendEach(host, chord, MakeCode) : SendEach(host, {chord.rbegin(), chord.rend()}, BreakCode);
        if (sent != KeyResult::Taken) return name = step.names[i], sent;
    }
    return KeyResult::Taken;
}

// A typed character by the name the key step gives its key.
std::string CharacterKeyName(char c) {
    switch (c) {
        case '\n': return "ENTER";
        case '\x1B': return "ESC";
        case '\t': return "TAB";
        case '\b': return "BACKSPACE";
        case ' ': return "SPACE";
        default: return std::string(1, c);
    }
}

// Lines of 16 bytes, each after its address: "0300: A9 00 60".
std::string HexLines(uint16_t address, const std::vector<uint8_t>& bytes) {
    std::string out;
    char text[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The line break goes before each line but the first, and the last one is added at the
        // end. 18 bytes from 0300 give a line at 0300 with 16 bytes and one at 0310 with two.
        if (i % 16 == 0) {
            if (i > 0) out += '\n';
            std::snprintf(text, sizeof text, "%04X:", static_cast<unsigned>(address + i));
            out += text;
        }
        std::snprintf(text, sizeof text, " %02X", bytes[i]);
        out += text;
    }
    return out + '\n';
}

std::string HexBytes(const std::vector<uint8_t>& bytes) {
    std::string out;
    char text[4];
    for (uint8_t b : bytes) {
        // out is empty only before the first byte, which therefore gets no blank in front. The
        // buffer just holds a blank, two digits and the closing zero.
        std::snprintf(text, sizeof text, out.empty() ? "%02X" : " %02X", b);
        out += text;
    }
    return out;
}

// One past the last byte of RAM. The parser refuses a load address from here up, so the room
// computed for a load is at least one byte.
constexpr uint32_t kRamEnd = 0xC000;

// A path of - means standard output, which goes through the host so that it keeps its order with
// the program's own output.
bool WriteText(ScriptHost& host, const std::string& path, const std::string& text, std::string& error) {
    if (path == "-") {
        host.WriteStandardOutput(text);
        return true;
    }
    return WriteOutputFile(path, text, error);
}

}  // namespace

// typed moves on only after a key was taken, so on a failure it is the index of the character that
// stopped the typing, and RunScript names the key from it.
TypeOutcome TypeText(ScriptHost& host, const std::string& text) {
    TypeOutcome outcome;
    for (; outcome.typed < text.size(); ++outcome.typed) {
        char c = text[outcome.typed];
        std::optional<TypedKey> typed = KeyForCharacter(c);
        if (!typed) return outcome.result = KeyResult::NoKey, outcome;
        // Characters other than letters keep the Shift of their table entry. For a letter it is
        // worked out anew: with Caps Lock on, A needs no Shift and a does; with it off, the other
        // way round. Caps Lock is asked for at each letter.
        bool shift = typed->shift;
        // The emulated keyboard starts with Caps Lock on: a capital needs no Shift then.
        if (typed->letter) shift = (std::isupper(static_cast<unsigned char>(c)) != 0) != host.CapsLockOn();
        std::vector<PcKey> chord;
        // Shift comes first in the chord, so it is down before the key and let go after it.
        if (shift) chord.push_back(kShiftKey);
        chord.push_back(typed->key);
        if ((outcome.result = Press(host, chord)) != KeyResult::Taken) return outcome;
    }
    return outcome;
}

std::string ScreenAsUtf8(const std::string& screen) {
    std::string out;
    for (size_t i = 0; i < screen.size(); ++i) {
        AppendCp437AsUtf8(static_cast<uint8_t>(screen[i]), out);
        // Rows are counted in screen characters, not in bytes of out, since one character can take
        // several bytes in UTF-8. Index 39 ends the first row.
        if (i % 40 == 39) out.push_back('\n');
    }
    return out;
}

// Stops at the first step that fails, at a quit step or when the program ends; Finished means that
// the list ran out. failure is written only for Failed.
ScriptResult RunScript(const std::vector<ScriptStep>& steps, ScriptHost& host, std::string& failure) {
    for (const ScriptStep& step : steps) {
        auto fail = [&](const std::string& why) {
            failure = "script line " + std::to_string(step.line) + " (" + step.source + "): " + why;
            return ScriptResult::Failed;
        };
        // A key not taken fails the step: what follows would go astray.
        auto keyFailed = [&](KeyResult result, const std::string& name) {
            if (result == KeyResult::Ended) return ScriptResult::Ended;
            if (result == KeyResult::NoKey) return fail("no PC key types '" + name + "'");
            return fail("key " + name + " not taken within " + std::to_string(kKeyTakenLimitMs) + " ms");
        };
        // The screen and screenshot steps do not look for the end of the program themselves and
        // rely on this test.
        if (host.Ended()) return ScriptResult::Ended;
        switch (step.kind) {
            case ScriptStep::Kind::Wait:
                host.Advance(step.milliseconds);
                // Without this second look, a program that ends during the last wait would be
                // reported as Finished.
                if (host.Ended()) return ScriptResult::Ended;
                break;
            case ScriptStep::Kind::Type: {
                TypeOutcome typed = TypeText(host, step.text);
                if (typed.result != KeyResult::Taken) return keyFailed(typed.result, CharacterKeyName(step.text[typed.typed]));
                break;
            }
            case ScriptStep::Kind::Key:
                for (size_t i = 0; i < step.chords.size(); ++i)
                    if (KeyResult pressed = PressForDebugger(host, step.chords[i]); pressed != KeyResult::Taken)
                        return keyFailed(pressed, step.names[i]);
                break;
            case ScriptStep::Kind::Hold:
            case ScriptStep::Kind::Release: {
                std::string name;
                KeyResult sent = HoldOrRelease(host, step, step.kind == ScriptStep::Kind::Hold, name);
                if (sent != KeyResult::Taken) return keyFailed(sent, name);
                break;
            }
            case ScriptStep::Kind::Peek: {
                std::vector<uint8_t> bytes;
                // False means here that the program ended, so it is passed on as Ended and not as
                // a failed step.
                if (!host.PeekMemory(step.address, step.length, bytes)) return ScriptResult::Ended;
                host.WriteStandardOutput(HexLines(step.address, bytes));
                break;
            }
            case ScriptStep::Kind::ExpectMemory: {
                std::vector<uint8_t> bytes;
                if (!host.PeekMemory(step.address, static_cast<unsigned>(step.bytes.size()), bytes))
                    return ScriptResult::Ended;
                if (bytes != step.bytes) return fail("memory holds " + HexBytes(bytes) + ", expected " + HexBytes(step.bytes));
                break;
            }
            case ScriptStep::Kind::Poke:
                if (!host.PokeMemory(step.address, step.bytes)) return ScriptResult::Ended;
                break;
            case ScriptStep::Kind::Load: {
                // Like --load: only what fits below the end of RAM is read (TooLong).
                std::string text;
                // A load at 8000 has room for 4000 hexadecimal bytes. A longer file is no error:
                // TooLong is accepted and the part that was read is poked.
                OptionFileResult read = ReadOptionFile(step.text, kRamEnd - step.address, text);
                if (read != OptionFileResult::Read && read != OptionFileResult::TooLong) return fail("cannot read " + step.text);
                if (!host.PokeMemory(step.address, std::vector<uint8_t>(text.begin(), text.end())))
                    return ScriptResult::Ended;
                break;
            }
            case ScriptStep::Kind::Reset:
                if (!host.Reset()) return ScriptResult::Ended;
                break;
            case ScriptStep::Kind::PowerCycle:
                if (!host.PowerCycle()) return ScriptResult::Ended;
                break;
            case ScriptStep::Kind::Trace:
                if (!host.SetTrace(step.on)) return ScriptResult::Ended;
                break;
            case ScriptStep::Kind::WaitScreen: {
                // The screen text has no line breaks, so a text that runs over the end of one row
                // into the next is found too. Text already on the screen passes at once.
                Waited found = WaitUntil(host, step.milliseconds, kScreenPollMs,
                                         [&] { return host.ScreenText().find(step.text) != std::string::npos; });
                if (found == Waited::Ended) return ScriptResult::Ended;
                if (found == Waited::TimedOut) return fail("text not on the screen within " + std::to_string(step.milliseconds) + " ms");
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
            case ScriptStep::Kind::SaveState:
            case ScriptStep::Kind::LoadState: {
                std::string error;
                bool save = step.kind == ScriptStep::Kind::SaveState;
                if (!(save ? host.SaveState(step.text, error) : host.LoadState(step.text, error))) {
                    // The host returns false both for a refused file and for a program that ended,
                    // so Ended tells the two apart before a failure is reported.
                    if (host.Ended()) return ScriptResult::Ended;
                    return fail(error);
                }
                break;
            }
            case ScriptStep::Kind::Quit:
                // The steps after a quit are not run.
                return ScriptResult::Quit;
        }
    }
    return ScriptResult::Finished;
}

}  // namespace a2
