/*
 * Writes a floppy controller into a saved state and reads it back. Loading has two stages:
 * LoadFloppyController reads and checks both drives into SavedDrive copies, and the function it
 * returns later puts them into the live drives. A StateError thrown while reading therefore comes
 * before any saved value reaches a drive. The stream carries no field names, so SaveDrive and
 * LoadDrive must handle the same fields in the same order and widths.
 */
#include <cstring>
#include <memory>

#include "cards/floppy_controller.h"
#include "cards/image_state.h"
#include "core/machine.h"
#include "core/slot_routing.h"
#include "core/state_parts.h"

namespace a2 {

namespace {

// The other flags, such as kDiskPresent and kWriteProtected, describe the image attached now, so
// they are not saved and the live drive keeps its own.
constexpr uint8_t kSavedFlags = kWriteMode | kTrackDirty | kTrackLoaded;
constexpr int kHalfTracks = 80;

FloppyControllerState& Controller(Machine& m, int slot) {
    return static_cast<FloppyControllerState&>(*m.slots.card[slot]);
}

uint32_t RomChecksum(Machine& m, int slot) { return Checksum(m.Ram() + SlotRomBase(slot), 256); }

// The checksum is handed over as a function that works when called. It refers to the machine and
// the drive, so both must outlive the result.
DriveImage ImageOf(Machine& m, DriveState& drive) {
    return {drive.Has(kDiskPresent), drive.file.Path(), [&m, &drive] { return ImageChecksum(m, drive); }};
}

// What a drive holds that decides its next nibble.
struct SavedDrive {
    uint8_t flags = 0, lastPhase = 0, headPosition = 0, dataLatch = 0, nibbleTrackNumber = 0;
    uint16_t nibblePosition = 0, trackLength = 0;
    uint32_t writeRun = 0;
    std::vector<uint8_t> nibbles;
    std::vector<uint32_t> runs;
    std::map<uint8_t, DriveState::HeldTrack> unwritten;
};

void SaveRuns(StateWriter& out, const uint32_t* runs, size_t count) {
    for (size_t i = 0; i < count; ++i) out.U32(runs[i]);
}

void SaveDrive(Machine& m, DriveState& drive, StateWriter& out) {
    SaveImageIdentity(ImageOf(m, drive), out);
    // This one length covers the loaded track and each held track, so the held ones are written
    // without a length of their own.
    const size_t length = drive.format->trackLength;
    out.U16(static_cast<uint16_t>(length));
    out.U8(drive.flags & kSavedFlags);
    out.U8(drive.lastPhase), out.U8(drive.headPosition), out.U8(drive.dataLatch), out.U8(drive.nibbleTrackNumber);
    out.U16(drive.nibblePosition);
    out.U32(drive.writeRun);
    out.Bytes(drive.nibbleTrack, length);
    SaveRuns(out, drive.nibbleRun, length);
    // LoadDrive accepts track numbers 0 to 39, each once, so a state that loads has at most 40
    // held tracks and the count fits a byte.
    out.U8(static_cast<uint8_t>(drive.unwrittenTracks.size()));
    for (const auto& [track, held] : drive.unwrittenTracks) {
        out.U8(track);
        out.Bytes(held.nibbles.data(), length);
        SaveRuns(out, held.runs.data(), length);
    }
}

std::vector<uint32_t> LoadRuns(StateReader& in, size_t count) {
    std::vector<uint32_t> runs(count);
    for (uint32_t& run : runs) run = in.U32();
    return runs;
}

std::string DriveName(int slot, int drive) { return "slot " + std::to_string(slot) + " drive " + std::to_string(drive + 1); }

SavedDrive LoadDrive(Machine& m, DriveState& live, const std::string& name, bool force, StateReader& in) {
    CheckImageIdentity(ImageOf(m, live), name, force, in);
    SavedDrive d;
    d.trackLength = in.U16();
    // This must precede the reads below, which take their sizes from the length. It also lets
    // ApplyDrive copy that many nibbles into the live drive's arrays.
    if (d.trackLength != live.format->trackLength)
        throw StateError{"the state was made with a disk of another format in " + name};
    d.flags = in.U8();
    // The saved flags make up 0x70: 0x60 (dirty and loaded) passes, while 0x64 is refused because
    // it carries kDiskPresent.
    if (d.flags & ~kSavedFlags) throw StateError{"the state file is damaged (drive flags)"};
    d.lastPhase = static_cast<uint8_t>(in.Below(4, "a phase"));
    d.headPosition = static_cast<uint8_t>(in.Below(kHalfTracks, "a half-track"));
    d.dataLatch = in.U8();
    d.nibbleTrackNumber = static_cast<uint8_t>(in.Below(kHalfTracks / 2, "a track"));
    d.nibblePosition = in.U16();
    // ShiftData uses the position as an index before Advance wraps it, so it must already lie
    // inside the track.
    if (d.nibblePosition >= d.trackLength) throw StateError{"the state file is damaged (a nibble position)"};
    d.writeRun = in.U32();
    d.nibbles.resize(d.trackLength);
    in.Bytes(d.nibbles.data(), d.trackLength);
    d.runs = LoadRuns(in, d.trackLength);
    for (unsigned count = in.U8(); count > 0; --count) {
        auto track = static_cast<uint8_t>(in.Below(kHalfTracks / 2, "a track"));
        DriveState::HeldTrack held;
        held.nibbles.resize(d.trackLength);
        in.Bytes(held.nibbles.data(), d.trackLength);
        held.runs = LoadRuns(in, d.trackLength);
        // The tracks were saved from a map, where a number occurs once, so a repeated one shows
        // damage.
        if (!d.unwritten.emplace(track, std::move(held)).second) throw StateError{"the state file is damaged (a track held twice)"};
    }
    return d;
}

// The drive takes the saved nibbles; tracks modified and not yet written back
// when the state was saved go to the image now, through the usual write-back,
// after those the drive held itself (a state taken on a changed image).
void ApplyDrive(Machine& m, DriveState& drive, SavedDrive& d) {
    // This comes first because the lines below overwrite the drive's own nibbles and held tracks.
    WriteBack(m, drive);
    // For example, live flags 0x06 and saved flags 0x50 give 0x56: the disk stays present and
    // protected, and write mode and the loaded track come from the state.
    drive.flags = static_cast<uint8_t>((drive.flags & ~kSavedFlags) | d.flags);
    drive.lastPhase = d.lastPhase;
    drive.headPosition = d.headPosition;
    drive.dataLatch = d.dataLatch;
    drive.nibbleTrackNumber = d.nibbleTrackNumber;
    drive.nibblePosition = d.nibblePosition;
    drive.writeRun = d.writeRun;
    std::memcpy(drive.nibbleTrack, d.nibbles.data(), d.trackLength);
    std::memcpy(drive.nibbleRun, d.runs.data(), d.trackLength * sizeof(uint32_t));
    drive.unwrittenTracks = std::move(d.unwritten);
    // The write-back needs the nibbles, their runs and the track number to belong together, so it
    // waits until all of them are in place.
    WriteBack(m, drive);
}

}  // namespace

void SaveFloppyController(Machine& m, int slot, StateWriter& out) {
    FloppyControllerState& controller = Controller(m, slot);
    out.U32(RomChecksum(m, slot));
    out.U8(static_cast<uint8_t>(controller.currentDrive));
    for (DriveState& drive : controller.drives) SaveDrive(m, drive, out);
}

StateApply LoadFloppyController(Machine& m, const CardLoad& load, StateReader& in) {
    FloppyControllerState& controller = Controller(m, load.slot);
    // The ROM itself is not in the state; its checksum only makes sure that the slot's page holds
    // the same 256 bytes as at saving.
    if (in.U32() != RomChecksum(m, load.slot)) throw StateError{"the state was made with another Floppy.ROM"};
    int current = static_cast<int>(in.Below(2, "a drive"));
    // Shared ownership keeps the loaded drives alive after this function has returned, until the
    // apply function is done with them.
    auto drives = std::make_shared<std::array<SavedDrive, 2>>();
    for (int n = 0; n < 2; ++n) (*drives)[n] = LoadDrive(m, controller.drives[n], DriveName(load.slot, n), load.forceImages, in);
    return [current, drives, slot = load.slot](Machine& m) {
        // The controller is looked up again from the slot, so the function keeps no reference to
        // the one seen while reading.
        FloppyControllerState& controller = Controller(m, slot);
        controller.currentDrive = current;
        // ApplyDrive moves the held tracks out of the copies, so the function can deliver them
        // only once.
        for (int n = 0; n < 2; ++n) ApplyDrive(m, controller.drives[n], (*drives)[n]);
    };
}

}  // namespace a2
