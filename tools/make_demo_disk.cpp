// Writes a 16-sector disk image in DOS order whose track 0 holds the given
// files laid end to end from physical sector 0 on, each file padded to whole
// sectors; every other byte of the disk is zero. The controller's boot ROM
// reads physical sector 0, and the demo's boot sector the ones after it.
//
//   make_demo_disk OUTPUT.dsk BOOT_SECTOR.bin PROGRAM.bin ...

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "cards/nibble_codec.h"

namespace {

constexpr int kTracks = 35;
constexpr int kSectorsPerTrack = 16;
constexpr int kTrackBytes = kSectorsPerTrack * a2::kSectorBytes;

bool ReadFile(const char* name, std::vector<uint8_t>& bytes) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_demo_disk OUTPUT.dsk SECTORS.bin...\n");
        return 2;
    }
    std::vector<uint8_t> track0;
    for (int i = 2; i < argc; ++i) {
        std::vector<uint8_t> file;
        if (!ReadFile(argv[i], file)) {
            std::fprintf(stderr, "make_demo_disk: cannot read %s\n", argv[i]);
            return 1;
        }
        file.resize((file.size() + a2::kSectorBytes - 1) / a2::kSectorBytes * a2::kSectorBytes);
        track0.insert(track0.end(), file.begin(), file.end());
    }
    if (track0.size() > static_cast<size_t>(kTrackBytes)) {
        std::fprintf(stderr, "make_demo_disk: the files fill more than track 0\n");
        return 1;
    }

    std::vector<uint8_t> image(kTracks * kTrackBytes, 0);
    for (size_t physical = 0; physical * a2::kSectorBytes < track0.size(); ++physical) {
        const uint8_t* sector = track0.data() + physical * a2::kSectorBytes;
        uint8_t* place = image.data() + a2::SectorSkew[physical] * a2::kSectorBytes;
        std::copy(sector, sector + a2::kSectorBytes, place);
    }

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out) {
        std::fprintf(stderr, "make_demo_disk: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
