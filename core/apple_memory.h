// The emulated 64 KB address space as the host holds it: mapped twice in a row,
// so that the byte at $10000 + A is the byte at A. The instruction loop keeps
// its program counter wider than 16 bits and cuts it only where it leaves the
// loop or is taken apart (jumps, branches, pushes); an instruction running on
// past $FFFF reads $0000 on through the second mapping.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace a2 {

inline constexpr size_t kAppleMemorySize = 0x10000;

struct AppleMemoryRelease {
    void operator()(uint8_t* memory) const;
};
using AppleMemory = std::unique_ptr<uint8_t[], AppleMemoryRelease>;

// Zero-filled; empty when the host cannot map it, errno telling why.
AppleMemory MapAppleMemory();

}  // namespace a2
