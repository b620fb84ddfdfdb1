// The state file: a header, then the machine's state compressed with zlib.
//
//   8 bytes   "A2STATE" and $1A
//   2 bytes   the format version (kStateFormatVersion), little-endian
//   1 byte    the length n of the program's version text, then n bytes
//   4 bytes   the length of the state uncompressed
//   4 bytes   its CRC-32
//   the rest  the state, a zlib stream (RFC 1950)
//
// docs/states.md describes the state itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace a2 {

inline constexpr uint16_t kStateFormatVersion = 1;

// The state's parts as the machine wrote them, made into a file.
std::vector<uint8_t> PackStateFile(const std::vector<uint8_t>& state);
// The parts back out of a file's bytes; throws StateError saying why a file
// is refused (not a state, another format version, cut short, damaged).
std::vector<uint8_t> UnpackStateFile(const uint8_t* data, size_t size);

// zlib at the given level (1 fast ... 9 small), and back to exactly size bytes
// (throws StateError otherwise).
std::vector<uint8_t> Compress(const uint8_t* data, size_t size, int level);
std::vector<uint8_t> Decompress(const uint8_t* data, size_t size, size_t expected);

}  // namespace a2
