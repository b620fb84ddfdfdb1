// Where the machine finds the files it names by themselves (the ROMs,
// Apple.INI, the images Apple.INI names): the first directory, then the later
// ones in order, file by file; the first that holds the file wins.
#pragma once
#include <filesystem>
#include <string>

namespace a2 {

struct Machine;

// The directory to open name from: the first one holding it, or the first
// directory when none does (an absolute name is itself).
std::filesystem::path FileDirectory(const Machine& m, const std::string& name);

// The directories looked in, for a message: "., /home/me/.config/apple2".
std::string SearchedDirectories(const Machine& m);

}  // namespace a2
