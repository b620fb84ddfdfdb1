#include "core/apple_memory.h"

#include <sys/mman.h>

#include <cerrno>

namespace a2 {

void AppleMemoryRelease::operator()(uint8_t* memory) const { munmap(memory, 2 * kAppleMemorySize); }

AppleMemory MapAppleMemory() {
    // Both halves go into one reserved range, so nothing else can slip in
    // between them. The memory is shared anonymous memory, and a move of none
    // of its bytes (old size 0) maps the same pages again: no descriptor and no
    // file, so no limit on either stands in the way.
    void* area = mmap(nullptr, 2 * kAppleMemorySize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    auto* low = static_cast<uint8_t*>(area);
    uint8_t* high = low + kAppleMemorySize;
    bool mapped = mmap(low, kAppleMemorySize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == low &&
                  mremap(low, 0, kAppleMemorySize, MREMAP_MAYMOVE | MREMAP_FIXED, high) == high;
    if (!mapped) {
        int error = errno;
        munmap(area, 2 * kAppleMemorySize);
        errno = error;
        return nullptr;
    }
    return AppleMemory(low);
}

}  // namespace a2
