// The window's rewind: a state every second of emulated time for the last
// minute, kept compressed in memory. Every tenth is whole; the others are
// kept as their difference from it (a byte-wise XOR, which is zeros where
// nothing changed and compresses to almost nothing). Emulation thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace a2 {

struct Machine;

class RewindBuffer {
public:
    static constexpr size_t kSeconds = 60;
    static constexpr size_t kWholeEvery = 10;
    static constexpr size_t kMostBytes = size_t{32} << 20;

    // Takes a state, at the end of each second of emulated time (the clock's
    // everySecond); a machine that cannot be saved now (the debugger has it)
    // is passed over.
    void Tick(Machine& m);
    // Back to the newest state older than half a second, which leaves the
    // buffer; false with the reason in error when there is none or it does
    // not fit. Disk images keep what was written to them since.
    bool StepBack(Machine& m, std::string& error);

    size_t Count() const { return entries_.size(); }
    size_t Bytes() const { return bytes_; }

private:
    struct Entry {
        uint64_t cycle;
        bool whole;
        size_t length;  // uncompressed
        std::vector<uint8_t> packed;
    };
    void Take(Machine& m, std::vector<uint8_t> state);
    std::vector<uint8_t> Unpack(size_t index) const;
    void DropOldest();

    std::deque<Entry> entries_;
    std::vector<uint8_t> whole_;  // the newest whole state, for the differences
    size_t sinceWhole_ = 0;       // states taken since it; kWholeEvery: the next is whole
    size_t bytes_ = 0;
};

}  // namespace a2
