/*
 * Turns a frame of packed 32-bit pixels into PNG bytes in memory with libpng's simplified API and
 * hands them to WriteOutputFile.
 */
#include "host/png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "host/output_file.h"

namespace a2 {

bool WritePng(const std::filesystem::path& path, const RgbFrame& frame, std::string& error) {
    std::vector<uint8_t> rgb;
    rgb.reserve(frame.pixels.size() * 3);
    for (uint32_t pixel : frame.pixels) {
        // Red lies in bits 16-23, green in 8-15 and blue in 0-7: 0x00112233 gives 11, 22, 33 hex,
        // and the top byte is dropped.
        rgb.push_back(static_cast<uint8_t>(pixel >> 16));
        rgb.push_back(static_cast<uint8_t>(pixel >> 8));
        rgb.push_back(static_cast<uint8_t>(pixel));
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    image.format = PNG_FORMAT_RGB;
    // Encoded in memory first: the file is then written as a whole, safely.
    png_alloc_size_t size = 0;
    std::string encoded;
    // With no buffer this call only works out the size; the second call encodes into a string of
    // that size. Row stride 0 means the rows follow each other without gaps.
    bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    if (ok) {
        encoded.resize(size);
        ok = png_image_write_to_memory(&image, encoded.data(), &size, 0, rgb.data(), 0, nullptr);
    }
    if (!ok) {
        error = path.string() + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    encoded.resize(size);
    return WriteOutputFile(path, encoded, error);
}

}  // namespace a2
