// The Disk II drive's disk surface as it passes the head, and the controller's
// data register that the bits shift through. One bit cell passes every four
// cycles of the processor's clock, whether or not the program reads, while the
// motor runs and for about a second after it is switched off. The stream is
// brought up to the cycle of each access, so nothing runs between accesses.
//
// Reading: bits shift into the data register, most significant first; a byte
// is complete when its top bit is set. A complete byte stays in the register
// through the zero bits after it (the two of a 10-bit self-sync byte) and for
// the cell of the next one bit, which begins the next byte. The amplifier
// turns the third zero bit in a row, and each one after it, into a random bit
// (about three in ten read as ones), as the real drive's does on a disk with
// no flux changes there.
//
// Writing: each cell writes the register's top bit at the head and shifts the
// register left; the program loads it every 32 cycles (40 for a 10-bit sync).
#pragma once
#include <cstdint>
#include <vector>

#include "core/cpu/cpu_cycles.h"

namespace a2 {

inline constexpr uint64_t kCyclesPerBit = 4;
inline constexpr uint64_t kSpinDownCycles = kCpuHz;  // the motor turns on about a second

// One track's bits in the order they pass the head, each byte's most
// significant bit first; the last bit is followed by the first. A track of no
// bits is an unrecorded one: the head hears only the amplifier's noise.
struct BitTrack {
    std::vector<uint8_t> bytes;
    uint32_t bitCount = 0;
    // The write run that wrote each bit, 0 for none since the track was read
    // (write runs as cards/disk_image.h counts them); empty when not kept.
    std::vector<uint32_t> runs;

    bool Bit(uint32_t i) const { return (bytes[i >> 3] >> (7 - (i & 7))) & 1; }
    void SetBit(uint32_t i, bool one) {
        const auto mask = static_cast<uint8_t>(0x80 >> (i & 7));
        bytes[i >> 3] = static_cast<uint8_t>(one ? bytes[i >> 3] | mask : bytes[i >> 3] & ~mask);
    }
    void Resize(uint32_t bits) {
        bitCount = bits;
        bytes.assign((bits + 7) / 8, 0);
    }
};

// Everything a save state needs of the stream (the track itself is the disk's).
struct BitStreamState {
    uint64_t cycle = 0;      // brought up to this cycle
    uint32_t position = 0;   // the next bit cell to pass the head
    uint8_t shifter = 0;     // the data register
    uint8_t shown = 0;       // what a read of the data register gives
    uint8_t zeroRun = 0;     // zero bits in a row under the head
    bool writing = false;    // the controller's write mode
    uint32_t writeRun = 0;   // the write run whose bits the head writes
    bool motorOn = false;
    uint64_t stopsAt = 0;    // with the motor off: the cycle it stops turning
    uint32_t noise = 0x2545F491;  // the amplifier's random bits (xorshift)
};

// Brings the stream up to cycle: the bit cells that passed the head since.
void RunBitStream(BitStreamState& s, BitTrack& track, uint64_t cycle);

// The controller's accesses at cycle, each bringing the stream up to it first:
// the data register as a read gives it; a load of the register (write mode);
// the switch between reading and writing.
uint8_t ReadRegister(BitStreamState& s, BitTrack& track, uint64_t cycle);
void LoadRegister(BitStreamState& s, BitTrack& track, uint8_t value, uint64_t cycle);
void SetWriting(BitStreamState& s, BitTrack& track, bool writing, uint32_t writeRun, uint64_t cycle);

// The motor switch; the stream is brought up to cycle first.
void SetMotor(BitStreamState& s, BitTrack& track, bool on, uint64_t cycle);

// Whether the disk turns at cycle.
bool Turning(const BitStreamState& s, uint64_t cycle);

// The head goes over another track: the position keeps its fraction of a turn,
// since tracks differ in length.
void ChangeTrack(BitStreamState& s, uint32_t oldBitCount, uint32_t newBitCount);

}  // namespace a2
