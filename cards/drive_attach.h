// Putting image files into the drives of the floppy controllers: once every
// slot is configured, and when a disk is changed while the machine runs. An
// image file is in at most one drive, and a writable one is locked for the
// run, so that no two drives or programs write back stale copies of a track.
#pragma once
#include <sys/stat.h>

#include <string>

#include "core/host_files.h"

namespace a2 {

struct Machine;
struct FloppyControllerState;

// The floppy or hard disk drive, other than the one whose file is asking,
// that holds the file, as "slot S drive D"; empty when none does.
std::string ImageHolder(Machine& m, const struct stat& file, const HostFile& asking);

// The highest-numbered slot holding a floppy controller, or -1.
int LastFloppySlot(Machine& m);

// After the configuration: the images named on the command line go into drives
// 1 and 2 of the highest-numbered controller, then every drive opens its image.
void OpenDiskImages(Machine& m);

// Opens the image named for the drive (0 or 1) in the slot. A file that cannot
// be opened for writing, whose permissions grant writing to nobody, whose
// header locks it, or that another program holds locked, is opened for
// reading and write-protected. A missing file leaves the drive empty, and so
// do a file that cannot be opened and a file already in another drive. Each
// case but a missing default name is told on standard error; at start-up a
// descriptor the host cannot give is the fatal error 0.
void AttachImage(Machine& m, int slot, int drive, bool startUp = false);

// Emulation thread: puts the file at path into the drive (0 or 1) of the
// highest-numbered controller, once the image there is written back (if it
// cannot be, the drive keeps it). Returns a line naming the controller's
// disks, or why the change was refused.
std::string ChangeDisk(Machine& m, int drive, const std::string& path);

}  // namespace a2
