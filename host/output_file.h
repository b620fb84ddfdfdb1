// Files the host writes for the user (screenshots, screen dumps) are written
// whole to a temporary file beside their target, flushed to the disk, and only
// then renamed into place: a failure (a full disk, a file-size limit) leaves
// the target as it was.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace a2 {

// The target must be a regular file or absent; a symlink is followed, so the
// file it names is replaced, or made when it is not there, and the link stays. False with "PATH: reason" in
// error when the file cannot be written.
bool WriteOutputFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace a2
