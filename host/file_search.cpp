#include "host/file_search.h"

#include <cstdlib>
#include <system_error>

#include "core/machine.h"

namespace a2 {

std::vector<std::filesystem::path> LaterDirectories(const char* xdgConfigHome, const char* home,
                                                    const std::filesystem::path& program) {
    std::vector<std::filesystem::path> directories;
    // The XDG rule: an unset or relative XDG_CONFIG_HOME counts as ~/.config.
    if (xdgConfigHome && std::filesystem::path(xdgConfigHome).is_absolute())
        directories.push_back(std::filesystem::path(xdgConfigHome) / "apple2");
    else if (home && *home)
        directories.push_back(std::filesystem::path(home) / ".config" / "apple2");
    // bin/apple2 and share/apple2 under one prefix, wherever it was installed or unpacked.
    if (!program.empty()) directories.push_back(program.parent_path().parent_path() / "share" / "apple2");
    return directories;
}

void PlaceMachineFiles(Machine& m, const std::string& directoryOption) {
    if (!directoryOption.empty()) {
        m.directory = directoryOption;
        m.laterDirectories.clear();
        return;
    }
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    m.directory = ".";
    m.laterDirectories = LaterDirectories(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), error ? "" : program);
}

}  // namespace a2
