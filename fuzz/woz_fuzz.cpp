// The WOZ parser on any content: it either refuses the file naming why or
// gives a layout whose tracks all lie inside the file; each track it names
// then reads, turns under the head and decodes without leaving its bits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cards/bit_tracks.h"
#include "cards/woz_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    a2::WozParse parse = a2::ParseWoz(data, size);
    if (!parse.ok) {
        if (parse.error.empty()) std::abort();
        return 0;
    }
    for (int q = 0; q < a2::kWozTmapEntries; ++q) {
        const uint8_t index = parse.layout.tmap[q];
        if (index == a2::kNoTrack) continue;
        const a2::WozTrack& where = parse.layout.tracks.at(index);
        if (where.bitCount != 0 && where.offset + (where.bitCount + 7) / 8 > size) std::abort();
        a2::BitTrack track = a2::ReadWozTrack(data, size, where);
        a2::BitStreamState stream;
        stream.motorOn = true;
        a2::ReadRegister(stream, track, 4 * 1000);
        a2::DecodeBits(track);
    }
    return 0;
}
