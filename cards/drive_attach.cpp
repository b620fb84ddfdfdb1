/*
 * Puts image files into floppy drives and decides whether each may be written. OpenDiskImages and
 * ChangeDisk settle a drive's name, then AttachImage does the rest: it empties the drive, opens
 * the file, refuses one that another drive holds, finds the layout and chooses write protection.
 * kDiskPresent is set as its last step, so each earlier return leaves the drive empty. Emptying
 * discards modified tracks, so a drive in use has to be written back before AttachImage is called.
 */
#include "cards/drive_attach.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "cards/floppy_controller.h"
#include "cards/hard_disk.h"
#include "cards/image_file.h"
#include "core/file_places.h"
#include "core/machine.h"
#include "core/startup.h"

namespace a2 {

namespace {

// Null when the slot is empty or holds another kind of card. CannotOpen, AttachImage and
// ChangeDisk use the result unchecked, so their slot must be one that holds a floppy controller.
FloppyControllerState* ControllerIn(Machine& m, int slot) {
    return dynamic_cast<FloppyControllerState*>(m.slots.card[slot].get());
}

// Drives count from 0 in the code and from 1 in messages: slot 6, drive 0 gives "slot 6 drive 1".
std::string DriveName(int slot, int drive) {
    return "slot " + std::to_string(slot) + " drive " + std::to_string(drive + 1);
}

// Device and inode together identify a file whatever its name, so two links to one image count as
// the same file.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Dirty and held tracks are dropped here without being written. The head position and write mode
// stay, and with kTrackLoaded clear the next shift of an inserted disk loads its track afresh.
void Detach(DriveState& drive) {
    drive.file.Close();
    drive.Clear(kDiskPresent | kWriteProtected | kFormat13 | kTrackLoaded | kTrackDirty);
    drive.unwrittenTracks.clear();
    drive.reportedError = 0;
    drive.displacement.savedPath.clear();
    drive.UseLayout(ImageLayout{});
}

// Gives, for example, "slot 6: drive 1 A.dsk (protected), drive 2 empty".
std::string DiskNames(const FloppyControllerState& controller, int slot) {
    std::string names = "slot " + std::to_string(slot);
    for (int d = 0; d < 2; ++d) {
        const DriveState& drive = controller.drives[d];
        names += d == 0 ? ": " : ", ";
        names += "drive " + std::to_string(d + 1) + " ";
        names += drive.Has(kDiskPresent) ? std::filesystem::path(drive.fileName).filename().string() : "empty";
        if (drive.Has(kWriteProtected)) names += " (protected)";
    }
    return names;
}

// The file named for the drive exists but did not open (its permissions, no
// descriptor left): the drive stays empty, and that is told.
void CannotOpen(Machine& m, int error, int slot, int index, bool startUp) {
    const std::string& name = ControllerIn(m, slot)->drives[index].fileName;
    std::string line = DriveName(slot, index) + ": cannot open " + name + ": " +
                       std::generic_category().message(error) + "; the drive is empty";
    // At start-up a descriptor the host cannot give is error 0, as memory is.
    if (startUp && (error == EMFILE || error == ENFILE)) FatalError(m, kNotEnoughMemory, line);
    Tell(line);
}

}  // namespace

// The asking drive is told apart by the address of its HostFile, so it never finds itself. A file
// whose status cannot be read counts as not held.
std::string ImageHolder(Machine& m, const struct stat& file, const HostFile& asking) {
    auto holds = [&](const HostFile& other) {
        struct stat held;
        return &other != &asking && other.IsOpen() && fstat(other.Descriptor(), &held) == 0 && SameFile(held, file);
    };
    for (int s = 0; s < 8; ++s) {
        for (int d = 0; d < 2; ++d) {
            FloppyControllerState* controller = ControllerIn(m, s);
            auto* hardDisk = dynamic_cast<HardDiskState*>(m.slots.card[s].get());
            if ((controller && controller->drives[d].Has(kDiskPresent) && holds(controller->drives[d].file)) ||
                (hardDisk && hardDisk->drives[d].present && holds(hardDisk->drives[d].file)))
                return DriveName(s, d);
        }
    }
    return {};
}

int LastFloppySlot(Machine& m) {
    for (int slot = 7; slot >= 0; --slot)
        if (ControllerIn(m, slot)) return slot;
    return -1;
}

void OpenDiskImages(Machine& m) {
    const std::vector<std::string>& images = m.hostStart.diskImages;
    int last = LastFloppySlot(m);
    if (last < 0) {
        for (const std::string& image : images) Tell("no disk controller for " + image);
    } else {
        for (size_t d = 0; d < images.size() && d < 2; ++d) {
            DriveState& drive = ControllerIn(m, last)->drives[d];
            drive.fileName = images[d];
            drive.nameGiven = true;
        }
    }
    // Slots go upwards and drive 1 comes before drive 2, so when two drives name one file, the
    // first in this order gets it and the later one stays empty.
    for (int slot = 0; slot < 8; ++slot)
        if (ControllerIn(m, slot))
            for (int d = 0; d < 2; ++d) AttachImage(m, slot, d, true);
}

void AttachImage(Machine& m, int slot, int index, bool startUp) {
    namespace fs = std::filesystem;
    DriveState& drive = ControllerIn(m, slot)->drives[index];
    Detach(drive);
    if (drive.fileName.empty()) return;
    const fs::path directory = FileDirectory(m, drive.fileName);
    // An absolute fileName replaces the directory in this join.
    fs::path path = directory / drive.fileName;
    std::error_code ignored;
    // With an error code passed, a failing lookup throws nothing and counts as a missing file, as
    // a directory does.
    if (!fs::is_regular_file(path, ignored)) {
        if (drive.nameGiven) Tell(DriveName(slot, index) + ": no image file " + drive.fileName + "; the drive is empty");
        return;
    }

    OpenedImage opened = OpenImage(directory, drive.fileName);
    if (opened.error != 0) {
        CannotOpen(m, opened.error, slot, index, startUp);
        return;
    }
    drive.file = std::move(opened.file);
    const bool openedForWriting = opened.writable;
    const struct stat& file = opened.status;
    // This check needs the open file, because its identity comes from the status taken at opening,
    // not from the name.
    if (std::string holder = ImageHolder(m, file, drive.file); !holder.empty()) {
        drive.file.Close();
        Tell(drive.fileName + " is already in " + holder + "; " + DriveName(slot, index) + " stays empty");
        return;
    }

    ImageLayout layout = DetectImageLayout(drive.fileName, drive.file, static_cast<uint64_t>(file.st_size));
    if (!layout.warning.empty()) Tell(layout.warning);
    bool protect = !openedForWriting || layout.writeProtected;
    if (!protect && layout.orderFromContent) {
        protect = true;
        Tell(drive.fileName + ": ProDOS order found by its content; write-protected, so that no write changes how it "
                              "is read (a .po name makes it writable)");
    }
    if (!protect && LockedByAnotherProgram(drive.file)) {
        protect = true;
        Tell(drive.fileName + " is in use by another program; " + DriveName(slot, index) + " has it write-protected");
    }
    // A file that was opened read-only from the start needs no second opening. The layout found
    // above stays in use for the reopened file.
    if (protect && openedForWriting) {
        // Read-only from here on: no write can reach the file, and no lock is held.
        drive.file = HostFile::OpenForReading(directory, drive.fileName);
        if (!drive.file.IsOpen()) {
            // An errno of 0 becomes EIO, so that the message still names an error.
            CannotOpen(m, errno != 0 ? errno : EIO, slot, index, startUp);
            return;
        }
    }
    if (protect) drive.Set(kWriteProtected);
    drive.UseLayout(layout);
    drive.Set(kDiskPresent);
}

std::string ChangeDisk(Machine& m, int index, const std::string& path) {
    int slot = LastFloppySlot(m);
    if (slot < 0) return "no disk controller";
    FloppyControllerState& controller = *ControllerIn(m, slot);
    DriveState& drive = controller.drives[index];
    WriteBack(m, drive);
    // Anything still unwritten after WriteBack means that it failed. Returning before the name
    // changes leaves the old disk in place with its tracks, which AttachImage would discard.
    if (drive.HoldsUnwrittenData())
        return DriveName(slot, index) + " keeps " + drive.fileName + ": its changes could not be written back";
    drive.fileName = path;
    drive.nameGiven = true;
    AttachImage(m, slot, index);
    // If the new file could not be attached, the line shows this drive as "empty".
    return DiskNames(controller, slot);
}

}  // namespace a2
