// The Disk II floppy controller: a slot ROM from Floppy.ROM and two drives
// driven through the sixteen soft switches of the slot.
#pragma once
#include <cstdint>

#include "cards/disk_image.h"
#include "core/slots.h"

namespace a2 {

struct Machine;

struct FloppyControllerState : CardState {
    int currentDrive = 0;  // 0 = drive 1, 1 = drive 2
    bool motorOn = false;  // the motor switch; the current drive's motor turns
    // The load latch (Q6): $C08D sets it, $C08C clears it. With it set, an
    // access that turns write mode on also loads the data register of a disk
    // that turns in time, as DOS's STA $C08F,X after its write-protect sense
    // at $C08D,X counts on. (The immediate mode has no register: it stores the
    // latch at each shift.)
    bool loadLatch = false;
    // Apple.INI's TIMING = EXACT: sector and nibble images turn in time too.
    bool exactTiming = false;
    DriveState drives[2];
};

// The soft switches by the low nibble of their address.
enum FloppySwitch : uint8_t {
    kSwitchPhase0Off = 0x0,  // 0-7: phase (n / 2) off when n is even, on when odd
    kSwitchMotorOff = 0x8,
    kSwitchMotorOn = 0x9,
    kSwitchDrive1 = 0xA,
    kSwitchDrive2 = 0xB,
    kSwitchShiftData = 0xC,
    kSwitchLoadLatch = 0xD,
    kSwitchReadMode = 0xE,
    kSwitchWriteMode = 0xF,
};

// Every controller's TIMING, before the images are opened: true for EXACT.
void SetFloppyTiming(Machine& m, bool exact);

// Writes every controller's modified tracks back into their images; for the
// end of the program. Returns the number of tracks lost, each told on
// standard error.
int FlushAllDrives(Machine& m);

// A power cycle: every drive's modified tracks are written back (what cannot
// be stays held for the next occasion, told once), the disks stay in, and the
// switches are as at start: drive 1, read mode.
void PowerOnFloppyControllers(Machine& m);

}  // namespace a2
