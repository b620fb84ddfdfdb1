/*
 * Brings the disk up to date only when something touches it. RunBitStream turns the cycles since
 * the last access into bit cells and hands them to ReadCells or WriteCells. The accesses that take
 * a cycle call it before they change the register, the write mode or the motor, so cells already
 * passed are handled under the old settings. ChangeTrack takes no cycle: cells not yet run when it
 * is called fall on the new track.
 */
#include "chips/disk_drive/bit_stream.h"

#include <algorithm>

namespace a2 {

namespace {

// A read that comes long after the last one replays only the last turn and a
// little before it: whole turns skipped leave the head where it was.
constexpr uint64_t kSettleCells = 256;

// About three random bits in ten are ones.
bool NoiseBit(uint32_t& x) {
    // These steps never turn a nonzero state into zero, but a zero state would stay zero and give
    // no ones.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return (x & 0xFF) < 77;
}

uint64_t TurningUntil(const BitStreamState& s, uint64_t cycle) {
    return s.motorOn ? cycle : std::min(cycle, s.stopsAt);
}

void ReadCells(BitStreamState& s, const BitTrack& track, uint64_t cells) {
    const uint8_t* bytes = track.bytes.data();
    const uint32_t count = track.bitCount;
    // Leaves between 256 and count + 255 cells: with 50000 bits and 120000 cells, two whole turns
    // are dropped and 20000 cells replayed.
    if (count != 0 && cells > count + kSettleCells) cells -= (cells - kSettleCells) / count * count;
    uint32_t position = s.position;
    uint8_t shifter = s.shifter, shown = s.shown, zeroRun = s.zeroRun;
    for (; cells != 0; --cells) {
        bool bit = false;
        if (count != 0) {
            bit = (bytes[position >> 3] >> (~position & 7)) & 1;
            if (++position == count) position = 0;
        }
        if (bit) {
            zeroRun = 0;
        } else if (zeroRun >= 2) {
            // zeroRun stays at 2 even when the random bit is a one, so the noise goes on until a
            // recorded one passes.
            bit = NoiseBit(s.noise);
        } else {
            ++zeroRun;
        }
        // A complete byte waits here: zeros are dropped, and a one restarts the shifter at 1,
        // which shown follows from the next cell on.
        if (shifter & 0x80) {
            if (bit) shifter = 1;  // shown keeps the complete byte through this cell
        } else {
            shifter = static_cast<uint8_t>(shifter << 1 | bit);
            shown = shifter;
        }
    }
    s.position = position;
    s.shifter = shifter;
    s.shown = shown;
    s.zeroRun = zeroRun;
}

// After a whole turn every cell has been written; the rest would write the
// same zeros again.
void WriteCells(BitStreamState& s, BitTrack& track, uint64_t cells) {
    const uint32_t count = track.bitCount;
    if (count == 0) return;  // an unrecorded track takes no bits
    const uint64_t passes = cells;
    if (cells > count) cells = count;
    // Runs are recorded only when there is one entry for each bit; otherwise indexing by position
    // could leave the vector.
    const bool keepRuns = track.runs.size() == count;
    uint32_t position = s.position;
    for (uint64_t i = 0; i < cells; ++i) {
        track.SetBit(position, s.shifter & 0x80);
        if (keepRuns) track.runs[position] = s.writeRun;
        s.shifter = static_cast<uint8_t>(s.shifter << 1);
        if (++position == count) position = 0;
    }
    // s.position still holds the starting cell, and passes the count before it was capped: from
    // cell 10 of 100, 250 cells end at 60.
    s.position = static_cast<uint32_t>((s.position + passes) % count);
    s.shown = s.shifter;
    s.zeroRun = 0;
}

}  // namespace

bool Turning(const BitStreamState& s, uint64_t cycle) { return s.motorOn || cycle < s.stopsAt; }

void RunBitStream(BitStreamState& s, BitTrack& track, uint64_t cycle) {
    if (cycle <= s.cycle) return;
    const uint64_t end = TurningUntil(s, cycle);
    // Cells fall on multiples of four cycles, so splitting a stretch into several accesses loses
    // none: from cycle 3 to 9 is 2 - 0 = 2 cells. The test keeps the unsigned difference from
    // wrapping once the disk has stopped.
    const uint64_t cells = end > s.cycle ? end / kCyclesPerBit - s.cycle / kCyclesPerBit : 0;
    s.cycle = cycle;
    if (cells == 0) return;
    if (s.writing) WriteCells(s, track, cells);
    else ReadCells(s, track, cells);
}

uint8_t ReadRegister(BitStreamState& s, BitTrack& track, uint64_t cycle) {
    RunBitStream(s, track, cycle);
    return s.shown;
}

void LoadRegister(BitStreamState& s, BitTrack& track, uint8_t value, uint64_t cycle) {
    RunBitStream(s, track, cycle);
    s.shifter = value;
    s.shown = value;
}

void SetWriting(BitStreamState& s, BitTrack& track, bool writing, uint32_t writeRun, uint64_t cycle) {
    RunBitStream(s, track, cycle);
    s.writing = writing;
    s.writeRun = writeRun;
}

void SetMotor(BitStreamState& s, BitTrack& track, bool on, uint64_t cycle) {
    RunBitStream(s, track, cycle);
    // Only the step from on to off sets the stop, so switching off again does not prolong the
    // turning.
    if (s.motorOn && !on) s.stopsAt = cycle + kSpinDownCycles;
    s.motorOn = on;
}

void ChangeTrack(BitStreamState& s, uint32_t oldBitCount, uint32_t newBitCount) {
    if (newBitCount == 0) return;
    // The product is taken in 64 bits, where it cannot overflow: position 25000 of 50000 becomes
    // 26000 of 52000. Coming from a track of no bits there is no fraction to keep.
    s.position = oldBitCount == 0 ? 0
                                  : static_cast<uint32_t>(static_cast<uint64_t>(s.position) * newBitCount / oldBitCount);
    if (s.position >= newBitCount) s.position = 0;
}

}  // namespace a2
