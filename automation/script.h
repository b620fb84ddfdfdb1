// Automation scripts: one step a line, run in order on the host side while the
// machine runs. A line whose first non-blank character is # is a comment.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "automation/scan_codes.h"

namespace a2 {

struct ScriptStep {
    enum class Kind {
        Wait, Type, Key, Hold, Release, WaitScreen, Screen, Screenshot, Peek, ExpectMemory, Poke, Load, Reset,
        PowerCycle, Trace, SaveState, LoadState, Quit,
    };
    Kind kind = Kind::Quit;
    int line = 0;
    std::string source;  // the line as written, for messages
    int milliseconds = 0;       // Wait, WaitScreen
    std::string text;           // Type (escapes resolved), WaitScreen; the file of Screen, Screenshot, Load, SaveState, LoadState
    std::vector<std::vector<PcKey>> chords;  // Key, Hold, Release: each chord holds its keys, pressed in order
    std::vector<std::string> names;          // each chord as written, for messages
    uint16_t address = 0;       // Peek, ExpectMemory, Poke, Load
    unsigned length = 0;        // Peek
    std::vector<uint8_t> bytes;  // ExpectMemory, Poke
    bool on = false;            // Trace
};

// Parses a whole script; on an error returns false with "line N: ..." in error.
bool ParseScript(const std::string& script, std::vector<ScriptStep>& steps, std::string& error);

constexpr int kDefaultWaitScreenMilliseconds = 5000;

}  // namespace a2
