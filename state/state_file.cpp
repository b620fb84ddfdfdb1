/*
 * Wraps a machine's state into the bytes of a file and back, and holds the zlib helpers for both
 * directions. The header stays uncompressed, so unpacking can refuse a wrong magic, format version
 * or length before it decompresses anything. The checksum is taken over the uncompressed state and
 * so is compared last.
 */
#include "state/state_file.h"

#include <zlib.h>

#include <cstring>

#include "core/program_version.h"
#include "core/state_stream.h"

namespace a2 {

namespace {

constexpr uint8_t kMagic[8] = {'A', '2', 'S', 'T', 'A', 'T', 'E', 0x1A};
// The largest state this program would make: every drive with all its tracks held.
constexpr uint32_t kLargestState = 64u << 20;

}  // namespace

std::vector<uint8_t> Compress(const uint8_t* data, size_t size, int level) {
    // compressBound gives the most room the stream can need; compress2 then sets length to the
    // bytes really used, and the resize cuts off the rest.
    uLongf length = compressBound(static_cast<uLong>(size));
    std::vector<uint8_t> packed(length);
    if (compress2(packed.data(), &length, data, static_cast<uLong>(size), level) != Z_OK)
        throw StateError{"the state cannot be compressed"};
    packed.resize(length);
    return packed;
}

std::vector<uint8_t> Decompress(const uint8_t* data, size_t size, size_t expected) {
    // A byte of room more tells a stream that holds more than it says.
    std::vector<uint8_t> state(expected + 1);
    uLongf length = static_cast<uLongf>(state.size());
    int result = uncompress(state.data(), &length, data, static_cast<uLong>(size));
    // With 100 expected the buffer has 101 bytes: a stream of 99 or 101 bytes ends with Z_OK and
    // is refused by its length, a longer one by the result.
    if (result != Z_OK || length != expected) throw StateError{"the state file is cut short or damaged"};
    state.resize(expected);
    return state;
}

std::vector<uint8_t> PackStateFile(const std::vector<uint8_t>& state) {
    StateWriter out;
    out.Bytes(kMagic, sizeof kMagic);
    out.U16(kStateFormatVersion);
    const size_t versionLength = std::strlen(kProgramVersion);
    out.U8(static_cast<uint8_t>(versionLength));
    out.Bytes(kProgramVersion, versionLength);
    out.U32(static_cast<uint32_t>(state.size()));
    out.U32(Checksum(state.data(), state.size()));
    std::vector<uint8_t> packed = Compress(state.data(), state.size(), Z_BEST_SPEED);
    out.Bytes(packed.data(), packed.size());
    return std::move(out.Data());
}

std::vector<uint8_t> UnpackStateFile(const uint8_t* data, size_t size) {
    StateReader in(data, size);
    uint8_t magic[sizeof kMagic];
    if (in.Left() < sizeof magic) throw StateError{"not a state file (too short)"};
    in.Bytes(magic, sizeof magic);
    if (std::memcmp(magic, kMagic, sizeof magic) != 0) throw StateError{"not a state file"};
    uint16_t version = in.U16();
    // The maker's version text is read before the format version is judged, so that the message
    // can name it.
    std::string program(in.Left() > 0 ? in.U8() : 0, '\0');
    in.Bytes(program.data(), program.size());
    if (version != kStateFormatVersion)
        throw StateError{"the state file is of format version " + std::to_string(version) + " (made by " + program +
                         "); " + kProgramVersion + " reads version " + std::to_string(kStateFormatVersion)};
    uint32_t length = in.U32();
    uint32_t crc = in.U32();
    // Decompress allocates the length the file states plus one byte, so the limit has to be
    // checked first.
    if (length > kLargestState) throw StateError{"the state file is damaged (a state of " + std::to_string(length) + " bytes)"};
    size_t packedSize = in.Left();
    std::vector<uint8_t> state = Decompress(data + (size - packedSize), packedSize, length);
    if (Checksum(state.data(), state.size()) != crc) throw StateError{"the state file is damaged (its checksum does not match)"};
    return state;
}

}  // namespace a2
