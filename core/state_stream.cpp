/*
 * Builds wide integers from narrower ones, low half first, so the stored order does not depend on
 * the host's. Reads go through Take, which checks the bytes left before it moves the position. The
 * reader only points into the caller's buffer, which must outlive it and the readers Part makes
 * from it.
 */
#include "core/state_stream.h"

#include <zlib.h>

#include <cstring>

namespace a2 {

void StateWriter::U16(uint16_t value) {
    U8(static_cast<uint8_t>(value));
    U8(static_cast<uint8_t>(value >> 8));
}

void StateWriter::U32(uint32_t value) {
    U16(static_cast<uint16_t>(value));
    U16(static_cast<uint16_t>(value >> 16));
}

void StateWriter::U64(uint64_t value) {
    U32(static_cast<uint32_t>(value));
    U32(static_cast<uint32_t>(value >> 32));
}

void StateWriter::Bytes(const void* data, size_t count) {
    const auto* from = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), from, from + count);
}

void StateWriter::String(std::string_view text) {
    U32(static_cast<uint32_t>(text.size()));
    Bytes(text.data(), text.size());
}

const uint8_t* StateReader::Take(size_t count) {
    // Compared with what is left, not by adding count to the pointer, so a huge damaged count
    // cannot overflow it.
    if (Left() < count) throw StateError{"the state file is cut short or damaged"};
    const uint8_t* from = at_;
    at_ += count;
    return from;
}

uint8_t StateReader::U8() { return *Take(1); }

uint16_t StateReader::U16() {
    const uint8_t* b = Take(2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t StateReader::U32() {
    // A statement of its own: the operands of | may be evaluated in either order, and the low half
    // must be read first. U64 does the same.
    uint32_t low = U16();
    return low | (static_cast<uint32_t>(U16()) << 16);
}

uint64_t StateReader::U64() {
    uint64_t low = U32();
    return low | (static_cast<uint64_t>(U32()) << 32);
}

// A byte of 2 or more is refused, not taken as true.
bool StateReader::Bool() { return Below(2, "a yes-or-no value") != 0; }

void StateReader::Bytes(void* data, size_t count) { std::memcpy(data, Take(count), count); }

std::string StateReader::String(size_t limit) {
    uint32_t length = U32();
    // Tested before Take, so a damaged length is reported as such and no string is allocated for
    // it.
    if (length > limit) throw StateError{"the state file is damaged (a name of " + std::to_string(length) + " bytes)"};
    const uint8_t* from = Take(length);
    return std::string(reinterpret_cast<const char*>(from), length);
}

unsigned StateReader::Below(unsigned limit, const char* what) {
    unsigned value = U8();
    if (value >= limit) throw StateError{std::string("the state file is damaged (") + what + " " + std::to_string(value) + ")"};
    return value;
}

// The outer reader skips the whole part at once, so it stays in step even if the part is not read
// to its end.
StateReader StateReader::Part(size_t count) {
    const uint8_t* from = Take(count);
    return StateReader(from, count);
}

uint32_t Checksum(const void* data, size_t count, uint32_t crc) {
    const auto* bytes = static_cast<const Bytef*>(data);
    while (count > 0) {
        // zlib takes a uInt length, which can be narrower than size_t: 2.5 GiB goes in as 1, 1 and
        // 0.5 GiB, each continuing the last crc.
        auto chunk = static_cast<uInt>(std::min<size_t>(count, 1u << 30));
        crc = static_cast<uint32_t>(crc32(crc, bytes, chunk));
        bytes += chunk;
        count -= chunk;
    }
    return crc;
}

}  // namespace a2
