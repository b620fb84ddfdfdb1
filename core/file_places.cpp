/*
 * Looks names up on disk afresh at each call, in the order the message lists the directories.
 */
#include "core/file_places.h"

#include <system_error>

#include "core/machine.h"

namespace a2 {

std::filesystem::path FileDirectory(const Machine& m, const std::string& name) {
    // With this, exists returns false on an error instead of throwing.
    std::error_code ignored;
    // Joining an absolute name to any directory yields that name alone.
    if (std::filesystem::path(name).is_absolute() || std::filesystem::exists(m.directory / name, ignored))
        return m.directory;
    for (const std::filesystem::path& directory : m.laterDirectories)
        if (std::filesystem::exists(directory / name, ignored)) return directory;
    return m.directory;
}

std::string SearchedDirectories(const Machine& m) {
    std::string list = m.directory.string();
    for (const std::filesystem::path& directory : m.laterDirectories) list += ", " + directory.string();
    return list;
}

}  // namespace a2
