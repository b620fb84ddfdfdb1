// Converts a sector or nibble image to a WOZ 2 image, or a WOZ image back to
// one, for the sectors it holds. The format is that of the other file's name:
// .d13 13 sectors, .po ProDOS order, .nib nibbles, anything else (.dsk, .do)
// 16 sectors in DOS order.
//
//   woz_convert IN.dsk OUT.woz
//   woz_convert IN.woz OUT.dsk

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cards/nibble_codec.h"
#include "cards/woz_convert.h"

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

bool EndsWith(const std::string& name, const std::string& tail) {
    std::string lower = Lower(name);
    return lower.size() >= tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
}

const a2::DiskFormat& FormatOf(const std::string& name) {
    if (EndsWith(name, ".d13")) return a2::ThirteenSectorFormat;
    if (EndsWith(name, ".po")) return a2::ProDosOrderFormat;
    if (EndsWith(name, ".nib")) return a2::NibbleFormat;
    return a2::SixteenSectorFormat;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: woz_convert IN OUT (one of them a .woz)\n");
        return 2;
    }
    const std::string in = argv[1], out = argv[2];
    std::ifstream input(in, std::ios::binary);
    if (!input) {
        std::fprintf(stderr, "woz_convert: cannot read %s\n", in.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(input), {}};
    std::vector<uint8_t> result;
    if (EndsWith(in, ".woz")) {
        std::string error;
        if (!a2::WozToSectorImage(bytes, FormatOf(out), result, error)) {
            std::fprintf(stderr, "woz_convert: %s: %s\n", in.c_str(), error.c_str());
            return 1;
        }
    } else if (EndsWith(out, ".woz")) {
        const a2::DiskFormat& format = FormatOf(in);
        if (bytes.size() < format.trackBytes) {
            std::fprintf(stderr, "woz_convert: %s holds no whole track\n", in.c_str());
            return 1;
        }
        result = a2::SectorImageToWoz(bytes, format);
    } else {
        std::fprintf(stderr, "woz_convert: one of the files must be a .woz\n");
        return 2;
    }
    std::ofstream output(out, std::ios::binary);
    output.write(reinterpret_cast<const char*>(result.data()), static_cast<std::streamsize>(result.size()));
    if (!output.flush()) {
        std::fprintf(stderr, "woz_convert: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
