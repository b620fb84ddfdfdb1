// The files a run reads and the files it writes. An output file that is one of
// the inputs (the same file by device and inode, whatever the names) is
// refused before anything is written, so that no trace, screenshot or screen
// dump replaces a ROM, Apple.INI, a disk image, a cartridge or a script.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace a2 {

struct Machine;
struct Options;

struct RunFile {
    std::string name;  // as the user knows it
    uint64_t device = 0;
    uint64_t inode = 0;
};

// The regular file a path names (symlinks followed); none when there is none.
std::optional<RunFile> FileAt(const std::string& name, const std::string& path);
// The regular file a descriptor is open on.
std::optional<RunFile> FileOn(const std::string& name, int fd);
// FileAt, added to files when there is one.
void AddFileAt(std::vector<RunFile>& files, const std::string& name, const std::string& path);

// Once start-up has opened them: the options' files (loads, labels, script,
// images), the machine's files by name (ROMs, Apple.INI, cartridges, images)
// and the disk images its drives hold.
std::vector<RunFile> RunInputFiles(const Options& options, const Machine& m);

// "OUTPUT: is the run's input INPUT; ..." for the first output that is an
// input; empty when none is.
std::string OutputOverInput(const std::vector<RunFile>& outputs, const std::vector<RunFile>& inputs);

}  // namespace a2
