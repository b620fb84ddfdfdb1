// libFuzzer target: the image layout of any file, under any of the names that
// decide how it is read, as the floppy drives and the hard disk drives take
// it. Never a crash, and every layout stays within the file: a 2MG header's
// data wholly in it, a block image's blocks wholly in it and at most 65,535,
// and a layout without a warning fits its format exactly.
//
// The input: a byte choosing the name, then the file's bytes.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "cards/block_image.h"
#include "cards/image_format.h"

namespace {

const char* const kNames[] = {"disk.dsk", "disk.do", "disk.po", "disk.d13", "disk.nib", "disk.2mg",
                              "disk.2IMG", "disk.hdv", "disk"};

std::filesystem::path Directory() {
    static const std::filesystem::path directory = [] {
        auto d = std::filesystem::temp_directory_path() / ("a2-header-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string name = kNames[data[0] % std::size(kNames)];
    const uint64_t length = size - 1;
    std::ofstream(Directory() / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(length));
    a2::HostFile file = a2::HostFile::OpenForReading(Directory(), name);
    if (!file.IsOpen()) __builtin_trap();

    a2::ImageLayout layout = a2::DetectImageLayout(name, file, length);
    if (!layout.format) __builtin_trap();
    if (layout.dataLength != a2::kGrowingImage && layout.dataOffset + layout.dataLength > length) __builtin_trap();
    if (layout.warning.empty() && !layout.orderFromContent && layout.writeProtected && layout.dataOffset == 0)
        __builtin_trap();  // only a 2MG header's lock protects a file that fits
    if (!layout.warning.empty() && !layout.writeProtected) __builtin_trap();

    a2::BlockLayout blocks = a2::DetectBlockLayout(name, file, length);
    if (blocks.usable) {
        if (blocks.blocks > a2::kMostBlocks) __builtin_trap();
        if (blocks.dataOffset + uint64_t{blocks.blocks} * a2::kBlockBytes > length) __builtin_trap();
        if (!blocks.warning.empty() && !blocks.writeProtected) __builtin_trap();
    }
    std::filesystem::remove(Directory() / name);
    return 0;
}
