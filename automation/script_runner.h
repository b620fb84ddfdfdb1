// Runs an automation script against a machine, through the machine's own paths:
// scan codes into the keyboard, the adapter's text screen and frames. Every wait
// is emulated time, so a run goes the same way each time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "automation/script.h"

namespace a2 {

class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // Lets the machine run this many milliseconds of emulated time (less when it
    // stops to wait for input first); it stands still otherwise.
    virtual void Advance(int milliseconds) = 0;
    virtual void SendScanCodes(const std::vector<uint8_t>& bytes) = 0;
    // The emulation thread has not yet taken every scan code sent.
    virtual bool ScanCodesPending() const = 0;
    // A key has reached the latches and nobody has taken it yet.
    virtual bool KeyWaiting() const = 0;
    // A key asked for the debugger, which has not taken control yet (it does
    // at the next timer tick, and then clears the keyboard strobe). Read
    // between steps, while the machine stands still.
    virtual bool DebuggerEntryPending() const = 0;
    virtual bool CapsLockOn() const = 0;
    // The 40 x 25 text screen: 1,000 characters of the PC character set, row by row.
    virtual std::string ScreenText() const = 0;
    virtual bool WriteScreenshot(const std::string& path, std::string& error) = 0;
    // Text for standard output, in order with what the emulated program writes there.
    virtual void WriteStandardOutput(const std::string& text) = 0;
    // Memory as the processor sees it, through the machine's own routines (so
    // the I/O page acts as for the processor), between two instructions or while
    // the debugger has control. False when the program ended first.
    virtual bool PeekMemory(uint16_t address, unsigned length, std::vector<uint8_t>& bytes) = 0;
    virtual bool PokeMemory(uint16_t address, const std::vector<uint8_t>& bytes) = 0;
    // Resets the Apple as the reset key does; false when the program ended first.
    virtual bool Reset() = 0;
    // Turns the Apple off and on again as F4 does; false when the program ended first.
    virtual bool PowerCycle() = 0;
    // Starts or stops the execution trace; false when the program ended first.
    virtual bool SetTrace(bool on) = 0;
    // Saves the machine's state to a file, or restores one (refused whole when
    // it does not fit this machine); false with the reason in error.
    virtual bool SaveState(const std::string& path, std::string& error) = 0;
    virtual bool LoadState(const std::string& path, std::string& error) = 0;
    // The program has ended (no further step can have an effect).
    virtual bool Ended() const = 0;
};

enum class ScriptResult { Finished, Quit, Failed, Ended };

// failure names the step and the reason when the result is Failed.
ScriptResult RunScript(const std::vector<ScriptStep>& steps, ScriptHost& host, std::string& failure);

// How a key went: taken by the program or the debugger, not taken within a
// second of emulated time, a character no PC key types, or the program ended.
enum class KeyResult { Taken, NotTaken, NoKey, Ended };

struct TypeOutcome {
    KeyResult result = KeyResult::Taken;
    size_t typed = 0;  // the characters taken before the one that stopped it
};

// Types text as the type step does, through the keyboard path: each key waits
// until the program or the debugger took it, or a second; it stops at the
// first key that is not taken.
TypeOutcome TypeText(ScriptHost& host, const std::string& text);

// The screen as 25 lines of text in UTF-8.
std::string ScreenAsUtf8(const std::string& screen);

}  // namespace a2
