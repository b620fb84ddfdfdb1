#include "automation/script_runner.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "automation/cp437.h"
#include "app/option_files.h"
#include "host/output_file.h"

namespace a2 {

namespace {

// Waits are looked at every few milliseconds of emulated time, the keys' more often.
constexpr int kScreenPollMs = 5;
constexpr int kKeyPollMs = 1;
// There is no type-ahead: a key waits until the program took it, or this long.
constexpr int kKeyTakenLimitMs = 1000;
constexpr PcKey kShiftKey{0x2A, false};

// Waits until done() or the limit; false when the program ended first.
template <typename Done>
bool WaitUntil(ScriptHost& host, int limitMs, int pollMs, Done done) {
    for (int waited = 0; !done(); waited += pollMs) {
        if (host.Ended()) return false;
        if (waited >= limitMs) return true;
        host.Advance(pollMs);
    }
    return true;
}

bool Send(ScriptHost& host, const std::vector<uint8_t>& bytes) {
    host.SendScanCodes(bytes);
    return WaitUntil(host, kKeyTakenLimitMs, kKeyPollMs, [&] { return !host.ScanCodesPending(); });
}

bool Press(ScriptHost& host, const std::vector<PcKey>& chord) {
    for (const PcKey& key : chord)
        if (!Send(host, MakeCode(key))) return false;
    if (!WaitUntil(host, kKeyTakenLimitMs, kKeyPollMs, [&] { return !host.KeyWaiting(); })) return false;
    for (auto key = chord.rbegin(); key != chord.rend(); ++key)
        if (!Send(host, BreakCode(*key))) return false;
    return true;
}

// Sends the make (hold) or break (release) codes of each chord's keys.
bool HoldOrRelease(ScriptHost& host, const std::vector<std::vector<PcKey>>& chords, bool hold) {
    for (const auto& chord : chords) {
        if (hold) {
            for (const PcKey& key : chord)
                if (!Send(host, MakeCode(key))) return false;
        } else {
            for (auto key = chord.rbegin(); key != chord.rend(); ++key)
                if (!Send(host, BreakCode(*key))) return false;
        }
    }
    return true;
}

// Lines of 16 bytes, each after its address: "0300: A9 00 60".
std::string HexLines(uint16_t address, const std::vector<uint8_t>& bytes) {
    std::string out;
    char text[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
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
        std::snprintf(text, sizeof text, out.empty() ? "%02X" : " %02X", b);
        out += text;
    }
    return out;
}

constexpr uint32_t kRamEnd = 0xC000;

bool WriteText(ScriptHost& host, const std::string& path, const std::string& text, std::string& error) {
    if (path == "-") {
        host.WriteStandardOutput(text);
        return true;
    }
    return WriteOutputFile(path, text, error);
}

}  // namespace

bool TypeText(ScriptHost& host, const std::string& text) {
    for (char c : text) {
        TypedKey typed = *KeyForCharacter(c);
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
        if (host.Ended()) return ScriptResult::Ended;
        switch (step.kind) {
            case ScriptStep::Kind::Wait:
                host.Advance(step.milliseconds);
                if (host.Ended()) return ScriptResult::Ended;
                break;
            case ScriptStep::Kind::Type:
                if (!TypeText(host, step.text)) return ScriptResult::Ended;
                break;
            case ScriptStep::Kind::Key:
                for (const auto& chord : step.chords)
                    if (!Press(host, chord)) return ScriptResult::Ended;
                break;
            case ScriptStep::Kind::Hold:
            case ScriptStep::Kind::Release:
                if (!HoldOrRelease(host, step.chords, step.kind == ScriptStep::Kind::Hold)) return ScriptResult::Ended;
                break;
            case ScriptStep::Kind::Peek: {
                std::vector<uint8_t> bytes;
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
                // Like --load: only what fits below the end of RAM is read.
                std::string text;
                if (ReadOptionFile(step.text, kRamEnd - step.address, text) == OptionFileResult::Unreadable)
                    return fail("cannot read " + step.text);
                if (!host.PokeMemory(step.address, std::vector<uint8_t>(text.begin(), text.end())))
                    return ScriptResult::Ended;
                break;
            }
            case ScriptStep::Kind::Reset:
                if (!host.Reset()) return ScriptResult::Ended;
                break;
            case ScriptStep::Kind::Trace:
                if (!host.SetTrace(step.on)) return ScriptResult::Ended;
                break;
            case ScriptStep::Kind::WaitScreen: {
                bool found = false;
                if (!WaitUntil(host, step.milliseconds, kScreenPollMs,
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
                return ScriptResult::Quit;
        }
    }
    return ScriptResult::Finished;
}

}  // namespace a2
