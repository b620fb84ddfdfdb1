// The bytes of a saved state as each part of the machine writes and reads its
// own: little-endian fields in a fixed order. Reading past the end, or a value
// the part refuses, throws StateError; a part's loader only decodes, and hands
// back the step that puts what it decoded into the machine, so that a state
// that fails anywhere changes nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace a2 {

struct Machine;

// Why a state is refused, in words for the user.
struct StateError {
    std::string message;
};

// Puts the decoded part into the machine; runs only once every part decoded.
using StateApply = std::function<void(Machine&)>;

class StateWriter {
public:
    void U8(uint8_t value) { bytes_.push_back(value); }
    void U16(uint16_t value);
    void U32(uint32_t value);
    void U64(uint64_t value);
    void Bool(bool value) { U8(value ? 1 : 0); }
    void Bytes(const void* data, size_t count);
    void String(std::string_view text);  // a 32-bit length, then the bytes
    const std::vector<uint8_t>& Data() const { return bytes_; }
    std::vector<uint8_t>& Data() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

class StateReader {
public:
    StateReader(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}
    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    uint64_t U64();
    bool Bool();
    void Bytes(void* data, size_t count);
    // At most limit bytes long; a longer one is refused.
    std::string String(size_t limit);
    // A value that must be below limit.
    unsigned Below(unsigned limit, const char* what);
    // The next count bytes as a reader of their own.
    StateReader Part(size_t count);
    bool AtEnd() const { return at_ == end_; }
    size_t Left() const { return static_cast<size_t>(end_ - at_); }

private:
    const uint8_t* Take(size_t count);
    const uint8_t* at_;
    const uint8_t* end_;
};

// CRC-32 (zlib's, as in PNG and gzip) of the bytes, continued from crc.
uint32_t Checksum(const void* data, size_t count, uint32_t crc = 0);

}  // namespace a2
