/*
 * Reads WOZ files into a checked layout and builds new WOZ 2 files. ParseWoz checks the header,
 * walks the chunks to note where each one lies, and only then interprets them, so their order in
 * the file does not matter. ReadTracks fills the track list that the map's entries are checked
 * against, and ReadWozTrack later copies bits out by the offsets found. BuildWoz2 lays out the
 * fixed part first, appends tracks in 512-byte blocks, and computes the CRC last.
 */
#include "cards/woz_image.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace a2 {

namespace {

constexpr size_t kHeaderLength = 12;
constexpr uint8_t kHighBitCheck[4] = {0xFF, 0x0A, 0x0D, 0x0A};
constexpr size_t kInfoLength = 60;
constexpr size_t kBlock = 512;
constexpr size_t kTrackEntries = 160;  // WOZ 2's TRKS entries
constexpr size_t kTrackEntryLength = 8;
constexpr size_t kWoz1TrackRecord = 6656;
constexpr size_t kWoz1TrackBytes = 6646;
constexpr size_t kLongestTrackBytes = 13 * kBlock;  // a drive's NibbleTrack holds it

// The top byte is widened before its shift, since 0x80 or more would not fit a signed int there.
uint32_t Little32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Little16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Low byte first: 0x01020304 is stored as 04 03 02 01. The vector must already reach past the last
// byte written.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Built on the first call and kept. Each entry is the CRC step for one byte value, worked low bit
// first with the reflected polynomial.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

std::string TrimmedCreator(const uint8_t* p) {
    std::string s(reinterpret_cast<const char*>(p), 32);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// Splits at newlines, then at the first tab, so a value may hold further tabs. A line without a
// tab or with an empty key is dropped, and a last line needs no newline.
std::vector<std::pair<std::string, std::string>> MetaLines(const uint8_t* p, size_t size) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::string text(reinterpret_cast<const char*>(p), size);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        size_t tab = line.find('\t');
        if (tab != std::string::npos && tab > 0) lines.emplace_back(line.substr(0, tab), line.substr(tab + 1));
        start = end + 1;
    }
    return lines;
}

// A view into the bytes given to ParseWoz, valid only as long as they are. Null data marks a chunk
// not found; offset counts from the start of the file, as WozTrack's does.
struct Chunk {
    const uint8_t* data;
    size_t size;
    uint64_t offset;
};

// Returns an empty string on success, else the reason. Version 1 has fixed records with the bits
// inside them; version 2 has a table pointing to blocks elsewhere in the file.
std::string ReadTracks(int version, const Chunk& trks, size_t fileSize, WozLayout& layout) {
    if (version == 1) {
        for (size_t i = 0; (i + 1) * kWoz1TrackRecord <= trks.size; ++i) {
            const uint8_t* record = trks.data + i * kWoz1TrackRecord;
            WozTrack t;
            t.offset = trks.offset + i * kWoz1TrackRecord;
            // The count sits at byte 6648 of the record, two bytes after the bits' area.
            t.bitCount = Little16(record + kWoz1TrackBytes + 2);
            t.byteCapacity = kWoz1TrackBytes;
            if (t.bitCount > kWoz1TrackBytes * 8)
                return "track " + std::to_string(i) + " has " + std::to_string(t.bitCount) + " bits, more than its record holds";
            layout.tracks.push_back(t);
        }
        return {};
    }
    if (trks.size < kTrackEntries * kTrackEntryLength) return "the TRKS chunk is too short for its track table";
    for (size_t i = 0; i < kTrackEntries; ++i) {
        const uint8_t* entry = trks.data + i * kTrackEntryLength;
        WozTrack t;
        const uint16_t block = Little16(entry), blocks = Little16(entry + 2);
        t.bitCount = Little32(entry + 4);
        t.offset = static_cast<uint64_t>(block) * kBlock;
        t.byteCapacity = static_cast<uint32_t>(blocks) * kBlock;
        // An unused entry is cleared so that it passes the checks below as an empty track.
        if (block == 0 && blocks == 0) t.bitCount = 0;
        // Blocks 0 to 2 hold the header, INFO, TMAP and the track table, so bits can begin at byte
        // 1536 at the earliest.
        if (t.bitCount != 0 && (block < 3 || t.offset + t.byteCapacity > fileSize))
            return "track " + std::to_string(i) + " lies outside the file";
        if (t.byteCapacity > kLongestTrackBytes)
            return "track " + std::to_string(i) + " is longer than a 5.25-inch track can be";
        if (t.bitCount > static_cast<uint64_t>(t.byteCapacity) * 8)
            return "track " + std::to_string(i) + " has " + std::to_string(t.bitCount) + " bits, more than its blocks hold";
        // Empty entries are kept too, because a map entry is an index into this list.
        layout.tracks.push_back(t);
    }
    return {};
}

}  // namespace

// The complements on the way in and out cancel between calls, so Crc32(b, n, Crc32(a, m)) equals
// the CRC of a followed by b.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    const auto& table = CrcTable();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

bool StartsAsWoz(const uint8_t* data, size_t size) {
    return size >= 4 && (std::memcmp(data, "WOZ1", 4) == 0 || std::memcmp(data, "WOZ2", 4) == 0);
}

WozParse ParseWoz(const uint8_t* data, size_t size) {
    WozParse result;
    WozLayout& layout = result.layout;
    // Leaves ok false and returns a copy of the result, whose layout may be half filled; use the
    // layout only when ok is true.
    auto fail = [&](const std::string& why) {
        result.error = why;
        return result;
    };
    if (size < kHeaderLength || !StartsAsWoz(data, size)) return fail("no WOZ1 or WOZ2 header");
    if (std::memcmp(data + 4, kHighBitCheck, 4) != 0)
        return fail("header bytes 4-7 are not FF 0A 0D 0A (the file was changed in a text transfer)");
    layout.version = data[3] - '0';
    const uint32_t crc = Little32(data + 8);
    layout.crcChecked = crc != 0;
    // A stored 0 means no CRC was given and counts as a match. A mismatch does not fail the parse;
    // it is left to the caller.
    layout.crcMatches = crc == 0 || Crc32(data + kHeaderLength, size - kHeaderLength) == crc;

    Chunk info{}, tmap{}, trks{};
    for (size_t at = kHeaderLength; at < size;) {
        if (size - at < 8) return fail("a chunk header is cut short at byte " + std::to_string(at));
        const uint32_t chunkSize = Little32(data + at + 4);
        // The check above guarantees 8 bytes here, so the subtraction cannot wrap.
        if (chunkSize > size - at - 8)
            return fail("the " + std::string(reinterpret_cast<const char*>(data + at), 4) + " chunk at byte " +
                        std::to_string(at) + " runs past the end of the file");
        Chunk chunk{data + at + 8, chunkSize, at + 8};
        const uint8_t* id = data + at;
        // Unknown chunks are passed over, and of two with the same id the later one counts.
        if (std::memcmp(id, "INFO", 4) == 0) info = chunk;
        else if (std::memcmp(id, "TMAP", 4) == 0) tmap = chunk;
        else if (std::memcmp(id, "TRKS", 4) == 0) trks = chunk;
        else if (std::memcmp(id, "FLUX", 4) == 0 && chunkSize != 0) return fail("flux tracks (WOZ 2.1) are not supported");
        else if (std::memcmp(id, "META", 4) == 0) layout.meta = MetaLines(chunk.data, chunk.size);
        // An INFO chunk of 60 bytes at 12 leads to 12 + 8 + 60 = 80 for the next header.
        at += 8 + static_cast<size_t>(chunkSize);
    }
    if (!info.data) return fail("no INFO chunk");
    if (info.size < kInfoLength) return fail("the INFO chunk is too short");
    if (!tmap.data) return fail("no TMAP chunk");
    if (tmap.size < kWozTmapEntries) return fail("the TMAP chunk is too short");
    if (!trks.data) return fail("no TRKS chunk");
    if (info.data[1] != 1) return fail("not a 5.25-inch disk (disk type " + std::to_string(info.data[1]) + ")");
    layout.writeProtected = info.data[2] == 1;
    layout.creator = TrimmedCreator(info.data + 5);
    // Older INFO chunks do not define these bytes, so the layout's defaults stand; a timing of 0
    // leaves 32 as well.
    if (layout.version >= 2 && info.data[0] >= 2) {
        layout.bootFormat = info.data[38];
        if (info.data[39] != 0) layout.bitTiming = info.data[39];
    }
    if (info.data[0] >= 3 && Little16(info.data + 46) != 0) return fail("flux tracks (WOZ 2.1) are not supported");
    // Has to precede the map check, which needs the number of tracks.
    if (std::string why = ReadTracks(layout.version, trks, size, layout); !why.empty()) return fail(why);
    std::memcpy(layout.tmap, tmap.data, kWozTmapEntries);
    // After this a map entry other than kNoTrack can index layout.tracks directly, as
    // WozToSectorImage does.
    for (int q = 0; q < kWozTmapEntries; ++q)
        if (layout.tmap[q] != kNoTrack && layout.tmap[q] >= layout.tracks.size())
            return fail("quarter track " + std::to_string(q) + " names track " + std::to_string(layout.tmap[q]) +
                        ", which TRKS does not hold");
    result.ok = true;
    return result;
}

BitTrack ReadWozTrack(const uint8_t* data, size_t size, const WozTrack& t) {
    BitTrack track;
    // Offsets are checked against the size given here, which may differ from the parsed one; an
    // empty track comes back when the bits do not fit.
    if (t.bitCount == 0 || t.offset + (t.bitCount + 7) / 8 > size) return track;
    track.bitCount = t.bitCount;
    track.bytes.assign(data + t.offset, data + t.offset + (t.bitCount + 7) / 8);
    return track;
}

void MapWholeTracks(const std::vector<BitTrack>& tracks, uint8_t* tmap) {
    std::memset(tmap, kNoTrack, kWozTmapEntries);
    // Track 0 gets quarter tracks 0 and 1, track 1 gets 3 to 5, and 2 stays silent. The limit of
    // 40 ends at quarter track 157, within the map.
    for (size_t t = 0; t < tracks.size() && t < 40; ++t) {
        if (tracks[t].bitCount == 0) continue;
        for (int q = static_cast<int>(4 * t) - 1; q <= static_cast<int>(4 * t) + 1; ++q)
            if (q >= 0 && q < kWozTmapEntries) tmap[q] = static_cast<uint8_t>(t);
    }
}

std::vector<uint8_t> BuildWoz2(const WozContent& content) {
    // Three blocks take the fixed part exactly: the track table starts at 256 and its 160 entries
    // of 8 bytes end at 1536.
    std::vector<uint8_t> out(3 * kBlock, 0);
    std::memcpy(out.data(), "WOZ2", 4);
    std::memcpy(out.data() + 4, kHighBitCheck, 4);
    // INFO at 12.
    std::memcpy(out.data() + 12, "INFO", 4);
    Put32(out, 16, kInfoLength);
    // Valid only until out grows, as the inserts below may move its storage; the later INFO write
    // therefore goes by offset.
    uint8_t* info = out.data() + 20;
    info[0] = 2;
    info[1] = 1;
    info[2] = content.writeProtected ? 1 : 0;
    // Padded with spaces, which TrimmedCreator takes off again; a longer name is cut at 32 bytes.
    std::memset(info + 5, ' ', 32);
    std::memcpy(info + 5, content.creator.data(), std::min<size_t>(32, content.creator.size()));
    info[37] = 1;
    info[38] = content.bootFormat;
    info[39] = 32;
    // TMAP at 80.
    std::memcpy(out.data() + 80, "TMAP", 4);
    Put32(out, 84, kWozTmapEntries);
    std::memcpy(out.data() + 88, content.tmap, kWozTmapEntries);
    // TRKS at 248: the table, then each track from block 3 on.
    std::memcpy(out.data() + 248, "TRKS", 4);
    uint16_t largest = 0;
    for (size_t t = 0; t < content.tracks.size() && t < kTrackEntries; ++t) {
        const BitTrack& track = content.tracks[t];
        // Its table entry stays zero, which ReadTracks takes as unused, and the later tracks keep
        // their numbers.
        if (track.bitCount == 0) continue;
        // Rounded up: 6288 bytes take 13 blocks.
        const auto blocks = static_cast<uint16_t>((track.bytes.size() + kBlock - 1) / kBlock);
        const auto block = static_cast<uint16_t>(out.size() / kBlock);
        largest = std::max(largest, blocks);
        const size_t entry = 256 + t * kTrackEntryLength;
        Put16(out, entry, block);
        Put16(out, entry + 2, blocks);
        Put32(out, entry + 4, track.bitCount);
        out.insert(out.end(), track.bytes.begin(), track.bytes.end());
        // Padding to a block's end keeps out.size() a multiple of 512, which the next track's
        // block number relies on.
        out.resize(static_cast<size_t>(block + blocks) * kBlock, 0);
    }
    Put16(out, 20 + 44, largest);
    // The TRKS length covers the table and the tracks' blocks, so it must be set before META is
    // appended.
    Put32(out, 252, static_cast<uint32_t>(out.size() - 256));
    if (!content.meta.empty()) {
        std::string text;
        for (const auto& [key, value] : content.meta) text += key + "\t" + value + "\n";
        const size_t at = out.size();
        out.resize(at + 8 + text.size());
        std::memcpy(out.data() + at, "META", 4);
        Put32(out, at + 4, static_cast<uint32_t>(text.size()));
        std::memcpy(out.data() + at + 8, text.data(), text.size());
    }
    // Comes last, because any later change after byte 12 would make the CRC wrong.
    Put32(out, 8, Crc32(out.data() + kHeaderLength, out.size() - kHeaderLength));
    return out;
}

}  // namespace a2
