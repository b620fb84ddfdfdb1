// Image data for the disk tests: random bytes from a fixed seed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace a2::test {

inline std::vector<uint8_t> RandomBytes(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::vector<uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<uint8_t>(generator());
    return bytes;
}

constexpr size_t kImage16Size = 35 * 4096;
constexpr size_t kImage13Size = 35 * 3328;

}  // namespace a2::test
