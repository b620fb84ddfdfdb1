#include "core/apple_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

namespace a2 {

namespace {

// Shared anonymous memory, mapped again by a move of none of its bytes (old
// size 0): no descriptor and no file, so no limit on either stands in the way.
bool MapByRemapping(uint8_t* low, uint8_t* high) {
    return mmap(low, kAppleMemorySize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == low &&
           mremap(low, 0, kAppleMemorySize, MREMAP_MAYMOVE | MREMAP_FIXED, high) == high;
}

// A memory file mapped twice, for hosts (and tools such as valgrind) that do not
// remap shared memory that way.
bool MapMemoryFile(uint8_t* low, uint8_t* high) {
    int file = memfd_create("apple2-memory", MFD_CLOEXEC);
    if (file < 0) return false;
    bool mapped = ftruncate(file, kAppleMemorySize) == 0;
    for (uint8_t* at : {low, high}) {
        mapped = mapped && mmap(at, kAppleMemorySize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, file, 0) == at;
    }
    int error = errno;
    close(file);
    errno = error;
    return mapped;
}

}  // namespace

void AppleMemoryRelease::operator()(uint8_t* memory) const { munmap(memory, 2 * kAppleMemorySize); }

AppleMemory MapAppleMemory() {
    // Both halves go into one reserved range, so nothing else can slip in
    // between them.
    void* area = mmap(nullptr, 2 * kAppleMemorySize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    auto* low = static_cast<uint8_t*>(area);
    uint8_t* high = low + kAppleMemorySize;
    if (!MapByRemapping(low, high) && !MapMemoryFile(low, high)) {
        int error = errno;
        munmap(area, 2 * kAppleMemorySize);
        errno = error;
        return nullptr;
    }
    return AppleMemory(low);
}

}  // namespace a2
