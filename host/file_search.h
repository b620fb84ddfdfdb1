// The places the program looks for the machine's files, after the current
// directory: the user's own ($XDG_CONFIG_HOME/apple2, ~/.config/apple2 when
// unset) and the installed ones (share/apple2 beside the program's bin/).
#pragma once
#include <filesystem>
#include <vector>

namespace a2 {

struct Machine;

// xdgConfigHome and home as the environment gives them (null when unset).
std::vector<std::filesystem::path> LaterDirectories(const char* xdgConfigHome, const char* home,
                                                    const std::filesystem::path& program);

// The current directory and the later places; with --dir, that directory alone.
void PlaceMachineFiles(Machine& m, const std::string& directoryOption);

}  // namespace a2
