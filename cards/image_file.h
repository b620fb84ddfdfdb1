// What the floppy drives and the hard disk drives do alike with their image
// files: opening one as its permissions allow, the run's lock, and noticing a
// file deleted or replaced while it is in use.
#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/host_files.h"

namespace a2 {

struct OpenedImage {
    HostFile file;
    bool writable = false;
    struct stat status {};
    int error = 0;  // the host's error when the file opened in neither way
};

// Opens the file for reading and writing when its permissions let anyone
// write it (even root is held to that) and the open succeeds, else for
// reading.
OpenedImage OpenImage(const std::filesystem::path& directory, const std::string& name);

// Takes the run's lock on a writable image; another program holding it leaves
// the image to be read only. A file system without locks is no reason to refuse.
bool LockedByAnotherProgram(const HostFile& file);

// Whether the file's name leads to another file than the open one, or to none.
bool Displaced(const HostFile& file);

// An image file whose name stopped leading to it while in use (deleted, or
// replaced by another): its content is in the open descriptor only.
struct Displacement {
    std::string savedPath;  // PATH.saved-YYYYMMDD-HHMMSS once found; empty before
    int files = 0;          // found over the whole run, for the exit status
};

// After a write-back: once the file is found displaced (told once), its whole
// content is copied to the saved path, at this and every later call.
void SaveWhenDisplaced(HostFile& file, Displacement& displacement);

}  // namespace a2
