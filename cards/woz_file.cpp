/*
 * Opens WOZ files for a drive and writes changed tracks back in place. OpenWoz reads the file
 * whole, has ParseWoz check it, and returns either a layout with notes or a refusal. WriteWozTrack
 * later uses that layout's offsets, so the layout must belong to the same file. Errors travel
 * through errno, which is cleared before the host calls so that an old value is not reported.
 */
#include "cards/woz_file.h"

#include <cerrno>
#include <cstring>

namespace a2 {

namespace {

// A short read may leave errno at 0; EIO then keeps a failure from looking like WriteWozTrack's 0
// for success.
int LastError() { return errno != 0 ? errno : EIO; }

bool EndsWithWoz(std::string_view name) {
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".woz";
}

// The whole file, or nothing when it cannot be read.
bool ReadAll(HostFile& file, std::vector<uint8_t>& bytes) {
    errno = 0;
    const int64_t size = file.Size();
    if (size < 0 || !file.Seek(0)) return false;
    bytes.resize(static_cast<size_t>(size));
    return file.ReadFully(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
}

}  // namespace

bool LooksLikeWoz(std::string_view name, HostFile& file) {
    // The name alone is enough here: the content is not read, and OpenWoz is what refuses a bad
    // one.
    if (EndsWithWoz(name)) return true;
    uint8_t magic[4];
    return file.Seek(0) && file.ReadFully(magic, sizeof magic) == 4 && StartsAsWoz(magic, sizeof magic);
}

WozOpen OpenWoz(const std::string& name, HostFile& file) {
    WozOpen open;
    std::vector<uint8_t> bytes;
    if (!ReadAll(file, bytes)) {
        open.refusal = name + ": not read: " + std::strerror(LastError());
        return open;
    }
    WozParse parse = ParseWoz(bytes.data(), bytes.size());
    if (!parse.ok) {
        open.refusal = name + ": not a usable WOZ image: " + parse.error;
        return open;
    }
    const WozLayout& layout = parse.layout;
    if (!layout.crcMatches)
        open.notes.push_back(name + ": the header's CRC does not match the content; used write-protected");
    if (layout.bitTiming != 32)
        open.notes.push_back(name + ": bit timing of " + std::to_string(layout.bitTiming) +
                             " x 125 ns is read at 4 microseconds");
    for (const auto& [key, value] : layout.meta) open.notes.push_back(name + ": " + key + ": " + value);
    // The layout holds file offsets, not pointers into bytes, so it can outlive this buffer.
    open.layout = std::make_unique<WozLayout>(parse.layout);
    return open;
}

// The index must be below layout.tracks.size(), and bytes must hold the bit count rounded up to
// whole bytes: 50305 bits take 6289. The track's length and place in the file stay as they were.
int WriteWozTrack(HostFile& file, const WozLayout& layout, uint8_t index, const uint8_t* bytes) {
    const WozTrack& track = layout.tracks[index];
    const size_t count = (track.bitCount + 7) / 8;
    errno = 0;
    if (!file.Seek(track.offset) || file.Write(bytes, count) < 0) return LastError();
    std::vector<uint8_t> content;
    // The CRC covers everything after the 12-byte header, so the file is read again once the new
    // bits are in it. The size check keeps the subtraction below from wrapping.
    if (!ReadAll(file, content) || content.size() < 12) return LastError();
    const uint32_t crc = Crc32(content.data() + 12, content.size() - 12);
    // Low byte first, as ParseWoz reads it back from byte 8.
    const uint8_t stored[4] = {static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc >> 16),
                               static_cast<uint8_t>(crc >> 24)};
    if (!file.Seek(8) || file.Write(stored, sizeof stored) < 0) return LastError();
    return 0;
}

}  // namespace a2
