// Reads a PNG file back as 0x00RRGGBB pixels, for checking written pictures.
#pragma once
#include <png.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "pc/frame_renderer.h"

namespace a2::test {

// An empty frame when the file is no readable PNG.
inline RgbFrame ReadPng(const std::filesystem::path& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    RgbFrame frame;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return frame;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return frame;
    frame.width = static_cast<int>(image.width);
    frame.height = static_cast<int>(image.height);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        frame.pixels.push_back(static_cast<uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]));
    return frame;
}

}  // namespace a2::test
