// WOZ disk images (versions 1 and 2): a header with a CRC-32, then chunks. INFO
// says the disk's kind, its write protection, its boot format and its bit
// timing; TMAP which track each quarter track hears; TRKS the tracks' bits;
// META lines of key and value. Version 2.1's flux tracks are refused.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chips/disk_drive/bit_stream.h"

namespace a2 {

inline constexpr uint8_t kNoTrack = 0xFF;  // a TMAP entry for silence
inline constexpr int kWozTmapEntries = 160;

struct WozTrack {
    uint64_t offset = 0;      // where its bits begin in the file
    uint32_t bitCount = 0;
    uint32_t byteCapacity = 0;  // the bytes the file holds for it
};

struct WozLayout {
    int version = 2;
    bool writeProtected = false;
    uint8_t bootFormat = 0;  // 0 unknown, 1 16-sector, 2 13-sector, 3 both
    uint8_t bitTiming = 32;  // in 125 ns units
    std::string creator;
    std::vector<std::pair<std::string, std::string>> meta;
    uint8_t tmap[kWozTmapEntries] = {};
    std::vector<WozTrack> tracks;  // by TRKS index
    bool crcChecked = false;       // the header holds a CRC (not 0)
    bool crcMatches = true;
};

struct WozParse {
    bool ok = false;
    std::string error;  // what is wrong, when not ok
    WozLayout layout;
};

// The file's whole content; never reads outside it.
WozParse ParseWoz(const uint8_t* data, size_t size);

// Whether the content begins as a WOZ file does ("WOZ1" or "WOZ2").
bool StartsAsWoz(const uint8_t* data, size_t size);

// The CRC-32 of the zlib polynomial, continued from crc.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);

// A WOZ 2 file of 5.25" tracks: tracks are the TRKS entries (at most 160),
// tmap names the one each quarter track hears.
struct WozContent {
    std::vector<BitTrack> tracks;
    uint8_t tmap[kWozTmapEntries];
    bool writeProtected = false;
    uint8_t bootFormat = 0;
    std::string creator;
    std::vector<std::pair<std::string, std::string>> meta;
};
std::vector<uint8_t> BuildWoz2(const WozContent& content);

// The map of an imager: whole track t (a track of bits) heard on quarter
// tracks 4t-1, 4t and 4t+1, as TRKS entry t.
void MapWholeTracks(const std::vector<BitTrack>& tracks, uint8_t* tmap);

// A track's bits as the file holds them.
BitTrack ReadWozTrack(const uint8_t* data, size_t size, const WozTrack& track);

}  // namespace a2
