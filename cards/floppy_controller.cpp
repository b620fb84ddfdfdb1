#include "cards/floppy_controller.h"

#include <new>
#include <string>

#include "cards/device_types.h"
#include "cards/timed_drive.h"
#include "config/section_reader.h"
#include "config/tokenizer.h"
#include "core/machine.h"
#include "core/slot_routing.h"
#include "core/startup.h"
#include "core/file_places.h"

namespace a2 {

namespace {

constexpr long kRomSize = 256;
constexpr int kHalfTracks = 80;

FloppyControllerState& Controller(Machine& m, int slot) {
    return static_cast<FloppyControllerState&>(*m.slots.card[slot]);
}

// Every controller slot loads its own copy into its ROM page.
void LoadFloppyRom(Machine& m, int slot) {
    HostFile rom = HostFile::OpenForReading(FileDirectory(m, "Floppy.ROM"), "Floppy.ROM");
    if (!rom.IsOpen()) FatalError(m, kMissingFloppyRom);
    long count = rom.ReadFully(m.Ram() + SlotRomBase(slot), kRomSize);
    if (count < 0) FatalError(m, kBadFloppyRomFile);
    if (count < kRomSize) FatalError(m, kBadFloppyRomImage);
}

// Keys A and B name the images of drives 1 and 2, T (TIMING) says how sector
// and nibble images turn; only their first letter counts.
constexpr uint8_t kDriveKeys[] = {
    2,        // entry size
    1, 'A',   // drive 1
    1, 'B',   // drive 2
    1, 'T',   // TIMING
    0,
};

constexpr uint8_t kTimingValues[] =
    "\x0A"
    "\x01" "IMMEDIATE"
    "\x01" "EXACT    ";

// A name longer than the configuration holds is refused rather than cut, which
// would open (and write back into) a file the user never named.
template <int Drive>
uint8_t ReadImageName(Machine& m, int slot) {
    Token token = ReadFileNameValue(m);
    DriveState& drive = Controller(m, slot).drives[Drive];
    drive.nameGiven = true;
    if (token.cut) {
        drive.fileName.clear();
        Tell("slot " + std::to_string(slot) + " drive " + std::to_string(Drive + 1) + ": image name " + m.config.token +
             "... is longer than " + std::to_string(kFileNameCapacity - 1) + " characters; the drive is empty");
    } else {
        drive.fileName = m.config.token;
    }
    return token.delimiterClass;
}

// TIMING = IMMEDIATE (the default: each read of the data register gives the
// next nibble at once) or EXACT (the disk turns in time, as a WOZ image does).
uint8_t ReadTiming(Machine& m, int slot) {
    Token token = ReadConfigurationToken(m);
    if (token.endOfText || token.length == 0) FatalError(m, kInvalidParameter);
    UppercaseToken(m.config.token, token.length);
    std::optional<int> value = LookupKeyword(kTimingValues, m.config.token, token.length);
    if (!value) FatalError(m, kInvalidParameter);
    Controller(m, slot).exactTiming = *value == 1;
    return token.delimiterClass;
}

constexpr KeyHandler kDriveKeyHandlers[] = {ReadImageName<0>, ReadImageName<1>, ReadTiming};

ConfigCursor Configure(Machine& m, int slot, ConfigCursor cursor) {
    LoadFloppyRom(m, slot);
    auto& shared = m.slots.sharedByType[kDeviceFloppy];
    if (!shared) {
        shared.reset(new (std::nothrow) FloppySharedState);
        if (!shared) FatalError(m, kNotEnoughMemory);
    }
    auto* state = new (std::nothrow) FloppyControllerState;
    if (!state) FatalError(m, kNotEnoughMemory);
    m.slots.card[slot].reset(state);

    // Default names: Floppyxy.dsk, x the slot digit, y the drive letter. The
    // images are opened once every slot is configured (OpenDiskImages).
    for (int drive = 0; drive < 2; ++drive) {
        std::string& name = state->drives[drive].fileName;
        name = "Floppyxy.dsk";
        name[6] = static_cast<char>('0' + slot);
        name[7] = static_cast<char>('A' + drive);
    }
    return ReadDeviceKeys(m, cursor, kDriveKeys, kDriveKeyHandlers, kInvalidParameter, slot);
}

void Advance(DriveState& drive) {
    if (++drive.nibblePosition >= drive.format->trackLength) drive.nibblePosition = 0;
}

// The four phases act as a ring: the step follows the direction from the
// previous phase to this one, reversed across the 3-0 seam. A phase change
// writes the track back before the head moves.
void Step(Machine& m, DriveState& drive, uint8_t phase) {
    int delta = phase - drive.lastPhase;
    drive.lastPhase = phase;
    if (delta == 0) return;
    int step = delta > 0 ? 1 : -1;
    if (delta == 3 || delta == -3) step = -step;
    WriteBack(m, drive);
    int target = drive.headPosition + step;
    if (target < 0 || target >= kHalfTracks) return;
    // Only the move from an odd half-track to the even one below keeps the track.
    if (target != (drive.headPosition & ~1)) drive.Clear(kTrackLoaded);
    drive.headPosition = static_cast<uint8_t>(target);
}

// One nibble read or written at the head; the stream has no timing.
uint8_t ShiftData(Machine& m, int slot, DriveState& drive) {
    if (!drive.Has(kDiskPresent)) return static_cast<uint8_t>(~(2 * slot));
    // Writes, like reads, work on the track under the head: loading it first
    // keeps the previous track's nibbles out of it.
    if (!drive.Has(kTrackLoaded)) LoadTrack(m, drive);
    if (drive.Has(kWriteMode)) {
        // Latch values below $80 are not nibbles and are not stored; a
        // write-protected drive stores nothing.
        if (drive.Has(kTrackLoaded) && !drive.Has(kWriteProtected)) {
            if (drive.dataLatch >= 0x80) {
                drive.nibbleTrack[drive.nibblePosition] = drive.dataLatch;
                drive.nibbleRun[drive.nibblePosition] = drive.writeRun;
            }
            drive.Set(kTrackDirty);
        }
        Advance(drive);
        return drive.dataLatch;
    }
    uint8_t nibble = drive.nibbleTrack[drive.nibblePosition];
    Advance(drive);
    return nibble;
}

// Performs switch sw (0-15) with the value written (twice the slot number in
// a read) and returns the switch's value.
uint8_t PerformSwitch(Machine& m, int slot, uint8_t sw, uint8_t value) {
    FloppyControllerState& controller = Controller(m, slot);
    DriveState& current = controller.drives[controller.currentDrive];
    const auto driveNumber = static_cast<uint8_t>(controller.currentDrive);
    const bool timed = current.timed.state.on;
    const uint64_t now = m.cpu.Cycles();
    if (sw < kSwitchMotorOff) {
        if (timed) return TimedPhase(m, current, sw >> 1, sw & 1);
        if (sw & 1) Step(m, current, static_cast<uint8_t>(sw >> 1));
        return current.headPosition;
    }
    switch (sw) {
        case kSwitchMotorOff:
            controller.motorOn = false;
            for (DriveState& drive : controller.drives) {
                if (drive.timed.state.on) TimedMotor(m, drive, false, now);
                WriteBack(m, drive);
            }
            return driveNumber;
        case kSwitchMotorOn:
            controller.motorOn = true;
            if (timed) TimedMotor(m, current, true, now);
            return driveNumber;
        case kSwitchDrive1:
        case kSwitchDrive2: {
            // The drive left stops; the one selected turns if the motor is on.
            const int selected = sw - kSwitchDrive1;
            DriveState& other = controller.drives[1 - selected];
            if (other.timed.state.on) TimedMotor(m, other, false, now);
            DriveState& chosen = controller.drives[selected];
            if (chosen.timed.state.on) TimedMotor(m, chosen, controller.motorOn, now);
            controller.currentDrive = selected;
            return static_cast<uint8_t>(selected);
        }
        case kSwitchShiftData:
            controller.loadLatch = false;
            if (timed && current.Has(kDiskPresent)) return TimedShiftData(m, current, now);
            return ShiftData(m, slot, current);
        case kSwitchLoadLatch:
            controller.loadLatch = true;
            current.dataLatch = value;
            if (timed && current.Has(kDiskPresent)) TimedLoadLatch(m, current, value, now);
            return driveNumber;
        case kSwitchReadMode:
            for (DriveState& drive : controller.drives) {
                drive.Clear(kWriteMode);
                if (drive.timed.state.on) TimedWriteMode(m, drive, false, now);
            }
            return current.Has(kWriteProtected) ? 0x80 : 0x00;
        default:  // kSwitchWriteMode
            for (DriveState& drive : controller.drives) {
                if (!drive.Has(kWriteMode)) ++drive.writeRun;
                drive.Set(kWriteMode);
            }
            if (timed && current.Has(kDiskPresent)) {
                TimedWriteMode(m, current, true, now);
                if (controller.loadLatch) TimedLoadLatch(m, current, value, now);
            }
            return driveNumber;
    }
}

uint8_t IoRead(Machine& m, uint16_t address, int slot, uint8_t noValue) {
    return PerformSwitch(m, slot, address & 0x0F, noValue);
}

void IoWrite(Machine& m, uint16_t address, uint8_t value, int slot) {
    PerformSwitch(m, slot, address & 0x0F, value);
}

uint8_t HeldByte(Machine& m, uint16_t address, int, uint8_t) { return m.memory.apple[address]; }
void IgnoreWrite(Machine&, uint16_t, uint8_t, int) {}
void Nothing(Machine&, int) {}

}  // namespace

int FlushAllDrives(Machine& m) {
    int lost = 0;
    for (auto& card : m.slots.card)
        if (auto* controller = dynamic_cast<FloppyControllerState*>(card.get()))
            for (DriveState& drive : controller->drives) lost += WriteBackForExit(m, drive);
    return lost;
}

void SetFloppyTiming(Machine& m, bool exact) {
    for (auto& card : m.slots.card)
        if (auto* controller = dynamic_cast<FloppyControllerState*>(card.get())) controller->exactTiming = exact;
}

void PowerOnFloppyControllers(Machine& m) {
    for (auto& card : m.slots.card)
        if (auto* controller = dynamic_cast<FloppyControllerState*>(card.get())) {
            controller->currentDrive = 0;
            controller->loadLatch = false;
            for (DriveState& drive : controller->drives) {
                WriteBack(m, drive);
                drive.Clear(kWriteMode);
                drive.dataLatch = 0;
            }
        }
}

const SlotDevice FloppyControllerDevice = {
    "Floppy Controller", Configure, Nothing, IoRead, IoWrite, HeldByte, IgnoreWrite, HeldByte, IgnoreWrite, Nothing,
};

}  // namespace a2
