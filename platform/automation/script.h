// Automation scripts: one step a line, run in order on the host side while the
// machine runs. A line whose first non-blank character is # is a comment.
#pragma once
#include <string>
#include <vector>

#include "platform/automation/scan_codes.h"

namespace a2 {

struct ScriptStep {
    enum class Kind { Wait, Type, Key, WaitScreen, Screen, Screenshot, Quit };
    Kind kind = Kind::Quit;
    int line = 0;
    std::string source;  // the line as written, for messages
    int milliseconds = 0;       // Wait, WaitScreen
    std::string text;           // Type (escapes resolved), WaitScreen, Screen and Screenshot file
    std::vector<std::vector<PcKey>> chords;  // Key: each chord holds its keys, pressed in order
};

// Parses a whole script; on an error returns false with "line N: ..." in error.
bool ParseScript(const std::string& script, std::vector<ScriptStep>& steps, std::string& error);

constexpr int kDefaultWaitScreenMilliseconds = 5000;

}  // namespace a2
