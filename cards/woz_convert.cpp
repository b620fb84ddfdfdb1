/*
 * Turns disk images of sectors or nibbles into WOZ 2 files and back, one whole track at a time.
 * Going out, a track's bytes become nibbles, then bits, and BuildWoz2 packs the collected tracks
 * with a map that has them heard around quarter track 4t. Coming back, ParseWoz vets the file
 * first, and the entry at quarter track 4t picks the bits that are decoded and appended to the
 * image.
 */
#include "cards/woz_convert.h"

#include <cstring>
#include <memory>

#include "cards/bit_tracks.h"
#include "cards/woz_image.h"

namespace a2 {

namespace {

constexpr int kFewestTracks = 35;
constexpr int kMostTracks = 40;

uint8_t BootFormat(const DiskFormat& format) {
    if (format.IsNibbles()) return 0;
    return format.sectorsPerTrack == 13 ? 2 : 1;
}

}  // namespace

std::vector<uint8_t> SectorImageToWoz(const std::vector<uint8_t>& image, const DiskFormat& format,
                                      const std::string& creator) {
    auto buffers = std::make_unique<CodecBuffers>();
    std::vector<uint8_t> nibbles(kMaxTrackLength);
    std::vector<BitTrack> tracks;
    const size_t trackBytes = format.trackBytes;
    // Only whole tracks count, so a short tail is dropped: with 4096-byte tracks, 143360 bytes
    // give 35.
    for (size_t t = 0; t < static_cast<size_t>(kMostTracks) && (t + 1) * trackBytes <= image.size(); ++t) {
        const uint8_t* bytes = image.data() + t * trackBytes;
        if (format.IsNibbles()) {
            std::memcpy(nibbles.data(), bytes, trackBytes);
        } else {
            // NibblizeTrack gets its sectors from trackData, so the copy has to come first.
            std::memcpy(buffers->trackData, bytes, trackBytes);
            NibblizeTrack(format, static_cast<uint8_t>(t), *buffers, nibbles.data());
        }
        BitTrack track;
        NibblesToBits(format, nibbles.data(), format.trackLength, track, false);
        tracks.push_back(std::move(track));
    }
    WozContent content;
    MapWholeTracks(tracks, content.tmap);
    content.tracks = std::move(tracks);
    content.bootFormat = BootFormat(format);
    content.creator = creator;
    return BuildWoz2(content);
}

bool WozToSectorImage(const std::vector<uint8_t>& woz, const DiskFormat& format, std::vector<uint8_t>& image,
                      std::string& error) {
    WozParse parse = ParseWoz(woz.data(), woz.size());
    if (!parse.ok) {
        error = parse.error;
        return false;
    }
    const WozLayout& layout = parse.layout;
    auto buffers = std::make_unique<CodecBuffers>();
    std::vector<uint8_t> nibbles(kMaxTrackLength);
    std::vector<uint32_t> runs(kMaxTrackLength);
    // Emptied only after the parse succeeded, so a refused file leaves the caller's image as it
    // was.
    image.clear();
    for (int t = 0; t < kMostTracks; ++t) {
        const uint8_t index = layout.tmap[4 * t];
        // A silent track below 35 still takes its place in the image, which keeps later tracks at
        // their offsets; from 35 on the first silent one ends it.
        if (index == kNoTrack && t >= kFewestTracks) break;
        BitTrack track;
        if (index != kNoTrack) track = ReadWozTrack(woz.data(), woz.size(), layout.tracks[index]);
        BitsToNibbles(track, format.trackLength, nibbles.data(), runs.data());
        if (format.IsNibbles()) {
            image.insert(image.end(), nibbles.begin(), nibbles.begin() + format.trackLength);
            continue;
        }
        // The buffer is shared by the tracks, so without this a sector not found would keep the
        // bytes of the track before.
        std::memset(buffers->trackData, 0, sizeof buffers->trackData);
        DenibblizeTrack(format, nibbles.data(), *buffers);
        image.insert(image.end(), buffers->trackData, buffers->trackData + format.trackBytes);
    }
    return true;
}

}  // namespace a2
